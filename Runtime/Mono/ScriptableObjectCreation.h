// Script objects that live without a game object (ScriptableObject): made
// from a type, from a class name, or bound when managed code runs `new`.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

// Null when the type names no class.
ScriptingObjectRef CreateScriptableObjectFromType(ScriptingObjectPtr typeObject);
// Null, with an error, when no script of that class name exists, it is no
// scriptable object, or its class is not available.
ScriptingObjectRef CreateScriptableObject(const char* className);
// The object managed code constructed with `new`: bound to a new script
// component (with a warning) unless it already has one.
ScriptingObjectRef CreateScriptableObjectForManagedObject(ScriptingObjectPtr object);
