// The one argument of a call by name, adapted to the method's parameter:
// the same kind passes as it is, numbers convert between int, float and
// double, and anything else is left for the managed invoker to match.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

class ScriptingArguments;

// Truncates toward zero; NaN gives 0 and values beyond the int32 range the
// nearest end of it (a plain conversion is undefined there).
int32_t SaturatingFloatToInt32(double value);

// Adds the argument for the parameter and returns true, or adds nothing and
// returns false. A converted value is boxed into `converted`, which must
// outlive the call. A null argument is never added.
bool AddArgumentForParameter(ScriptingArguments& arguments, ScriptingTypePtr parameter, ScriptingObjectPtr argument,
                             ScriptingObjectRef& converted);
