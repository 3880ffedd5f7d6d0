// Finding the objects of a managed type for the scripting API
// (Object.FindObjectsOfType, Resources.FindObjectsOfTypeAll).
#pragma once

#include "Platform/ScriptRuntime/Array.h"
#include "Runtime/Mono/ScriptingTypes.h"

enum FindObjectsMode : int
{
    // Objects of the loaded scenes: active, and no assets.
    kFindSceneObjects = 1,
    kFindAllObjects = 2,
};

// A new array of the class holding the objects, in order.
ostrac::Ref<ostrac::ArrayBase> CreateScriptingObjectArray(ScriptingObjectPtr const* objects, int count,
                                             ScriptingClassPtr elementClass);
// Null (logged) for a type that is no engine object type; else the managed
// objects of the type in ascending instance-ID order.
ScriptingObjectRef FindObjectsOfTypeForScripting(ScriptingObjectPtr typeObject, FindObjectsMode mode);
