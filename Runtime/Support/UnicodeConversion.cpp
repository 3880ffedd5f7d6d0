// UTF-8 <-> UTF-16 conversion.
#include "Runtime/Player/UnicodeConversion.h"

namespace
{
constexpr uint32_t kHighSurrogateFirst = 0xD800;
constexpr uint32_t kLowSurrogateFirst = 0xDC00;
constexpr uint32_t kLowSurrogateLast = 0xDFFF;

// Sequence length by lead byte; 0 for bytes that cannot lead (continuation
// bytes, the overlong 0xC0/0xC1, and leads of values beyond 0x10FFFF).
size_t SequenceLength(uint8_t lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return lead <= 0xF4 ? 4 : 0;
}

// The second byte's range depends on the lead: it rules out overlong
// forms, encoded surrogates and values beyond 0x10FFFF.
bool IsLegalContinuation(const uint8_t* sequence, size_t length)
{
    for (size_t i = 1; i < length; ++i)
    {
        if (sequence[i] < 0x80 || sequence[i] > 0xBF)
            return false;
    }
    if (length < 2)
        return true;
    switch (sequence[0])
    {
    case 0xE0: return sequence[1] >= 0xA0;
    case 0xED: return sequence[1] < 0xA0;
    case 0xF0: return sequence[1] >= 0x90;
    case 0xF4: return sequence[1] < 0x90;
    default: return true;
    }
}

uint32_t DecodeSequence(const uint8_t* sequence, size_t length)
{
    static constexpr uint8_t kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    uint32_t codePoint = sequence[0] & kLeadMask[length];
    for (size_t i = 1; i < length; ++i)
        codePoint = (codePoint << 6) | (sequence[i] & 0x3Fu);
    return codePoint;
}

size_t EncodedLength(uint32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    return codePoint < 0x10000 ? 3 : 4;
}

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
        const size_t length = SequenceLength(bytes[position]);
        if (length == 0)
        {
            unitCount = 0;
            return false;
        }
        if (length > byteCount - position)
            return true;
        if (!IsLegalContinuation(bytes + position, length))
        {
            unitCount = 0;
            return false;
        }
        const uint32_t codePoint = DecodeSequence(bytes + position, length);
        const size_t units = codePoint > 0xFFFF ? 2 : 1;
        if (units > outputCapacity - unitCount)
            return true;
        if (units == 2)
        {
            const uint32_t offset = codePoint - 0x10000;
            output[unitCount++] = static_cast<char16_t>(kHighSurrogateFirst + (offset >> 10));
            output[unitCount++] = static_cast<char16_t>(kLowSurrogateFirst + (offset & 0x3FF));
        }
        else
        {
            output[unitCount++] = static_cast<char16_t>(codePoint);
        }
        position += length;
    }
    return true;
}

bool ConvertUTF16ToUTF8(const char16_t* units, size_t unitCount, uint8_t* output, size_t outputCapacity,
                        size_t& byteCount)
{
    byteCount = 0;
    size_t position = 0;
    while (position < unitCount)
    {
        uint32_t codePoint = units[position];
        size_t consumed = 1;
        const bool isHigh = codePoint >= kHighSurrogateFirst && codePoint < kLowSurrogateFirst;
        if (isHigh && position + 1 < unitCount && units[position + 1] >= kLowSurrogateFirst &&
            units[position + 1] <= kLowSurrogateLast)
        {
            codePoint = 0x10000 + ((codePoint - kHighSurrogateFirst) << 10) + (units[position + 1] - kLowSurrogateFirst);
            consumed = 2;
        }
        const size_t length = EncodedLength(codePoint);
        if (length > outputCapacity - byteCount)
            return true;
        Encode(codePoint, length, output + byteCount);
        byteCount += length;
        position += consumed;
    }
    return true;
}
