// Internal calls of MoxelEngine.GameObject: creation, search by name and
// tag, activation, layer, tag, component queries, AddComponent and
// SendMessage. The component bindings share the game-object side of the
// operations they forward to their game object.
#pragma once

#include "Runtime/Bindings/BindingConventions.h"

namespace Moxel
{
class GameObject;
}

void RegisterGameObjectBindings();

// The game object's first component (its transform): the managed object it
// caches, else a new one.
ScriptingObjectRef GameObjectTransformToScripting(const Moxel::GameObject& gameObject);
// The first component of the type, written into the result slot; null for
// no game object.
void WriteFirstComponentOfType(Moxel::GameObject* gameObject, ScriptingObjectPtr type, ScriptingResultSlot result);
// SendMessage's delivery; nothing for no game object. The options are not used.
void SendMessageToGameObject(Moxel::GameObject* gameObject, ScriptingStringPtr methodName, ScriptingObjectPtr value);
