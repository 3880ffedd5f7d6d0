// The composite formatting behind the value types' texts: items, escapes,
// float digits and rounding, the errors a bad format raises, and ordered
// formats with the items they count.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/Vector3.h"
#include "Tests/Managed/Engine/ValueTestSupport.h"

namespace
{
using MoxelEngine::MoxelString;
using valuetests::Raised;
using valuetests::Text;

// Runs MoxelString's formatting on tables of formats and compares the resulting text, or the
// exception text that Raised returns. Format picks its arguments by the number inside the braces,
// while FormatInOrder hands them out from left to right to items that carry no number.
// OrderedItemCount belongs to the second form: it tells how many values such a format takes, or -1
// when the format is refused.
TEST(MoxelStringFormat, PrintsFloatsWithTheirSevenDigitsThenRoundsHalfAwayFromZero)
{
    struct Case
    {
        const char* format;
        float value;
        const char* expected;
    };
    // Digits are cut to seven before the requested decimals are applied. 99.96 with F1 carries
    // through to 100.0, and 12345678 has eight digits, so the plain format turns to an exponent
    // where 1234567 still prints whole. On the small side 0.0001 stays fixed and 0.00001 becomes
    // 1E-05.
    const Case kCases[] = {
        {"{0:F1}", 1.0f, "1.0"},
        {"{0:F1}", 0.05f, "0.1"},      // 0.0500000007 keeps "5" as its last digit
        {"{0:F1}", -0.05f, "-0.1"},
        {"{0:F2}", 0.125f, "0.13"},    // half away from zero, not to even
        {"{0:F1}", 2.25f, "2.3"},
        {"{0:F3}", 0.921568632f, "0.922"},
        {"{0:F5}", 1.0f, "1.00000"},
        {"{0:F1}", 123456789.0f, "123456800.0"},  // beyond seven digits the rest print as zeros
        {"{0:F1}", -0.01f, "0.0"},     // a value that prints as zero has no sign
        {"{0:F1}", -0.0f, "0.0"},
        {"{0:F1}", 99.96f, "100.0"},
        {"{0}", 0.1f, "0.1"},
        {"{0}", 1.401298e-45f, "1.401298E-45"},
        {"{0}", 12345678.0f, "1.234568E+07"},
        {"{0}", 1234567.0f, "1234567"},
        {"{0}", 0.0001f, "0.0001"},
        {"{0}", 0.00001f, "1E-05"},
        {"{0}", -2.5f, "-2.5"},
        {"{0:F1}", std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {"{0:F1}", std::numeric_limits<float>::infinity(), "Infinity"},
        {"{0}", -std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : kCases)
    {
        // Names the row in a failure message, since the rows share one assertion.
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
        EXPECT_EQ(c.expected, Text(MoxelString::Format(c.format, c.value)));
    }
}

TEST(MoxelStringFormat, FillsItemsInAnyOrderWithEscapedBracesAndAlignment)
{
    // Read from the left, "{{" is a literal brace, then come items 1 and 0, and the final "}}" is
    // a literal brace again.
    EXPECT_EQ("{b a}", Text(MoxelString::Format("{{{1} {0}}}", ostrac::String::Create("a"), ostrac::String::Create("b"))));
    // A positive width pads on the left and a negative one on the right, so 7 in a width of 3 gets
    // two spaces either way.
    EXPECT_EQ("[  7|7  ]", Text(MoxelString::Format("[{0,3}|{0,-3}]", int32_t{7})));
    EXPECT_EQ("255 True 2.5", Text(MoxelString::Format("{0} {1} {2}", uint8_t{255}, true, 2.5)));
    // A null argument prints as nothing; an engine value through its own ToString.
    EXPECT_EQ("<>", Text(MoxelString::Format("<{0}>", ostrac::Ref<ostrac::String>())));
    // The vector's own text has one decimal, which the plain item keeps.
    EXPECT_EQ("at (1.0, 2.0, 3.0)", Text(MoxelString::Format("at {0}", MoxelEngine::Vector3(1, 2, 3))));
}

// Every number type the script runtime boxes prints its value, not its class.
TEST(MoxelStringFormat, PrintsEveryBoxedNumberTypeAsItsValue)
{
    struct Case
    {
        // The text is made while the table is built, because the arguments differ in type and
        // could not share one field.
        ostrac::Ref<ostrac::String> text;
        const char* expected;
    };
    // D counts digits without the sign, so -5 with D4 is "-0005", and the 20 digits of the largest
    // uint64_t gain one zero with D21. The one-byte integers must print as numbers, whereas
    // char16_t prints as a character, in UTF-8 once Text returns it. The lowest int64_t is written
    // as a subtraction because its magnitude fits no int64_t literal.
    const Case cases[] = {
        {MoxelString::Format("{0}", int8_t{-128}), "-128"},
        {MoxelString::Format("{0:D4}", int8_t{-5}), "-0005"},
        {MoxelString::Format("{0}", uint16_t{65535}), "65535"},
        {MoxelString::Format("{0}", uint32_t{4294967295u}), "4294967295"},
        {MoxelString::Format("{0}", uint64_t{18446744073709551615u}), "18446744073709551615"},
        {MoxelString::Format("{0:D21}", uint64_t{18446744073709551615u}), "018446744073709551615"},
        {MoxelString::Format("{0:F1}", uint32_t{7}), "7.0"},
        {MoxelString::Format("{0}", int64_t{-9223372036854775807 - 1}), "-9223372036854775808"},
        {MoxelString::Format("{0}", int16_t{-300}), "-300"},
        {MoxelString::Format("{0}", uint8_t{255}), "255"},
        {MoxelString::Format("[{0}]", char16_t{u'q'}), "[q]"},
        {MoxelString::Format("{0}", char16_t{u'\u00e9'}), "\xC3\xA9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Text(c.text));
}

TEST(MoxelStringFormat, RefusesMalformedFormatsWithAFormatException)
{
    const char* kIndex =
        "FormatException: Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
    const char* kFormat = "FormatException: Input string was not in a correct format.";
    const char* kSpecifier = "FormatException: Format specifier was invalid.";
    struct Case
    {
        const char* format;
        const char* raised;
    };
    // Each format is called with a single argument, so index 1 is already out of range. An
    // unclosed item, a lone closing brace, a name in place of an index and a brace inside the
    // item's format are errors of the string itself. An unknown letter or a precision of 100 is an
    // error of the specifier and raises a different message.
    const Case kCases[] = {
        {"{1}", kIndex}, {"{0", kFormat}, {"}", kFormat}, {"{x}", kFormat}, {"{0:F1{}", kFormat}, {"{0:Q}", kSpecifier},
        {"{0:F100}", kSpecifier},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.raised, Raised([&] { MoxelString::Format(c.format, 1.0f); }));
    }
    // The format is checked for null even when the argument array is empty. The message carries
    // the parameter name on a second line.
    EXPECT_EQ("ArgumentNullException: Value cannot be null.\nParameter name: format",
              Raised([] { MoxelString::Format(nullptr, MoxelString::Arguments::Create(0)); }));
}
TEST(MoxelStringFormat, OrderedItemsTakeTheValuesInTurnWithTheirFormats)
{
    const auto name = ostrac::String::Create("Floor");
    EXPECT_EQ("Walk target: Floor", Text(MoxelString::FormatInOrder("Walk target: {}", name)));
    // The third item brings its own format, so 0.125 is rounded to 0.13 while the two before it
    // print plainly.
    EXPECT_EQ("Floor 2 0.13", Text(MoxelString::FormatInOrder("{} {} {:F2}", name, int32_t{2}, 0.125f)));
    // Braces given twice are text, also around an item.
    EXPECT_EQ("{Floor} {}", Text(MoxelString::FormatInOrder("{{{}}} {{}}", name)));
}

TEST(MoxelStringFormat, AnOrderedFormatCountsItsItemsOrIsRefused)
{
    struct Case
    {
        const char* format;
        int items;  // -1: refused, so no call with it compiles
    };
    // Doubled braces count as text, so "{{{}}}" holds one item between two literal braces and
    // "{{}}" holds none. An index such as "{0}" is refused here although Format accepts it, and so
    // are a lone brace, a name, an unclosed item and a brace within an item's format.
    const Case kCases[] = {
        {"", 0},      {"{}", 1},    {"{:F2} {}", 2}, {"{{}}", 0},  {"{{{}}}", 1}, {"}}{{", 0},
        {"{0}", -1},  {"{", -1},    {"}", -1},       {"{x}", -1}, {"{:F{}}", -1}, {"{:F2", -1},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.items, MoxelEngine::detail::OrderedItemCount(c.format)) << c.format;
}
}  // namespace
