// A fixture that builds small scenes of game objects and destroys whatever is
// left of them afterwards, with the test components' log cleared first.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObjectTestClasses.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"

class TestScene : public testing::Test
{
protected:
    void SetUp() override { TestEvents().clear(); }

    void TearDown() override
    {
        for (int32_t id : m_Created)
        {
            if (Object* object = Object::IDToPointer(id))
            {
                auto* gameObject = static_cast<Moxel::GameObject*>(object);
                Transform* transform = gameObject->QueryTransform();
                if (transform == nullptr || transform->GetParent() == nullptr)
                    DestroyObjectWithChecks(object, false);
            }
        }
        TestEvents().clear();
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
        return *static_cast<T*>(AddComponentToGameObject(gameObject, T::kClassID, nullptr));
    }

    static std::vector<std::string> TakeEvents()
    {
        std::vector<std::string> events;
        events.swap(TestEvents());
        return events;
    }

private:
    std::vector<int32_t> m_Created;
};
