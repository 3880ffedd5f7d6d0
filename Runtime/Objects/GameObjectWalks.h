// Walks over a game object's hierarchy: down it visiting game objects only,
// as the activation and destruction walks do, keeping its place on the heap
// so that a chain of any depth fits; and up it for a component of one class,
// as colliders find their rigid body and audio finds its listener.
#pragma once

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransformWalks.h"

// Visits the game object, then each child's subtree in child-list order, then
// the game object again on the way back. A transform without a game object is
// passed over with its subtree. enter(gameObject) returns false to pass over
// the children (leave is then not called); leave(gameObject) runs after the
// last child. Child lists are read afresh at each step.
template <class Enter, class Leave>
void WalkGameObjects(Moxel::GameObject& top, Enter&& enter, Leave&& leave)
{
    Transform* transform = top.QueryTransform();
    if (transform == nullptr)
    {
        if (enter(top))
            leave(top);
        return;
    }
    WalkChildLists(
        *transform, 0,
        [&](Transform& level, int) {
            Moxel::GameObject* gameObject = level.GetGameObjectPtr();
            return gameObject != nullptr && enter(*gameObject) ? 0 : -1;
        },
        [&](Transform& level) {
            if (Moxel::GameObject* gameObject = level.GetGameObjectPtr())
                leave(*gameObject);
        });
}

// The first component of exactly the class, from the game object up through its parents.
Moxel::Component* FindComponentInParents(const Moxel::GameObject& gameObject, int classID);
// The game object of the nearest component of the class from the
// component's game object up (a collider's rigid body), else the
// component's own game object; null for a detached component.
Moxel::GameObject* GetGameObjectOfOwnerInParents(const Moxel::Component& component, int ownerClassID);
