// String creation and conversion through one temporary buffer per call.
#include "Runtime/Mono/ScriptingStrings.h"

#include "Platform/ScriptRuntime/String.h"
#include "Platform/ScriptRuntime/Utf.h"
#include "Runtime/Memory/LabelAllocation.h"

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
    char* buffer = static_cast<char*>(LabelAlloc(units * 4, 16, kMemTempAlloc));
    std::string text(buffer, ostrac::ConvertUtf16ToUtf8(string->GetChars(), units, buffer));
    LabelFree(buffer, kMemTempAlloc);
    return text;
}
