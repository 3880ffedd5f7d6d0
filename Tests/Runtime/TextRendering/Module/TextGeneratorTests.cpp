// The text generator's record over a static font of known advances: the
// best-fit search, placement by anchor and pivot, the extents with and
// without updateBounds, a box too low for a line, the scale factor and the
// font's own size.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Runtime/TextRendering/Module/TextGenerator.h"
#include "Tests/Runtime/TextRendering/Module/FontFixture.h"

namespace
{
// For positions that go through anchor, pivot or scale arithmetic. Sizes, counts and plain
// advances are compared exactly.
constexpr float kPlaceTolerance = 1e-3f;

// Drives the search as a caller has to: lay out at GetSize, report through Record whether it
// fitted, and repeat until IsDone. In the first case 40 fails, 25 fits, and 33, 29, 27 and 26
// fail, so the search ends on 25 once more.
TEST(BestFitSearch, TriesSizesUntilTheLargestThatFitsAndRunsItLast)
{
    struct Case
    {
        const char* name;
        int32_t start, low, high;
        // Sizes up to this one fit.
        int32_t largestFitting;
        // The sizes in the order they are tried. The last entry is the size to finish with, which
        // repeats an earlier one, so even a single possible size appears twice: {12, 12}.
        std::vector<int32_t> sizes;
    };
    const Case cases[] = {
        {"shrinks from the largest", 40, 10, 40, 25, {40, 25, 33, 29, 27, 26, 25}},
        {"nothing fits: back to the start", 40, 10, 40, 0, {40, 25, 18, 14, 12, 11, 40}},
        {"grows from the smallest", 10, 10, 40, 100, {10, 26, 34, 38, 40, 40}},
        {"the smallest start fails at once", 10, 10, 40, 0, {10, 10}},
        {"one size", 12, 12, 12, 100, {12, 12}},
    };
    for (const Case& c : cases)
    {
        BestFitSearch search(c.start, c.low, c.high);
        std::vector<int32_t> sizes{search.GetSize()};
        // The cap of 64 entries turns a search that never finishes into a failed comparison
        // instead of a hang.
        while (!search.IsDone() && sizes.size() < 64)
        {
            // Stands in for a real layout: a size fits exactly when it is no larger than the
            // case's limit.
            search.Record(search.GetSize() <= c.largestFitting);
            sizes.push_back(search.GetSize());
        }
        EXPECT_EQ(c.sizes, sizes) << c.name;
    }
}

// Populates a generator from a font whose advances are round numbers, so expected positions can be
// worked out by hand. A test that populates m_Generator several times also shows that nothing from
// an earlier text remains.
class TextGeneratorRecord : public FontFixture
{
protected:
    // Advances: space 4, A 10, B 8; line spacing and size 16, so a line at
    // size s is s high.
    Font& StaticGlyphs()
    {
        StoredFont stored = StaticFont({MakeCharacter(' ', 4.0f), MakeCharacter('A', 10.0f), MakeCharacter('B', 8.0f)});
        return Read(stored);
    }

    // Anchors count row by row from the upper left: 0 is upper left, 4 the centre and 8 lower
    // right. The remainder by 3 is therefore the column.
    static TextLayoutSettings Box(float width, float height, int32_t anchor = 0, Vector2f pivot = {0.0f, 0.0f})
    {
        TextLayoutSettings settings;
        settings.generationExtents = Vector2f(width, height);
        settings.textAnchor = anchor;
        settings.pivot = pivot;
        return settings;
    }

    bool Populate(TextGenerator& generator, Font& font, const std::string& text, const TextLayoutSettings& settings)
    {
        // The length is passed along with the pointer, so a zero byte inside the text reaches the
        // generator.
        return generator.Populate(font, text.data(), text.size(), settings);
    }

    TextGenerator m_Generator;
};

TEST_F(TextGeneratorRecord, BestFitFinishesAtTheLargestSizeThatFitsOrTheRequestedOne)
{
    Font& font = StaticGlyphs();
    struct Case
    {
        float boxHeight;
        int32_t used;
        // A box too low for the first line gets no line laid out.
        size_t lines;
    };
    // A line at size s is s high, so 25.5 holds size 25 but not 26. A box of 5 is below even the
    // smallest size, 10, and the search falls back to the requested 40 with no line laid out. A
    // box of 100 takes 40 at once.
    for (const Case c : {Case{25.5f, 25, 1}, Case{5.0f, 40, 0}, Case{100.0f, 40, 1}})
    {
        // Wide enough that the width never decides, which leaves the height as the only limit.
        TextLayoutSettings settings = Box(1000.0f, c.boxHeight);
        settings.fontSize = 40;
        settings.resizeTextForBestFit = true;
        settings.resizeTextMinSize = 10;
        settings.resizeTextMaxSize = 40;
        ASSERT_TRUE(Populate(m_Generator, font, "AB", settings)) << c.boxHeight;
        EXPECT_EQ(c.used, m_Generator.GetFontSizeUsedForBestFit()) << c.boxHeight;
        // An ASSERT, because the check below indexes the first line.
        ASSERT_EQ(c.lines, m_Generator.GetLines().size()) << c.boxHeight;
        if (c.lines > 0)
        {
            EXPECT_EQ(c.used, m_Generator.GetLines()[0].height) << c.boxHeight;
        }
    }
}

TEST_F(TextGeneratorRecord, TheAnchorAndPivotPlaceTheTextInTheBoxWithYUp)
{
    Font& font = StaticGlyphs();
    struct Case
    {
        int32_t anchor;
        Vector2f cursor;
    };
    // Box 100 x 40 around its centre; "A" is 10 wide and 16 high.
    const Case cases[] = {{0, {-50.0f, 20.0f}}, {4, {-5.0f, 8.0f}}, {8, {40.0f, -4.0f}}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Populate(m_Generator, font, "A", Box(100.0f, 40.0f, c.anchor, {0.5f, 0.5f})));
        // One entry for "A" and a closing one after the last character, which is why the vertex
        // count below is 2 × 4 = 8.
        ASSERT_EQ(2u, m_Generator.GetCharacters().size());
        // With the pivot in the middle the box runs from -50 to 50 and from -20 to 20. Anchor 4
        // puts the cursor at (-10 / 2, 16 / 2) = (-5, 8), and anchor 8 at (50 - 10, -20 + 16) =
        // (40, -4).
        EXPECT_NEAR(c.cursor.x, m_Generator.GetCharacters()[0].cursorPos.x, kPlaceTolerance) << c.anchor;
        EXPECT_NEAR(c.cursor.y, m_Generator.GetCharacters()[0].cursorPos.y, kPlaceTolerance) << c.anchor;
        EXPECT_EQ(10.0f, m_Generator.GetCharacters()[0].charWidth);
        EXPECT_EQ(8, m_Generator.GetVertexCount()) << "a quad for the character and the closing one";
        EXPECT_EQ(-1.0f, m_Generator.GetVertices()[0].normal.z);
        EXPECT_EQ(-1.0f, m_Generator.GetVertices()[0].tangent.w);
    }
}

TEST_F(TextGeneratorRecord, OverflowingExtentsAreTheTextsOwnOnlyWithUpdateBounds)
{
    Font& font = StaticGlyphs();
    for (const bool updateBounds : {false, true})
    {
        TextLayoutSettings settings = Box(100.0f, 10.0f);
        // Lets both lines through although the box, 10 high, is lower than a single line of 16.
        settings.verticalOverflow = TextWrap::kOverflow;
        settings.updateBounds = updateBounds;
        ASSERT_TRUE(Populate(m_Generator, font, "A\nA", settings));
        // Two lines of 16 make 32. Without updateBounds the extents remain those of the box, even
        // though the same two lines have been laid out.
        EXPECT_NEAR(updateBounds ? 32.0f : 10.0f, m_Generator.GetRectExtents().y, kPlaceTolerance) << updateBounds;
        EXPECT_NEAR(100.0f, m_Generator.GetRectExtents().x, kPlaceTolerance) << "the width does not overflow";
        EXPECT_EQ(2u, m_Generator.GetLines().size());
    }
}

TEST_F(TextGeneratorRecord, ABoxTooLowForOneLineAnchorsTheTextToTheTopRow)
{
    Font& font = StaticGlyphs();
    // Goes through the middle and lower rows. Each anchor is compared with the top one in its own
    // column: 7 % 3 = 1, the upper centre.
    for (int32_t anchor = 3; anchor <= 8; ++anchor)
    {
        TextGenerator top;
        ASSERT_TRUE(Populate(top, font, "AB", Box(100.0f, 5.0f, anchor % 3)));
        ASSERT_TRUE(Populate(m_Generator, font, "AB", Box(100.0f, 5.0f, anchor)));
        ASSERT_EQ(top.GetCharacters().size(), m_Generator.GetCharacters().size());
        for (size_t i = 0; i < top.GetCharacters().size(); ++i)
        {
            // Compared without a tolerance, as both anchors are expected to give identical
            // positions, not merely close ones.
            EXPECT_EQ(top.GetCharacters()[i].cursorPos.x, m_Generator.GetCharacters()[i].cursorPos.x) << anchor;
            EXPECT_EQ(top.GetCharacters()[i].cursorPos.y, m_Generator.GetCharacters()[i].cursorPos.y) << anchor;
        }
    }
}

TEST_F(TextGeneratorRecord, TheScaleFactorScalesSizesLimitsAndBoxBeforeLayout)
{
    Font& font = StaticGlyphs();
    // Divides every input by the scale that the generator will multiply by. At scale 2 the box is
    // 30 × 20, the size 16 and the limits 5 and 20, which come back as 60 × 40, 32, 10 and 40.
    // These divisions are exact, so the casts to int lose nothing.
    auto settingsAt = [](float scale) {
        TextLayoutSettings settings = Box(60.0f / scale, 40.0f / scale, 4, {0.5f, 0.5f});
        settings.scaleFactor = scale;
        settings.fontSize = static_cast<int32_t>(32.0f / scale);
        settings.resizeTextForBestFit = true;
        settings.resizeTextMinSize = static_cast<int32_t>(10.0f / scale);
        settings.resizeTextMaxSize = static_cast<int32_t>(40.0f / scale);
        return settings;
    };
    TextGenerator unscaled;
    ASSERT_TRUE(Populate(unscaled, font, "AB A", settingsAt(1.0f)));
    ASSERT_TRUE(Populate(m_Generator, font, "AB A", settingsAt(2.0f)));
    // Equal for both scales, so the size reported is the one after scaling, not the one in the
    // settings.
    EXPECT_EQ(unscaled.GetFontSizeUsedForBestFit(), m_Generator.GetFontSizeUsedForBestFit());
    EXPECT_NEAR(unscaled.GetRectExtents().x, m_Generator.GetRectExtents().x, kPlaceTolerance);
    EXPECT_NEAR(unscaled.GetRectExtents().y, m_Generator.GetRectExtents().y, kPlaceTolerance);
    // The counts have to match before the loop indexes both lists with the same i.
    ASSERT_EQ(unscaled.GetVertices().size(), m_Generator.GetVertices().size());
    for (size_t i = 0; i < unscaled.GetVertices().size(); ++i)
    {
        EXPECT_NEAR(unscaled.GetVertices()[i].position.x, m_Generator.GetVertices()[i].position.x, kPlaceTolerance)
            << i;
        EXPECT_NEAR(unscaled.GetVertices()[i].position.y, m_Generator.GetVertices()[i].position.y, kPlaceTolerance)
            << i;
    }
}

TEST_F(TextGeneratorRecord, SizeZeroLaysOutAtTheFontsOwnSize)
{
    Font& font = StaticGlyphs();
    TextLayoutSettings settings = Box(100.0f, 40.0f);
    settings.fontSize = 0;
    settings.resizeTextForBestFit = true;
    ASSERT_TRUE(Populate(m_Generator, font, "AB", settings));
    // Best fit is requested, yet with size 0 the reported size remains 0, while the line below has
    // the font's own height of 16.
    EXPECT_EQ(0, m_Generator.GetFontSizeUsedForBestFit());
    ASSERT_EQ(1u, m_Generator.GetLines().size());
    EXPECT_EQ(16, m_Generator.GetLines()[0].height);
}

TEST_F(TextGeneratorRecord, UnusableNumbersGiveAnEmptySafeLayout)
{
    Font& font = StaticGlyphs();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The last value is finite but so large that products with it can overflow to infinity.
    for (const float value : {kNaN, kInfinity, -kInfinity, 1e30f})
    {
        TextLayoutSettings settings = Box(value, value, 4, {value, value});
        settings.scaleFactor = value;
        settings.lineSpacing = value;
        settings.fontSize = 20;
        settings.resizeTextForBestFit = true;
        settings.resizeTextMaxSize = 2000000000;
        // The result is not checked, since either answer is acceptable here. What counts is that
        // the call returns and that the size stays between 0 and kMaxFontSize, although the limit
        // asked for is 2000000000.
        Populate(m_Generator, font, "AB\nA", settings);
        EXPECT_LE(m_Generator.GetFontSizeUsedForBestFit(), TextGenerator::kMaxFontSize) << value;
        EXPECT_GE(m_Generator.GetFontSizeUsedForBestFit(), 0) << value;
    }
}

TEST_F(TextGeneratorRecord, IllFormedUTF8LaysOutAsEmptyTextAndAZeroByteEndsIt)
{
    Font& font = StaticGlyphs();
    // The byte 0xFF never occurs in UTF-8. The whole text is dropped, not just the bad byte: "A"
    // and "B" are gone too, and only the closing character remains.
    ASSERT_TRUE(Populate(m_Generator, font, std::string("AB\xFF", 3), Box(100.0f, 40.0f)));
    EXPECT_EQ(1u, m_Generator.GetCharacters().size());
    EXPECT_EQ(4, m_Generator.GetVertexCount()) << "the closing quad only";
    // The explicit length of 3 keeps the zero byte and the "B" in the string. A plain literal
    // would end at the zero and test nothing. The two characters are "A" and the closing one.
    ASSERT_TRUE(Populate(m_Generator, font, std::string("A\0B", 3), Box(100.0f, 40.0f)));
    EXPECT_EQ(2u, m_Generator.GetCharacters().size());
}
}  // namespace
