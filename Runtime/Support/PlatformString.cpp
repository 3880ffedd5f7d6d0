/*
 * Converts between UTF-16 platform strings and UTF-8 engine text, giving an empty string instead
 * of a partial result. Conversion to UTF-16 is checked by sending the result back through
 * PlatformStringToString and comparing bytes, so a change to that function also changes which
 * UTF-8 input is accepted. An empty result can mean either empty or refused input.
 */
#include "Runtime/Support/PlatformString.h"

#include <cstring>
#include <vector>

#include "Runtime/Support/StringConversion.h"
#include "Runtime/Support/UnicodeConversion.h"

namespace
{
// Enough for any text: a single unit needs at most 3 bytes, and a surrogate pair needs 4 for its
// two units.
constexpr size_t kUTF8BytesPerUnit = 3;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool HasUnpairedSurrogate(const PlatformString& text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A proper pair is skipped whole; otherwise its low half would be taken for an unpaired
        // one.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            ++i;
        else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i]))
            return true;
    }
    return false;
}

PlatformString FromUTF8(const char* bytes, size_t length)
{
    // UTF-8 never yields more units than it has bytes; a 4-byte sequence gives two.
    PlatformString units(length, u'\0');
    size_t unitCount = 0;
    if (!ConvertUTF8ToUTF16(reinterpret_cast<const uint8_t*>(bytes), length, units.data(), units.size(), unitCount))
        return PlatformString();
    units.resize(unitCount);
    // A sequence cut off at the end stops the conversion quietly: only a
    // text that converts back to itself was whole.
    const PlatformString* converted = &units;
    if (PlatformStringToString(converted) != CoreString(bytes, length))
        return PlatformString();
    return units;
}
}  // namespace

void ToLowerASCII(CoreString& text) { LowerASCIIInPlace(text.data(), text.size()); }

CoreString PlatformStringToString(const PlatformString* text)
{
    if (text == nullptr || HasUnpairedSurrogate(*text))
        return CoreString();
    std::vector<uint8_t> bytes(text->size() * kUTF8BytesPerUnit);
    size_t byteCount = 0;
    ConvertUTF16ToUTF8(text->data(), text->size(), bytes.data(), bytes.size(), byteCount);
    return CoreString(reinterpret_cast<const char*>(bytes.data()), byteCount);
}

PlatformString StringToPlatformString(const char* utf8)
{
    return utf8 != nullptr ? FromUTF8(utf8, std::strlen(utf8)) : PlatformString();
}

PlatformString StringToPlatformString(const CoreString& utf8) { return FromUTF8(utf8.data(), utf8.size()); }
