// A fixture that builds UI hierarchies out of real game objects with rect
// transforms and named components, and destroys them after the test.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/TransformHierarchy.h"

class UIHierarchyTest : public testing::Test
{
protected:
    ~UIHierarchyTest() override
    {
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
        {
            if (auto* gameObject = DynamicObjectCast<Moxel::GameObject>(Object::IDToPointer(*it)))
                DestroyObjectWithChecks(gameObject, false);
        }
    }

    // An active game object with a rect transform and the named components
    // (the list ends with nullptr), under the parent when given.
    template <class... Names>
    Transform& Node(const char* name, Transform* parent, Names... names)
    {
        Moxel::GameObject& gameObject = CreateGameObject(name, "RectTransform", names..., nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        Transform& transform = *gameObject.QueryTransform();
        if (parent != nullptr)
            SetParent(transform, parent, false);
        return transform;
    }

    template <class T>
    static T& Get(Transform& node)
    {
        T* component = node.GetGameObject().QueryComponent<T>();
        MOXEL_ASSERT(component != nullptr);
        return *component;
    }

private:
    std::vector<int32_t> m_GameObjects;
};
