// Text to number and byte to hex conversions.
#include "Runtime/Support/StringConversion.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Letters of either case read as 10-35; anything else gives whatever the
// arithmetic yields, by design of the callers' fixed-format inputs.
unsigned HexDigitValue(char c)
{
    unsigned byte = static_cast<unsigned char>(c);
    // ':' directly follows '9' in ASCII. The offsets below map 'A' (65 - 55) and 'a' (97 - 87)
    // both to 10.
    if (byte < ':')
        return byte - 48u;
    if (byte <= 'Z')
        return byte - 55u;
    return byte - 87u;
}
}

int StringToInt(const char* text)
{
    if (text == nullptr)
        return 0;
    // atol leaves out-of-range input undefined; saturate instead.
    long value = strtol(text, nullptr, 10);
    // Where long is as narrow as int, neither test can be true and strtol has already saturated
    // the value itself.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

float StringToFloat(const char* text, int* consumed)
{
    const char* start = text != nullptr ? text : "";
    const char* p = start;
    bool negative = false;
    // White space is not skipped, so " 1" gives 0 with 0 characters consumed. A lone "-" counts as
    // one consumed character.
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';

    // The magnitude is built up in double and the sign applied last, so one FLT_MAX test covers
    // both signs. "-12.5" goes 1, 12, 12.5 and is then negated.
    double value = 0.0;
    while (IsDigit(*p))
        value = value * 10.0 + (*p++ - '0');
    if (*p == '.')
    {
        ++p;
        double scale = 1.0;
        while (IsDigit(*p))
        {
            scale *= 0.1;
            value += (*p++ - '0') * scale;
        }
    }

    if (consumed != nullptr)
        *consumed = static_cast<int>(p - start);
    // Beyond the float range the result is infinite rather than undefined.
    float result = value > FLT_MAX ? INFINITY : static_cast<float>(value);
    return negative ? -result : result;
}

void HexStringToBytes(const char* text, size_t count, void* bytes)
{
    unsigned char* out = static_cast<unsigned char*>(bytes);
    const char* p = text != nullptr ? text : "";
    size_t i = 0;
    // p[1] is read only when p[0] is not the terminator, so an odd-length text is never overrun.
    // "1f" becomes 1 * 16 + 15 = 31.
    for (; i < count && p[0] != '\0' && p[1] != '\0'; ++i, p += 2)
        out[i] = static_cast<unsigned char>(HexDigitValue(p[0]) * 16u + HexDigitValue(p[1]));
    if (i == count)
        return;
    // A leftover single digit is counted in the message but not stored: "abc" for 2 bytes reports
    // 3 of 4 characters, writes 0xab and leaves the second byte to the zero fill.
    LogMessage(FormatString("Hex text too short: expected %zu characters, got %zu", count * 2, i * 2 + (p[0] != '\0'))
                   .c_str(),
               0, "", 0, kLogModeError);
    memset(out + i, 0, count - i);
}

void BytesToHexChars(const void* bytes, size_t count, char* out)
{
    static const char kDigits[] = "0123456789abcdef";
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i)
    {
        // The byte 0x1f gives '1' from its upper four bits, then 'f' from its lower four. The
        // caller provides room for 2 * count characters.
        out[2 * i] = kDigits[in[i] >> 4];
        out[2 * i + 1] = kDigits[in[i] & 15];
    }
}

std::string BytesToHexString(const void* bytes, size_t count)
{
    std::string text(count * 2, '\0');
    BytesToHexChars(bytes, count, text.data());
    return text;
}

void LowerASCIIInPlace(char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] >= 'A' && text[i] <= 'Z')
            text[i] = static_cast<char>(text[i] - 'A' + 'a');
    }
}

std::string ToLowerCopy(std::string_view text)
{
    std::string lowered(text);
    LowerASCIIInPlace(lowered.data(), lowered.size());
    return lowered;
}
