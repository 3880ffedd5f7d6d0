// The managed object of a native engine object: made on first request and
// bound once under the object-creation lock, so one native object never
// gets two managed objects.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

class Object;

// Null for null, for a script component (its managed object is the script
// instance) and for a class without a managed class up its engine bases.
ScriptingObjectRef GetScriptingWrapper(Object* object);
// Binds the new managed object unless the native object meanwhile got one;
// the object that is bound.
ScriptingObjectRef BindScriptingWrapper(ScriptingObjectPtr wrapper, Object& object);
// 0 and IDs of no object give null.
ScriptingObjectRef InstanceIDToScriptingWrapper(int32_t instanceID);
