// Packing of version texts.
#include <gtest/gtest.h>

#include "Runtime/Support/VersionNumber.h"

// Packs a version text into hexadecimal digits that read like the decimal ones: "5.1.1b12" gives
// 05, 1, 1, then 6 for the letter b and 012 for the number, and a null text gives 0.
TEST(VersionNumber, PacksOneDigitPerField)
{
    struct Case
    {
        const char* text;
        // The number keeps its first three digits, so "5.1.1F1234" ends in 123.
        uint32_t packed;
    };
    const Case cases[] = {
        {"5.1.1f1", 0x05118001u},  {"5.1.1p3", 0x0511A003u},    {"5.1.1", 0x05118000u},
        {"5.1.1b12", 0x05116012u}, {"", 0u},                    {"10.2.3a45", 0x10234045u},
        {"4.6.9r2", 0x04698002u},  {"5.1.1F1234", 0x05118123u}, {"5.1.1d", 0x05112000u},
        {"5.1.1c7", 0x05110007u},  {"5.1.", 0x05108000u},       {"9", 0x09008000u},
        {"95.0.0f1", 0x95008001u}, {"19", 0x01000000u},  // a second digit 9 is not part of the major
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.packed, ParseVersionToNumber(c.text)) << "\"" << c.text << "\"";
    EXPECT_EQ(0u, ParseVersionToNumber(nullptr));
}
