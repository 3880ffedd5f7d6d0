// The search up a game object's hierarchy for a component of one class,
// as colliders find their rigid body and audio finds its listener.
#pragma once

namespace Moxel
{
class Component;
class GameObject;
}  // namespace Moxel

// The first component of exactly the class, from the game object up through its parents.
Moxel::Component* FindComponentInParents(const Moxel::GameObject& gameObject, int classID);
// The game object of the nearest component of the class from the
// component's game object up (a collider's rigid body), else the
// component's own game object; null for a detached component.
Moxel::GameObject* GetGameObjectOfOwnerInParents(const Moxel::Component& component, int ownerClassID);
