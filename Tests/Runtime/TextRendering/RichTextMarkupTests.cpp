// Rich-text markup: which tags parse into which format changes, the values
// they read, the colour forms, and the nesting check that drops all markup.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Runtime/TextRendering/RichTextMarkup.h"

namespace
{
// Runs the markup parser and the colour parser on short texts and compares what comes back with
// expected records or colours. Structure tests go from Parse through Summary, which keeps only
// position, length and flags, while value tests look into the opening record for its colour, size,
// material or image fields. Rejected markup and text without tags give the same result, an empty
// list. ParseColor is called directly on narrow strings, apart from any tag.
constexpr ColorRGBA32 kWhite{0xFF, 0xFF, 0xFF, 0xFF};

// The list is new on each call, so records of one case cannot reach the next. The length is passed
// beside the pointer, which lets a case end in the middle of a tag.
FormatChanges Parse(const std::u16string& text)
{
    FormatChanges changes;
    ParseFormatChanges(text.data(), text.size(), changes);
    return changes;
}

// The part of a record that says where a tag stands and what it does. Start and length count
// UTF-16 units and take in the brackets: in "a<b>b</b>" the opening tag is {1, 3} and the closing
// tag {5, 4}.
struct Expected
{
    int32_t start;
    int32_t length;
    int32_t flags;
};

std::vector<Expected> Summary(const FormatChanges& changes)
{
    std::vector<Expected> summary;
    for (const FormatChange& change : changes)
        summary.push_back({change.start, change.length, change.flags});
    return summary;
}

// EXPECT_EQ on two vectors compares element by element and needs this operator. It sits in the
// namespace of Expected so that argument-dependent lookup finds it from inside the standard
// library.
bool operator==(const Expected& a, const Expected& b)
{
    return a.start == b.start && a.length == b.length && a.flags == b.flags;
}

// GoogleTest finds this by argument-dependent lookup; without it a failed case would print the
// records as raw bytes.
void PrintTo(const Expected& e, std::ostream* out)
{
    *out << "{" << e.start << ", " << e.length << ", " << e.flags << "}";
}

TEST(RichTextMarkup, TagsBecomeOpeningAndClosingRecords)
{
    struct Case
    {
        const char* what;
        std::u16string text;
        std::vector<Expected> expected;
    };
    const int32_t kClose = kFormatClosing;
    // An image has no closing tag in the text, so its closing record has length 0 at the image's
    // own start. The cut-off image covers nine units from index 2 but is recorded with length 10,
    // ending at 12 in a text of 11. "<b=" is a whole tag of length 3, which leaves "x>" as
    // ordinary text.
    const Case cases[] = {
        {"bold", u"a<b>b</b>", {{1, 3, kFormatBold}, {5, 4, kClose | kFormatBold}}},
        {"upper-case names",
         u"<B><I>x</I></B>",
         {{0, 3, kFormatBold}, {3, 3, kFormatItalic}, {7, 4, kClose | kFormatItalic}, {11, 4, kClose | kFormatBold}}},
        {"a colour value", u"<color=red>x</color>", {{0, 11, kFormatColor}, {12, 8, kClose | kFormatColor}}},
        {"a closing colour closes any colour",
         u"<color=#00f>x</color>",
         {{0, 12, kFormatColor}, {13, 8, kClose | kFormatColor}}},
        {"a size tag without '='", u"<size>x</size>", {{0, 6, kFormatSize}, {7, 7, kClose | kFormatSize}}},
        {"a material tag", u"<material=2>x</material>", {{0, 12, kFormatMaterial}, {13, 11, kClose | kFormatMaterial}}},
        {"an image closes itself", u"<quad width=2 height=1>", {{0, 23, kFormatImage}, {0, 0, kClose | kFormatImage}}},
        {"an image at the end without '>' reaches past the text",
         u"ab<quad x=1",
         {{2, 10, kFormatImage}, {2, 0, kClose | kFormatImage}}},
        {"a name that ends the text is no tag", u"ab<quad", {}},
        {"a bold tag with '=' ends at the '='", u"<b=x>y</b>", {{0, 3, kFormatBold}, {6, 4, kClose | kFormatBold}}},
        {"no tags", u"plain text", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Summary(Parse(c.text))) << c.what;
}

TEST(RichTextMarkup, MarkupThatDoesNotNestIsDroppedWhole)
{
    // One tag without its partner empties the list, and pairs or openings that were read correctly
    // before it go too. "<color=red>cut" has a well-formed opening tag and still yields no record.
    const std::u16string texts[] = {
        u"<b><i>x</b></i>",  // closed out of order
        u"<b>x",  // never closed
        u"x</b>",  // closed without opening
        u"<color=red>cut",  // a colour cut off at the end
        u"<size=20",  // a size cut off at the end
        u"<quad></quad>",  // a written closing image
        u"<width=3>x</width>",  // image attributes as tags
        u"<b>x</i>",
    };
    for (const std::u16string& text : texts)
        EXPECT_TRUE(Parse(text).empty()) << std::string(text.begin(), text.end());
}

TEST(RichTextMarkup, TextThatIsNoTagIsLeftAlone)
{
    // Each text holds a '<', so the parser has to look for a name and reject it. "<bold>" shows
    // that a name must match whole, not just by its first letter.
    const std::u16string texts[] = {u"<", u"a < b", u"<unknown>x</unknown>", u"<bold>", u"<colour=red>", u"<>"};
    for (const std::u16string& text : texts)
        EXPECT_TRUE(Parse(text).empty()) << std::string(text.begin(), text.end());
}

TEST(RichTextMarkup, ValuesAreReadWithQuotesAndSaturation)
{
    struct Case
    {
        const char* what;
        std::u16string text;
        ColorRGBA32 color;
        int32_t size;
        int32_t material;
    };
    // Each row also pins the fields its tag does not set: white, size 0 and material 0. The
    // twenty-digit numbers lie far outside 32 bits, so a value that wrapped instead of stopping at
    // the limit would show.
    const Case cases[] = {
        {"double quotes", u"<color=\"red\">x</color>", {0xFF, 0, 0, 0xFF}, 0, 0},
        {"single quotes", u"<color='#00ff00'>x</color>", {0, 0xFF, 0, 0xFF}, 0, 0},
        {"a quote on one side stays and gives white", u"<color='red>x</color>", kWhite, 0, 0},
        {"upper-case colour names", u"<color=Red>x</color>", {0xFF, 0, 0, 0xFF}, 0, 0},
        {"a size", u"<size=24>x</size>", kWhite, 24, 0},
        {"blanks and a sign", u"<size=  -7>x</size>", kWhite, -7, 0},
        {"no digits", u"<size=big>x</size>", kWhite, 0, 0},
        {"an oversized size saturates", u"<size=99999999999999999999>x</size>", kWhite, INT32_MAX, 0},
        {"an oversized negative size saturates", u"<size=-99999999999999999999>x</size>", kWhite, INT32_MIN, 0},
        {"a material slot", u"<material=9>x</material>", kWhite, 0, 9},
    };
    for (const Case& c : cases)
    {
        const FormatChanges changes = Parse(c.text);
        // One opening and one closing record; the assertion stops the test before changes[0] is
        // read from an empty list.
        ASSERT_EQ(2u, changes.size()) << c.what;
        EXPECT_EQ(c.color, changes[0].color) << c.what;
        EXPECT_EQ(c.size, changes[0].size) << c.what;
        EXPECT_EQ(c.material, changes[0].material) << c.what;
    }
}

TEST(RichTextMarkup, ImageAttributesSetTheImagesFields)
{
    const FormatChanges changes = Parse(u"<quad material=1 size=20 x=0.5 y=0.25 width=2 height=1 color=#f00>");
    ASSERT_EQ(2u, changes.size());
    const FormatChange& image = changes[0];
    // Material, size and colour each add their flag to the image, while x, y, width and height
    // only fill fields.
    EXPECT_EQ(kFormatImage | kFormatMaterial | kFormatSize | kFormatColor, image.flags);
    EXPECT_EQ(1, image.material);
    EXPECT_EQ(20, image.size);
    EXPECT_FLOAT_EQ(0.5f, image.x);
    EXPECT_FLOAT_EQ(0.25f, image.y);
    EXPECT_FLOAT_EQ(2.0f, image.width);
    EXPECT_FLOAT_EQ(1.0f, image.height);
    EXPECT_EQ((ColorRGBA32{0xFF, 0, 0, 0xFF}), image.color);
    // The closing record repeats the attribute flags, so it names everything the image's opening
    // record changed.
    EXPECT_EQ(kFormatImage | kFormatMaterial | kFormatSize | kFormatColor | kFormatClosing, changes[1].flags);

    // Numbers that are not finite, or no number, keep the defaults.
    const FormatChanges odd = Parse(u"<quad x=nan y=inf width=-inf height=none>");
    ASSERT_EQ(2u, odd.size());
    // NaN equals nothing, itself included, so one that reached a field would fail these
    // comparisons.
    EXPECT_FLOAT_EQ(0.0f, odd[0].x);
    EXPECT_FLOAT_EQ(0.0f, odd[0].y);
    EXPECT_FLOAT_EQ(1.0f, odd[0].width);
    EXPECT_FLOAT_EQ(1.0f, odd[0].height);
}

TEST(RichTextMarkup, ColoursParseFromNamesAndHexadecimalForms)
{
    struct Case
    {
        const char* value;
        ColorRGBA32 expected;
    };
    // Three and four digits are short forms in which each digit is doubled: the 8 in "#f008"
    // becomes 0x88. "#ff00" is therefore red ff, green ff, blue 00 and alpha 00, not a six-digit
    // colour cut short. Five digits fit no form and give white, as does "gray", since only the
    // spelling "grey" is known.
    const Case cases[] = {
        {"#f00", {0xFF, 0x00, 0x00, 0xFF}},
        {"#ff0000", {0xFF, 0x00, 0x00, 0xFF}},
        {"#f008", {0xFF, 0x00, 0x00, 0x88}},
        {"#ff00", {0xFF, 0xFF, 0x00, 0x00}},
        {"#12345", kWhite},
        {"#7a1010", {0x7A, 0x10, 0x10, 0xFF}},
        {"#7A1010CC", {0x7A, 0x10, 0x10, 0xCC}},
        {"#", kWhite},
        {"", kWhite},
        {"lightblue", {0xAD, 0xD8, 0xE6, 0xFF}},
        {"DarkBlue", {0x00, 0x00, 0xA0, 0xFF}},
        {"grey", {0x80, 0x80, 0x80, 0xFF}},
        {"gray", kWhite},
        {"magenta", {0xFF, 0x00, 0xFF, 0xFF}},
        {"teal", {0x00, 0x80, 0x80, 0xFF}},
        // Unchecked digits: 'g' counts 16, so "gg" is 16 * 16 + 16, modulo 256.
        {"#gg0000", {0x10, 0x00, 0x00, 0xFF}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ParseColor(c.value)) << c.value;
}
}  // namespace
