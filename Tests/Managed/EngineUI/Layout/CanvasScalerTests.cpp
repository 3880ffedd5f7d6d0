// The canvas scaler on real canvases: the scale factor and reference pixels
// per unit each policy writes for a screen, which canvases it leaves
// alone, and when it writes nothing.
#include <gtest/gtest.h>

#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/EngineUI/CanvasScaler.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Runtime/UI/Canvas.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"

namespace canvasscalertest
{
namespace
{
using MoxelEngine::Vector2;
using MoxelEngine::UI::CanvasScaler;
using ostrac::Ref;
using Mode = CanvasScaler::ScaleMode;
using Match = CanvasScaler::ScreenMatchMode;
using Unit = CanvasScaler::Unit;

// Puts a scaler on a live canvas, sets its properties and the screen size, calls Update() by hand
// and reads the result back from the canvas. Native() reaches the runtime canvas behind the script
// object, to choose a render mode or to plant values the scaler does not know about. The screen
// size belongs to the global screen manager and is shared with other tests, so the fixture saves
// it on construction and restores it at the end. The tolerance covers scales that come from
// divisions and roots.
constexpr float kScaleTolerance = 1e-4f;

class CanvasScaling : public UIElementTest
{
protected:
    CanvasScaling()
        : m_SavedWidth(static_cast<float>(GetScreenManager().GetWidth())),
          m_SavedHeight(static_cast<float>(GetScreenManager().GetHeight()))
    {
        ScriptFor(ostrac::ClassOf<CanvasScaler>());
    }
    // Without this, a later test would start with whatever screen size the last case had set.
    ~CanvasScaling() override { GetScreenManager().SetScreenSize(m_SavedWidth, m_SavedHeight); }

    // A root canvas drawn over the screen.
    Ref<MoxelEngine::Canvas> OverlayCanvas(const char* name = "Overlay")
    {
        Ref<MoxelEngine::Canvas> canvas = AddCanvas(name);
        // The runtime canvas takes the mode as a plain integer, so the script enum is cast.
        Native(canvas.Get())->SetRenderMode(static_cast<int>(MoxelEngine::RenderMode::ScreenSpaceOverlay));
        return canvas;
    }
    static ::UI::Canvas* Native(MoxelEngine::Canvas* canvas) { return NativeOf<::UI::Canvas>(canvas); }
    static void Screen(float width, float height) { GetScreenManager().SetScreenSize(width, height); }

    float m_SavedWidth;
    float m_SavedHeight;
};

TEST_F(CanvasScaling, AScaleWithTheScreenMatchesWidthHeightOrBoth)
{
    struct Case
    {
        float screenWidth, screenHeight;
        Match match;
        // 0 follows the width and 1 the height. 1.5 lies outside that range and gives the same
        // scale as 1.
        float weight;
        // 1136 / 800 = 1.42 and 640 / 600 = 1.066667. Weight 0.5 gives their geometric mean, the
        // root of 1.42 * 1.066667, about 1.2307, not the plain average of 1.2433. Expand takes the
        // smaller ratio and Shrink the larger. A 1024 x 768 screen has the reference's shape, so
        // both ratios are 1.28 and the policy makes no difference.
        float scale;
    };
    // Against a reference of 800 x 600.
    const Case cases[] = {
        {1136, 640, Match::MatchWidthOrHeight, 0, 1.42f},
        {1136, 640, Match::MatchWidthOrHeight, 1, 1.066667f},
        {1136, 640, Match::MatchWidthOrHeight, 0.5f, 1.230691f},
        {1136, 640, Match::MatchWidthOrHeight, 1.5f, 1.066667f},
        {1136, 640, Match::Expand, 0, 1.066667f},
        {1136, 640, Match::Shrink, 0, 1.42f},
        {1024, 768, Match::MatchWidthOrHeight, 0, 1.28f},
        {1024, 768, Match::MatchWidthOrHeight, 0.5f, 1.28f},
        {1024, 768, Match::MatchWidthOrHeight, 1, 1.28f},
        {1024, 768, Match::Expand, 0, 1.28f},
        {1024, 768, Match::Shrink, 0, 1.28f},
    };
    Ref<MoxelEngine::Canvas> canvas = OverlayCanvas();
    // One scaler serves all the rows, so each row also shows that new settings replace the
    // previous ones.
    Ref<CanvasScaler> scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(Mode::ScaleWithScreenSize);
    for (const Case& c : cases)
    {
        Screen(c.screenWidth, c.screenHeight);
        scaler->set_screenMatchMode(c.match);
        scaler->set_matchWidthOrHeight(c.weight);
        scaler->Update();
        EXPECT_NEAR(c.scale, canvas->scaleFactor(), kScaleTolerance)
            << c.screenWidth << " x " << c.screenHeight << ", match " << static_cast<int>(c.match) << ", weight "
            << c.weight;
        EXPECT_EQ(100.0f, canvas->referencePixelsPerUnit());
    }
}

TEST_F(CanvasScaling, APhysicalSizeScalesByTheDensityInTheUnit)
{
    struct Case
    {
        Unit unit;
        float fallbackDpi;
        // The scale is the density divided by the units in an inch: 326 / 72 = 4.527778 for points
        // and 96 / 6 = 16 for picas. The reference goes the other way, 100 times the units in an
        // inch over a sprite density of 96: 100 * 72 / 96 = 75 for points and 100 * 6 / 96 = 6.25
        // for picas.
        float scale, referencePixelsPerUnit;
    };
    // The test screen reports no density, so the fallback stands for the screen's.
    ASSERT_EQ(0.0f, GetScreenManager().GetDPI());
    const Case cases[] = {
        {Unit::Points, 326, 4.527778f, 75},
        {Unit::Inches, 96, 96, 100.0f / 96.0f},
        {Unit::Centimeters, 96, 96 / 2.54f, 100 * 2.54f / 96},
        {Unit::Picas, 96, 16, 6.25f},
    };
    Ref<MoxelEngine::Canvas> canvas = OverlayCanvas();
    Ref<CanvasScaler> scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(Mode::ConstantPhysicalSize);
    for (const Case& c : cases)
    {
        scaler->set_physicalUnit(c.unit);
        scaler->set_fallbackScreenDPI(c.fallbackDpi);
        scaler->Update();
        EXPECT_NEAR(c.scale, canvas->scaleFactor(), kScaleTolerance) << "unit " << static_cast<int>(c.unit);
        EXPECT_NEAR(c.referencePixelsPerUnit, canvas->referencePixelsPerUnit(), kScaleTolerance)
            << "unit " << static_cast<int>(c.unit);
    }
}

TEST_F(CanvasScaling, AWorldCanvasTakesTheDynamicPixelsPerUnitAndANestedOneNothing)
{
    Ref<MoxelEngine::Canvas> world = AddCanvas("World");
    // The part below depends on AddCanvas giving a world canvas, which is why OverlayCanvas() has
    // to switch the mode.
    ASSERT_EQ(MoxelEngine::RenderMode::WorldSpace, world->renderMode());
    Ref<CanvasScaler> worldScaler = world->gameObject()->AddComponent<CanvasScaler>();
    // This mode would scale by the screen on an overlay canvas. Here it has no effect, and the 3
    // set below is what arrives.
    worldScaler->set_uiScaleMode(Mode::ScaleWithScreenSize);
    worldScaler->set_dynamicPixelsPerUnit(3);
    worldScaler->Update();
    EXPECT_EQ(3.0f, world->scaleFactor());

    Ref<MoxelEngine::Canvas> root = OverlayCanvas("Root");
    Ref<MoxelEngine::GameObject> nested = Element("Nested", root->gameObject().Get(), "Canvas");
    Ref<CanvasScaler> nestedScaler = nested->AddComponent<CanvasScaler>();
    // The value 4 differs from the root's 1, so a write that reached the root would show.
    nestedScaler->set_scaleFactor(4);
    nestedScaler->Update();
    EXPECT_EQ(1.0f, root->scaleFactor()) << "a scaler on a nested canvas wrote to its root";
}

TEST_F(CanvasScaling, OnlyAChangedValueIsWrittenAfterTheFirstFrame)
{
    Ref<MoxelEngine::Canvas> canvas = OverlayCanvas();
    // Planted before the scaler exists. The checks after AddComponent run without a call to
    // Update(), so adding the component is enough to write 1 and 100.
    Native(canvas.Get())->SetScaleFactor(2);
    Native(canvas.Get())->SetReferencePixelsPerUnit(50);
    Ref<CanvasScaler> scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    EXPECT_EQ(1.0f, canvas->scaleFactor()) << "the first frame writes a scale of 1 to a canvas stored at 2";
    EXPECT_EQ(100.0f, canvas->referencePixelsPerUnit());

    scaler->set_scaleFactor(2);
    scaler->Update();
    ASSERT_EQ(2.0f, canvas->scaleFactor());
    // Changed behind the scaler's back. The scaler compares with the value it wrote last, 2, and
    // not with the canvas, so setting 2 again leaves the 5 in place.
    Native(canvas.Get())->SetScaleFactor(5);
    scaler->set_scaleFactor(2);
    scaler->Update();
    EXPECT_EQ(5.0f, canvas->scaleFactor()) << "an unchanged value was written again";
    scaler->set_scaleFactor(3);
    scaler->Update();
    EXPECT_EQ(3.0f, canvas->scaleFactor());

    scaler->set_referencePixelsPerUnit(64);
    scaler->Update();
    // Both values return to 1 and 100 without an Update(), although the scaler still holds 3 and
    // 64.
    scaler->set_enabled(false);
    EXPECT_EQ(1.0f, canvas->scaleFactor()) << "disabling gives the canvas its plain scale";
    EXPECT_EQ(100.0f, canvas->referencePixelsPerUnit());
}

TEST_F(CanvasScaling, AScreenWithoutSizeOrAReferenceOfZeroKeepsTheLastValues)
{
    Ref<MoxelEngine::Canvas> canvas = OverlayCanvas();
    Ref<CanvasScaler> scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(Mode::ScaleWithScreenSize);
    Screen(1136, 640);
    scaler->Update();
    ASSERT_NEAR(1.42f, canvas->scaleFactor(), kScaleTolerance);

    for (Match match : {Match::MatchWidthOrHeight, Match::Expand, Match::Shrink})
    {
        // No Update() may run before the screen goes to 0 x 0: with Expand on the full screen it
        // would write 1.066667 and lose the 1.42 being checked.
        scaler->set_screenMatchMode(match);
        Screen(0, 0);
        scaler->Update();
        EXPECT_NEAR(1.42f, canvas->scaleFactor(), kScaleTolerance)
            << "a 0 x 0 screen, match " << static_cast<int>(match);
        Screen(1136, 640);
        // Dividing the screen by a reference of 0 gives no finite scale, so the last value has to
        // stay.
        scaler->set_referenceResolution(Vector2(0, 0));
        scaler->Update();
        EXPECT_NEAR(1.42f, canvas->scaleFactor(), kScaleTolerance)
            << "a reference of 0, match " << static_cast<int>(match);
        // A valid reference with Shrink gives 1136 / 800 = 1.42 again, so the next policy starts
        // from the same last value.
        scaler->set_referenceResolution(Vector2(800, 600));
        scaler->set_screenMatchMode(Match::Shrink);
        scaler->Update();
    }

    scaler->set_uiScaleMode(Mode::ConstantPhysicalSize);
    // The sprite density is a divisor in this mode, so 0 gives no usable reference and the 100
    // stays.
    scaler->set_defaultSpriteDPI(0);
    scaler->Update();
    EXPECT_EQ(100.0f, canvas->referencePixelsPerUnit()) << "a sprite density of 0 was written";
}
}  // namespace
}  // namespace canvasscalertest
