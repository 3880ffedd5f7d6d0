// Immediate destruction of any object with the engine's safety checks: a
// component alone (when nothing on its game object depends on it), or a game
// object with its whole hierarchy through the deletion batches.
#pragma once

#include "Runtime/Memory/TempString.h"

namespace Moxel
{
class Component;
class GameObject;
}  // namespace Moxel
class Object;

// Null does nothing; every refusal is logged as an error. The flag skips the
// dependency check of CanRemoveComponent, never the Transform refusal. An
// object (or a member of the hierarchy) that a load still reads defers the
// whole destruction until the load has handed it over.
void DestroyObjectWithChecks(Object* object, bool skipRemovalCheck);
// False with the refusal in the error text (empty when the game object does
// not list the component).
bool CanRemoveComponent(const Moxel::Component& component, TempString& error);
// Children before parents, each game object's components before itself. No
// load may still read a member (DestroyObjectWithChecks defers until then).
void DestroyGameObjectHierarchy(Moxel::GameObject& gameObject);
