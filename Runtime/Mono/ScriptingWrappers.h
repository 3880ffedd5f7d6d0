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
// The managed object a stored reference stands for. Flags 0 (main thread):
// the object of the ID, loaded when needed, and its wrapper. Any flag (a
// read off the main thread): only an object in memory, found in the map
// under the object-creation lock, or one the persistent manager is loading;
// nothing new is read. Null for 0 and for IDs of no object.
ScriptingObjectRef ScriptingObjectFromInstanceID(int32_t instanceID, uint32_t transferFlags);
