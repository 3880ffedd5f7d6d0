// The object model's internal calls, which the operations module's
// descriptor registers: they forward to the operations on objects, game
// objects and components; and the game-object side of the operations that
// the component bindings forward to their game object, shared with the
// GameObject bindings.
#pragma once

#include "Runtime/Mono/BindingConventions.h"

namespace Moxel
{
class GameObject;
}  // namespace Moxel

// Internal calls of MoxelEngine.Object and MoxelEngine.ScriptableObject:
// cloning, destruction, search by type, names, hide flags and the native
// half of scriptable objects.
void RegisterObjectBindings();

// Internal calls of MoxelEngine.Component and MoxelEngine.Behaviour.
void RegisterComponentBindings();

// Internal calls of MoxelEngine.GameObject: creation, search by name and
// tag, activation, layer, tag, component queries, AddComponent and
// SendMessage.
void RegisterGameObjectBindings();

// The game object's first component (its transform): the managed object it
// caches, else a new one.
ScriptingObjectRef GameObjectTransformToScripting(const Moxel::GameObject& gameObject);
// The first component of the type, written into the result slot; null for
// no game object.
void WriteFirstComponentOfType(Moxel::GameObject* gameObject, ScriptingObjectPtr type, ScriptingResultSlot result);
// SendMessage's delivery; nothing for no game object. The options are not used.
void SendMessageToGameObject(Moxel::GameObject* gameObject, ScriptingStringPtr methodName, ScriptingObjectPtr value);
