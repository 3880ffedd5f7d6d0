// Script objects as the engine handles them: their class, new instances
// without constructors (engine wrappers among them), boxing, the array view
// and virtual method resolution.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

ScriptingClassPtr ScriptingObjectGetClass(ScriptingObjectPtr object);
// A new object of the class without running its constructor; null for null.
ScriptingObjectRef ScriptingInstantiateObject(ScriptingClassPtr klass);
// The managed class bound to the class ID or to its nearest base class ID
// that has one, instantiated without a constructor; null when none has one.
ScriptingObjectRef InstantiateScriptingWrapperForClassID(int classID);
inline ScriptingObjectPtr ScriptingGetNull() { return nullptr; }

// A value type: a new box holding a copy of the value at the address; a
// reference type: the object whose reference is stored at the address.
ScriptingObjectRef ScriptingBoxValue(ScriptingClassPtr klass, const void* value);
// The address of the boxed value; null for anything but a box.
void* ScriptingUnboxValue(ScriptingObjectPtr boxed);
// The object as an array; null when it is none.
ScriptingArrayPtr ScriptingObjectToArray(ScriptingObjectPtr object);
// The method that runs for the object's class.
ScriptingMethodPtr ScriptingObjectGetVirtualMethod(ScriptingObjectPtr object, ScriptingMethodPtr method);
