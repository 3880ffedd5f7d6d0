// GameObject.AddComponent of the scripting API: the component of a managed
// type, a script component for a script class, the engine component of the
// same name for an engine class; every refusal is logged.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

namespace Moxel
{
class Component;
class GameObject;
}  // namespace Moxel

// Null, with a logged reason, when the type is null, names neither a script
// nor an engine component class, or the component rules refuse it.
Moxel::Component* AddComponentFromScripting(Moxel::GameObject& gameObject, ScriptingObjectPtr componentType);
