// The shader module's internal calls, which its descriptor registers, and
// the property ID of a property name that a script passes as a string, as
// they take it.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

// Internal calls of MoxelEngine.Shader (lookup by name, property IDs) and
// MoxelEngine.Material (creation, shader, property values by ID).
void RegisterMaterialBindings();

// -1 for a null string; else the name's fast property index, the same for
// the same text.
int32_t ScriptingStringToPropertyID(ScriptingStringPtr name);
