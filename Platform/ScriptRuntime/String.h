// String: an immutable script string of UTF-16 code units with a 32-bit
// length (the units follow the object, NUL-terminated). A null reference and
// an empty string are different values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"

namespace ostrac
{
class String : public Object
{
public:
    // From NUL-terminated UTF-8; null for null.
    static Ref<String> Create(const char* utf8);
    // From UTF-8 bytes of a given count (which may include NULs); null for null.
    static Ref<String> Create(const char* utf8, size_t byteCount);
    static Ref<String> CreateUtf16(const char16_t* units, int32_t length);

    // The longest string, in code units: keeps the allocation well inside 32 bits.
    static constexpr size_t kMaxLength = (INT32_MAX - 24) / sizeof(char16_t) - 1;
    // Whether a text of this many UTF-8 bytes can become a string; logs why not.
    static bool FitsText(size_t byteCount);

    int32_t GetLength() const { return m_Length; }
    const char16_t* GetChars() const
    {
        return reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(this) + sizeof(String));
    }
    Utf8String ToUtf8() const;
    bool Equals(const char* utf8) const;

private:
    explicit String(int32_t length) : m_Length(length) {}
    char16_t* GetMutableChars() { return reinterpret_cast<char16_t*>(reinterpret_cast<char*>(this) + sizeof(String)); }
    static Ref<String> Allocate(int32_t length);

    int32_t m_Length;
};

static_assert(sizeof(String) == 24, "string units follow the 16-byte header and the 32-bit length");
static_assert(String::kMaxLength == (INT32_MAX - sizeof(String)) / sizeof(char16_t) - 1);

// The UTF-8 text of a string; the empty text for null.
Utf8String StringToUtf8(const String* string);
// The UTF-8 text of a string for native code, up to its first NUL: the text
// APIs it goes to stop there, so what a caller checks is what they use. The
// empty text for null.
std::string Utf8(const String* string);
inline std::string Utf8(const Ref<String>& string) { return Utf8(string.Get()); }

namespace literals
{
// A script string from a UTF-8 literal: label = "on"_str.
inline Ref<String> operator""_str(const char* utf8, size_t byteCount) { return String::Create(utf8, byteCount); }
} // namespace literals

} // namespace ostrac
