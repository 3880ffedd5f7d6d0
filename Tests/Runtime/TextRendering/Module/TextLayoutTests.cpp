// Text layout over a static font of known advances: empty text, alignment,
// wrapping inside and between words, tabs, kerning, the height limit, the
// final line feed, rounding, the length cut and the markup's sizes,
// materials and images.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/TextRendering/Module/TextLayout.h"
#include "Tests/Runtime/TextRendering/Module/FontFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{

// Runs one layout at a time over glyphs with whole-number advances. Run fills the vertex buffer
// and keeps the layout and both of its results, and the small accessors then read positions by
// UTF-16 code unit, so characters of markup tags count in the index too.
class TextLayoutRun : public FontFixture
{
protected:
    // Advances: space 4, A 10, B 8, V 10, W 12; line spacing and size 16.
    static StoredFont Glyphs()
    {
        // Returned as a plain value, so a test can change the kerning, size or ascent before Read
        // turns it into a font.
        return StaticFont({MakeCharacter(' ', 4.0f), MakeCharacter('A', 10.0f), MakeCharacter('B', 8.0f),
                           MakeCharacter('V', 10.0f), MakeCharacter('W', 12.0f)});
    }

    // A wrap width of 0 means no wrapping. The height of 1000 keeps the height limit out of the
    // way for tests that are not about it.
    static TextLayoutParameters Parameters(float wrapWidth = 0.0f, int32_t alignment = kAlignLeft)
    {
        TextLayoutParameters parameters;
        parameters.extents = Vector2f(wrapWidth, 1000.0f);
        parameters.alignment = alignment;
        return parameters;
    }

    // Prepared and laid out; the result of Layout in m_Fits.
    TextLayout& Run(Font& font, const std::u16string& text, const TextLayoutParameters& parameters)
    {
        // Four vertices for each code unit and four for the closing quad. The layout writes into
        // this buffer, which is why QuadLeft can read it directly.
        m_Vertices.assign(4 * (text.size() + 1), UIVertex{});
        // Replaces the layout of the previous Run, so a reference returned earlier must not be
        // used after the next call.
        m_Layout = std::make_unique<TextLayout>(text.data(), text.size(), font, parameters, m_Vertices);
        m_Prepared = m_Layout->Prepare();
        // Called even when Prepare has returned false, so a test has to look at m_Prepared as well
        // as m_Fits.
        m_Fits = m_Layout->Layout();
        return *m_Layout;
    }

    // There is one position more than there are characters, so the index GetCharacterCount() is
    // valid and gives the end of the text.
    float X(int32_t character) const { return m_Layout->GetCharPositions()[static_cast<size_t>(character)].x; }
    float Y(int32_t character) const { return m_Layout->GetCharPositions()[static_cast<size_t>(character)].y; }
    // Left edge of a character's quad.
    float QuadLeft(int32_t character) const { return m_Vertices[static_cast<size_t>(character) * 4].position.x; }
    // Copied into a vector so that it can be compared with a literal list.
    std::vector<int32_t> LineStarts() const
    {
        return std::vector<int32_t>(m_Layout->GetLineStarts().begin(), m_Layout->GetLineStarts().end());
    }

    std::vector<UIVertex> m_Vertices;
    std::unique_ptr<TextLayout> m_Layout;
    bool m_Prepared = false;
    bool m_Fits = false;
};

// --- Lines, alignment and wrapping ---------------------------------------------

TEST_F(TextLayoutRun, EmptyTextIsOneDegenerateQuadOnOneDefaultLine)
{
    StoredFont stored = Glyphs();
    TextLayout& layout = Run(Read(stored), u"", Parameters());
    EXPECT_TRUE(m_Prepared);
    EXPECT_TRUE(m_Fits);
    // The single closing quad. It takes up vertices but has no indices, so nothing is drawn.
    EXPECT_EQ(layout.GetVertices().size(), 4u);
    EXPECT_TRUE(layout.GetIndices(0).empty());
    EXPECT_EQ(LineStarts(), std::vector<int32_t>{0});
    EXPECT_EQ(layout.GetLineHeights()[0], kFixtureLineHeight);
    const Rectf rect = layout.GetTextRect();
    EXPECT_EQ(rect.width, 0.0f);
    EXPECT_EQ(rect.height, kFixtureLineHeight);
}

TEST_F(TextLayoutRun, ACentredLineIsMeasuredToTheEndOfItsLastWord)
{
    StoredFont stored = Glyphs();
    TextLayout& layout = Run(Read(stored), u"AB  AB", Parameters(0.0f, kAlignCenter));
    EXPECT_EQ(X(0), -22.0f) << "10 + 8 + 4 + 4 + 10 + 8 centred";
    // The second "A" starts after "AB" and two spaces: -22 + 18 + 8 = 4.
    EXPECT_EQ(QuadLeft(4), 4.0f);
    EXPECT_EQ(layout.GetMaxWidth(), 44.0f);
    EXPECT_EQ(layout.GetIndices(0).size(), 4u * 6u) << "only the glyphs are indexed";
}

TEST_F(TextLayoutRun, AWrappedCentredLineIsAlignedOnItsFirstWordAlone)
{
    StoredFont stored = Glyphs();
    TextLayout& layout = Run(Read(stored), u"AB  AB", Parameters(30.0f, kAlignCenter));
    // "AB" and the two spaces take 18 + 8 = 26, and the next "A" would reach 36, past 30. The
    // whole second word moves down, so the new line starts at code unit 4.
    EXPECT_EQ(LineStarts(), (std::vector<int32_t>{0, 4}));
    // The spaces before the break are left out when the line is aligned, giving -18 / 2 = -9, but
    // they do count in the largest width below.
    EXPECT_EQ(X(0), -9.0f) << "the first line is 18 wide";
    EXPECT_EQ(Y(4), kFixtureLineHeight);
    EXPECT_EQ(layout.GetMaxWidth(), 26.0f) << "the widest line counts the two spaces";
    EXPECT_EQ(layout.GetHeight(), 2 * kFixtureLineHeight);
}

TEST_F(TextLayoutRun, ALongWordBreaksBetweenCharacters)
{
    StoredFont stored = Glyphs();
    Run(Read(stored), u"AAAA", Parameters(25.0f));
    // Two glyphs take 20 of the 25, and a third would reach 30. There is no space to break at, so
    // the break comes before code unit 2.
    EXPECT_EQ(LineStarts(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(X(2), 0.0f);
    EXPECT_EQ(Y(2), kFixtureLineHeight);
    EXPECT_EQ(X(3), 10.0f);
    EXPECT_EQ(QuadLeft(3), 10.0f);
    EXPECT_TRUE(m_Fits);
}

TEST_F(TextLayoutRun, AGlyphWiderThanTheWrapWidthFollowsAnEmptyLine)
{
    StoredFont stored = Glyphs();
    TextLayout& layout = Run(Read(stored), u"W", Parameters(5.0f));
    // The line is broken before the glyph because 12 is more than 5, so both lines start at code
    // unit 0. On the new line the glyph is placed although it is still too wide; otherwise the
    // breaking would never end.
    EXPECT_EQ(LineStarts(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(Y(0), kFixtureLineHeight);
    EXPECT_EQ(layout.GetHeight(), 2 * kFixtureLineHeight);
}

TEST_F(TextLayoutRun, AFinalLineFeedMakesAnEmptyLastLine)
{
    StoredFont stored = Glyphs();
    TextLayout& layout = Run(Read(stored), u"A\n", Parameters());
    // The line feed is code unit 1, so the last line starts at 2, which is the length of the text:
    // a line with no characters but with the default height.
    EXPECT_EQ(LineStarts(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(layout.GetLineHeights()[1], kFixtureLineHeight);
    EXPECT_EQ(layout.GetTextRect().height, 2 * kFixtureLineHeight);
}

TEST_F(TextLayoutRun, TheHeightLimitDecidesWhetherLinesFit)
{
    StoredFont stored = Glyphs();
    Font& font = Read(stored);
    TextLayoutParameters parameters = Parameters();
    // One less than a line needs, so Prepare already reports the failure.
    parameters.extents.y = kFixtureLineHeight - 1.0f;
    Run(font, u"A", parameters);
    EXPECT_FALSE(m_Prepared) << "one default line does not fit";

    // The width wraps the text after two glyphs and the height has room for just one line. Prepare
    // succeeds because the first line fits, and Layout fails at the second.
    parameters.extents = Vector2f(25.0f, kFixtureLineHeight);
    TextLayout& stopped = Run(font, u"AAAA", parameters);
    EXPECT_TRUE(m_Prepared);
    EXPECT_FALSE(m_Fits);
    // The first two glyphs keep their 8 vertices. The third has none, and there is no closing quad
    // either.
    EXPECT_EQ(stopped.GetVertices().size(), 2u * 4u) << "the glyph that did not fit is withdrawn";
}

// --- Tabs ----------------------------------------------------------------------

TEST_F(TextLayoutRun, TabsGoToTheNextStop)
{
    struct Case
    {
        const char* name;
        int32_t tabSize;
        float wrapWidth;
        std::vector<int32_t> lineStarts;
        float bX, bY;
    };
    // A stop is the tab size times the advance of a space, 4 × 4 = 16, and "A" ends at 10, so "B"
    // goes to 16. When the wrap width is 12 that stop lies outside, and "B" starts the next line
    // at code unit 2. Sizes of 0 and below put "B" back at 0, on top of "A".
    const Case cases[] = {
        {"a stop of 4 spaces", 4, 0.0f, {0}, 16.0f, 0.0f},
        {"a stop past the wrap width starts a line", 4, 12.0f, {0, 2}, 0.0f, kFixtureLineHeight},
        {"a tab width of 0 goes to 0", 0, 0.0f, {0}, 0.0f, 0.0f},
        {"a negative tab width goes to 0", -3, 0.0f, {0}, 0.0f, 0.0f},
    };
    StoredFont stored = Glyphs();
    Font& font = Read(stored);
    for (const Case& c : cases)
    {
        TextLayoutParameters parameters = Parameters(c.wrapWidth);
        parameters.tabSize = c.tabSize;
        Run(font, u"A\tB", parameters);
        EXPECT_EQ(LineStarts(), c.lineStarts) << c.name;
        EXPECT_EQ(X(2), c.bX) << c.name;
        EXPECT_EQ(Y(2), c.bY) << c.name;
        // Checked besides the cursor because the quad is stored separately and could be left at
        // the place before the tab.
        EXPECT_EQ(QuadLeft(2), c.bX) << c.name;
    }
}

// --- Kerning and rounding ------------------------------------------------------

TEST_F(TextLayoutRun, KerningAppliesAcrossSpaces)
{
    struct Case
    {
        const char* name;
        float storedSize;
        int32_t fontSize;
        std::u16string text;
        // Left of V's quad.
        float vX;
    };
    // The pair brings "V" 2 closer: 10 - 2 = 8, and with a space between them 10 + 4 - 2 = 12. In
    // the last case the font has no size of its own to scale the amount by, so the -2 is used as
    // stored.
    const Case cases[] = {
        {"adjacent", 16.0f, 0, u"AV", 8.0f},
        {"across a space", 16.0f, 0, u"A V", 12.0f},
        {"a font without a size keeps the stored amount", 0.0f, 16, u"AV", 8.0f},
    };
    for (const Case& c : cases)
    {
        StoredFont stored = Glyphs();
        // Has to be changed before Read, which makes the font from these values.
        stored.m_FontSize = c.storedSize;
        stored.m_KerningValues = {{{'A', 'V'}, -2.0f}};
        TextLayoutParameters parameters = Parameters();
        parameters.fontSize = c.fontSize;
        LogCapture log;
        Run(Read(stored), c.text, parameters);
        // "V" is the last code unit in each of the texts.
        const int32_t v = static_cast<int32_t>(c.text.size()) - 1;
        EXPECT_EQ(QuadLeft(v), c.vX) << c.name << ": the quad moves, the cursor position is before the pair";
    }
}

TEST_F(TextLayoutRun, PixelCorrectRoundsGlyphAdvancesButNotSpaces)
{
    StoredFont stored = StaticFont({MakeCharacter(' ', 4.4f), MakeCharacter('A', 10.4f)});
    TextLayoutParameters parameters = Parameters();
    parameters.pixelCorrect = true;
    TextLayout& layout = Run(Read(stored), u"A A", parameters);
    // 10.4 is rounded to 10 while the space keeps its 4.4, so the second "A" starts at 14.4 and
    // not on a whole number.
    EXPECT_EQ(layout.GetCharAdvances()[0], 10.0f);
    EXPECT_FLOAT_EQ(layout.GetCharAdvances()[1], 4.4f);
    EXPECT_FLOAT_EQ(X(2), 14.4f);
}

// --- Limits and markup ---------------------------------------------------------

TEST_F(TextLayoutRun, TextBeyondTheVertexLimitIsCut)
{
    StoredFont stored = Glyphs();
    LogCapture log;
    // One character more than allowed, the smallest text that gets cut.
    TextLayout& layout = Run(Read(stored), std::u16string(TextLayout::kMaxCharacters + 1, u'A'), Parameters());
    EXPECT_TRUE(log.Contains("String too long for TextMeshGenerator. Cutting off characters."));
    EXPECT_EQ(layout.GetCharacterCount(), TextLayout::kMaxCharacters);
    // The limit plus the closing position.
    EXPECT_EQ(layout.GetCharPositions().size(), static_cast<size_t>(TextLayout::kMaxCharacters) + 1);
    // Including the closing quad, the count stays within what a 16-bit index can address.
    EXPECT_LT(layout.GetVertices().size(), 65536u);
}

TEST_F(TextLayoutRun, MarkupChoosesMaterialsWithinTheEightSlots)
{
    StoredFont stored = Glyphs();
    Font& font = Read(stored);
    TextLayoutParameters parameters = Parameters();
    parameters.richText = true;
    {
        LogCapture log;
        TextLayout& layout = Run(font, u"<material=9>A</material>", parameters);
        // Slot 9 is beyond the eight, so the tag is reported and the glyph stays in slot 0, with
        // its 6 indices there.
        EXPECT_TRUE(log.Contains("Only 8 materials are allowed per TextMesh."));
        EXPECT_EQ(layout.GetMaterialCount(), 1);
        EXPECT_EQ(layout.GetIndices(0).size(), 6u);
        // "<material=9>" is 12 code units long, which makes "A" code unit 12. Its position is
        // still 0.
        EXPECT_EQ(X(12), 0.0f) << "tag text takes no room";
    }
    TextLayout& layout = Run(font, u"A<material=2>B</material>", parameters);
    // The count covers every slot up to the highest one used. Slot 2 makes it 3, though slot 1 has
    // no glyphs.
    EXPECT_EQ(layout.GetMaterialCount(), 3);
    EXPECT_EQ(layout.GetIndices(0).size(), 6u);
    // An ASSERT, because the next check reads the third index of this list.
    ASSERT_EQ(layout.GetIndices(2).size(), 6u);
    // "A" and the 12 code units of the tag come before "B", so its quad starts at vertex 4 × 13 =
    // 52. Tags keep their places in the vertex buffer even though they are not drawn.
    EXPECT_EQ(layout.GetIndices(2)[2], 4 * 13) << "B's quad is its code unit's";
}

TEST_F(TextLayoutRun, SizeTagsAreHeldWithinTheLargestSize)
{
    StoredFont stored = Glyphs();
    TextLayoutParameters parameters = Parameters();
    parameters.richText = true;
    LogCapture log;
    // The number has twenty digits, more than a 64-bit integer can hold, so reading it must not
    // wrap around to a small or negative size.
    TextLayout& layout = Run(Read(stored), u"<size=99999999999999999999>A</size>", parameters);
    ASSERT_FALSE(layout.GetLineHeights().empty());
    // At the fixture's line spacing a line is as high as its size, so a height of 1000 shows the
    // size at which the tag was held.
    EXPECT_EQ(layout.GetLineHeights()[0], 1000.0f);
}

TEST_F(TextLayoutRun, AnImageWithoutHeightHasNoWidth)
{
    StoredFont stored = Glyphs();
    stored.m_Ascent = 12.0f;
    TextLayoutParameters parameters = Parameters();
    parameters.richText = true;
    const std::u16string text = u"<quad height=0>A";
    TextLayout& layout = Run(Read(stored), text, parameters);
    const int32_t a = static_cast<int32_t>(text.size()) - 1;
    // The image's width follows from its height, so with height 0 it takes no room and "A" starts
    // at the left edge.
    EXPECT_EQ(X(a), 0.0f);
    // Two quads of 6 indices: the image is indexed even when it has no area.
    EXPECT_EQ(layout.GetIndices(0).size(), 12u) << "the image and the glyph";
}
TEST_F(TextLayoutRun, HostileSettingsGiveFinitePositions)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        TextLayoutParameters parameters;
    };
    std::vector<Case> cases;
    // Each case starts from the same wrapped, centred markup settings and changes one of them, so
    // a failure points to a single setting.
    auto add = [&cases](const char* name, auto change) {
        TextLayoutParameters parameters = Parameters(30.0f, kAlignCenter);
        parameters.richText = true;
        change(parameters);
        cases.push_back({name, parameters});
    };
    add("NaN size scale", [nan](TextLayoutParameters& p) { p.sizeScale = nan; });
    add("infinite scale factor", [inf](TextLayoutParameters& p) { p.scaleFactor = inf; });
    add("NaN scale factor", [nan](TextLayoutParameters& p) { p.scaleFactor = nan; });
    // The two integer extremes for sizes and tabs catch arithmetic that overflows, and the NaN and
    // infinite values catch comparisons and divisions that let them through.
    add("largest font size", [](TextLayoutParameters& p) { p.fontSize = std::numeric_limits<int32_t>::max(); });
    add("smallest tab size", [](TextLayoutParameters& p) { p.tabSize = std::numeric_limits<int32_t>::min(); });
    add("largest tab size", [](TextLayoutParameters& p) { p.tabSize = std::numeric_limits<int32_t>::max(); });
    add("negative size scale", [](TextLayoutParameters& p) { p.sizeScale = -3.0f; });

    StoredFont stored = Glyphs();
    Font& font = Read(stored);
    // Puts tabs, negative and zero sizes, a line feed and an image with unusable dimensions into
    // one text, so every setting meets all of these paths.
    const std::u16string text = u"A\tB <size=-40>AV</size> <size=0>W</size>\n\t<quad width=nan height=inf>A";
    for (const Case& c : cases)
    {
        LogCapture log;
        TextLayout& layout = Run(font, text, c.parameters);
        // Runs up to and including the count, because the position after the last character has to
        // be finite as well.
        for (int32_t i = 0; i <= layout.GetCharacterCount(); ++i)
        {
            ASSERT_TRUE(std::isfinite(X(i)) && std::isfinite(Y(i))) << c.name << ", code unit " << i;
        }
        // Covers the quads that are not drawn too, since a NaN there would still be in the buffer.
        for (const UIVertex& vertex : layout.GetVertices())
        {
            ASSERT_TRUE(std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y)) << c.name;
        }
        // A NaN height fails this check as well, because any comparison with NaN is false.
        for (float height : layout.GetLineHeights())
            EXPECT_GE(height, 0.0f) << c.name;
    }
}
}  // namespace
