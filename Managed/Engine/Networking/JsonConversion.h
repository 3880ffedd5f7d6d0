// The class library's general conversion of a decoded JSON value to a
// number or a boolean, as the match-making replies are read: null gives 0
// or false; a string is parsed (System.FormatException when it is no number
// or boolean); a number out of the target's range raises
// System.OverflowException; an object or array raises
// System.InvalidCastException.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine::Networking
{
int32_t ConvertToInt32(ostrac::Object* value);
uint16_t ConvertToUInt16(ostrac::Object* value);
uint64_t ConvertToUInt64(ostrac::Object* value);
bool ConvertToBoolean(ostrac::Object* value);
}  // namespace MoxelEngine::Networking
