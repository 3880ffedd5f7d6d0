// Encoding: the class library's text encodings, System.Text.Encoding, in a
// fixed set: UTF-8, US-ASCII, ISO-8859-1, UTF-16 in both byte orders and
// Windows-1252. Looking one up by name finds only these, so a name from
// outside (a response's charset) can never select anything else.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace ostrac
{
// A new byte array holding a copy of the bytes.
Array<uint8_t> ToByteArray(std::span<const uint8_t> bytes);

// Text read from a file: a byte-order mark names UTF-8, UTF-16 or UTF-32
// in either byte order and is not part of the text; without one the bytes
// are UTF-8. Bytes that do not decode become U+FFFD.
Ref<String> DecodeDetectingByteOrderMark(std::span<const uint8_t> bytes);

class Encoding : public Object
{
public:
    enum class Kind
    {
        UTF8,
        ASCII,
        Latin1,
        UTF16LittleEndian,
        UTF16BigEndian,
        Windows1252,
    };

    static Ref<Encoding> UTF8();
    static Ref<Encoding> ASCII();
    // The encoding of that name or alias, compared ignoring case; null for
    // a name outside the set.
    static Ref<Encoding> GetEncoding(const String* name);
    // The same lookup on UTF-8 text, without making an object.
    static std::optional<Kind> KindForName(std::string_view name);

    Kind GetKind() const { return m_Kind; }
    // "utf-8", "us-ascii", "iso-8859-1", "utf-16", "utf-16BE", "Windows-1252".
    Ref<String> get_WebName() const;
    // Characters the encoding cannot hold become '?'. A null string raises
    // System.ArgumentNullException.
    Array<uint8_t> GetBytes(const String* text) const;
    // Bytes index .. index + count - 1; a range outside the array raises
    // System.ArgumentOutOfRangeException, a null array
    // System.ArgumentNullException.
    Ref<String> GetString(const Array<uint8_t>& bytes, int32_t index, int32_t count) const;

private:
    static Ref<Encoding> Of(Kind kind);
    Kind m_Kind = Kind::UTF8;
};
}  // namespace ostrac
