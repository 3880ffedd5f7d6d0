// The type test of the bindings that load assets for a System.Type: an
// engine object passes when its managed object's class is the type's class
// or derives from it.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

class Object;

// The type's class, read once per call.
struct WantedManagedType
{
    ScriptingObjectPtr type;
    ScriptingClassPtr klass;
};

// A null type raises System.NullReferenceException "(null)"; klass is null
// for a type that names no class.
WantedManagedType ReadWantedManagedType(ScriptingObjectPtr systemTypeInstance);
// Fits the engine's asset tests: wanted is a WantedManagedType.
bool IsOfWantedManagedType(Object& candidate, const void* wanted);
