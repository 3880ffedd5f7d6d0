// Script strings: creation from UTF-8 or UTF-16 and conversion back.
#include "Platform/ScriptRuntime/String.h"

#include <climits>
#include <cstring>
#include <new>

#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/UnicodeConversion.h"

namespace ostrac
{
// Every creation path ends here. The object and its units share one block: 24 bytes of object plus
// length + 1 units, so 5 units take 24 + 6 * 2 = 36 bytes. A negative length is tested first
// because the cast to size_t would turn it into a huge number. The units are not filled in here;
// the caller copies them.
Ref<String> String::Allocate(int32_t length)
{
    if (length < 0 || static_cast<size_t>(length) > kMaxLength)
    {
        LogError("A script string was requested with an invalid length");
        return nullptr;
    }
    Class* klass = ClassOf<String>();
    size_t size = sizeof(String) + (static_cast<size_t>(length) + 1) * sizeof(char16_t);
    void* memory = detail::BeginObjectConstruction(klass, size);
    if (memory == nullptr)
        return nullptr;
    return Ref<String>::Adopt(
        static_cast<String*>(detail::EndObjectConstruction(klass, memory, ::new (memory) String(length))));
}

// The byte count is held against a limit counted in code units. That is stricter than needed for
// text outside ASCII, where a character of three bytes becomes one unit, but it can be decided
// before anything is decoded.
bool String::FitsText(size_t byteCount)
{
    if (byteCount <= kMaxLength)
        return true;
    LogError("A script string was requested from a text too long for it");
    return false;
}

Ref<String> String::Create(const char* utf8) { return utf8 != nullptr ? Create(utf8, std::strlen(utf8)) : nullptr; }

// A count of zero with a non-null pointer gives an empty string, not null. The length check comes
// before the buffer size is computed, and the temporary buffer is freed whether or not the string
// could be made.
Ref<String> String::Create(const char* utf8, size_t byteCount)
{
    if (utf8 == nullptr)
        return nullptr;
    if (!FitsText(byteCount))
        return nullptr;
    // Decode into a buffer of the worst-case size, then copy the exact length.
    char16_t* units = static_cast<char16_t*>(
        LabelAlloc((byteCount + 1) * sizeof(char16_t), 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory));
    if (units == nullptr)
        return nullptr;
    size_t length = ConvertUTF8ToUTF16Replacing(utf8, byteCount, units);
    Ref<String> string = CreateUtf16(units, static_cast<int32_t>(length));
    LabelFree(units, kMemTempAlloc);
    return string;
}

// The units are copied as they are, so unpaired surrogates and NULs survive. Length zero skips the
// copy, and a failed allocation is passed on as null.
Ref<String> String::CreateUtf16(const char16_t* units, int32_t length)
{
    Ref<String> string = Allocate(length);
    if (string && length > 0)
        std::memcpy(string->GetMutableChars(), units, static_cast<size_t>(length) * sizeof(char16_t));
    return string;
}

// Three bytes per unit is the worst case: a surrogate pair needs four bytes for its two units. The
// text is then cut to what was written, so "A" followed by U+20AC reserves 6 bytes and keeps 4.
Utf8String String::ToUtf8() const
{
    Utf8String text(static_cast<size_t>(m_Length) * 3, '\0');
    size_t byteCount = 0;
    ConvertUTF16ToUTF8(GetChars(), static_cast<size_t>(m_Length), reinterpret_cast<uint8_t*>(text.data()), text.size(),
                       byteCount);
    text.resize(byteCount);
    return text;
}

bool String::Equals(const char* utf8) const { return utf8 != nullptr && ToUtf8() == utf8; }

Utf8String StringToUtf8(const String* string) { return string != nullptr ? string->ToUtf8() : Utf8String(); }

std::string Utf8(const String* string)
{
    return string != nullptr ? std::string(string->ToUtf8().c_str()) : std::string();
}

} // namespace ostrac
