// Script strings as the engine makes and reads them, and the string
// arguments of internal calls.
#pragma once

#include <cstddef>
#include <string>

#include "Runtime/Mono/ScriptingTypes.h"

// From NUL-terminated UTF-8, or from a byte count of UTF-8; null for null.
ostrac::Ref<ostrac::String> CreateScriptingString(const char* utf8);
ostrac::Ref<ostrac::String> CreateScriptingStringWithLength(const char* utf8, size_t byteCount);
// The UTF-8 text (unpaired surrogates encoded as they are); empty for null.
std::string ScriptingStringToUTF8(ScriptingStringPtr string);

// A string argument of an internal call, borrowed for the call.
struct ICallString
{
    ScriptingStringPtr str;

    bool IsNull() const { return str == nullptr; }
    std::string ToUTF8() const { return ScriptingStringToUTF8(str); }
    std::string ToStdString() const { return ScriptingStringToUTF8(str); }
};
