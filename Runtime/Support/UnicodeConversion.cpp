// UTF-8 <-> UTF-16 conversion: one table of well-formed sequences serves the
// refusing and the replacing decoder.
#include "Runtime/Support/UnicodeConversion.h"

namespace
{
constexpr uint32_t kHighSurrogateFirst = 0xD800;
constexpr uint32_t kLowSurrogateFirst = 0xDC00;
constexpr uint32_t kLowSurrogateLast = 0xDFFF;
constexpr char16_t kReplacementCharacter = 0xFFFD;

// The second-byte limits matter from length 2 up. Third and fourth bytes use the general range
// 0x80 to 0xBF, which FittingLength supplies.
struct SequenceRule
{
    size_t length;
    uint8_t secondMin;
    uint8_t secondMax;
};

// The well-formed sequences by lead byte. Length 0 for bytes that cannot lead
// (continuation bytes, the overlong 0xC0/0xC1, leads of values beyond
// 0x10FFFF). The second byte's range rules out overlong forms, values beyond
// 0x10FFFF and, unless admitted, encoded surrogates.
SequenceRule RuleForLead(uint8_t lead, bool admitEncodedSurrogates)
{
    if (lead < 0x80)
        return {1, 0, 0};
    if (lead < 0xC2)
        return {0, 0, 0};
    if (lead < 0xE0)
        return {2, 0x80, 0xBF};
    // After 0xE0, a second byte below 0xA0 would encode a value under 0x800, which fits two bytes.
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    // After 0xED, second bytes from 0xA0 on encode 0xD800 to 0xDFFF. This test must stay ahead of
    // the general three-byte case, which would accept them.
    if (lead == 0xED && !admitEncodedSurrogates)
        return {3, 0x80, 0x9F};
    if (lead < 0xF0)
        return {3, 0x80, 0xBF};
    // After 0xF0, a second byte below 0x90 would encode a value under 0x10000, which fits three
    // bytes.
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead < 0xF4)
        return {4, 0x80, 0xBF};
    // 0xF4 0x8F 0xBF 0xBF is 0x10FFFF, the last code point, so the second byte stops at 0x8F.
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// The lead and the continuation bytes after it that fit the rule, at most
// the rule's length and the bytes available.
size_t FittingLength(const uint8_t* sequence, size_t available, SequenceRule rule)
{
    // The lead is counted unread, so the caller must pass at least one byte and a rule of nonzero
    // length.
    size_t fitting = 1;
    while (fitting < rule.length && fitting < available)
    {
        const uint8_t minimum = fitting == 1 ? rule.secondMin : 0x80;
        const uint8_t maximum = fitting == 1 ? rule.secondMax : 0xBF;
        if (sequence[fitting] < minimum || sequence[fitting] > maximum)
            break;
        ++fitting;
    }
    return fitting;
}

// Takes a sequence already checked against its rule. The lead gives its low bits and each further
// byte six more: 0xE2 0x82 0xAC goes 0x2, 0x82, 0x20AC.
uint32_t DecodeSequence(const uint8_t* sequence, size_t length)
{
    static constexpr uint8_t kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    uint32_t codePoint = sequence[0] & kLeadMask[length];
    for (size_t i = 1; i < length; ++i)
        codePoint = (codePoint << 6) | (sequence[i] & 0x3Fu);
    return codePoint;
}

size_t UTF16Length(uint32_t codePoint) { return codePoint > 0xFFFF ? 2 : 1; }

char16_t* AppendUTF16(uint32_t codePoint, char16_t* output)
{
    if (UTF16Length(codePoint) == 1)
    {
        *output++ = static_cast<char16_t>(codePoint);
        return output;
    }
    // The 20 bits left after subtracting 0x10000 split into two halves of ten: 0x1F600 leaves
    // 0xF600, which gives 0xD83D and 0xDE00.
    const uint32_t offset = codePoint - 0x10000;
    *output++ = static_cast<char16_t>(kHighSurrogateFirst + (offset >> 10));
    *output++ = static_cast<char16_t>(kLowSurrogateFirst + (offset & 0x3FF));
    return output;
}

// Surrogate values fall in the three-byte range, which is how unpaired ones get written.
size_t EncodedLength(uint32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    return codePoint < 0x10000 ? 3 : 4;
}

// Fills the continuation bytes from the last to the second, shifting six bits out each time, so
// what remains belongs to the lead: 0xE9 at length 2 writes 0xA9, then 0xC3.
void Encode(uint32_t codePoint, size_t length, uint8_t* output)
{
    static constexpr uint8_t kLeadMark[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};
    for (size_t i = length - 1; i > 0; --i)
    {
        output[i] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    output[0] = static_cast<uint8_t>(kLeadMark[length] | codePoint);
}
}  // namespace

bool ConvertUTF8ToUTF16(const uint8_t* bytes, size_t byteCount, char16_t* output, size_t outputCapacity,
                        size_t& unitCount)
{
    unitCount = 0;
    size_t position = 0;
    while (position < byteCount)
    {
        const SequenceRule rule = RuleForLead(bytes[position], false);
        if (rule.length == 0)
        {
            unitCount = 0;
            return false;
        }
        // This comes before the check of the following bytes, so a sequence longer than the
        // remaining input ends the conversion quietly whatever those bytes hold. It also lets
        // FittingLength below read rule.length bytes.
        if (rule.length > byteCount - position)
            return true;
        if (FittingLength(bytes + position, rule.length, rule) < rule.length)
        {
            // Units converted earlier stay in the output buffer; the zero count tells the caller
            // to disregard them.
            unitCount = 0;
            return false;
        }
        const uint32_t codePoint = DecodeSequence(bytes + position, rule.length);
        // unitCount never exceeds outputCapacity, so the subtraction cannot wrap. A pair with room
        // for one unit is left out whole.
        if (UTF16Length(codePoint) > outputCapacity - unitCount)
            return true;
        unitCount = static_cast<size_t>(AppendUTF16(codePoint, output + unitCount) - output);
        position += rule.length;
    }
    return true;
}

size_t ConvertUTF8ToUTF16Replacing(const char* text, size_t byteCount, char16_t* output)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    char16_t* end = output;
    size_t position = 0;
    while (position < byteCount)
    {
        const SequenceRule rule = RuleForLead(bytes[position], true);
        // A byte that cannot lead is consumed alone, so the loop advances on every pass. A broken
        // sequence consumes just the bytes that fit: 0xE2 0x82 0x41 becomes one U+FFFD followed by
        // 'A'.
        const size_t fitting = rule.length == 0 ? 1 : FittingLength(bytes + position, byteCount - position, rule);
        if (fitting < rule.length || rule.length == 0)
            *end++ = kReplacementCharacter;
        else
            end = AppendUTF16(DecodeSequence(bytes + position, fitting), end);
        position += fitting;
    }
    return static_cast<size_t>(end - output);
}

bool ConvertUTF16ToUTF8(const char16_t* units, size_t unitCount, uint8_t* output, size_t outputCapacity,
                        size_t& byteCount)
{
    byteCount = 0;
    size_t position = 0;
    while (position < unitCount)
    {
        // Documents and names are mostly ASCII: blocks of it go a byte per
        // unit without the per-character decisions below.
        constexpr size_t kBlock = 8;
        while (unitCount - position >= kBlock && outputCapacity - byteCount >= kBlock)
        {
            // OR-ing the units keeps every set bit, so one comparison shows whether any of the
            // eight is 0x80 or above.
            char16_t any = 0;
            for (size_t i = 0; i < kBlock; ++i)
                any |= units[position + i];
            if (any >= 0x80)
                break;
            for (size_t i = 0; i < kBlock; ++i)
                output[byteCount + i] = static_cast<uint8_t>(units[position + i]);
            position += kBlock;
            byteCount += kBlock;
        }
        // The block loop may have consumed the last unit, and the read below would then pass the
        // end.
        if (position == unitCount)
            break;
        uint32_t codePoint = units[position];
        size_t consumed = 1;
        const bool isHigh = codePoint >= kHighSurrogateFirst && codePoint < kLowSurrogateFirst;
        if (isHigh && position + 1 < unitCount && units[position + 1] >= kLowSurrogateFirst &&
            units[position + 1] <= kLowSurrogateLast)
        {
            // Reverses the split in AppendUTF16: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            codePoint = 0x10000 + ((codePoint - kHighSurrogateFirst) << 10) + (units[position + 1] - kLowSurrogateFirst);
            consumed = 2;
        }
        const size_t length = EncodedLength(codePoint);
        // Checked before writing, so the output ends on a whole character and byteCount covers
        // complete sequences.
        if (length > outputCapacity - byteCount)
            return true;
        Encode(codePoint, length, output + byteCount);
        byteCount += length;
        position += consumed;
    }
    return true;
}
