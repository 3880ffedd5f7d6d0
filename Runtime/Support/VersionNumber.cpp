// Packing version texts into version numbers.
#include "Runtime/Support/VersionNumber.h"

namespace
{
// Unsigned, so non-digits wrap instead of overflowing; every field is
// reduced to one decimal digit when packed.
uint32_t DigitValue(char c) { return static_cast<uint32_t>(static_cast<unsigned char>(c)) - '0'; }

uint32_t StageCode(char letter)
{
    switch (letter | 0x20)
    {
    case 'a': return 4;
    case 'b': return 6;
    case 'd': return 2;
    case 'f': return 8;
    case 'p': return 10;
    case 'r': return 8;
    default: return 0;
    }
}

constexpr uint32_t kStageRelease = 8;

// Reads ".<character>" into value when a character follows the dot. False
// when a dot ends the text, which ends parsing.
bool ReadDottedDigit(const char*& p, uint32_t& value)
{
    if (*p != '.')
        return true;
    if (p[1] == '\0')
        return false;
    value = DigitValue(p[1]);
    p += 2;
    return true;
}
}

uint32_t ParseVersionToNumber(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;

    const char* p = text;
    uint32_t major = DigitValue(*p++);
    if (*p >= '0' && *p <= '8')
        major = major * 10 + DigitValue(*p++);

    uint32_t minor = 0;
    uint32_t fix = 0;
    uint32_t stage = kStageRelease;
    uint32_t build = 0;
    if (ReadDottedDigit(p, minor) && ReadDottedDigit(p, fix) && *p != '\0')
    {
        stage = StageCode(*p++);
        for (int i = 0; i < 3 && *p != '\0'; ++i)
            build = build * 10 + DigitValue(*p++);
    }

    major %= 100;
    return (major / 10) << 28 | (major % 10) << 24 | (minor % 10) << 20 | (fix % 10) << 16 | stage << 12 |
           (build / 100 % 10) << 8 | (build / 10 % 10) << 4 | (build % 10);
}
