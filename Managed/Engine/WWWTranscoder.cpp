// The managed WWWTranscoder.
#include "Managed/Engine/WWWTranscoder.h"

#include <vector>

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
// N is deduced from the table, so the array's length follows when a table gains or loses an entry.
template <size_t N>
ostrac::Array<uint8_t> TableArray(const uint8_t (&table)[N])
{
    return ostrac::ToByteArray(table);
}

// The ASCII text of the bytes (all of them ASCII by construction).
ostrac::Ref<ostrac::String> AsciiString(const ostrac::Array<uint8_t>& bytes)
{
    return ostrac::Encoding::ASCII()->GetString(bytes, 0, bytes.Length());
}

// Returning a reference lets callers chain GetBytes directly, with a null encoding raised before
// any text is converted.
const ostrac::Encoding& RequireEncoding(const ostrac::Encoding* e)
{
    if (e == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>("Object reference not set to an instance of an object");
    return *e;
}
}  // namespace

ostrac::Array<uint8_t> WWWTranscoder::Encode(const ostrac::Array<uint8_t>& input, uint8_t escapeChar, uint8_t space,
                                             const ostrac::Array<uint8_t>& forbidden, bool uppercase)
{
    const int32_t length = input.Length();
    std::vector<uint8_t> output;
    // Two bytes per input byte is only an estimate: an escaped byte takes three, and the vector
    // grows if many are escaped.
    output.reserve(2 * static_cast<size_t>(length));
    const ostrac::Array<uint8_t> hexChars = TableArray(uppercase ? ucHexChars : lcHexChars);
    for (int32_t i = 0; i < length; ++i)
    {
        const uint8_t b = input[i];
        // The blank is tested first because it has its own replacement and never takes the
        // hexadecimal form.
        if (b == ' ')
            output.push_back(space);
        else if (b > ' ' && b <= 0x7E && !ByteArrayContains(forbidden, b))
            output.push_back(b);
        else
        {
            // Byte 0xE9 becomes "%e9" in URL encoding and "=E9" in quoted-printable.
            const ostrac::Array<uint8_t> hex = Byte2Hex(b, hexChars);
            output.push_back(escapeChar);
            output.push_back(hex[0]);
            output.push_back(hex[1]);
        }
    }
    return ostrac::ToByteArray(output);
}

ostrac::Array<uint8_t> WWWTranscoder::URLEncode(const ostrac::Array<uint8_t>& toEncode)
{
    // The forbidden table holds '%' and '+' themselves, so a literal plus becomes "%2b" and cannot
    // be confused with an encoded blank.
    return Encode(toEncode, urlEscapeChar, urlSpace, TableArray(urlForbidden), false);
}

ostrac::Ref<ostrac::String> WWWTranscoder::URLEncode(const ostrac::Ref<ostrac::String>& toEncode,
                                                     const ostrac::Encoding* e)
{
    return AsciiString(URLEncode(RequireEncoding(e).GetBytes(toEncode.Get())));
}

ostrac::Ref<ostrac::String> WWWTranscoder::QPEncode(const ostrac::Ref<ostrac::String>& toEncode,
                                                    const ostrac::Encoding* e)
{
    // The '=' and '_' that carry meaning in the output are forbidden as input, so "a_b c" becomes
    // "a=5Fb_c". No line breaks are inserted, however long the text.
    return AsciiString(
        Encode(RequireEncoding(e).GetBytes(toEncode.Get()), qpEscapeChar, qpSpace, TableArray(qpForbidden), true));
}

ostrac::Array<uint8_t> WWWTranscoder::Byte2Hex(uint8_t b, const ostrac::Array<uint8_t>& hexChars)
{
    ostrac::Array<uint8_t> hex = ostrac::Array<uint8_t>::Create(2);
    // The high digit comes first: 233 gives indexes 14 and 9, hence "e9" with the lower-case
    // table.
    hex[0] = hexChars[b / 16];
    hex[1] = hexChars[b % 16];
    return hex;
}

bool WWWTranscoder::ByteArrayContains(const ostrac::Array<uint8_t>& array, uint8_t b)
{
    // Encode runs this scan for each printable byte other than a blank, so its cost grows with the
    // forbidden table.
    for (int32_t i = 0; i < array.Length(); ++i)
        if (array[i] == b)
            return true;
    return false;
}

bool WWWTranscoder::SevenBitClean(const ostrac::Array<uint8_t>& input)
{
    // Tabs, line breaks and 0x7F fail as well as bytes above it; empty input passes.
    for (int32_t i = 0; i < input.Length(); ++i)
        if (input[i] < 0x20 || input[i] > 0x7E)
            return false;
    return true;
}

bool WWWTranscoder::SevenBitClean(const ostrac::Ref<ostrac::String>& s, const ostrac::Encoding* e)
{
    // The encoded bytes are judged, not the characters: plain letters fail in UTF-16 because of
    // its zero bytes.
    return SevenBitClean(RequireEncoding(e).GetBytes(s.Get()));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::WWWTranscoder, ostrac::Object) {}
