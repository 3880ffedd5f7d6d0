// String creation and conversion through one temporary buffer per call.
#include "Runtime/Mono/ScriptingStrings.h"

#include "Platform/ScriptRuntime/String.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/UnicodeConversion.h"

// Converts between the engine's UTF-8 text and the runtime's UTF-16 strings; creation is
// forwarded, while reading back goes through a temporary buffer.
ostrac::Ref<ostrac::String> CreateScriptingString(const char* utf8) { return ostrac::String::Create(utf8); }

ostrac::Ref<ostrac::String> CreateScriptingStringWithLength(const char* utf8, size_t byteCount)
{
    return ostrac::String::Create(utf8, byteCount);
}

std::string ScriptingStringToUTF8(ScriptingStringPtr string)
{
    if (string == nullptr || string->GetLength() == 0)
        return std::string();
    size_t units = static_cast<size_t>(string->GetLength());
    // Four bytes per UTF-16 unit always suffice: a lone unit needs at most three, and a surrogate
    // pair four for its two units. A string of 5 units reserves 20 bytes.
    const size_t capacity = units * 4;
    uint8_t* buffer = static_cast<uint8_t*>(LabelAlloc(capacity, 16, kMemTempAlloc));
    size_t byteCount = 0;
    ConvertUTF16ToUTF8(string->GetChars(), units, buffer, capacity, byteCount);
    // The length is the byte count written, not the capacity, and the copy must be made before the
    // buffer is freed.
    std::string text(reinterpret_cast<const char*>(buffer), byteCount);
    LabelFree(buffer, kMemTempAlloc);
    return text;
}
