// UTF-8 <-> UTF-16 conversion: legal sequences of every length, illegal
// ones failing with no units, cut-off input and full output stopping quietly.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Support/UnicodeConversion.h"

namespace
{
// Drives both conversions from tables and then sends a long text through one and back through the
// other. A row gives the input, the room in the output and what must come out; the loops size the
// output to that room, convert, and cut it to the reported count before comparing. The two
// directions differ in strictness: UTF-8 input can be refused, while unpaired surrogates in UTF-16
// input are written out.
struct Utf8Case
{
    const char* what;
    std::vector<uint8_t> bytes;
    size_t capacity;
    bool result;
    std::u16string units;
};

// A refused input reports no units at all, even when good text came first: 'a' before the encoded
// surrogate is not kept. Input that merely ends inside a character succeeds with the whole
// characters before it. A pair is written whole or not at all, so with room for 2 units 'a' stays
// alone.
TEST(ConvertUTF8ToUTF16, Cases)
{
    const Utf8Case cases[] = {
        {"ascii", {'a', 'b'}, 8, true, u"ab"},
        {"two bytes", {0xC3, 0xA9}, 8, true, u"\u00E9"},
        {"three bytes", {0xE2, 0x82, 0xAC}, 8, true, u"\u20AC"},
        {"four bytes", {0xF0, 0x9F, 0x98, 0x80}, 8, true, u"\U0001F600"},
        {"highest code point", {0xF4, 0x8F, 0xBF, 0xBF}, 8, true, u"\U0010FFFF"},
        {"encoded surrogate", {'a', 0xED, 0xA0, 0x80}, 8, false, u""},
        {"overlong lead", {0xC0, 0x80}, 8, false, u""},
        {"overlong three bytes", {0xE0, 0x80, 0x80}, 8, false, u""},
        {"overlong four bytes", {0xF0, 0x80, 0x80, 0x80}, 8, false, u""},
        {"beyond 0x10FFFF", {0xF4, 0x90, 0x80, 0x80}, 8, false, u""},
        {"lead above 0xF4", {0xF5, 0x80, 0x80, 0x80}, 8, false, u""},
        {"lone continuation", {'x', 0x80}, 8, false, u""},
        {"bad continuation", {0xC3, 0x41}, 8, false, u""},
        {"cut after the lead", {0xC3}, 8, true, u""},
        {"cut after text", {'o', 'k', 0xE2, 0x82}, 8, true, u"ok"},
        {"output full", {'a', 'b', 'c'}, 2, true, u"ab"},
        {"pair does not fit", {'a', 0xF0, 0x9F, 0x98, 0x80}, 2, true, u"a"},
    };
    for (const Utf8Case& test : cases)
    {
        std::u16string output(test.capacity, u'\0');
        // Starts at a wrong value so that a call which leaves the count unset, also on failure,
        // shows up as a wrong length after the resize.
        size_t count = 99;
        EXPECT_EQ(test.result, ConvertUTF8ToUTF16(test.bytes.data(), test.bytes.size(), output.data(), test.capacity,
                                                  count))
            << test.what;
        output.resize(count);
        EXPECT_EQ(test.units, output) << test.what;
    }
}

// Has no result field, since success is expected for each row. An unpaired surrogate becomes three
// bytes like its neighbours in the range: 0xD800 gives ED A0 80, a sequence the other direction
// refuses. Output that is too small keeps whole characters: 'a' and a three-byte character need 4
// bytes, so with 3 only 'a' is written.
struct Utf16Case
{
    const char* what;
    std::u16string units;
    size_t capacity;
    std::vector<uint8_t> bytes;
};

TEST(ConvertUTF16ToUTF8, Cases)
{
    const Utf16Case cases[] = {
        {"ascii", u"ab", 16, {'a', 'b'}},
        {"two bytes", u"\u00E9", 16, {0xC3, 0xA9}},
        {"three bytes", u"\u20AC", 16, {0xE2, 0x82, 0xAC}},
        {"surrogate pair", u"\U0001F600", 16, {0xF0, 0x9F, 0x98, 0x80}},
        {"lone high surrogate", std::u16string(1, char16_t(0xD800)), 16, {0xED, 0xA0, 0x80}},
        {"lone low surrogate", std::u16string(1, char16_t(0xDC01)), 16, {0xED, 0xB0, 0x81}},
        {"high then text", std::u16string{char16_t(0xD83D), u'a'}, 16, {0xED, 0xA0, 0xBD, 'a'}},
        {"character does not fit", u"a\u20AC", 3, {'a'}},
        {"pair does not fit", u"\U0001F600", 3, {}},
        // ASCII goes in blocks of eight: runs longer than a block, a block
        // broken by a wider character, a block cut by the capacity.
        {"ascii past a block",
         u"abcdefghijklmnopq",
         32,
         {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q'}},
        {"wider character inside a block",
         u"abc\u00E9defghij",
         32,
         {'a', 'b', 'c', 0xC3, 0xA9, 'd', 'e', 'f', 'g', 'h', 'i', 'j'}},
        {"ascii cut by the capacity", u"abcdefghij", 9, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}},
    };
    for (const Utf16Case& test : cases)
    {
        std::vector<uint8_t> output(test.capacity);
        size_t count = 99;
        EXPECT_TRUE(ConvertUTF16ToUTF8(test.units.data(), test.units.size(), output.data(), test.capacity, count))
            << test.what;
        output.resize(count);
        EXPECT_EQ(test.bytes, output) << test.what;
    }
}

// Every code point of the BMP outside the surrogates and a sample beyond it
// survive the trip through UTF-8.
TEST(UnicodeConversion, RoundTripsEveryBasicPlaneCharacter)
{
    std::u16string text;
    // The counter is wider than 16 bits because it has to reach 0x10000 to end the loop.
    // Surrogates are left out since their encoded form would not convert back.
    for (uint32_t c = 1; c < 0x10000; ++c)
    {
        if (c < 0xD800 || c > 0xDFFF)
            text.push_back(static_cast<char16_t>(c));
    }
    text += u"\U00010000\U0010FFFF";
    std::vector<uint8_t> bytes(text.size() * 4);
    size_t byteCount = 0;
    ASSERT_TRUE(ConvertUTF16ToUTF8(text.data(), text.size(), bytes.data(), bytes.size(), byteCount));
    // The byte count is room enough for the units: one to three bytes make one unit, four bytes
    // make two. A full output would still return true, so the final comparison is what catches
    // lost text.
    std::u16string back(byteCount, u'\0');
    size_t unitCount = 0;
    ASSERT_TRUE(ConvertUTF8ToUTF16(bytes.data(), byteCount, back.data(), back.size(), unitCount));
    back.resize(unitCount);
    EXPECT_EQ(text, back);
}
}  // namespace
