// Number parsing and hex conversions.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "Tests/Support/LogCapture.h"
#include "Runtime/Support/StringConversion.h"

TEST(StringConversion, StringToIntStopsAtTheFirstForeignCharacterAndSaturates)
{
    struct Case
    {
        const char* text;
        int value;
    };
    // Leading spaces are skipped. Text without digits gives 0, which the result alone does not
    // tell from a real "0".
    const Case cases[] = {
        {"123abc", 123}, {"  -7", -7}, {"x", 0}, {"", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, StringToInt(c.text)) << c.text;
    EXPECT_EQ(0, StringToInt(nullptr));
}

TEST(StringConversion, StringToFloatReadsSignDigitsAndFraction)
{
    struct Case
    {
        const char* text;
        float value;
        // Counts the sign and the point too, so "-" alone gives 1 with the value 0, and a count
        // above zero does not prove that a number was read. "1e5" stops after 1 because exponents
        // are not read.
        int consumed;
    };
    // In the last row the fraction cannot survive: between 2^23 and 2^24 neighbouring floats are 1
    // apart, so 12345678.875 rounds to 12345679.
    const Case cases[] = {
        {"1.5", 1.5f, 3}, {"-2.25x", -2.25f, 5}, {"7.", 7.0f, 2}, {"+.5", 0.5f, 3}, {"1e5", 1.0f, 1},
        {"abc", 0.0f, 0}, {"0.1", 0.1f, 3},      {"", 0.0f, 0},   {"-", 0.0f, 1},   {"12345678.875", 12345679.0f, 12},
    };
    for (const Case& c : cases)
    {
        // Not a possible count, so a call that never writes it fails the check.
        int consumed = -1;
        EXPECT_FLOAT_EQ(c.value, StringToFloat(c.text, &consumed)) << c.text;
        EXPECT_EQ(c.consumed, consumed) << c.text;
    }
    EXPECT_FLOAT_EQ(3.0f, StringToFloat("3"));
    // 400 digits go far beyond the largest float, about 3.4e38, and the result is infinity, not a
    // clamped value as with StringToInt.
    const std::string huge(400, '9');
    EXPECT_TRUE(std::isinf(StringToFloat(huge.c_str())));
}

TEST(StringConversion, HexRoundTrip)
{
    unsigned char bytes[4] = {};
    // The 4 counts bytes and not digits, so the text needs eight digits. Both cases are read, but
    // writing gives lower case.
    HexStringToBytes("0aFf7C10", 4, bytes);
    const unsigned char expected[4] = {0x0a, 0xff, 0x7c, 0x10};
    EXPECT_EQ(0, memcmp(expected, bytes, 4));
    EXPECT_EQ("0aff7c10", BytesToHexString(bytes, 4));

    // Two bytes need four characters. The fifth is there to show that nothing is written after
    // them.
    char chars[5] = {'#', '#', '#', '#', '#'};
    BytesToHexChars(bytes, 2, chars);
    EXPECT_EQ("0aff#", std::string(chars, 5));  // no terminator
    EXPECT_EQ("", BytesToHexString(bytes, 0));
}

TEST(StringConversion, ShortHexTextFillsTheRestWithZeroAndLogs)
{
    // The filler is not zero, so the zeros expected below must have been written by the call.
    // "ab1" holds one full pair, and the odd digit is not kept as half a byte: the second byte is
    // 0.
    unsigned char bytes[3] = {0x55, 0x55, 0x55};
    // Has to exist before the call, or the message would not be captured.
    LogCapture capture;
    HexStringToBytes("ab1", 3, bytes);
    EXPECT_EQ(0xab, bytes[0]);
    EXPECT_EQ(0, bytes[1]);
    EXPECT_EQ(0, bytes[2]);
    ASSERT_EQ(1u, capture.Writes().size());
    EXPECT_NE(std::string::npos, capture.Writes()[0].text.find("Hex text too short"));
}

TEST(StringConversion, ToLowerCopyLowersOnlyAsciiCapitals)
{
    struct Case
    {
        std::string text;
        std::string lowered;
    };
    // The row with the zero byte passes a length, since a std::string built from the literal alone
    // would end at that byte.
    const Case cases[] = {
        {"Config/Levels.XML", "config/levels.xml"},
        {"AZ@[`az{", "az@[`az{"},                              // the neighbours of the ranges stay
        {"\xC3\x84PFEL \xC3\xA4", "\xC3\x84pfel \xC3\xa4"},    // non-ASCII bytes stay
        {std::string("A\0B", 3), std::string("a\0b", 3)},      // an embedded zero byte is kept
        {" Trim\\Me ", " trim\\me "},
        {"", ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.lowered, ToLowerCopy(test.text)) << test.text;
}
