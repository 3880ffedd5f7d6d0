// The component search up the transform hierarchy.
#include "Runtime/Objects/GameObjectWalks.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

// Climbs the parent links one level at a time, starting with the object itself, and stops at the
// first match; the second function turns that match into its owner.
Moxel::Component* FindComponentInParents(const Moxel::GameObject& gameObject, int classID)
{
    for (Transform* level = gameObject.QueryTransform(); level != nullptr; level = level->GetParent())
    {
        Moxel::GameObject* owner = level->GetGameObjectPtr();
        // A level without a game object is passed over and the climb goes on.
        if (Moxel::Component* component = owner != nullptr ? owner->QueryComponentExactClassID(classID) : nullptr)
            return component;
    }
    return nullptr;
}

Moxel::GameObject* GetGameObjectOfOwnerInParents(const Moxel::Component& component, int ownerClassID)
{
    Moxel::GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    Moxel::Component* owner = FindComponentInParents(*gameObject, ownerClassID);
    return owner != nullptr ? owner->GetGameObjectPtr() : gameObject;
}
