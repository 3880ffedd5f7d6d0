/*
 * Converts between script strings and byte arrays in a fixed set of encodings, and decodes file
 * text by its byte-order mark. An Encoding object holds just its kind; names are resolved to a
 * kind through one lower-case table, and the conversions branch on that kind. UTF-8 goes through
 * String's own conversion in both directions, while the other encodings are handled here unit by
 * unit. UTF-32 can be read behind a byte-order mark but is not a kind, so no Encoding object
 * stands for it. Input that cannot be converted is replaced, never reported; exceptions are raised
 * for null arguments and bad ranges.
 */
#include "Platform/ScriptRuntime/TextEncoding.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Core/Assert.h"

namespace ostrac
{
namespace
{
constexpr char16_t kReplacementCharacter = 0xFFFD;
// Used in both directions by the single-byte encodings: ASCII decoding also turns bytes from 0x80
// up into '?', not into U+FFFD.
constexpr uint8_t kUnmappable = '?';

struct EncodingName
{
    std::string_view name;
    Encoding::Kind kind;
};

// Every name and alias the lookup knows, lower-case.
constexpr EncodingName kEncodingNames[] = {
    {"utf-8", Encoding::Kind::UTF8},
    {"utf8", Encoding::Kind::UTF8},
    {"us-ascii", Encoding::Kind::ASCII},
    {"ascii", Encoding::Kind::ASCII},
    {"iso-8859-1", Encoding::Kind::Latin1},
    {"latin1", Encoding::Kind::Latin1},
    {"utf-16", Encoding::Kind::UTF16LittleEndian},
    {"utf-16le", Encoding::Kind::UTF16LittleEndian},
    {"unicode", Encoding::Kind::UTF16LittleEndian},
    {"utf-16be", Encoding::Kind::UTF16BigEndian},
    {"unicodefffe", Encoding::Kind::UTF16BigEndian},
    {"windows-1252", Encoding::Kind::Windows1252},
    {"cp1252", Encoding::Kind::Windows1252},
};

// Windows-1252's bytes 0x80..0x9F; the five it leaves undefined map to the
// control characters of the same value.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80..0x9F the byte is its own code point, as in Latin-1: 0xE9 gives U+00E9, while 0x80
// goes through the table and gives U+20AC.
char16_t DecodeWindows1252(uint8_t byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : byte;
}

// The reverse of the table lookup. U+2122 sits at index 25 and becomes 0x99. U+0081 is found at
// index 1 and returns to 0x81, so every byte survives decoding and encoding again; U+0080 is not
// in the table and becomes '?'.
uint8_t EncodeWindows1252(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<uint8_t>(unit);
    for (int i = 0; i < 32; ++i)
        if (kWindows1252High[i] == unit)
            return static_cast<uint8_t>(0x80 + i);
    return kUnmappable;
}

// Changes A to Z alone, independent of the locale, so bytes of multi-byte UTF-8 characters stay as
// they are.
std::string LowerASCII(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

// The caller has already checked the range; count is in bytes. UTF-8 returns early because String
// decodes it directly, and the rest collect UTF-16 units first.
Ref<String> Decode(Encoding::Kind kind, const uint8_t* data, int32_t count)
{
    if (kind == Encoding::Kind::UTF8)
        return String::Create(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
    std::u16string units;
    if (kind == Encoding::Kind::UTF16LittleEndian || kind == Encoding::Kind::UTF16BigEndian)
    {
        const bool little = kind == Encoding::Kind::UTF16LittleEndian;
        // Stops before a lone last byte, so data[i + 1] stays in range. The bytes AC 20 give
        // U+20AC in little-endian order. Surrogates are passed through without checking that they
        // pair up.
        for (int32_t i = 0; i + 1 < count; i += 2)
            units.push_back(little ? static_cast<char16_t>(data[i] | (data[i + 1] << 8))
                                   : static_cast<char16_t>((data[i] << 8) | data[i + 1]));
        // An odd byte left at the end becomes one replacement character instead of being dropped.
        if (count % 2 != 0)
            units.push_back(kReplacementCharacter);
    }
    else
    {
        for (int32_t i = 0; i < count; ++i)
        {
            const uint8_t byte = data[i];
            if (kind == Encoding::Kind::ASCII)
                units.push_back(byte < 0x80 ? byte : kUnmappable);
            else if (kind == Encoding::Kind::Latin1)
                units.push_back(byte);
            else
                units.push_back(DecodeWindows1252(byte));
        }
    }
    return String::CreateUtf16(units.data(), static_cast<int32_t>(units.size()));
}

// Reads four bytes per code point. Each byte is widened to uint32_t before shifting, since a byte
// of 0x80 or more shifted by 24 would not fit a signed int.
Ref<String> DecodeUtf32(const uint8_t* data, int32_t count, bool little)
{
    std::u16string units;
    for (int32_t i = 0; i + 3 < count; i += 4)
    {
        const uint32_t point = little ? (uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 | uint32_t(data[i + 2]) << 16 |
                                         uint32_t(data[i + 3]) << 24)
                                      : (uint32_t(data[i]) << 24 | uint32_t(data[i + 1]) << 16 |
                                         uint32_t(data[i + 2]) << 8 | uint32_t(data[i + 3]));
        // Values past the last code point and surrogate values are not characters, so each gives a
        // single replacement.
        if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            units.push_back(kReplacementCharacter);
        else if (point >= 0x10000)
        {
            // Splits a code point into a surrogate pair: for U+1F600 the offset is 0xF600, its
            // upper bits 0x3D give 0xD83D and its low ten bits 0x200 give 0xDE00.
            units.push_back(static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
        }
        else
            units.push_back(static_cast<char16_t>(point));
    }
    // One to three leftover bytes together become one replacement character.
    if (count % 4 != 0)
        units.push_back(kReplacementCharacter);
    return String::CreateUtf16(units.data(), static_cast<int32_t>(units.size()));
}
}  // namespace

Array<uint8_t> ToByteArray(std::span<const uint8_t> bytes)
{
    Array<uint8_t> array = Array<uint8_t>::Create(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array.begin());
    return array;
}

// Makes a new object on each call, so compare encodings by GetKind, not by reference.
Ref<Encoding> Encoding::Of(Kind kind)
{
    Ref<Encoding> encoding = New<Encoding>();
    encoding->m_Kind = kind;
    return encoding;
}

Ref<Encoding> Encoding::UTF8() { return Of(Kind::UTF8); }

Ref<Encoding> Encoding::ASCII() { return Of(Kind::ASCII); }

// The table is searched in order for an exact match after lowering. Its entries must therefore
// stay lower-case, or they could never be found; spaces around a name are not trimmed.
std::optional<Encoding::Kind> Encoding::KindForName(std::string_view name)
{
    const std::string lowered = LowerASCII(name);
    for (const EncodingName& entry : kEncodingNames)
        if (entry.name == lowered)
            return entry.kind;
    return std::nullopt;
}

Ref<Encoding> Encoding::GetEncoding(const String* name)
{
    if (name == nullptr)
        return nullptr;
    // The temporary UTF-8 text lives until the end of this full expression, long enough for the
    // view passed to KindForName.
    const std::optional<Kind> kind = KindForName(name->ToUtf8().c_str());
    return kind ? Of(*kind) : nullptr;
}

// Each name returned here is also in the lookup table once lowered, so GetEncoding leads back to
// the same kind. Keep the two in step when adding one.
Ref<String> Encoding::get_WebName() const
{
    switch (m_Kind)
    {
        case Kind::UTF8: return String::Create("utf-8");
        case Kind::ASCII: return String::Create("us-ascii");
        case Kind::Latin1: return String::Create("iso-8859-1");
        case Kind::UTF16LittleEndian: return String::Create("utf-16");
        case Kind::UTF16BigEndian: return String::Create("utf-16BE");
        case Kind::Windows1252: return String::Create("Windows-1252");
    }
    return String::Create("utf-8");
}

// Writes no byte-order mark. The single-byte kinds work on code units, not characters, so a
// surrogate pair becomes two '?'. U+20AC becomes AC 20 in little-endian and 20 AC in big-endian
// order.
Array<uint8_t> Encoding::GetBytes(const String* text) const
{
    if (text == nullptr)
        RaiseArgumentNull("s");
    if (m_Kind == Kind::UTF8)
    {
        const Utf8String utf8 = text->ToUtf8();
        return ToByteArray({reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()});
    }
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < text->GetLength(); ++i)
    {
        const char16_t unit = text->GetChars()[i];
        switch (m_Kind)
        {
            case Kind::ASCII: bytes.push_back(unit < 0x80 ? static_cast<uint8_t>(unit) : kUnmappable); break;
            case Kind::Latin1: bytes.push_back(unit < 0x100 ? static_cast<uint8_t>(unit) : kUnmappable); break;
            case Kind::Windows1252: bytes.push_back(EncodeWindows1252(unit)); break;
            case Kind::UTF16LittleEndian:
                bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
                bytes.push_back(static_cast<uint8_t>(unit >> 8));
                break;
            case Kind::UTF16BigEndian:
                bytes.push_back(static_cast<uint8_t>(unit >> 8));
                bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
                break;
            case Kind::UTF8: break;
        }
    }
    return ToByteArray(bytes);
}

Ref<String> Encoding::GetString(const Array<uint8_t>& bytes, int32_t index, int32_t count) const
{
    if (!bytes)
        RaiseArgumentNull("bytes");
    // Subtracts instead of adding index and count, whose sum could overflow. With 10 bytes and a
    // count of 4, index 6 passes and 7 raises; a count of 11 makes the right side -1, so even
    // index 0 raises. An empty range at the very end is allowed.
    if (index < 0 || count < 0 || index > bytes.Length() - count)
        Raise<ArgumentOutOfRangeException>("Index and count must refer to a location within the buffer.");
    return Decode(m_Kind, bytes.begin() + index, count);
}

Ref<String> DecodeDetectingByteOrderMark(std::span<const uint8_t> bytes)
{
    // Separate from Encoding::Kind because it includes the two UTF-32 forms.
    enum class Form
    {
        UTF8,
        UTF16LittleEndian,
        UTF16BigEndian,
        UTF32LittleEndian,
        UTF32BigEndian,
    };
    struct Mark
    {
        std::string_view bytes;
        Form form;
    };
    using namespace std::string_view_literals;
    // UTF-32's little-endian mark begins with UTF-16's, so it is tried first.
    static constexpr Mark kMarks[] = {
        {"\xFF\xFE\x00\x00"sv, Form::UTF32LittleEndian},
        {"\x00\x00\xFE\xFF"sv, Form::UTF32BigEndian},
        {"\xEF\xBB\xBF"sv, Form::UTF8},
        {"\xFF\xFE"sv, Form::UTF16LittleEndian},
        {"\xFE\xFF"sv, Form::UTF16BigEndian},
    };
    // The decoders take 32-bit counts, so the casts below rely on this.
    MOXEL_ASSERT(bytes.size() <= static_cast<size_t>(INT32_MAX));
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (const Mark& mark : kMarks)
    {
        // The marks are views with explicit lengths, so their NUL bytes take part in the
        // comparison. Input shorter than a mark does not match it.
        if (!text.starts_with(mark.bytes))
            continue;
        // Skips the mark: EF BB BF 41 leaves one byte and decodes to "A".
        const uint8_t* data = bytes.data() + mark.bytes.size();
        const int32_t count = static_cast<int32_t>(bytes.size() - mark.bytes.size());
        switch (mark.form)
        {
            case Form::UTF8:
                return Decode(Encoding::Kind::UTF8, data, count);
            case Form::UTF16LittleEndian:
                return Decode(Encoding::Kind::UTF16LittleEndian, data, count);
            case Form::UTF16BigEndian:
                return Decode(Encoding::Kind::UTF16BigEndian, data, count);
            case Form::UTF32LittleEndian:
                return DecodeUtf32(data, count, true);
            case Form::UTF32BigEndian:
                return DecodeUtf32(data, count, false);
        }
    }
    return Decode(Encoding::Kind::UTF8, bytes.data(), static_cast<int32_t>(bytes.size()));
}
}  // namespace ostrac

OSTRAC_CLASS(ostrac::Encoding, ostrac::Object, "mscorlib.dll", "System.Text", "Encoding") {}
