// Engine class IDs of managed classes and back, for the scripting API and
// the message checks.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

// The engine class of the class or of its nearest base named like one, -1
// when none or the class is no engine object. A script class named like an
// engine class (a MonoBehaviour named "Transform") is not taken for it.
int ScriptingClassToClassID(ScriptingClassPtr klass);
// The managed class the script manager registered for the class ID; null
// without one or without a manager.
ScriptingClassPtr GetScriptingClassForClassID(int classID);
