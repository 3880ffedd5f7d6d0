// The label widget on the hand-made test font: setters that mark only real
// changes and keep their couplings, the text as shown (escaped breaks,
// password forms, wrapping in Latin and Thai, outside text cut to its
// limit), its size, alignment within its width, shadow and outline, the
// pixel snapping by pivot, the legacy settings, and AddWidget's label.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "TextFixture.h"

using MoxelEngine::Color32;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::BetterList;
using toolkit::UIFont;
using toolkit::UILabel;
using toolkit::UIWidget;

// A label whose fill step a test can run on buffers of its own.
class FilledLabel : public UILabel
{
public:
    // Holds the three lists OnFill writes to, kept together so a test can compare vertex and
    // colour counts from the same fill.
    struct Buffers
    {
        BetterList<Vector3> verts;
        BetterList<Vector2> uvs;
        BetterList<Color32> cols;
    };
    // Runs OnFill directly, without a panel or a frame, on fresh empty lists, so the sizes a test
    // reads come from this one call. The call is not free of side effects: the half-pixel test
    // relies on it moving the label's own transform.
    Buffers Fill()
    {
        Buffers buffers;
        OnFill(buffers.verts, buffers.uvs, buffers.cols);
        return buffers;
    }
};

// Ties the class to UILabel in the script runtime. The fixture looks it up through ClassOf before
// it adds the component.
OSTRAC_GAME_CLASS(FilledLabel, toolkit::UILabel) {}

namespace
{
// The colour expected of shadow and outline copies when a test sets no effect colour, as in the
// effects test.
constexpr Color32 kBlack{0, 0, 0, 255};

class UILabelTest : public TextTest
{
protected:
    // The script for FilledLabel has to exist before AddComponent asks for that class. Font and
    // scale come last, so each test starts with an empty label at kSize, the scale at which a line
    // width of 200 gives a relative width of 10.
    UILabelTest()
    {
        ScriptFor(ostrac::ClassOf<FilledLabel>());
        m_Panel = Child(Create("UI Root"), "Panel");
        m_Panel->AddComponent<toolkit::UIPanel>();
        m_Label = Child(m_Panel, "Label")->AddComponent<FilledLabel>();
        m_Label->set_font(m_Font);
        SetScale(Vector3(kSize, kSize, 1.0f));
    }

    // Changes the size of the text: line widths are given in pixels and divided by this scale, so
    // the wrapping and size results depend on it.
    void SetScale(const Vector3& scale) { m_Label->cachedTransform()->set_localScale(scale); }
    std::string Shown() { return Text(m_Label->processedText()); }
    // Writes a field by its name, past the setters, so none of their checks or couplings run. T
    // must be exactly the type of the field, since the address is cast without a check, and the
    // name must exist, since the result of FindField is used at once.
    template <class T>
    void Store(const char* field, const T& value)
    {
        *static_cast<T*>(ostrac::ClassOf<UILabel>()->FindField(field)->GetAddress(m_Label.Get())) = value;
    }

    Ref<MoxelEngine::GameObject> m_Panel;
    Ref<FilledLabel> m_Label;
};

TEST_F(UILabelTest, TextChangesOnlyWhenItReallyChanges)
{
    m_Label->set_text(S("same"));
    EXPECT_EQ("same", Shown());
    // The first set_text marked the label. Clearing the mark here lets the next check speak for
    // the repeated call alone.
    m_Label->set_hasChanged(false);
    m_Label->set_text(S("same"));
    EXPECT_FALSE(m_Label->hasChanged());
    // Null is ignored, not taken as empty text: the label stays unmarked and keeps "same".
    m_Label->set_text(nullptr);
    EXPECT_FALSE(m_Label->hasChanged());
    EXPECT_EQ("same", Text(m_Label->text()));
    m_Label->set_text(S("other"));
    EXPECT_TRUE(m_Label->hasChanged());
    EXPECT_EQ("other", Shown());
}

TEST_F(UILabelTest, AnEscapedLineBreakShowsTwoLines)
{
    // The doubled backslash puts a backslash and an n into the string, not a line break. The label
    // turns the two characters into one real break, and two lines give a relative height of 2.
    m_Label->set_text(S("one\\ntwo"));
    EXPECT_EQ("one\ntwo", Shown());
    EXPECT_FLOAT_EQ(2.0f, m_Label->relativeSize().y);
}

TEST_F(UILabelTest, PasswordsShowMasks)
{
    // With showLast, "abc" masks its first two characters and leaves the c. A single character is
    // its own last one, so "x" shows no mask, and an empty text must not be read at index -1.
    const struct
    {
        const char* text;
        bool showLast;
        const char* shown;
    } kCases[] = {{"abc", false, "***"}, {"abc", true, "**c"}, {"x", true, "x"}, {"", true, ""}};
    m_Label->set_password(true);
    for (const auto& c : kCases)
    {
        m_Label->set_text(S(c.text));
        m_Label->set_showLastPasswordChar(c.showLast);
        EXPECT_EQ(c.shown, Shown()) << c.text << " " << c.showLast;
    }
}

// Password mode, encoding and the line settings switch each other, so every block turns password
// mode on again before it tries the next setter.
TEST_F(UILabelTest, PasswordModeEncodingAndLinesAreCoupled)
{
    m_Label->set_password(true);
    EXPECT_FALSE(m_Label->multiLine());
    EXPECT_EQ(1, m_Label->maxLineCount());
    EXPECT_FALSE(m_Label->supportEncoding());
    m_Label->set_supportEncoding(true);
    EXPECT_FALSE(m_Label->password());

    m_Label->set_password(true);
    // The call with 3 leaves password mode on, and the call with 1 ends it. Code that treats both
    // calls alike fails here.
    m_Label->set_maxLineCount(3);
    EXPECT_TRUE(m_Label->password());
    m_Label->set_maxLineCount(1);
    EXPECT_FALSE(m_Label->password());

    m_Label->set_password(true);
    // Allowing several lines ends password mode and puts the line count at 0, the value also
    // reached from a negative count below.
    m_Label->set_multiLine(true);
    EXPECT_FALSE(m_Label->password());
    EXPECT_EQ(0, m_Label->maxLineCount());
    m_Label->set_maxLineCount(-4);
    EXPECT_EQ(0, m_Label->maxLineCount());
}

TEST_F(UILabelTest, SizeFollowsTheTextTheWidthAndTheFont)
{
    // An empty label still reports one unit each way, so its size never collapses to zero here.
    EXPECT_EQ(Vector2(1.0f, 1.0f), m_Label->relativeSize());
    m_Label->set_text(S("ab"));
    EXPECT_EQ(Vector2(1.0f, 1.0f), m_Label->relativeSize());
    // A line width takes over from the text's own width: 200 pixels at a scale of 20 make 10
    // units, though "ab" alone covers 1.
    m_Label->set_lineWidth(200);
    EXPECT_FLOAT_EQ(10.0f, m_Label->relativeSize().x);
    // Without a font there is nothing to measure, so the size falls back to one unit and the
    // material goes too. Setting the font again brings back that font's own material.
    m_Label->set_font(nullptr);
    EXPECT_EQ(Vector2(1.0f, 1.0f), m_Label->relativeSize());
    EXPECT_FALSE(toolkit::Alive(m_Label->material()));
    m_Label->set_font(m_Font);
    EXPECT_EQ(m_Font->material()->GetInstanceID(), m_Label->material()->GetInstanceID());
}

TEST_F(UILabelTest, CentredLinesSitWithinTheLabelsWidth)
{
    m_Label->set_text(S("ab"));
    m_Label->set_lineWidth(200);
    m_Label->set_pivot(UIWidget::Pivot::Center);
    const FilledLabel::Buffers filled = m_Label->Fill();
    // Two glyphs of four vertices each. The assertion stops the test before verts[2] is read from
    // a list that is too short.
    ASSERT_EQ(8, filled.verts.size);
    // A line of 20 pixels in 200 moves right by 90.
    EXPECT_FLOAT_EQ(static_cast<float>(90 + kOffsetX) / kSize, filled.verts[2].x);
    // With the left pivot the shift of 90 is gone and the glyph's own offset remains, again
    // divided by the scale because vertices are in units of the label's size.
    m_Label->set_pivot(UIWidget::Pivot::Left);
    EXPECT_FLOAT_EQ(static_cast<float>(kOffsetX) / kSize, m_Label->Fill().verts[2].x);
}

TEST_F(UILabelTest, EffectsCopyTheTextUnderneathInTheEffectColour)
{
    m_Label->set_text(S("ab"));
    // The number of copies includes the text itself: a shadow adds one and an outline four. The
    // last row has an x scale of zero, for which a pixel distance cannot be turned into label
    // units, and the effect copies are left out.
    const struct
    {
        UILabel::Effect effect;
        Vector3 scale;
        int32_t copies;
    } kCases[] = {
        {UILabel::Effect::None, {kSize, kSize, 1}, 1},
        {UILabel::Effect::Shadow, {kSize, kSize, 1}, 2},
        {UILabel::Effect::Outline, {kSize, kSize, 1}, 5},
        {UILabel::Effect::Outline, {0, kSize, 1}, 1},
    };
    for (const auto& c : kCases)
    {
        m_Label->set_effectStyle(c.effect);
        SetScale(c.scale);
        const FilledLabel::Buffers filled = m_Label->Fill();
        ASSERT_EQ(8 * c.copies, filled.verts.size) << static_cast<int>(c.effect);
        ASSERT_EQ(8 * c.copies, filled.cols.size);
        // Index of the first vertex of the real text, which comes after its copies so that it is
        // drawn over them. For an outline this is 8 * 4 = 32: vertices 0 to 31 are black and 32 to
        // 39 white.
        const int32_t text = 8 * (c.copies - 1);
        for (int32_t i = 0; i < filled.cols.size; ++i)
            EXPECT_TRUE(Same(i < text ? kBlack : kWhite, filled.cols[i])) << i;
    }
    // The shadow lies right of and below the text by the effect distance.
    m_Label->set_effectStyle(UILabel::Effect::Shadow);
    SetScale(Vector3(kSize, kSize, 1));
    const FilledLabel::Buffers shadowed = m_Label->Fill();
    // The offsets are differences of two floats, so they can miss the exact value by a rounding
    // error.
    constexpr float kTolerance = 1e-6f;
    // Vertices 0 and 8 are the same corner of the same glyph, once in the shadow and once in the
    // text. One pixel at a scale of 20 gives 0.05 to the right and, below, 0.05 down.
    EXPECT_NEAR(1.0f / kSize, shadowed.verts[0].x - shadowed.verts[8].x, kTolerance);
    EXPECT_NEAR(-1.0f / kSize, shadowed.verts[0].y - shadowed.verts[8].y, kTolerance);
}

TEST_F(UILabelTest, TheEffectColourMarksOnlyWhileAnEffectShows)
{
    m_Label->set_hasChanged(false);
    // No effect is set at this point, so the colour cannot be seen and a refill would be wasted.
    m_Label->set_effectColor(MoxelEngine::Color(1, 0, 0, 1));
    EXPECT_FALSE(m_Label->hasChanged());
    m_Label->set_effectStyle(UILabel::Effect::Shadow);
    // Clears the mark again after the style change, so that only the next colour can set it. That
    // colour differs from the earlier red, which rules out an unchanged value as a reason for no
    // mark.
    m_Label->set_hasChanged(false);
    m_Label->set_effectColor(MoxelEngine::Color(0, 1, 0, 1));
    EXPECT_TRUE(m_Label->hasChanged());
}

TEST_F(UILabelTest, AnOddWidthCentresOnAHalfPixelAfterEveryFill)
{
    // One pixel of spacing makes the width of the single glyph odd. Centred on a whole pixel, its
    // edges would fall between pixels.
    m_Font->set_horizontalSpacing(1);
    m_Label->set_text(S("a"));
    m_Label->set_pivot(UIWidget::Pivot::Center);
    m_Label->cachedTransform()->set_localPosition(Vector3(3.2f, 7.7f, 0.4f));
    // The second fill starts from a position that is already snapped and must keep it. Code that
    // adds half a pixel on each fill passes the first round and drifts in the second.
    for (int fill = 0; fill < 2; ++fill)
    {
        m_Label->Fill();
        EXPECT_EQ(Vector3(3.5f, 8.0f, 0.0f), m_Label->cachedTransform()->localPosition()) << fill;
    }
    // Away from its natural scale the label is left where it is.
    SetScale(Vector3(kSize * 2, kSize * 2, 1));
    // Puts back the unsnapped position, since the fills above have already moved the label to 3.5
    // and 8.
    m_Label->cachedTransform()->set_localPosition(Vector3(3.2f, 7.7f, 0.4f));
    m_Label->Fill();
    EXPECT_EQ(Vector3(3.2f, 7.7f, 0.4f), m_Label->cachedTransform()->localPosition());
    // Pixel-perfect brings it back to its natural scale.
    m_Label->MakePixelPerfect();
    EXPECT_EQ(Vector3(kSize, kSize, 1), m_Label->cachedTransform()->localScale());
    EXPECT_EQ(Vector3(3.5f, 8.0f, 0.0f), m_Label->cachedTransform()->localPosition());
}

TEST_F(UILabelTest, LegacySettingsConvertAtStart)
{
    // The old values go straight into the fields, as loaded data would, and must be in place
    // before Start converts them. The width of 150.4 becomes the whole number 150, and the cleared
    // multi-line flag becomes a line count of 1.
    Store<float>("mLineWidth", 150.4f);
    Store<bool>("mMultiline", false);
    m_Label->Start();
    EXPECT_EQ(150, m_Label->lineWidth());
    EXPECT_EQ(1, m_Label->maxLineCount());
    EXPECT_FALSE(m_Label->multiLine());
}

TEST_F(UILabelTest, WrapsToItsWidthInFontUnits)
{
    m_Label->set_text(S("one two three"));
    // At ten pixels a character, 70 pixels hold exactly the seven characters of "one two", so a
    // line that just fits is kept whole and "three" moves down.
    m_Label->set_lineWidth(70);
    EXPECT_EQ("one two\nthree", Shown());
    // The last line ends where the room does, its copied space included.
    m_Label->set_maxLineCount(1);
    EXPECT_EQ("one two ", Shown());
    // Only a line count: the width does not act.
    m_Label->set_lineWidth(0);
    m_Label->set_text(S("one two three\nfour"));
    EXPECT_EQ("one two three", Shown());
}

TEST_F(UILabelTest, AScaleWithoutAFiniteWidthLeavesOnlyTheLineCount)
{
    m_Label->set_text(S("one two three"));
    m_Label->set_lineWidth(70);
    // Dividing 70 by a scale of 0 has no finite result, and by -20 it gives -3.5. Neither can
    // serve as a width to wrap to, so the text stays unbroken.
    for (const Vector3& scale : {Vector3(0, kSize, 1), Vector3(-kSize, kSize, 1)})
    {
        SetScale(scale);
        EXPECT_EQ("one two three", Shown()) << scale.x;
        // The size is worked out from the same scale, so it is checked for infinities and NaN as
        // well.
        const Vector2 size = m_Label->relativeSize();
        EXPECT_TRUE(std::isfinite(size.x) && std::isfinite(size.y)) << scale.x;
    }
}

TEST_F(UILabelTest, AThaiLabelNeverOpensALineWithAMark)
{
    m_Font->set_horizontalSpacing(2);
    // One consonant with a vowel sign and a tone mark on it: three characters that must stay
    // together on a line.
    const std::string cluster = std::string(kKoKai) + kSaraI + kMaiEk;
    // The clusters follow each other without a space, so wrapping has to break inside the run.
    const std::string sentence = cluster + kSaraAa + cluster + cluster + kKoKai + cluster;
    m_Label->set_text(S(sentence.c_str()));
    // 30 pixels: the width runs out inside the word, on a mark.
    m_Label->set_lineWidth(30);
    const Ref<ostrac::String> shown = m_Label->processedText();
    // Starts as true so that the first character of the text is checked like the first after each
    // break.
    bool lineStart = true;
    // Walks the UTF-16 units of the label's string, which is the form IsCombiningMark takes, and
    // not the bytes of the converted text.
    for (int32_t i = 0; i < shown->GetLength(); ++i)
    {
        const char16_t c = shown->GetChars()[i];
        if (lineStart)
        {
            EXPECT_FALSE(UIFont::IsCombiningMark(c)) << "a line opens on a mark at " << i;
        }
        lineStart = c == u'\n';
    }
    // Makes sure that the text wrapped at all. Without a break the loop would have checked only
    // the first character.
    EXPECT_NE(std::string::npos, Text(shown).find('\n'));
}

TEST_F(UILabelTest, OutsideTextIsCutToTheLimit)
{
    std::string huge(UILabel::kMaxTextLength + 100, 'a');
    m_Label->set_text(S(huge.c_str()));
    EXPECT_EQ(UILabel::kMaxTextLength, m_Label->processedText()->GetLength());
    // Read before the second long text is set, because that one is cut as well.
    EXPECT_EQ(1u, m_Log.Count("characters was cut to"));
    // A surrogate pair across the limit goes whole.
    std::string pair(UILabel::kMaxTextLength - 1, 'a');
    // These four bytes form one character but two UTF-16 units, so the text is one unit over the
    // limit. A cut at the limit would keep half of the pair, so the result ends one unit short of
    // it.
    pair += "\xF0\x9F\x98\x80";
    m_Label->set_text(S(pair.c_str()));
    EXPECT_EQ(UILabel::kMaxTextLength - 1, m_Label->processedText()->GetLength());
}

TEST_F(UILabelTest, AddWidgetMakesALabelAboveTheDeepestWidget)
{
    // Gives the panel a known deepest widget: the added label must land one above it, at 5.
    m_Label->set_depth(4);
    const Ref<UILabel> added = toolkit::WispTools::AddWidget<UILabel>(m_Panel.Get());
    EXPECT_EQ("Label", Text(added->gameObject()->name()));
    EXPECT_EQ(5, added->depth());
    EXPECT_EQ(Vector3(100, 100, 1), added->cachedTransform()->localScale());
    EXPECT_EQ(m_Panel->layer(), added->gameObject()->layer());
}
}  // namespace
