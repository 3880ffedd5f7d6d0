// The UI text on real canvases with fonts made from DejaVu Sans: what its
// setters rebuild, the pixels per unit of dynamic and bitmap fonts, its
// vertices against the generator's own, the corner it snaps to a pixel,
// its preferred sizes, and the font register that redraws it after a
// glyph texture rebuild.
#include <gtest/gtest.h>

#include <vector>

#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/Font.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/EngineUI/FontUpdateTracker.h"
#include "Managed/EngineUI/Text.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/UI/Canvas.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"
#include "Tests/Runtime/Bindings/EngineClassesForScripts.h"
#include "Tests/Runtime/TextRendering/DejaVuTestFont.h"

namespace texttest
{
// A text whose fills a test counts and whose vertices it can read.
class CountedText : public MoxelEngine::UI::Text
{
public:
    using VertexList = MoxelEngine::UI::Graphic::VertexList;
    // OnFillVBO is protected, so this opens it to tests. The call is virtual and lands in the
    // counting override, so fills goes up here as well as on a canvas rebuild.
    void FillInto(VertexList& vbo) { OnFillVBO(vbo); }
    int fills = 0;

protected:
    void OnFillVBO(VertexList& vbo) override
    {
        ++fills;
        Text::OnFillVBO(vbo);
    }
};
}  // namespace texttest

OSTRAC_GAME_CLASS(texttest::CountedText, MoxelEngine::UI::Text) {}

namespace texttest
{
namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::TextAnchor;
using MoxelEngine::UIVertex;
using MoxelEngine::Vector2;
using MoxelEngine::UI::FontUpdateTracker;
using MoxelEngine::UI::Text;
using ostrac::Ref;
using ScriptFont = MoxelEngine::Font;

constexpr int32_t kDynamicSize = 16;
constexpr int32_t kBitmapSize = 32;
// The size a new text asks for.
constexpr int32_t kDefaultTextSize = 14;
constexpr float kPositionTolerance = 1e-4f;

struct DirtyCounts
{
    int vertices = 0;
    int layout = 0;
};
// The callbacks carry no sender: marks from every text passed to Count land here together, and
// Count zeroes the totals.
DirtyCounts s_TextDirty;
void CountTextVertices() { ++s_TextDirty.vertices; }
void CountTextLayout() { ++s_TextDirty.layout; }

class TextElements : public UIElementTest
{
protected:
    TextElements()
    {
        RegisterEngineClassesForScripts({&RegisterClassInfoOf<::Font>});
        ScriptFor(ostrac::ClassOf<CountedText>());
        // Dynamic fonts upload their glyphs to a device.
        SetGfxDevice(LabelNewObject<GfxDeviceNull>(kMemGfxDeviceId));
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().maxTextureSize = 4096;
        m_Sans = MakeFont("Sans", kDynamicSize, true);
        m_Pixel = MakeFont("Pixel", kBitmapSize, false);
        m_Canvas = AddCanvas("Overlay");
        NativeOf<::UI::Canvas>(m_Canvas.Get())
            ->SetRenderMode(static_cast<int>(MoxelEngine::RenderMode::ScreenSpaceOverlay));
        s_TextDirty = {};
    }
    ~TextElements() override
    {
        // textureRebuilt is static; left alone, its subscriptions would carry over and change the
        // counts in a later test.
        ScriptFont::textureRebuilt = nullptr;
        // The texts let go of their fonts and generators while the device is there.
        DestroyMade();
        for (Texture2D* texture : m_GlyphTextures)
            DestroySingleObject(texture);
        GetDeviceCaps() = m_SavedCaps;
        SetGfxDevice(nullptr);  // deletes the device
        if (ostrac::Ref<MoxelEngine::Material> material = MoxelEngine::Canvas::GetDefaultCanvasTextMaterial())
            MoxelEngine::Object::DestroyImmediate(material.Get());
    }

    Ref<ScriptFont> MakeFont(const char* name, int32_t size, bool dynamic)
    {
        Texture2D* texture = ProduceObject<Texture2D>();
        m_GlyphTextures.push_back(texture);
        ::Font& font = ProduceDejaVuFont(name, size, dynamic, texture);
        // Hands the native font to the fixture by its ID, while the texture is remembered in
        // m_GlyphTextures, because the two are let go at different points of the teardown.
        Keep(font.GetInstanceID());
        return ostrac::CastTo<ScriptFont>(GetScriptingWrapper(&font));
    }
    // A text of that string and font on the overlay canvas, drawn once.
    Ref<CountedText> AddText(const char* string, ScriptFont* font, Vector2 size = {200, 50})
    {
        Ref<GameObject> go = Element("Label", m_Canvas->gameObject().Get(), "CanvasRenderer", size);
        Ref<CountedText> text = go->AddComponent<CountedText>();
        text->set_font(font);
        text->set_text(ostrac::String::Create(string));
        // Drawing here uses up the marks left by adding the component and setting the font and
        // string, so a Count that follows sees only later changes.
        RenderCanvases();
        return text;
    }
    static void Count(Text* text)
    {
        using Action = MoxelEngine::Events::MoxelAction<>;
        text->RegisterDirtyVerticesCallback(Action::Create(&CountTextVertices).Get());
        text->RegisterDirtyLayoutCallback(Action::Create(&CountTextLayout).Get());
        s_TextDirty = {};
    }
    // The text's own fill against the generator's vertices: each scaled by the units per pixel and moved by the offset.
    static void ExpectVerticesFollowTheGenerator(CountedText* text, float unitsPerPixel, Vector2 offset,
                                                 const char* what)
    {
        Ref<CountedText::VertexList> filled = CountedText::VertexList::Create();
        // The fill comes first because it brings the cached generator up to date; the vertices
        // read next are then the ones it was made from. With 0.5 units per pixel and no offset, a
        // generated x of 20 must be filled in as 10.
        text->FillInto(*filled);
        ostrac::List<UIVertex>& generated = *text->cachedTextGenerator()->verts();
        // These are assertions because the loop would pass silently on an empty list and index
        // past the end on unequal ones. ASSERT leaves only this helper, so the calling test goes
        // on.
        ASSERT_LT(0, generated.Count()) << what;
        ASSERT_EQ(generated.Count(), filled->Count()) << what << ": every vertex is copied";
        for (int32_t i = 0; i < generated.Count(); ++i)
        {
            EXPECT_NEAR(generated[i].position.x * unitsPerPixel + offset.x, (*filled)[i].position.x, kPositionTolerance)
                << what << ", vertex " << i;
            EXPECT_NEAR(generated[i].position.y * unitsPerPixel + offset.y, (*filled)[i].position.y, kPositionTolerance)
                << what << ", vertex " << i;
        }
    }

    DeviceCaps m_SavedCaps;
    std::vector<Texture2D*> m_GlyphTextures;
    Ref<ScriptFont> m_Sans;
    Ref<ScriptFont> m_Pixel;
    Ref<MoxelEngine::Canvas> m_Canvas;
};

TEST_F(TextElements, TheStringSetterRebuildsOnlyWhatAChangeNeeds)
{
    struct Case
    {
        const char* what;
        const char* before;
        const char* after;  // null: set to null
        int vertices, layout;
    };
    // Emptying a string marks the vertices alone, since there is something to erase but no layout
    // rebuild is asked for; the changes to a different non-empty string mark both. Null counts as
    // empty, so going from an empty string to null marks nothing.
    const Case cases[] = {
        {"empty to empty", "", "", 0, 0},          {"empty to null", "", nullptr, 0, 0},
        {"a string emptied", "Sale", "", 1, 0},    {"a string set to null", "Sale", nullptr, 1, 0},
        {"the same string", "Sale", "Sale", 0, 0}, {"another string", "Sale", "Offer", 1, 1},
        {"a first string", "", "Offer", 1, 1},
    };
    for (const Case& c : cases)
    {
        Ref<CountedText> text = AddText(c.before, m_Sans.Get());
        Count(text.Get());
        text->set_text(ostrac::String::Create(c.after));
        EXPECT_EQ(c.vertices, s_TextDirty.vertices) << c.what;
        EXPECT_EQ(c.layout, s_TextDirty.layout) << c.what;
        EXPECT_EQ(c.after != nullptr ? c.after : "", ostrac::Utf8(text->text())) << c.what;
    }

    Ref<CountedText> text = AddText("Sale", m_Sans.Get());
    Count(text.Get());
    text->set_fontSize(kDefaultTextSize);
    text->set_fontSize(kDynamicSize);
    EXPECT_EQ(1, s_TextDirty.vertices) << "an equal size rebuilt";
    EXPECT_EQ(1, s_TextDirty.layout);
}

TEST_F(TextElements, PixelsPerUnitFollowTheCanvasOrTheBitmapSize)
{
    Ref<CountedText> bitmap = AddText("Price", m_Pixel.Get());
    // A bitmap font of 32 asked for size 16 has 32 / 16 = 2 pixels per unit, so the vertices are
    // scaled by the inverse, 0.5. Size 0 has no such ratio and gives 1 instead.
    bitmap->set_fontSize(16);
    RenderCanvases();
    EXPECT_EQ(2.0f, bitmap->pixelsPerUnit());
    ExpectVerticesFollowTheGenerator(bitmap.Get(), 0.5f, Vector2(0, 0), "a bitmap of 32 at size 16");
    bitmap->set_fontSize(0);
    EXPECT_EQ(1.0f, bitmap->pixelsPerUnit()) << "size 0";

    Ref<CountedText> dynamicText = AddText("Price", m_Sans.Get());
    EXPECT_EQ(1.0f, dynamicText->pixelsPerUnit());
    NativeOf<::UI::Canvas>(m_Canvas.Get())->SetScaleFactor(2);
    EXPECT_EQ(2.0f, dynamicText->pixelsPerUnit()) << "a dynamic font takes the canvas's scale";
    EXPECT_EQ(kDefaultTextSize, dynamicText->GetGenerationSettings(Vector2(0, 0)).fontSize);
    EXPECT_EQ(0, bitmap->GetGenerationSettings(Vector2(0, 0)).fontSize) << "a bitmap font draws at its own size";

    Ref<GameObject> loose = Element("Loose", nullptr, "CanvasRenderer");
    Ref<Text> outside = loose->AddComponent<CountedText>();
    outside->set_font(m_Pixel.Get());
    // The same font and size gave 2 under the canvas; without a canvas the answer is 1, whatever
    // the bitmap ratio would be.
    outside->set_fontSize(16);
    EXPECT_EQ(1.0f, outside->pixelsPerUnit()) << "no canvas";
}

TEST_F(TextElements, TheAlignmentPicksTheRectangleCornerThatLandsOnAPixel)
{
    struct Case
    {
        TextAnchor anchor;
        Vector2 pivot;
        bool right, bottom;
    };
    // A pivot x of 1 picks the right edge and a pivot y of 0 the bottom edge; 0.5 does not count
    // as either, so centred alignments use the left and the top. LowerCenter, with (0.5, 0),
    // therefore refers to the lower left corner.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {0, 1}, false, false},          {TextAnchor::UpperCenter, {0.5f, 1}, false, false},
        {TextAnchor::UpperRight, {1, 1}, true, false},          {TextAnchor::MiddleLeft, {0, 0.5f}, false, false},
        {TextAnchor::MiddleCenter, {0.5f, 0.5f}, false, false}, {TextAnchor::MiddleRight, {1, 0.5f}, true, false},
        {TextAnchor::LowerLeft, {0, 0}, false, true},           {TextAnchor::LowerCenter, {0.5f, 0}, false, true},
        {TextAnchor::LowerRight, {1, 0}, true, true},
    };
    NativeOf<::UI::Canvas>(m_Canvas.Get())->SetPixelPerfect(true);
    // Corners a quarter pixel off whole pixels in opposite directions.
    Ref<CountedText> text = AddText("Shelf", m_Sans.Get(), {100.5f, 50.5f});
    // Half of 100.5 is 50.25, so around a centred pivot xMin at -50.25 moves by +0.25 and xMax at
    // 50.25 by -0.25. The height gives 25.25 and offsets of the same size, so opposite corners
    // cannot be confused.
    const MoxelEngine::Rect rect = text->rectTransform()->rect();
    const Vector2 upperLeft(rect.xMin(), rect.yMax());
    const Vector2 lowerRight(rect.xMax(), rect.yMin());
    ASSERT_NE(text->PixelAdjustPoint(upperLeft) - upperLeft, text->PixelAdjustPoint(lowerRight) - lowerRight)
        << "the corners need different offsets for the case to tell them apart";
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.pivot, Text::GetTextAnchorPivot(c.anchor)) << static_cast<int>(c.anchor);
        text->set_alignment(c.anchor);
        RenderCanvases();
        const Vector2 reference(c.right ? rect.xMax() : rect.xMin(), c.bottom ? rect.yMin() : rect.yMax());
        // One offset, worked out at the reference corner, is added to every vertex, so the block
        // moves as a whole and its glyphs keep their spacing.
        ExpectVerticesFollowTheGenerator(text.Get(), 1.0f, text->PixelAdjustPoint(reference) - reference,
                                         "an alignment's corner");
    }
    // 9 is past the nine anchors above; an unknown value falls back to (0, 0), the same pivot as
    // LowerLeft.
    EXPECT_EQ(Vector2(0, 0), Text::GetTextAnchorPivot(static_cast<TextAnchor>(9)));
}

TEST_F(TextElements, ATextWithoutAFontDrawsNothing)
{
    Ref<CountedText> text = AddText("Shelf", nullptr);
    // Has to be checked before FillInto, which raises the count itself. The canvas render in
    // AddText skipped the fill, and the direct call below reaches the text's own fill and adds
    // nothing.
    EXPECT_EQ(0, text->fills) << "the geometry was built without a font";
    Ref<CountedText::VertexList> filled = CountedText::VertexList::Create();
    text->FillInto(*filled);
    EXPECT_EQ(0, filled->Count());
}

TEST_F(TextElements, PreferredSizesComeFromTheLayoutGenerator)
{
    Ref<CountedText> text = AddText("Arrivals today", m_Sans.Get(), {40, 20});
    // A copy of the settings the drawing generator last used, kept to show that the size queries
    // below go through a different generator. If they shared one, asking for a width would
    // overwrite these settings.
    const MoxelEngine::TextGenerationSettings drawn = text->cachedTextGenerator()->m_LastSettings;
    const float width = text->preferredWidth();
    Ref<MoxelEngine::TextGenerator> own = MoxelEngine::TextGenerator::Create();
    // A fresh generator with zero extents serves as the yardstick, so the expected width does not
    // depend on the 40 x 20 rectangle the text was drawn in.
    EXPECT_FLOAT_EQ(own->GetPreferredWidth(text->text(), text->GetGenerationSettings(Vector2(0, 0))), width);
    EXPECT_LT(40.0f, width) << "the preferred width of a line longer than the rectangle";
    EXPECT_LT(0.0f, text->preferredHeight());
    EXPECT_TRUE(drawn.Equals(text->cachedTextGenerator()->m_LastSettings))
        << "a layout query replaced the drawn result";
    EXPECT_EQ(0.0f, text->minWidth());
    EXPECT_EQ(-1.0f, text->flexibleWidth());
    EXPECT_EQ(-1.0f, text->flexibleHeight());
}

TEST_F(TextElements, TheFontRegisterListsEachTextOnceAndSubscribesOncePerFont)
{
    Ref<CountedText> first = AddText("Poetry", m_Sans.Get());
    FontUpdateTracker::TrackText(first.Get());
    ASSERT_NE(nullptr, FontUpdateTracker::TextsUsing(m_Sans.Get()));
    EXPECT_EQ(1, FontUpdateTracker::TextsUsing(m_Sans.Get())->Count()) << "tracked twice";

    Count(first.Get());
    ScriptFont::InvokeTextureRebuilt_Internal(m_Sans.Get());
    EXPECT_EQ(1, s_TextDirty.vertices) << "one font subscribed";

    AddText("Prose", m_Pixel.Get());
    s_TextDirty = {};
    // Two fonts are now in the register, so its handler is subscribed twice and one notice for
    // Sans runs it twice. Only the first text has counting callbacks, so the total is 1 x 2 = 2;
    // the text in Pixel adds nothing.
    ScriptFont::InvokeTextureRebuilt_Internal(m_Sans.Get());
    EXPECT_EQ(2, s_TextDirty.vertices) << "each font entering the register subscribes the rebuild once more";

    first->set_font(m_Pixel.Get());
    // The list of a font with no texts left stays in place and is empty, not null.
    EXPECT_EQ(0, FontUpdateTracker::TextsUsing(m_Sans.Get())->Count()) << "a new font moves the text";
    EXPECT_EQ(2, FontUpdateTracker::TextsUsing(m_Pixel.Get())->Count());
    first->set_enabled(false);
    EXPECT_EQ(1, FontUpdateTracker::TextsUsing(m_Pixel.Get())->Count()) << "a disabled text leaves the register";
}

TEST_F(TextElements, ARebuildDuringTheTextsOwnGenerationComesBackToNothing)
{
    Ref<ScriptFont> huge = MakeFont("Huge", 200, true);
    Ref<CountedText> steady = AddText("AB", huge.Get(), {2000, 400});
    steady->set_fontSize(200);
    RenderCanvases();
    Count(steady.Get());
    // Taken before the second text exists, so the check at the end covers all of that text's
    // draws, the first at size 14 included.
    const int steadyFills = steady->fills;

    // Glyphs that do not fit the texture rebuild it while this text lays them out.
    Ref<CountedText> growing = AddText("ABCDEFGHIJKLMNOPQRSTUVWXYZ", huge.Get(), {6000, 400});
    growing->set_fontSize(200);
    // AddText drew the text at the default size; the size 200 set since then waits for the next
    // render, so exactly one fill is due. The rebuild raised during that fill must not cause
    // another.
    const int growingFills = growing->fills;
    RenderCanvases();
    EXPECT_EQ(growingFills + 1, growing->fills) << "the text's own rebuild notice filled it again";
    // The other text hears it inside the registry's rebuild and updates in place.
    EXPECT_EQ(steadyFills + 1, steady->fills);
    EXPECT_EQ(0, s_TextDirty.vertices) << "a text notified inside the rebuild queued a rebuild";
}
}  // namespace
}  // namespace texttest
