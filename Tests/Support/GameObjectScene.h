// A fixture that builds small scenes of game objects and destroys whatever is
// left of them afterwards: each root with its hierarchy, children with their
// roots. Fixtures add components their own way on top of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransformHierarchy.h"

class GameObjectScene : public testing::Test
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
        m_Created.clear();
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

private:
    std::vector<int32_t> m_Created;
};
