// The object model's scene fixture: game objects with the test components,
// whose log is cleared before and after each test.
#pragma once

#include <string>
#include <vector>

#include "ObjectTestClasses.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Tests/Support/GameObjectScene.h"

class TestScene : public GameObjectScene
{
protected:
    void SetUp() override { TestEvents().clear(); }

    void TearDown() override
    {
        GameObjectScene::TearDown();
        TestEvents().clear();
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
};
