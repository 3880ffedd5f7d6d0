// Printing on the hand-made test font: the quad order and texture
// coordinates of a glyph, kerning, spaces without quads, the colour stack
// of colour codes, symbols in their three styles, packed-channel tints,
// alignment per line, and fonts that cannot print.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Managed/Toolkit/Core/BetterList.h"
#include "TextFixture.h"

using MoxelEngine::Color32;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::BetterList;
using toolkit::UIFont;

namespace
{
// The usual base colour. It differs from the red and white that the colour codes set, so a check
// can tell a code's colour from the colour passed in.
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kRed{255, 0, 0, 255};

// Print appends to the three member buffers and does not empty them, so a test that prints more
// than once clears the ones it reads in between. Quads and LeftOf look only at the vertices, which
// is why some tests clear those alone.
class UIFontPrintTest : public TextTest
{
protected:
    void Print(const char* text, Color32 color = kBlue, bool encoding = true,
               UIFont::SymbolStyle symbols = UIFont::SymbolStyle::Uncolored,
               UIFont::Alignment alignment = UIFont::Alignment::Left, int32_t lineWidth = 0)
    {
        m_Font->Print(S(text), color, m_Verts, m_Uvs, m_Cols, encoding, symbols, alignment, lineWidth);
    }
    int32_t Quads() const { return m_Verts.size / 4; }
    // The left edge of a quad, in font units.
    float LeftOf(int32_t quad) const { return m_Verts[quad * 4 + 2].x; }

    BetterList<Vector3> m_Verts;
    BetterList<Vector2> m_Uvs;
    BetterList<Color32> m_Cols;
};

TEST_F(UIFontPrintTest, AGlyphIsOneQuadFromTheTopLeft)
{
    Print("A");
    ASSERT_EQ(4, m_Verts.size);
    ASSERT_EQ(4, m_Uvs.size);
    ASSERT_EQ(4, m_Cols.size);
    // Positions are in font units, where one font size is 1, so a pixel is 1/kSize. The first line
    // starts at y = 0 and goes down into negative values.
    const float s = 1.0f / kSize;
    const float left = kOffsetX * s, right = left + kGlyphWidth * s;
    const float top = -kOffsetY * s, bottom = top - kGlyphHeight * s;
    // "A" sits in slot 33 of the test font's grid: column 13, row 1.
    const float uLeft = 130.0f / kTexWidth, uRight = uLeft + static_cast<float>(kGlyphWidth) / kTexWidth;
    // The grid's cells are 10 by 12 pixels here: column 13 starts at 130 and row 1 at 12. Texture
    // rows are counted from the top but v from the bottom, hence the subtraction from 1.
    const float vTop = 1.0f - 12.0f / kTexHeight, vBottom = vTop - static_cast<float>(kGlyphHeight) / kTexHeight;
    // The corner order of every printed quad: top right, bottom right, bottom left, top left.
    // LeftOf and the tests that pick single vertices depend on it.
    const Vector3 corners[] = {{right, top, 0}, {right, bottom, 0}, {left, bottom, 0}, {left, top, 0}};
    const Vector2 coordinates[] = {{uRight, vTop}, {uRight, vBottom}, {uLeft, vBottom}, {uLeft, vTop}};
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(corners[i].x, m_Verts[i].x) << i;
        EXPECT_FLOAT_EQ(corners[i].y, m_Verts[i].y) << i;
        EXPECT_EQ(0.0f, m_Verts[i].z) << i;
        EXPECT_FLOAT_EQ(coordinates[i].x, m_Uvs[i].x) << i;
        EXPECT_FLOAT_EQ(coordinates[i].y, m_Uvs[i].y) << i;
        EXPECT_TRUE(Same(kBlue, m_Cols[i])) << i;
    }
}

TEST_F(UIFontPrintTest, PenAdvancesWithKerningSpacesAndLines)
{
    Print("AV");
    // The second glyph starts after the advance of "A", changed by the kerning of the pair, plus
    // its own offset.
    EXPECT_FLOAT_EQ(static_cast<float>(kAdvance + kKerningAV + kOffsetX) / kSize, LeftOf(1));
    m_Verts.Clear();
    Print("   ");
    EXPECT_EQ(0, m_Verts.size);
    Print("a b");
    ASSERT_EQ(2, Quads());
    // The space writes no quad but still moves the pen, so "b" is quad 1 and stands two advances
    // in.
    EXPECT_FLOAT_EQ(static_cast<float>(2 * kAdvance + kOffsetX) / kSize, LeftOf(1));
    m_Verts.Clear();
    m_Font->set_verticalSpacing(5);
    Print("a\nb");
    ASSERT_EQ(2, Quads());
    EXPECT_FLOAT_EQ(static_cast<float>(kOffsetX) / kSize, LeftOf(1));
    // Vertex 7 is the top left corner of the second quad, 4 + 3. The new line lies one font size
    // plus the extra spacing of 5 below the first, and the glyph's own offset comes on top.
    EXPECT_FLOAT_EQ(-static_cast<float>(kSize + 5 + kOffsetY) / kSize, m_Verts[7].y);
}

TEST_F(UIFontPrintTest, ColourCodesChangeTheColourOfWhatFollows)
{
    // The colours compared are those of the first and the last vertex, so a case shows one change
    // between its first and last glyph. Where a code is printed as text its 8 characters count
    // too: 8 + 1 = 9 quads.
    const struct
    {
        const char* what;
        const char* text;
        bool encoding;
        int32_t quads;
        Color32 first, last;
    } kCases[] = {
        {"red, then the base colour after the end code", "[ff0000]a[-]b", true, 2, kRed, kBlue},
        {"an end code with nothing to end", "[-]a", true, 1, kBlue, kBlue},
        {"codes in either case", "[FF0000]a[ffffff]b", true, 2, kRed, kWhite},
        {"nested codes end one at a time", "[ff0000][ffffff]a[-]b", true, 2, kWhite, kRed},
        {"six characters that are not hexadecimal print", "[gg0000]a", true, 9, kBlue, kBlue},
        {"without encoding a code prints", "[ff0000]a", false, 9, kBlue, kBlue},
    };
    for (const auto& c : kCases)
    {
        m_Verts.Clear();
        // The colours are cleared along with the vertices because both ends of the buffer are
        // read; without this the first colour would be that of an earlier case.
        m_Cols.Clear();
        Print(c.text, kBlue, c.encoding);
        ASSERT_EQ(c.quads, Quads()) << c.what;
        EXPECT_TRUE(Same(c.first, m_Cols[0])) << c.what;
        EXPECT_TRUE(Same(c.last, m_Cols[m_Cols.size - 1])) << c.what;
    }
}

TEST_F(UIFontPrintTest, AColourCodeKeepsTheBaseAlpha)
{
    Print("[ff0000]a", Color32(0, 0, 255, 255));
    EXPECT_EQ(255, m_Cols[0].a);
    m_Cols.Clear();
    // The base is black with an alpha of 0, so the two checks tell the sources apart: red comes
    // from the code as 255, alpha stays at the base's 0.
    Print("[ffffff]a", Color32(0, 0, 0, 0));
    EXPECT_EQ(0, m_Cols[0].a);
    EXPECT_EQ(255, m_Cols[0].r);
}

TEST_F(UIFontPrintTest, SymbolsPrintAsOneImageInTheirStyle)
{
    // Held by reference, so the lines below give the font's own symbol its rectangle: 16 by 12
    // pixels at (100, 80).
    toolkit::BMSymbol& smile = *m_Font->bmFont()->GetSymbol(S(":)"), true);
    smile.x = 100;
    smile.y = 80;
    smile.width = 16;
    smile.height = 12;
    // An alpha of 128 shows that an uncoloured symbol turns white but still fades with the text:
    // it is expected as (255, 255, 255, 128).
    const Color32 tint(0, 0, 255, 128);
    const struct
    {
        UIFont::SymbolStyle style;
        bool encoding;
        // Two quads mean the symbol and "a"; three mean that ":" and ")" were printed as ordinary
        // glyphs. That happens with the style None and also, whatever the style, when encoding is
        // off.
        int32_t quads;
        Color32 colour;
    } kCases[] = {
        {UIFont::SymbolStyle::Uncolored, true, 2, Color32(255, 255, 255, 128)},
        {UIFont::SymbolStyle::Colored, true, 2, tint},
        {UIFont::SymbolStyle::None, true, 3, tint},
        {UIFont::SymbolStyle::Colored, false, 3, tint},
    };
    for (const auto& c : kCases)
    {
        m_Verts.Clear();
        m_Cols.Clear();
        Print(":)a", tint, c.encoding, c.style);
        ASSERT_EQ(c.quads, Quads()) << static_cast<int>(c.style);
        EXPECT_TRUE(Same(c.colour, m_Cols[0])) << static_cast<int>(c.style);
        EXPECT_TRUE(Same(tint, m_Cols[m_Cols.size - 1])) << static_cast<int>(c.style);
    }
    // As a symbol: its own rectangle, the pen moved by its width.
    m_Verts.Clear();
    m_Uvs.Clear();
    Print(":)a", tint, true, UIFont::SymbolStyle::Colored);
    // Vertex 0 is the top right corner. No offset was given to the symbol, so its right edge is
    // exactly its width of 16 pixels and its top is at 0.
    EXPECT_FLOAT_EQ(16.0f / kSize, m_Verts[0].x);
    EXPECT_FLOAT_EQ(0.0f, m_Verts[0].y);
    // Vertex 2 has the left u and vertex 0 the top v, which together give the symbol's corner at
    // (100, 80) in the texture.
    EXPECT_FLOAT_EQ(100.0f / kTexWidth, m_Uvs[2].x);
    EXPECT_FLOAT_EQ(1.0f - 80.0f / kTexHeight, m_Uvs[0].y);
    EXPECT_FLOAT_EQ(static_cast<float>(16 + kOffsetX) / kSize, LeftOf(1));
}

TEST_F(UIFontPrintTest, APackedGlyphIsTintedByItsChannel)
{
    // With channel 4 the red component stays full and the others are dimmed, while 15 leaves the
    // colour as it is. Both are set on the font's glyphs before printing.
    m_Font->bmFont()->GetGlyph('a')->channel = 4;
    m_Font->bmFont()->GetGlyph('b')->channel = 15;
    Print("ab", kWhite);
    // (1.0, 0.49, 0.49, 0.49) before the conversion to bytes.
    EXPECT_NEAR(255, m_Cols[0].r, 1);
    // 0.49 * 255 is 124.95, which becomes 124 or 125 depending on how it is rounded, so a
    // difference of 1 is accepted.
    EXPECT_NEAR(124, m_Cols[0].g, 1);
    EXPECT_NEAR(124, m_Cols[0].b, 1);
    EXPECT_NEAR(124, m_Cols[0].a, 1);
    // Colour 4 is the first one of the second quad, the "b".
    EXPECT_TRUE(Same(kWhite, m_Cols[4]));
}

TEST_F(UIFontPrintTest, AlignmentShiftsEachLineWithinTheWidth)
{
    // Shifts in pixels of the first and the last quad, whose pen starts at lastPen.
    const struct
    {
        const char* what;
        const char* text;
        UIFont::Alignment alignment;
        int32_t lineWidth;
        // In these cases a glyph advances by 10 pixels. "abcdef" is 60 wide, so centring moves it
        // by (100 - 60) / 2 = 20 and its last pen is at 50. Aligned right, "ab" moves by 100 - 20
        // = 80 and "abcd" by 100 - 40 = 60. Eleven glyphs need 110, more than the width, and stay
        // in place.
        float firstShift, lastPen, lastShift;
    } kCases[] = {
        {"centred: 60 of 100 pixels move by 20", "abcdef", UIFont::Alignment::Center, 100, 20, 50, 20},
        {"centred: a line wider than the width stays", "abcdefghijk", UIFont::Alignment::Center, 100, 0, 100, 0},
        {"right: each line by its own room", "ab\nabcd", UIFont::Alignment::Right, 100, 80, 30, 60},
        {"left: nothing moves", "ab\nabcd", UIFont::Alignment::Left, 100, 0, 30, 0},
    };
    for (const auto& c : kCases)
    {
        m_Verts.Clear();
        Print(c.text, kBlue, false, UIFont::SymbolStyle::None, c.alignment, c.lineWidth);
        EXPECT_FLOAT_EQ((kOffsetX + c.firstShift) / kSize, LeftOf(0)) << c.what;
        // The last quad lies on the last line, so in the two-line cases this shows that the second
        // line was shifted by its own room and not by that of the first.
        EXPECT_FLOAT_EQ((c.lastPen + kOffsetX + c.lastShift) / kSize, LeftOf(Quads() - 1)) << c.what;
    }
}

TEST_F(UIFontPrintTest, AlignDoesNothingForAFontWithoutSize)
{
    Print("ab");
    // The size is cleared only after printing, so there are vertices that could move. Shifts are
    // pixels divided by the font size, which cannot be done with 0.
    m_Font->bmFont()->set_charSize(0);
    // The text is 20 pixels wide in a line of 100, so with a valid size it would move by 80. The
    // unchanged left edge shows that the call returned early.
    m_Font->Align(m_Verts, 0, UIFont::Alignment::Right, 20, 100);
    EXPECT_FLOAT_EQ(static_cast<float>(kOffsetX) / kSize, LeftOf(0));
}

TEST_F(UIFontPrintTest, AFontThatCannotPrintLogsAndLeavesTheBuffers)
{
    const struct
    {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*spoil)(toolkit::BMFont&);
    } kCases[] = {
        {"no glyphs", [](toolkit::BMFont& data) { data.Clear(); }},
        {"a texture width of 0", [](toolkit::BMFont& data) { data.set_texWidth(0); }},
        {"a negative texture height", [](toolkit::BMFont& data) { data.set_texHeight(-4); }},
        {"a size of 0", [](toolkit::BMFont& data) { data.set_charSize(0); }},
    };
    for (const auto& c : kCases)
    {
        // The glyphs are filled in again before each case, since the first case clears them and
        // the later ones must fail for their own reason.
        FillGlyphs(*m_Font->bmFont());
        c.spoil(*m_Font->bmFont());
        // The log keeps the errors of earlier cases, so the check is for one more than before. The
        // buffers are not cleared either: they must stay empty through the whole loop.
        const size_t before = m_Log.Count(UIFont::kInvalidFontError);
        Print("ab");
        EXPECT_EQ(0, m_Verts.size) << c.what;
        EXPECT_EQ(0, m_Uvs.size) << c.what;
        EXPECT_EQ(0, m_Cols.size) << c.what;
        EXPECT_EQ(before + 1, m_Log.Count(UIFont::kInvalidFontError)) << c.what;
    }
}
}  // namespace

namespace
{
// Text from outside: control characters, lone surrogates, codes cut off at
// the end, symbols and marks in odd places, at widths and line counts that
// are not sensible. Wrapping returns text, a tail is a tail, and printing
// makes whole quads at finite positions.
TEST_F(UIFontPrintTest, OutsideTextLaysOutSafely)
{
    // The symbol is the beginning of the end code "[-]", so the two compete for the same
    // characters and texts such as "[-" and "a[-]]]][[[" reach both paths.
    toolkit::BMSymbol& symbol = *m_Font->bmFont()->GetSymbol(S("[-"), true);
    symbol.width = 12;
    symbol.height = 12;
    const std::u16string kTexts[] = {
        u"",
        u"[",
        u"[-",
        u"[ff00",
        u"[ff0000",
        u"a[-]]]][[[",
        u"\u0E34\u0E48 \u0E48\u0E48\n\u0E34",
        std::u16string{char16_t{0xD800}, u'x', char16_t{0xDFFF}},
        u"\t\r\x01\x1F a b",
        u"   \n\n   ",
        u"[ff0000][00ff00][0000ff]abc[-][-][-][-]",
        u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
    };
    // NaN fails every ordered comparison, and infinity or 1e30 does not fit an int32_t, where a
    // bare cast would be undefined behaviour. The small widths from 0.01 to 0.5 test lines in
    // which hardly a character fits.
    const float kWidths[] = {std::nanf(""), INFINITY, -INFINITY, -1.0f, 0.0f, 0.01f, 0.5f, 3.0f, 1e30f};
    // Includes a count of 0 and a negative one, which must still return a string.
    const int32_t kLineCounts[] = {0, 1, 2, -3};
    for (const std::u16string& units : kTexts)
    {
        // Built from UTF-16 units with an explicit length, so the lone surrogates and control
        // characters reach the font unchanged.
        const Ref<ostrac::String> text = ostrac::String::CreateUtf16(units.data(), static_cast<int32_t>(units.size()));
        for (const bool encoding : {false, true})
        {
            const Vector2 size = m_Font->CalculatePrintedSize(text, encoding, UIFont::SymbolStyle::Colored);
            EXPECT_TRUE(std::isfinite(size.x) && std::isfinite(size.y));
            for (const float width : kWidths)
            {
                const Ref<ostrac::String> tail =
                    m_Font->GetEndOfLineThatFits(text, width, encoding, UIFont::SymbolStyle::Colored);
                ASSERT_TRUE(tail);
                const std::u16string tailUnits(tail->GetChars(), static_cast<size_t>(tail->GetLength()));
                // Whatever the width, the result must be an unaltered end of the text. The empty
                // string passes too, as it is a suffix of any text.
                EXPECT_TRUE(units.ends_with(tailUnits));
                for (const int32_t lines : kLineCounts)
                {
                    const Ref<ostrac::String> wrapped =
                        m_Font->WrapText(text, width, lines, encoding, UIFont::SymbolStyle::Colored);
                    ASSERT_TRUE(wrapped);
                    // Bounds the output at one added character for each original one, plus one.
                    // The 40 letters may grow to 81 at most, even when the width is too small for
                    // a single glyph.
                    EXPECT_LE(wrapped->GetLength(), 2 * text->GetLength() + 1);
                }
            }
            m_Verts.Clear();
            m_Uvs.Clear();
            m_Cols.Clear();
            // Printing does not depend on the wrapping widths, so it runs once for each text and
            // encoding, centred in a narrow line so that the alignment code sees these texts as
            // well.
            m_Font->Print(text, kBlue, m_Verts, m_Uvs, m_Cols, encoding, UIFont::SymbolStyle::Colored,
                          UIFont::Alignment::Center, 37);
            EXPECT_EQ(0, m_Verts.size % 4);
            // The three buffers run in parallel, one coordinate and one colour for each vertex.
            // The loop below relies on this when it reads the uvs by vertex index.
            EXPECT_EQ(m_Verts.size, m_Uvs.size);
            EXPECT_EQ(m_Verts.size, m_Cols.size);
            for (int32_t i = 0; i < m_Verts.size; ++i)
            {
                EXPECT_TRUE(std::isfinite(m_Verts[i].x) && std::isfinite(m_Verts[i].y));
                EXPECT_TRUE(std::isfinite(m_Uvs[i].x) && std::isfinite(m_Uvs[i].y));
            }
        }
    }
}
}  // namespace
