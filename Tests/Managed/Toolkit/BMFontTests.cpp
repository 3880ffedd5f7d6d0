// Bitmap font data: the legacy table's conversion, glyph lookups with and
// without creation, symbols matched in list order, kerning pairs, and the
// glyph trim with its clamp for a glyph cut away whole.
#include <gtest/gtest.h>

#include <climits>

#include "Managed/Toolkit/Widgets/BMFont.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"

using ostrac::Ref;
using ostrac::String;
using toolkit::BMFont;
using toolkit::BMGlyph;
using toolkit::BMSymbol;

namespace
{
// Leaves index, advance, offsets and kerning at their defaults; a test that depends on one of them
// sets it afterwards.
Ref<BMGlyph> Glyph(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Ref<BMGlyph> glyph = ostrac::New<BMGlyph>();
    glyph->x = x;
    glyph->y = y;
    glyph->width = width;
    glyph->height = height;
    return glyph;
}

void AddSymbol(BMFont& font, const char* sequence, int32_t width)
{
    // Passing true creates the symbol if it is absent, so the result can be used without a null
    // check. Symbols are appended, which makes the order of these calls the matching order.
    font.GetSymbol(String::Create(sequence), true)->width = width;
}

TEST(BMFont, ALegacyTableWithAGapBecomesTwoGlyphs)
{
    Ref<BMFont> font = ostrac::New<BMFont>();
    EXPECT_FALSE(font->isValid());
    EXPECT_EQ(0, font->glyphCount());
    ostrac::Array<Ref<BMGlyph>> table = ostrac::Array<Ref<BMGlyph>>::Create(3);
    // A slot's position in the table is its character code. Slot 1 stays null, so the three slots
    // give two glyphs, with codes 0 and 2.
    table[0] = Glyph(1, 0, 4, 4);
    table[2] = Glyph(9, 0, 4, 4);
    // As the stored font's field arrives from a scene.
    *static_cast<ostrac::Array<Ref<BMGlyph>>*>(
        ostrac::ClassOf<BMFont>()->FindField("mGlyphs")->GetAddress(font.Get())) = table;
    EXPECT_TRUE(font->isValid());
    EXPECT_EQ(2, font->glyphCount());
    ASSERT_NE(nullptr, font->GetGlyph(0));
    ASSERT_NE(nullptr, font->GetGlyph(2));
    EXPECT_EQ(1, font->GetGlyph(0)->x);
    EXPECT_EQ(9, font->GetGlyph(2)->x);
    EXPECT_EQ(nullptr, font->GetGlyph(1));
    // Converted once: the table is gone.
    EXPECT_FALSE(font->LegacyCheck());
}

TEST(BMFont, GetGlyphCreatesOnlyWhenAsked)
{
    Ref<BMFont> font = ostrac::New<BMFont>();
    font->GetGlyph('B', true)->advance = 7;
    EXPECT_EQ(1, font->glyphCount());
    // A plain lookup of an unknown code must not leave an entry behind, which the unchanged count
    // confirms.
    EXPECT_EQ(nullptr, font->GetGlyph('A'));
    EXPECT_EQ(1, font->glyphCount());
    BMGlyph* made = font->GetGlyph('A', true);
    ASSERT_NE(nullptr, made);
    // A created glyph gets its code and zeros elsewhere; its kerning list stays null until a pair
    // is set.
    EXPECT_EQ('A', made->index);
    EXPECT_EQ(0, made->advance);
    EXPECT_EQ(0, made->width);
    EXPECT_FALSE(made->kerning);
    EXPECT_EQ(2, font->glyphCount());
    EXPECT_EQ(made, font->GetGlyph('A'));
    // Clear drops the glyphs but keeps the symbols.
    AddSymbol(*font, ":)", 5);
    font->Clear();
    EXPECT_EQ(0, font->glyphCount());
    EXPECT_EQ(nullptr, font->GetGlyph('B'));
    EXPECT_EQ(1, font->symbols()->Count());
}

TEST(BMFont, StoredGlyphsAreFoundByCodeTheFirstOfARepeatedCodeWinning)
{
    // As a stored font arrives: the glyph list filled, no lookup built yet,
    // with a repeated code and an empty entry among the glyphs.
    Ref<BMFont> font = ostrac::New<BMFont>();
    auto& saved = *static_cast<Ref<ostrac::List<Ref<BMGlyph>>>*>(
        ostrac::ClassOf<BMFont>()->FindField("mSaved")->GetAddress(font.Get()));
    // The codes cover a negative value, zero, both sides of 0x1000 and of 0x10000, and the largest
    // int32_t, so the lookup has to cope with sparse and extreme codes.
    const int32_t kCodes[] = {-5, 0, 'a', 0x0E48, 0x0FFF, 0x1000, 0xFFFF, 0x10000, INT32_MAX};
    for (const int32_t code : kCodes)
    {
        Ref<BMGlyph> glyph = Glyph(0, 0, 1, 1);
        glyph->index = code;
        // Gives each code in the list an advance of its own, such as 97 for 'a', 95 for 0x0FFF and
        // 96 for 0x1000, so a lookup that returns the wrong glyph is noticed.
        glyph->advance = code % 1000;
        saved->Add(glyph);
    }
    Ref<BMGlyph> repeated = Glyph(0, 0, 1, 1);
    repeated->index = 'a';
    // Differs from the 97 of the first 'a', so the loop below fails if the later entry replaces
    // the earlier one.
    repeated->advance = -1;
    saved->Add(repeated);
    saved->Add(Ref<BMGlyph>());
    for (const int32_t code : kCodes)
    {
        ASSERT_NE(nullptr, font->GetGlyph(code)) << code;
        EXPECT_EQ(code % 1000, font->GetGlyph(code)->advance) << code;
    }
    EXPECT_EQ(nullptr, font->GetGlyph('b'));
    // The direct neighbour of a stored code must still come back as null.
    EXPECT_EQ(nullptr, font->GetGlyph(0x1001));
    // The empty entry is passed over by the trim too.
    font->Trim(0, 0, 100, 100);
}

TEST(BMFont, ArraySizesHoldTheirCodes)
{
    const struct
    {
        // The size is the smallest of 256, 65536 and 262144 that is greater than the code: 255
        // fits in 256, while 256 needs 65536. From 262144 on the result is 0.
        int32_t code, size;
    } kCases[] = {{0, 256}, {255, 256}, {256, 65536}, {65535, 65536}, {65536, 262144}, {262143, 262144}, {262144, 0}};
    for (const auto& c : kCases)
        EXPECT_EQ(c.size, BMFont::GetArraySize(c.code)) << c.code;
}

TEST(BMFont, SymbolsMatchInListOrderWithoutPreferringLongerOnes)
{
    const Ref<String> text = String::Create(":))x");
    {
        Ref<BMFont> font = ostrac::New<BMFont>();
        EXPECT_EQ(nullptr, font->MatchSymbol(text, 0, text->GetLength()));
        // Both sequences match at the start of ":))x". The shorter one was added first and wins
        // with width 1; the block below swaps the order and gets 2.
        AddSymbol(*font, ":)", 1);
        AddSymbol(*font, ":))", 2);
        ASSERT_NE(nullptr, font->MatchSymbol(text, 0, text->GetLength()));
        EXPECT_EQ(1, font->MatchSymbol(text, 0, text->GetLength())->width);
    }
    {
        Ref<BMFont> font = ostrac::New<BMFont>();
        AddSymbol(*font, ":))", 2);
        AddSymbol(*font, ":)", 1);
        ASSERT_NE(nullptr, font->MatchSymbol(text, 0, text->GetLength()));
        EXPECT_EQ(2, font->MatchSymbol(text, 0, text->GetLength())->width);
    }
}

TEST(BMFont, ASymbolDoesNotMatchPastTheTextsEnd)
{
    Ref<BMFont> font = ostrac::New<BMFont>();
    AddSymbol(*font, "abc", 3);
    const Ref<String> text = String::Create("01234567ab");
    // Only "ab" is left from offset 8, so a three-character symbol can't match. In the next check
    // 7 + 3 is exactly 10, the last position that still fits.
    EXPECT_EQ(nullptr, font->MatchSymbol(text, 8, text->GetLength()));
    EXPECT_NE(nullptr, font->MatchSymbol(String::Create("0123456abc"), 7, 10));
    // The same sequence is found again, not added twice.
    EXPECT_EQ(font->GetSymbol(String::Create("abc"), false).Get(), font->GetSymbol(String::Create("abc"), true).Get());
    EXPECT_FALSE(font->GetSymbol(String::Create("zz"), false));
    EXPECT_EQ(1, font->symbols()->Count());
}

TEST(BMGlyph, KerningKeepsOnePairPerPreviousCharacter)
{
    Ref<BMGlyph> glyph = ostrac::New<BMGlyph>();
    // A glyph without a kerning list answers 0, the same as one whose list lacks the character.
    EXPECT_EQ(0, glyph->GetKerning('A'));
    glyph->SetKerning('A', -2);
    glyph->SetKerning('A', -2);
    ASSERT_TRUE(glyph->kerning);
    EXPECT_EQ(1, glyph->kerning->Count());
    // Setting a known character again replaces its amount, so the count grows only with 'V'.
    glyph->SetKerning('A', 3);
    glyph->SetKerning('V', -1);
    EXPECT_EQ(2, glyph->kerning->Count());
    EXPECT_EQ(3, glyph->GetKerning('A'));
    EXPECT_EQ(-1, glyph->GetKerning('V'));
    EXPECT_EQ(0, glyph->GetKerning('W'));
}

TEST(BMGlyph, TrimCutsToTheRectangleAndNeverBelowZero)
{
    struct Case
    {
        const char* what;
        // The rectangle to cut to; the line below holds the expected glyph. With xMin 15 the cut
        // is 15 - 10 = 5, so x becomes 15, the width 15 and offsetX 1 + 5 = 6.
        int32_t xMin, yMin, xMax, yMax;
        int32_t x, y, width, height, offsetX, offsetY;
    };
    // The glyph sits at (10, 20), 20 by 10, pen offsets (1, 2).
    const Case kCases[] = {
        {"inside", 0, 0, 100, 100, 10, 20, 20, 10, 1, 2},
        {"the left cut", 15, 0, 100, 100, 15, 20, 15, 10, 6, 2},
        {"the right cut", 0, 0, 25, 100, 10, 20, 15, 10, 1, 2},
        {"the top cut", 0, 24, 100, 100, 10, 24, 20, 6, 1, 6},
        {"the bottom cut", 0, 0, 100, 27, 10, 20, 20, 7, 1, 2},
        {"wholly right of xMax", 0, 0, 5, 100, 10, 20, 0, 10, 1, 2},
        {"wholly left of xMin", 40, 0, 100, 100, 40, 20, 0, 10, 31, 2},
        {"wholly below yMax", 0, 0, 100, 15, 10, 20, 20, 0, 1, 2},
        {"wholly above yMin", 0, 50, 100, 100, 10, 50, 20, 0, 1, 32},
    };
    // A cut larger than the glyph stops at zero size but still moves it: xMin 40 shifts x by 30 to
    // 40 and offsetX to 31, while the width 20 - 30 becomes 0. Cuts on the right or bottom change
    // only the size.
    for (const Case& c : kCases)
    {
        Ref<BMGlyph> glyph = Glyph(10, 20, 20, 10);
        glyph->offsetX = 1;
        glyph->offsetY = 2;
        glyph->advance = 22;
        glyph->Trim(c.xMin, c.yMin, c.xMax, c.yMax);
        EXPECT_EQ(c.x, glyph->x) << c.what;
        EXPECT_EQ(c.y, glyph->y) << c.what;
        EXPECT_EQ(c.width, glyph->width) << c.what;
        EXPECT_EQ(c.height, glyph->height) << c.what;
        EXPECT_EQ(c.offsetX, glyph->offsetX) << c.what;
        EXPECT_EQ(c.offsetY, glyph->offsetY) << c.what;
        // Trimming changes the picture's rectangle, not the pen's step, so the advance stays 22 in
        // each case.
        EXPECT_EQ(22, glyph->advance) << c.what;
    }
}

TEST(BMGlyph, TrimOfExtremeStoredValuesStaysInRange)
{
    Ref<BMGlyph> glyph = Glyph(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX);
    glyph->offsetX = INT32_MAX;
    // The distance from INT32_MIN to INT32_MAX doesn't fit in an int32_t. The sizes must still end
    // at 0, and offsetX must stay at its maximum instead of wrapping to a negative number.
    glyph->Trim(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN);
    EXPECT_EQ(0, glyph->width);
    EXPECT_EQ(0, glyph->height);
    EXPECT_EQ(INT32_MAX, glyph->offsetX);
}

TEST(BMFont, TrimReachesEveryGlyphOfAValidFont)
{
    Ref<BMFont> font = ostrac::New<BMFont>();
    BMGlyph* a = font->GetGlyph('a', true);
    a->x = 0;
    a->width = 10;
    BMGlyph* b = font->GetGlyph('b', true);
    b->x = 20;
    b->width = 10;
    // Each glyph loses a different side: the first spans 0 to 10 and is cut at 5, the second spans
    // 20 to 30 and is cut at 25. Both keep a width of 5.
    font->Trim(5, 0, 25, 100);
    EXPECT_EQ(5, a->x);
    EXPECT_EQ(5, a->width);
    EXPECT_EQ(20, b->x);
    EXPECT_EQ(5, b->width);
}
}  // namespace
