// A fixture that builds game objects with the stand-in components and
// destroys whatever is left of them afterwards.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "PlayerTestClasses.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Tests/Support/LogCapture.h"

class PlayerScene : public testing::Test
{
protected:
    void TearDown() override
    {
        for (int32_t id : m_Created)
        {
            auto* gameObject = static_cast<Moxel::GameObject*>(Object::IDToPointer(id));
            Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
            if (gameObject != nullptr && (transform == nullptr || transform->GetParent() == nullptr))
                DestroyGameObjectHierarchy(*gameObject);
        }
    }

    // An active game object with a Transform, under the parent when given.
    Moxel::GameObject& Make(const char* name, Moxel::GameObject* parent = nullptr)
    {
        Moxel::GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        m_Created.push_back(gameObject.GetInstanceID());
        if (parent != nullptr)
            SetParent(*gameObject.QueryTransform(), parent->QueryTransform(), false);
        return gameObject;
    }

    template <class T>
    T& Add(Moxel::GameObject& gameObject)
    {
        return *static_cast<T*>(AddComponent(gameObject, T::kClassID, nullptr));
    }

    static std::vector<int> ClassIDs(const Moxel::GameObject& gameObject)
    {
        std::vector<int> classIDs;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            classIDs.push_back(gameObject.GetComponentClassIDAtIndex(i));
        return classIDs;
    }

private:
    std::vector<int32_t> m_Created;
};
