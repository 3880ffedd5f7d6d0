// The player's scene fixture: game objects with the stand-in components,
// added through the player's checked AddComponent.
#pragma once

#include <vector>

#include "PlayerTestClasses.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Tests/Support/GameObjectScene.h"
#include "Tests/Support/LogCapture.h"

// Lets a test attach a component by its C++ type and list the class IDs a game object holds, on
// top of the base scene fixture.
class PlayerScene : public GameObjectScene
{
protected:
    template <class T>
    T& Add(Moxel::GameObject& gameObject)
    {
        // The cast is unchecked and the pointer is dereferenced at once, so T must match its
        // kClassID and the addition must be one that succeeds.
        return *static_cast<T*>(AddComponent(gameObject, T::kClassID, nullptr));
    }

    static std::vector<int> ClassIDs(const Moxel::GameObject& gameObject)
    {
        std::vector<int> classIDs;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            classIDs.push_back(gameObject.GetComponentClassIDAtIndex(i));
        return classIDs;
    }
};
