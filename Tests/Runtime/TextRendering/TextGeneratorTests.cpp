// The engine's text layout over DejaVu Sans: line breaking by width (after
// the last space that fits, inside a word only when it must), newlines,
// truncation by height, anchors and pivot, best fit, bounds, the records'
// counts for UTF-16 text and malformed UTF-8, and characters outside the
// extents.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/TextRendering/FontFace.h"
#include "Runtime/TextRendering/TextGenerator.h"

namespace
{
// Lays out short texts with the built-in face and checks the lines, character records, vertices
// and extents that the generator holds afterwards. Each successful or failed Populate replaces the
// previous result, so a test may lay out several texts in turn but has to read one result before
// asking for the next. Expected positions come from the face's own advances and line height, so
// they follow the font. Where a text should just fit, a small margin is added to the width to keep
// float rounding from breaking the line early.
constexpr int32_t kFaceSize = 16;
constexpr int32_t kVerticesPerQuad = 4;

class TextLayout : public testing::Test
{
protected:
    static FontFace& Face() { return GetBuiltinFontFace(kFaceSize); }

    bool Populate(const std::string& text, const TextLayoutSettings& settings)
    {
        return m_Generator.Populate(Face(), text.data(), text.size(), settings);
    }

    // A width of 0 turns wrapping off, and a height of 0 cuts no lines. The overflow settings keep
    // their defaults, which wrap at the width and truncate at the height.
    static TextLayoutSettings Wrapping(float width, float height = 0.0f)
    {
        TextLayoutSettings settings;
        settings.generationExtents = Vector2f(width, height);
        return settings;
    }

    // The UTF-16 index each line starts at.
    std::vector<int32_t> LineStarts() const
    {
        std::vector<int32_t> starts;
        for (const UILineInfo& line : m_Generator.GetLines())
            starts.push_back(line.startCharIdx);
        return starts;
    }

    // The advance at the face's own size; tests with another font size multiply it themselves. The
    // character must have a glyph, as the result is dereferenced at once.
    float Advance(char32_t c) const { return Face().GetGlyph(c)->advance; }

    // GoogleTest builds a new fixture for each test, so a result carries over between calls inside
    // one test but not between tests.
    TextGenerator m_Generator;
};

TEST_F(TextLayout, OneQuadPerCharacterAndACursorAfterTheLast)
{
    ASSERT_TRUE(Face().IsOpen());
    ASSERT_TRUE(Populate("ab c", TextLayoutSettings()));
    EXPECT_TRUE(m_Generator.IsValid());
    // The space gets a quad as well: four characters give 16 vertices, and vertex index / 4 is the
    // character index.
    EXPECT_EQ(4u * kVerticesPerQuad, m_Generator.GetVertices().size());
    // Four characters and one extra record for the cursor behind the last of them, which has a
    // position but no width.
    ASSERT_EQ(5u, m_Generator.GetCharacters().size());
    EXPECT_EQ(std::vector<int32_t>{0}, LineStarts());
    // Cursors advance by each character's advance from the left edge.
    float x = 0.0f;
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(x, m_Generator.GetCharacters()[i].cursorPos.x) << i;
        x += m_Generator.GetCharacters()[i].charWidth;
    }
    EXPECT_FLOAT_EQ(x, m_Generator.GetCharacters()[4].cursorPos.x);
    EXPECT_EQ(0.0f, m_Generator.GetCharacters()[4].charWidth);
    // The quad of 'a' spans its glyph, corners upper left first, y up.
    const UIVertex* quad = m_Generator.GetVertices().data();
    EXPECT_LT(quad[0].position.x, quad[1].position.x);
    EXPECT_EQ(quad[0].position.y, quad[1].position.y);
    EXPECT_GT(quad[0].position.y, quad[2].position.y);
    // Corner 3 shares the left edge with corner 0, so the corners run upper left, upper right,
    // lower right, lower left.
    EXPECT_EQ(quad[0].position.x, quad[3].position.x);
    EXPECT_EQ(255, quad[0].color.a);
    EXPECT_EQ(-1.0f, quad[0].normal.z);
}

TEST_F(TextLayout, LinesBreakAfterTheLastSpaceThatFitsAndInsideAWordOnlyWhenItMust)
{
    const float word = Advance('a') * 4.0f;  // "aaaa"
    const float space = Advance(' ');
    // A space or newline belongs to the line it ends. With room for two words, "aaaa aaaa " takes
    // indices 0 to 9 and the next line starts at 10; a space that no longer fits still stays on
    // its line, so the second word starts at 5. The newline that ends "a\nb\n" opens an empty line
    // at 4, the length of the text. At width 1 no character fits, yet each line takes one, since
    // otherwise the layout could not move forward.
    const struct
    {
        const char* name;
        std::string text;
        float width;
        std::vector<int32_t> starts;
    } cases[] = {
        {"no wrapping without a width", "aaaa aaaa aaaa", 0.0f, {0}},
        {"two words fit", "aaaa aaaa aaaa", 2.0f * word + space + 0.5f, {0, 10}},
        {"one word per line", "aaaa aaaa aaaa", word + 0.5f, {0, 5, 10}},
        {"a space at the edge hangs", "aaaa aaaa", word + 0.1f, {0, 5}},
        {"a long word breaks where it must", "aaaaaaaa", word + 0.5f, {0, 4}},
        {"newlines always break", "a\nb\n", 0.0f, {0, 2, 4}},
        {"a narrow width keeps one character a line", "abc", 1.0f, {0, 1, 2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Populate(c.text, Wrapping(c.width)));
        EXPECT_EQ(c.starts, LineStarts());
    }
}

TEST_F(TextLayout, OverflowKeepsOneLineAndTruncationDropsLinesBelowTheHeight)
{
    TextLayoutSettings settings = Wrapping(Advance('a') * 4.0f + 0.5f);
    // The width still allows only four characters, so a single line shows that this setting alone
    // turns wrapping off.
    settings.horizontalOverflow = TextWrap::kOverflow;
    ASSERT_TRUE(Populate("aaaa aaaa aaaa", settings));
    EXPECT_EQ(1u, m_Generator.GetLines().size());

    const float lineHeight = Face().GetLineHeight();
    settings = Wrapping(Advance('a') * 4.0f + 0.5f, lineHeight * 2.0f + 0.5f);
    ASSERT_TRUE(Populate("aaaa aaaa aaaa", settings));
    EXPECT_EQ((std::vector<int32_t>{0, 5}), LineStarts());
    // Two lines of "aaaa " keep their five characters each, and the four of the third line lose
    // their quads.
    EXPECT_EQ(10u * kVerticesPerQuad, m_Generator.GetVertices().size());
    settings.verticalOverflow = TextWrap::kOverflow;
    // The third line lies below the height, so letting it overflow is not enough: its characters
    // also need this flag to get quads.
    settings.generateOutOfBounds = true;
    ASSERT_TRUE(Populate("aaaa aaaa aaaa", settings));
    EXPECT_EQ(3u, m_Generator.GetLines().size());
    EXPECT_EQ(14u * kVerticesPerQuad, m_Generator.GetVertices().size());
}

TEST_F(TextLayout, CharactersOutsideTheExtentsGetNoQuadUnlessAskedFor)
{
    TextLayoutSettings settings = Wrapping(Advance('a') * 2.0f + 0.5f, 100.0f);
    settings.horizontalOverflow = TextWrap::kOverflow;
    ASSERT_TRUE(Populate("aaaaaa", settings));
    // The third 'a' has its cursor at two advances, half a unit inside the right edge, and keeps
    // its quad although it reaches over. The fourth starts a whole advance further and gets none.
    EXPECT_EQ(3u * kVerticesPerQuad, m_Generator.GetVertices().size());
    EXPECT_EQ(7u, m_Generator.GetCharacters().size()) << "every character keeps its cursor record";
    settings.generateOutOfBounds = true;
    ASSERT_TRUE(Populate("aaaaaa", settings));
    EXPECT_EQ(6u * kVerticesPerQuad, m_Generator.GetVertices().size());
}

TEST_F(TextLayout, AnchorAndPivotPlaceTheTextInsideTheExtents)
{
    const float width = 200.0f;
    const float height = 100.0f;
    const float textWidth = Advance('a') * 2.0f;
    const float lineHeight = Face().GetLineHeight();
    // The anchor counts through a grid of three columns from the upper left: 4 / 3 = 1 and 4 % 3 =
    // 1 is the middle, 8 the lower right. With the pivot in the centre the rectangle runs from
    // -100 to 100 and from -50 to 50, y up. The cursor's y is the top of its line, so a line
    // resting on the lower edge has its cursor at -50 plus the line height.
    const struct
    {
        int32_t anchor;
        float left;
        float top;
    } cases[] = {
        {0, -100.0f, 50.0f},
        {1, -textWidth / 2.0f, 50.0f},
        {2, 100.0f - textWidth, 50.0f},
        {4, -textWidth / 2.0f, lineHeight / 2.0f},
        {8, 100.0f - textWidth, -50.0f + lineHeight},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.anchor);
        TextLayoutSettings settings = Wrapping(width, height);
        settings.pivot = Vector2f(0.5f, 0.5f);
        settings.textAnchor = c.anchor;
        ASSERT_TRUE(Populate("aa", settings));
        EXPECT_NEAR(c.left, m_Generator.GetCharacters()[0].cursorPos.x, 1e-3f);
        EXPECT_NEAR(c.top, m_Generator.GetCharacters()[0].cursorPos.y, 1e-3f);
        // Without bounds updating, the extents are the rectangle itself.
        EXPECT_EQ((Rectf{-100.0f, -50.0f, width, height}), m_Generator.GetRectExtents());
    }
}

TEST_F(TextLayout, UpdatedBoundsAreTheTextsOwn)
{
    TextLayoutSettings settings;
    settings.updateBounds = true;
    settings.lineSpacing = 2.0f;
    ASSERT_TRUE(Populate("aaa\na", settings));
    const Rectf bounds = m_Generator.GetRectExtents();
    // The width is that of the longest line, "aaa", and not of the last one.
    EXPECT_FLOAT_EQ(Advance('a') * 3.0f, bounds.width);
    EXPECT_FLOAT_EQ(Face().GetLineHeight() * 3.0f, bounds.height) << "one spaced step, then a line";
}

TEST_F(TextLayout, OtherSizesScaleTheFacesMetrics)
{
    TextLayoutSettings settings;
    settings.fontSize = kFaceSize * 2;
    settings.updateBounds = true;
    ASSERT_TRUE(Populate("ab", settings));
    EXPECT_FLOAT_EQ((Advance('a') + Advance('b')) * 2.0f, m_Generator.GetRectExtents().width);
    // No best fit was asked for here, and the getter then gives the size the text was laid out at.
    EXPECT_EQ(kFaceSize * 2, m_Generator.GetFontSizeUsedForBestFit());
    // The record holds a whole number, rounded after scaling. A face height of 18.6 would give
    // 37.2 and so 37, where rounding first would give 38.
    EXPECT_EQ(static_cast<int32_t>(std::lround(Face().GetLineHeight() * 2.0f)), m_Generator.GetLines()[0].height);
}

TEST_F(TextLayout, SizeZeroLaysOutAtTheFacesOwnSize)
{
    TextLayoutSettings settings;
    settings.fontSize = 0;
    settings.updateBounds = true;
    ASSERT_TRUE(Populate("ab", settings));
    EXPECT_FLOAT_EQ(Advance('a') + Advance('b'), m_Generator.GetRectExtents().width);
    EXPECT_EQ(static_cast<int32_t>(std::lround(Face().GetLineHeight())), m_Generator.GetLines()[0].height);
}

TEST_F(TextLayout, BestFitTakesTheLargestSizeThatFitsOrTheSmallest)
{
    TextLayoutSettings settings = Wrapping(Advance('a') * 10.0f, 1000.0f);
    // Without overflow a larger size could wrap onto more lines and still fit the height of 1000,
    // so the width would not decide the size.
    settings.horizontalOverflow = TextWrap::kOverflow;
    settings.resizeTextForBestFit = true;
    settings.resizeTextMinSize = 4;
    settings.resizeTextMaxSize = 64;
    ASSERT_TRUE(Populate("aaaaa", settings));
    // Five 'a's fit ten at size 16: twice the size fits, one more does not.
    EXPECT_EQ(kFaceSize * 2, m_Generator.GetFontSizeUsedForBestFit());

    settings.generationExtents = Vector2f(1.0f, 1.0f);
    // Nothing fits one unit by one unit. The layout still succeeds, at the minimum size.
    ASSERT_TRUE(Populate("aaaaa", settings));
    EXPECT_EQ(4, m_Generator.GetFontSizeUsedForBestFit());
}

TEST_F(TextLayout, RecordsCountUTF16UnitsAndMalformedBytesBecomeReplacementCharacters)
{
    // A supplementary character counts two units, so with the 'a' after it there are three. An
    // encoded surrogate is replaced as a whole, while the other malformed texts give one
    // replacement character per byte. The 'a' is a separate literal because a hexadecimal escape
    // would take it in as a further digit.
    const struct
    {
        const char* name;
        std::string text;
        size_t units;
    } cases[] = {
        {"two-byte", "\xC3\xA9", 1},
        {"supplementary (a surrogate pair)",
         "\xF0\x9F\x98\x80"
         "a",
         3},
        {"lone surrogate in three-byte form", "\xED\xA0\x80", 1},
        {"truncated sequence", "\xE2\x82", 2},
        {"stray continuation and overlong form", "\x80\xC0\xAF", 3},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Populate(c.text, TextLayoutSettings()));
        EXPECT_EQ(c.units + 1, m_Generator.GetCharacters().size());
        // Both halves of a surrogate pair get four vertices, which keeps vertices in step with
        // UTF-16 indices.
        EXPECT_EQ(c.units * kVerticesPerQuad, m_Generator.GetVertices().size());
    }
}

TEST_F(TextLayout, AClosedFaceGivesAnInvalidEmptyResult)
{
    // A good result comes first, so that anything left over from it would show after the failed
    // call.
    ASSERT_TRUE(Populate("abc", TextLayoutSettings()));
    FontFace closed;
    const char text[] = "abc";
    EXPECT_FALSE(m_Generator.Populate(closed, text, std::strlen(text), TextLayoutSettings()));
    EXPECT_FALSE(m_Generator.IsValid());
    EXPECT_TRUE(m_Generator.GetVertices().empty());
    EXPECT_TRUE(m_Generator.GetCharacters().empty());
    EXPECT_TRUE(m_Generator.GetLines().empty());
}

TEST_F(TextLayout, EmptyTextHasOneEmptyLineAndItsCursor)
{
    ASSERT_TRUE(Populate("", TextLayoutSettings()));
    // Empty text is a success and not the invalid state of a closed face: a caret still finds a
    // line and a position.
    EXPECT_EQ(1u, m_Generator.GetLines().size());
    EXPECT_EQ(1u, m_Generator.GetCharacters().size());
    EXPECT_TRUE(m_Generator.GetVertices().empty());
}
}  // namespace
