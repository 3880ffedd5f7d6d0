// The font asset: its stored form in every transfer kind and the older
// layouts, its lookup tables and the lookups layout makes per character,
// and what awake does to old and dynamic data.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/TextRendering/Module/FontFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Checks fonts by loading them from bytes and asking them questions. A test fills in a StoredFont,
// has the fixture write it out, read it into a new font and wake that font, and then queries
// characters, metrics, kerning or the bytes written back. Read uses the plain binary reads, while
// ReadConverted goes through the type tree, which the tests of layouts 1 to 3 use. Each read makes
// another font that the fixture keeps until the test ends, so references and pointers into it
// outlast the statement. A log capture that should see messages of the read or of awake has to
// exist before the read.
constexpr char kOverrideError[] = "Font size and style overrides are only supported for dynamic fonts.";
// The size of a stored font whose test sets no other. Lookups treat this size and size 0 as the
// same request, which the override and dynamic record tests rely on.
constexpr int32_t kFontSize = 16;

using FontAsset = FontFixture;

// --- Character mapping and the lookup tables ----------------------------------

TEST_F(FontAsset, MapsCodesThroughTheStartOffsetAndCaseMapping)
{
    struct Case
    {
        const char* what;
        int32_t startOffset;
        int32_t convertCase;
        uint32_t code;
        int32_t expected;
    };
    // The case mapping comes first and the offset is subtracted after it: 'B' becomes 'b' (98),
    // and 98 - 32 gives 66. Case mapping sees the code as one signed byte, so 0x0141 shrinks to
    // 0x41 and 0xE9 (233) becomes 233 - 256 = -23. The last two rows are the edge of the
    // subtraction: 0 - INT_MIN has no int32_t value and yields kNoTableIndex, while 0 - INT_MAX
    // still fits.
    const Case cases[] = {
        {"offset 32", 32, 0, 65, 33},
        {"upper case: a lower-case letter", 0, Font::kUpperCaseConvertCase, 'a', 'A'},
        {"upper case: only the low byte counts", 0, Font::kUpperCaseConvertCase, 0x0141, 0x41},
        {"upper case: a low byte of 128 or more is negative", 0, Font::kUpperCaseConvertCase, 0xE9, -23},
        {"lower case: an upper-case letter", 0, Font::kLowerCaseConvertCase, 'Q', 'q'},
        {"lower case with an offset", 32, Font::kLowerCaseConvertCase, 'B', 'b' - 32},
        {"no mapping keeps the whole code", 0, 0, 0x0E01, 0x0E01},
        {"an offset that would overflow finds nothing", INT_MIN, 0, 0, Font::kNoTableIndex},
        {"the largest offset still maps", INT_MAX, 0, 0, -INT_MAX},
    };
    for (const Case& c : cases)
    {
        StoredFont stored;
        stored.m_AsciiStartOffset = c.startOffset;
        stored.m_ConvertCase = c.convertCase;
        EXPECT_EQ(c.expected, Read(stored).MapCharacter(c.code)) << c.what;
    }
}

TEST_F(FontAsset, FindsStaticRecordsByMappedCode)
{
    // The record's index is a mapped code, not a character: with an offset of 32, character 65
    // looks up 65 - 32 = 33 and finds it. Character 33 looks up slot 1, and character 10 gives
    // -22, which must be turned away before it is used as a table index.
    StoredFont stored = StaticFont({MakeCharacter(33, 7.0f)});
    stored.m_AsciiStartOffset = 32;
    const Font& font = Read(stored);
    EXPECT_TRUE(font.HasCharacter(65));
    EXPECT_FLOAT_EQ(7.0f, font.GetCharacterAdvance(65, 0, 0));
    EXPECT_FALSE(font.HasCharacter(33)) << "slot 1 is empty";
    EXPECT_FALSE(font.HasCharacter(10)) << "below the offset";

    // With upper case mapping 'a' and 0x0141 both end at 0x41 and share the one record of 'A'.
    // 0xE9 maps to -23 and has to count as missing, not as a slot before the table.
    StoredFont upper = StaticFont({MakeCharacter('A', 9.0f)});
    upper.m_ConvertCase = Font::kUpperCaseConvertCase;
    const Font& mapped = Read(upper);
    EXPECT_TRUE(mapped.HasCharacter('a'));
    EXPECT_TRUE(mapped.HasCharacter(0x0141));
    EXPECT_FALSE(mapped.HasCharacter(0xE9));
    Rectf vert, uv;
    // Starts as the opposite of the expected value, so the check below proves that the call writes
    // the flag even for an upright glyph.
    bool flipped = true;
    mapped.GetCharacterRenderInfo('a', 0, 0, vert, uv, flipped);
    EXPECT_EQ((Rectf{0.0f, 0.0f, 9.0f, -9.0f}), vert);
    EXPECT_EQ((Rectf{0.25f, 0.5f, 0.125f, -0.125f}), uv);
    EXPECT_FALSE(flipped);
}

TEST_F(FontAsset, ARecordWithoutIndexTakesItsPosition)
{
    std::vector<CharacterInfo> records;
    // Seven records with explicit indices come first, which puts the record without one at
    // position 7. The explicit indices 100 to 106 keep clear of 7, so only that record can answer
    // for it.
    for (uint32_t i = 0; i < 7; ++i)
        records.push_back(MakeCharacter(100 + i, 1.0f));
    records.push_back(MakeCharacter(CharacterInfo::kPositionIndex, 5.0f));
    StoredFont stored = StaticFont(records);
    Font& font = Read(stored);
    EXPECT_FLOAT_EQ(5.0f, font.GetCharacterAdvance(7, 0, 0));
    // The position is written into the record itself, so anyone reading the list later sees 7 and
    // no longer the placeholder.
    EXPECT_EQ(7u, font.GetCharacterRects()[7].index);
}

TEST_F(FontAsset, DuplicateKeysKeepTheFirstListedAndTheLastAsciiRecord)
{
    // Codes 300 and 65 fall on either side of the ASCII table's end, and each is stored twice with
    // different widths so that the advance tells which record won. The two tables settle
    // duplicates in opposite ways, so changing how either is filled changes which glyph an asset
    // with duplicates shows.
    StoredFont stored = StaticFont(
        {MakeCharacter(300, 1.0f), MakeCharacter(300, 2.0f), MakeCharacter(65, 3.0f), MakeCharacter(65, 4.0f)});
    const Font& font = Read(stored);
    EXPECT_FLOAT_EQ(1.0f, font.GetCharacterAdvance(300, 0, 0)) << "beyond the ASCII table the first entered wins";
    EXPECT_FLOAT_EQ(4.0f, font.GetCharacterAdvance(65, 0, 0)) << "in the ASCII table the last entered wins";
}

TEST_F(FontAsset, EnteredRecordsAreFoundBySizeAndStyleInADynamicFont)
{
    StoredFont stored;
    stored.m_ConvertCase = Font::kDynamicConvertCase;
    stored.m_FontNames = {"Sans"};
    Font& font = Read(stored);
    struct Entered
    {
        uint32_t index;
        int32_t size;
        int32_t style;
        float width;
    };
    // Entered out of order: the list keeps them ordered for its binary search.
    const Entered entered[] = {{0x0E01, 24, 0, 1.0f}, {65, 0, kStyleBold, 2.0f}, {65, 24, 0, 3.0f},
                               {65, 0, 0, 4.0f},      {0x0E01, 0, 0, 5.0f},      {65, 24, kStyleItalic, 6.0f}};
    // The six records combine two codes with several sizes and styles, so a lookup that ignored a
    // part of the key would return a neighbour's width. All are entered before the first lookup,
    // which shows that later insertions do not hide earlier ones.
    for (const Entered& e : entered)
    {
        CharacterInfo record = MakeCharacter(e.index, e.width);
        record.size = e.size;
        record.style = e.style;
        font.EnterCharacterInfo(record);
    }
    for (const Entered& e : entered)
        EXPECT_FLOAT_EQ(e.width, font.GetCharacterAdvance(e.index, e.size, e.style)) << e.index << " " << e.size;
    // Asking for 16 explicitly has to find the record entered with size 0. Without that folding
    // the same glyph would need two records, one for each way of naming the size.
    EXPECT_FLOAT_EQ(4.0f, font.GetCharacterAdvance(65, kFontSize, 0)) << "the font's own size is size 0";
    // Size 32 was never entered for 65, and a record of another size must not stand in for it. The
    // next check does the same for a code without any record.
    EXPECT_FALSE(font.HasCharacterInTexture(65, 32, 0));
    EXPECT_FALSE(font.HasCharacterInTexture(0x0E02, 0, 0));
}

TEST_F(FontAsset, AStaticFontRefusesSizeAndStyleOverrides)
{
    StoredFont stored = StaticFont({MakeCharacter(65, 3.0f)});
    const Font& font = Read(stored);
    LogCapture log;
    // The stored size is 16, so this request folds to size 0 and logs nothing. Only a size or
    // style that really differs is refused.
    EXPECT_FLOAT_EQ(3.0f, font.GetCharacterAdvance(65, kFontSize, 0)) << "its own size is no override";
    EXPECT_EQ(0u, log.Count(kOverrideError));
    EXPECT_FLOAT_EQ(3.0f, font.GetCharacterAdvance(65, 20, 0));
    EXPECT_TRUE(font.HasCharacter(65, 0, kStyleBold));
    // One message comes from size 20 and one from the bold style. Both lookups still return the
    // plain record, so a caller that passes an override gets a usable glyph along with the error.
    EXPECT_EQ(2u, log.Count(kOverrideError)) << "once per lookup, which goes on at size and style 0";
}

TEST_F(FontAsset, ADynamicFontHasEveryCharacterFromSpaceOn)
{
    // No record is stored or requested here. HasCharacter answers by the code alone in a dynamic
    // font, whether or not the face could draw it, and codes below 32 are refused.
    // HasCharacterInTexture is the stricter question and needs an entered record.
    StoredFont stored;
    stored.m_ConvertCase = Font::kDynamicConvertCase;
    stored.m_FontNames = {"Sans"};
    const Font& font = Read(stored);
    EXPECT_TRUE(font.IsDynamic());
    for (uint32_t code : {32u, 65u, 0x0E01u, 0xE000u, 0xFFFFu})
        EXPECT_TRUE(font.HasCharacter(code)) << code;
    for (uint32_t code : {0u, 9u, 10u, 31u})
        EXPECT_FALSE(font.HasCharacter(code)) << code;
    EXPECT_FALSE(font.HasCharacterInTexture(65, 0, 0)) << "nothing is in its texture yet";
}

TEST_F(FontAsset, AdvancesTakeTheTrackingFactorAndLineHeightsGiveSizes)
{
    StoredFont stored = StaticFont({MakeCharacter(65, 10.0f)});
    stored.m_Kerning = 1.5f;
    stored.m_LineSpacing = 20.0f;
    const Font& font = Read(stored);
    // The stored width of 10 is multiplied by the factor 1.5 to give 15. Character 66 has no
    // record and advances by 0.
    EXPECT_FLOAT_EQ(15.0f, font.GetCharacterAdvance(65, 0, 0));
    EXPECT_FLOAT_EQ(0.0f, font.GetCharacterAdvance(66, 0, 0));
    // The font size is scaled by the ratio of the heights: 16 * 40 / 20 = 32.
    EXPECT_FLOAT_EQ(32.0f, font.SizeForLineHeight(40.0f));

    // A line spacing of 0 would make that ratio a division by zero. The answer 0 stands for the
    // font's own size, so it can be passed on as a size as it is.
    StoredFont flat;
    flat.m_LineSpacing = 0.0f;
    EXPECT_FLOAT_EQ(0.0f, Read(flat).SizeForLineHeight(40.0f)) << "no line spacing: the font's own size";
}

TEST_F(FontAsset, KerningPairsAreSearchedByTheirLowBytesInStoredOrder)
{
    struct Case
    {
        const char* what;
        std::vector<FontKerningValues::Entry> stored;
        uint16_t first;
        uint16_t second;
        const float* expected;
    };
    static const float kOffset = -1.5f;
    // Only the low byte of each half of a pair is compared, and it is compared as a signed value:
    // 0xE9 is -23 and sorts before 0x41, so the row with 0xE9 first counts as ordered. The search
    // trusts the stored order. With 0x54 ahead of 0x41 the pair is in the table and is still not
    // found, and sorting on load would change that result. The pair is directed, so 0x56, 0x41
    // does not match 0x41, 0x56.
    const Case cases[] = {
        {"in order", {{{0x41, 0x56}, kOffset}, {{0x54, 0x6F}, -2.0f}}, 0x41, 0x56, &kOffset},
        {"never re-sorted", {{{0x54, 0x6F}, -2.0f}, {{0x41, 0x56}, kOffset}}, 0x41, 0x56, nullptr},
        {"the high bytes do not count", {{{0x0141, 0x0056}, kOffset}}, 0x41, 0x56, &kOffset},
        {"a pair the table lacks", {{{0x41, 0x56}, kOffset}}, 0x56, 0x41, nullptr},
        {"low bytes of 128 and more sort first",
         {{{0xE9, 0x41}, kOffset}, {{0x41, 0x56}, -2.0f}},
         0xE9,
         0x41,
         &kOffset},
        {"an empty table", {}, 0x41, 0x56, nullptr},
    };
    for (const Case& c : cases)
    {
        StoredFont stored;
        stored.m_KerningValues = c.stored;
        // Find returns a pointer into the font's own table, or null. It stays valid past this
        // statement because the fixture holds the font until teardown.
        const float* found = Read(stored).GetKerningValues().Find(c.first, c.second);
        if (c.expected == nullptr)
            EXPECT_EQ(nullptr, found) << c.what;
        else
        {
            ASSERT_NE(nullptr, found) << c.what;
            EXPECT_FLOAT_EQ(*c.expected, *found) << c.what;
        }
    }
}

// --- Awake ----------------------------------------------------------------------

TEST_F(FontAsset, ADynamicFontWithoutNamesStandsInArial)
{
    StoredFont stored;
    stored.m_ConvertCase = Font::kDynamicConvertCase;
    // Created before the read, since the message is logged while the font is being read and woken.
    LogCapture log;
    const Font& font = Read(stored);
    EXPECT_EQ(1u, log.Count("Font does not contain font names!"));
    // The name is put into the font's own list, so code that uses the first name after awake finds
    // one.
    ASSERT_EQ(1u, font.GetFontNames().size());
    EXPECT_EQ("Arial", std::string(font.GetFontNames()[0].c_str()));
}

// --- The stored form ---------------------------------------------------------------

TEST_F(FontAsset, TheStoredFormListsThePartsFieldsInOrder)
{
    Font& font = Make();
    const std::vector<std::string> lines = DescribeTypeTreeOf(font);
    std::vector<std::string> topLevel;
    // A field of the font is indented by exactly one space; the root has none and nested fields
    // have more. The name runs to the next space: in " m_FontSize float" that space is at 11, so
    // 11 - 1 = 10 characters are taken. The order is compared as well as the names, because a
    // plain binary read finds fields by order alone.
    for (const std::string& line : lines)
        if (line.size() > 1 && line[0] == ' ' && line[1] != ' ')
            topLevel.push_back(line.substr(1, line.find(' ', 1) - 1));
    const std::vector<std::string> expected = {"m_Name",
                                               "m_AsciiStartOffset",
                                               "m_Kerning",
                                               "m_LineSpacing",
                                               "m_CharacterSpacing",
                                               "m_CharacterPadding",
                                               "m_ConvertCase",
                                               "m_DefaultMaterial",
                                               "m_CharacterRects",
                                               "m_Texture",
                                               "m_KerningValues",
                                               "m_PixelScale",
                                               "m_FontData",
                                               "m_FontSize",
                                               "m_Ascent",
                                               "m_DefaultStyle",
                                               "m_FontNames",
                                               "m_FallbackFonts",
                                               "m_FontRenderingMode"};
    EXPECT_EQ(expected, topLevel);
    EXPECT_EQ(0u, lines[0].find("Base Font ")) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find(" v4")) << lines[0];
    // Matches a part of a line, so the leading spaces in the patterns below set the least depth of
    // a field, not its exact depth.
    const auto has = [&](const std::string& wanted) {
        for (const std::string& line : lines)
            if (line.find(wanted) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has(" m_FontSize float"));
    EXPECT_TRUE(has(" m_KerningValues map"));
    EXPECT_TRUE(has("   data pair"));
    EXPECT_TRUE(has("    first pair"));
    EXPECT_TRUE(has("     first UInt16"));
    EXPECT_TRUE(has("     second UInt16"));
    EXPECT_TRUE(has("    second float"));
    EXPECT_TRUE(has("   data CharacterInfo 0 v2"));
    EXPECT_TRUE(has("    flipped bool 0 align"));
    EXPECT_TRUE(has(" m_FontData vector 0 align"));
    EXPECT_TRUE(has("   data char"));
    EXPECT_TRUE(has(" m_Texture PPtr<Texture>"));
    EXPECT_TRUE(has(" m_FallbackFonts vector"));
}

TEST_F(FontAsset, StoredFieldsReadInEveryByteOrderAndKindOfRead)
{
    // Values are chosen to differ from one another, so fields read in the wrong order or with the
    // wrong width show up. The offset of 2 is why the lookups below ask for 67 and 0x0E03 to reach
    // the records 65 and 0x0E01.
    StoredFont stored = StaticFont({MakeCharacter(65, 3.0f), MakeCharacter(0x0E01, 4.0f)});
    stored.m_AsciiStartOffset = 2;
    stored.m_LineSpacing = 19.5f;
    stored.m_Ascent = 14.25f;
    stored.m_FontSize = 17.0f;
    stored.m_PixelScale = 0.25f;
    stored.m_KerningValues = {{{0x41, 0x56}, -1.5f}};
    stored.m_FontNames = {"Sans", "Serif"};
    // Three bytes end off a four-byte boundary. The type tree marks this array as aligned, and the
    // font size follows it, so a read that missed the padding would get the size and everything
    // after it wrong.
    stored.m_FontData = {1, 2, 3};
    struct Kind
    {
        const char* what;
        bool converting;
        bool swapped;
    };
    const Kind kinds[] = {{"binary", false, false},
                          {"byte-swapped binary", false, true},
                          {"converting", true, false},
                          {"converting byte-swapped", true, true}};
    // All four ways of reading have to give the same font. The swapped kinds reverse multi-byte
    // values such as the 16-bit kerning keys, while the single bytes of names and font data keep
    // their order.
    for (const Kind& kind : kinds)
    {
        Font& font = kind.converting ? ReadConverted(stored, kind.swapped) : Read(stored, kind.swapped);
        EXPECT_FLOAT_EQ(19.5f, font.GetLineSpacing()) << kind.what;
        EXPECT_FLOAT_EQ(14.25f, font.GetAscent()) << kind.what;
        EXPECT_EQ(17, font.GetFontSize()) << kind.what;
        EXPECT_FLOAT_EQ(0.25f, font.GetPixelScale()) << kind.what;
        EXPECT_FLOAT_EQ(3.0f, font.GetCharacterAdvance(67, 0, 0)) << kind.what;
        EXPECT_FLOAT_EQ(4.0f, font.GetCharacterAdvance(0x0E03, 0, 0)) << kind.what;
        ASSERT_EQ(1u, font.GetKerningValues().entries.size()) << kind.what;
        EXPECT_EQ((FontKerningValues::Key{0x41, 0x56}), font.GetKerningValues().entries[0].first) << kind.what;
        EXPECT_FLOAT_EQ(-1.5f, font.GetKerningValues().entries[0].second) << kind.what;
        ASSERT_EQ(2u, font.GetFontNames().size()) << kind.what;
        EXPECT_EQ("Serif", std::string(font.GetFontNames()[1].c_str())) << kind.what;
    }
}

TEST_F(FontAsset, WritingReadsBackTheSameBytes)
{
    StoredFont stored = StaticFont({MakeCharacter(65, 3.0f)});
    // Deliberately out of order, with 0x54 before 0x41. A font that sorted its pairs on load would
    // write different bytes and fail the comparison.
    stored.m_KerningValues = {{{0x54, 0x6F}, -2.0f}, {{0x41, 0x56}, -1.0f}};
    stored.m_FontNames = {"Sans"};
    const std::vector<uint8_t> bytes = WriteStored(stored);
    // The font is also woken here, so the comparison covers awake too: for a static font like this
    // it must not alter anything that is stored.
    Font& font = Read(stored);
    EXPECT_EQ(bytes, WriteStored(font)) << "kerning entries keep their stored order";
}

TEST_F(FontAsset, ADynamicFontDropsStoredRecordsAndWritesNone)
{
    StoredFont stored = StaticFont({MakeCharacter(65, 3.0f), MakeCharacter(66, 3.0f)});
    stored.m_ConvertCase = Font::kDynamicConvertCase;
    stored.m_FontNames = {"Sans"};
    Font& font = Read(stored);
    // A dynamic font's records describe glyphs in a texture that it fills at run time, so stored
    // ones would point at pixels that are not there. Both the list and the lookup have to be
    // empty.
    EXPECT_TRUE(font.GetCharacterRects().empty());
    EXPECT_FALSE(font.HasCharacterInTexture(65, 0, 0));

    // The expected bytes come from the same stored font with just its records removed, which shows
    // that no other field is changed by dropping them.
    StoredFont rewritten = stored;
    rewritten.m_CharacterRects.clear();
    EXPECT_EQ(WriteStored(rewritten), WriteStored(font)) << "written with a count of 0";
}

TEST_F(FontAsset, StoredFontSizesOutsideTheRangeReadAsZero)
{
    struct Case
    {
        float stored;
        int32_t expected;
        bool logged;
    };
    // The size is stored as a float and used as an integer with its fraction cut off: 16.75 gives
    // 16. 4096 is the last accepted value, and 0 is accepted without a message. For 1e30, NaN and
    // infinity a direct conversion to int32_t is undefined in C++, so the range has to be judged
    // on the float. NaN also fails every ordered comparison, so a test for "too small or too
    // large" alone would let it through.
    const Case cases[] = {
        {16.75f, 16, false},
        {4096.0f, 4096, false},
        {0.0f, 0, false},
        {4097.0f, 0, true},
        {1e30f, 0, true},
        {-1.0f, 0, true},
        {std::numeric_limits<float>::quiet_NaN(), 0, true},
        {std::numeric_limits<float>::infinity(), 0, true},
    };
    for (const Case& c : cases)
    {
        StoredFont stored;
        stored.m_Name = "Sized";
        stored.m_FontSize = c.stored;
        LogCapture log;
        EXPECT_EQ(c.expected, Read(stored).GetFontSize()) << c.stored;
        EXPECT_EQ(c.logged ? 1u : 0u, log.Count("Font 'Sized' stores the font size")) << c.stored;
    }
}

TEST_F(FontAsset, TheReferenceRemapVisitsMaterialTextureAndFallbacks)
{
    Font& fallback = Make();
    Texture2D& texture = Make<Texture2D>();
    Material& material = Make<Material>();
    StoredFont withFallback;
    withFallback.m_FallbackFonts = {PPtr<Font>(fallback.GetInstanceID())};
    withFallback.m_DefaultMaterial = PPtr<Material>(material.GetInstanceID());
    withFallback.m_Texture = PPtr<Texture>(texture.GetInstanceID());
    Font& remapped = Read(withFallback);
    std::vector<int32_t> seen;
    // Returning each id unchanged leaves the references as they were and only records the visits.
    // The expected order is that of the stored fields: material, texture, then fallbacks.
    RemapReferences(remapped, [&](int32_t id, TransferMetaFlags) {
        seen.push_back(id);
        return id;
    });
    EXPECT_EQ((std::vector<int32_t>{material.GetInstanceID(), texture.GetInstanceID(), fallback.GetInstanceID()}),
              seen);
    EXPECT_EQ(&fallback, GetFontByReference(PPtr<Font>(fallback.GetInstanceID())));
    // An empty reference and an id of another type both give null, so callers can test the result
    // and need not check the type first.
    EXPECT_EQ(nullptr, GetFontByReference(PPtr<Font>()));
    EXPECT_EQ(nullptr, GetFontByReference(PPtr<Font>(material.GetInstanceID()))) << "not a font";
}

// --- Older layouts -------------------------------------------------------------------

TEST_F(FontAsset, VersionOneLineSpacingGrowsByOne)
{
    StoredFont stored;
    stored.version = 1;
    stored.m_LineSpacing = 15.0f;
    // 15 becomes 16 for version 1 only. Version 2 keeps 15, which shows that the step depends on
    // the stored version and is not applied to newer data.
    EXPECT_FLOAT_EQ(16.0f, ReadConverted(stored).GetLineSpacing());
    stored.version = 2;
    EXPECT_FLOAT_EQ(15.0f, ReadConverted(stored).GetLineSpacing());
}

TEST_F(FontAsset, AGridFontOfVersionThreeBecomesPixelRecords)
{
    Texture2D& texture = Make<Texture2D>();
    // The texture needs its size before the font wakes, because the conversion from grid units to
    // pixels is worked out from it.
    ASSERT_TRUE(texture.InitTexture(256, 256, 1, 0, 1, 0));
    StoredFont stored;
    stored.version = 3;
    stored.m_GridFont = true;
    stored.m_FontCountX = 16;
    stored.m_FontCountY = 8;
    stored.m_AsciiStartOffset = 32;
    // Keys are character codes, so 33 - 32 names cell 1, listed twice to show that the later 0.5
    // replaces 0.25. 232 - 32 = 200 lies past the 16 * 8 = 128 cells and must be ignored, not
    // written beyond the records.
    stored.m_PerCharacterKerning = {{33, 0.25f}, {33, 0.5f}, {32 + 200, 9.0f}};
    stored.m_Texture = PPtr<Texture>(texture.GetInstanceID());
    stored.m_LineSpacing = 1.0f;
    for (bool bigEndian : {false, true})
    {
        const Font& font = ReadConverted(stored, bigEndian);
        ASSERT_EQ(128u, font.GetCharacterRects().size());
        // A column is 256 / 16 = 16 pixels wide, which gives the scale 1/16 and turns the line
        // spacing of 1 into 16. Quads are 16 high too, although a cell covers 256 / 8 = 32 rows of
        // the texture.
        EXPECT_FLOAT_EQ(1.0f / 16.0f, font.GetPixelScale());
        EXPECT_FLOAT_EQ(16.0f, font.GetLineSpacing());
        for (const CharacterInfo& record : font.GetCharacterRects())
            EXPECT_EQ((Rectf{0.0f, 0.0f, 16.0f, -16.0f}), record.vert) << record.index;
        // Record 17 is column 1 of row 1, as 17 = 1 * 16 + 1. Rows count from the top while
        // texture coordinates rise from the bottom, so its lower edge is 1 - 1/8 - 1/8 = 0.75.
        const CharacterInfo& second = font.GetCharacterRects()[17];
        EXPECT_EQ((Rectf{1.0f / 16.0f, 1.0f - 1.0f / 8.0f - 1.0f / 8.0f, 1.0f / 16.0f, 1.0f / 8.0f}), second.uv);
        EXPECT_FLOAT_EQ(16.0f, font.GetCharacterAdvance(32, 0, 0)) << "width 1 in texture units";
        // 0.5 * 16 = 8. The entry changes only the advance; the loop above has found the same
        // 16-pixel quad in each record.
        EXPECT_FLOAT_EQ(8.0f, font.GetCharacterAdvance(33, 0, 0)) << "the last kerning entry for a cell counts";
    }
}

TEST_F(FontAsset, GridCountsOutsideTheRangeMakeNoRecords)
{
    struct Case
    {
        int32_t x;
        int32_t y;
    };
    // One bad count is enough to refuse the grid. 32768 x 32768 would ask for 2^30 records, zero
    // and negative counts describe no cells, and 257 is refused even with a single row. The font
    // still loads, with an empty list and one message.
    const Case cases[] = {{32768, 32768}, {0, 8}, {16, -1}, {257, 1}};
    for (const Case& c : cases)
    {
        StoredFont stored;
        stored.version = 3;
        stored.m_Name = "Grid";
        stored.m_GridFont = true;
        stored.m_FontCountX = c.x;
        stored.m_FontCountY = c.y;
        LogCapture log;
        const Font& font = ReadConverted(stored);
        EXPECT_TRUE(font.GetCharacterRects().empty()) << c.x << " x " << c.y;
        EXPECT_EQ(1u, log.Count("Font 'Grid' stores a grid of")) << c.x << " x " << c.y;
    }
}

TEST_F(FontAsset, OldPixelScalesWithoutATextureScaleByOne)
{
    StoredFont stored;
    stored.version = 3;
    stored.m_GridFont = true;
    stored.m_FontCountX = 2;
    stored.m_FontCountY = 2;
    // Without a texture there is no width to derive a pixel size from, so the scale stays 1 and
    // the quads stay one unit large. The four records are made all the same.
    const Font& font = ReadConverted(stored);
    EXPECT_FLOAT_EQ(1.0f, font.GetPixelScale());
    ASSERT_EQ(4u, font.GetCharacterRects().size());
    EXPECT_EQ((Rectf{0.0f, 0.0f, 1.0f, -1.0f}), font.GetCharacterRects()[3].vert);
}
}  // namespace
