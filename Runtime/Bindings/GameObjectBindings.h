// The game-object side of the operations that the component bindings
// forward to their game object, shared with the GameObject bindings.
#pragma once

#include "Runtime/Mono/BindingConventions.h"

namespace Moxel
{
class GameObject;
}

// The game object's first component (its transform): the managed object it
// caches, else a new one.
ScriptingObjectRef GameObjectTransformToScripting(const Moxel::GameObject& gameObject);
// The first component of the type, written into the result slot; null for
// no game object.
void WriteFirstComponentOfType(Moxel::GameObject* gameObject, ScriptingObjectPtr type, ScriptingResultSlot result);
// SendMessage's delivery; nothing for no game object. The options are not used.
void SendMessageToGameObject(Moxel::GameObject* gameObject, ScriptingStringPtr methodName, ScriptingObjectPtr value);
