// UTF-8 / UTF-16 conversion for script strings.
#include "Platform/ScriptRuntime/Utf.h"

#include <cstdint>

namespace ostrac
{
namespace
{
constexpr char16_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Writes one to four bytes and returns the position after them. U+20AC becomes E2 82 AC. An
// unpaired surrogate falls into the three-byte branch like any other value below 0x10000, so
// 0xD800 becomes ED A0 80.
char* EncodeUtf8(uint32_t codePoint, char* out)
{
    if (codePoint < 0x80)
    {
        *out++ = static_cast<char>(codePoint);
    }
    else if (codePoint < 0x800)
    {
        *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

// What a lead byte demands: the total sequence length, with 0 for a byte that cannot start one,
// and the range of the second byte. Later bytes are always 0x80..0xBF.
struct SequenceRule
{
    int length;
    uint8_t secondMin;
    uint8_t secondMax;
};

// The well-formed byte sequences, except that 0xED admits the encoded
// surrogates (second byte 0xA0-0xBF) that the UTF-16 side writes.
SequenceRule RuleForLead(uint8_t lead)
{
    if (lead < 0x80)
        return {1, 0, 0};
    // 0xC0 and 0xC1 are left out because they could only encode ASCII in two bytes.
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    // A second byte below 0xA0 would encode a value that fits in two bytes.
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    // A second byte below 0x90 would encode a value below 0x10000, which fits in three bytes.
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    // A second byte above 0x8F would go past U+10FFFF.
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}
} // namespace

// Writes no terminator; the caller provides the room and uses the returned count.
size_t ConvertUtf16ToUtf8(const char16_t* units, size_t count, char* destination)
{
    char* out = destination;
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t unit = units[i];
        if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(units[i + 1]))
        {
            // Joins the pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // increment keeps the low half from being encoded again.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<uint32_t>(units[i + 1]) - 0xDC00);
            ++i;
        }
        out = EncodeUtf8(unit, out);
    }
    return static_cast<size_t>(out - destination);
}

size_t ConvertUtf8ToUtf16(const char* bytes, size_t count, char16_t* destination)
{
    const uint8_t* in = reinterpret_cast<const uint8_t*>(bytes);
    char16_t* out = destination;
    size_t i = 0;
    while (i < count)
    {
        SequenceRule rule = RuleForLead(in[i]);
        if (rule.length == 1)
        {
            *out++ = in[i++];
            continue;
        }
        // Take the lead and every fitting continuation byte; a short sequence
        // becomes one replacement character for the bytes it covered.
        int taken = 1;
        // Keeps the payload bits of the lead: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and
        // 4. For length 0 the value is not used.
        uint32_t codePoint = in[i] & (0x7F >> rule.length);
        bool complete = rule.length != 0;
        for (int k = 1; complete && k < rule.length; ++k)
        {
            size_t at = i + static_cast<size_t>(k);
            uint8_t minimum = k == 1 ? rule.secondMin : 0x80;
            uint8_t maximum = k == 1 ? rule.secondMax : 0xBF;
            // The byte that does not fit is not consumed, so decoding resumes at it: E2 82 41
            // gives one U+FFFD and then "A".
            if (at >= count || in[at] < minimum || in[at] > maximum)
            {
                complete = false;
                break;
            }
            codePoint = (codePoint << 6) | (in[at] & 0x3F);
            ++taken;
        }
        // At least one byte is taken even for an invalid lead, so the loop always advances.
        i += static_cast<size_t>(taken);
        if (!complete)
        {
            *out++ = kReplacementCharacter;
        }
        else if (codePoint >= 0x10000)
        {
            // Four-byte sequences alone reach this branch, so two units are written for four bytes
            // and the output never outgrows one unit per byte.
            codePoint -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (codePoint >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        }
        else
        {
            *out++ = static_cast<char16_t>(codePoint);
        }
    }
    return static_cast<size_t>(out - destination);
}

} // namespace ostrac
