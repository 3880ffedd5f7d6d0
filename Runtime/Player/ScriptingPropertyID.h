// The property ID of a property name that a script passes as a string, as
// the shader and material bindings take it.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

// -1 for a null string; else the name's fast property index, the same for
// the same text.
int32_t ScriptingStringToPropertyID(ScriptingStringPtr name);
