// Graphics on real canvases: what a graphic hands its canvas renderer and
// when, the stages it rebuilds in, a graphic without a renderer, one
// disabled while the graphic stages run, and the canvas sets of the
// graphic registry as graphics enable, move and leave their canvas.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/CanvasGroup.h"
#include "Managed/Engine/CanvasRenderer.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Time.h"
#include "Managed/EngineUI/CanvasUpdateRegistry.h"
#include "Managed/EngineUI/ColorTween.h"
#include "Managed/EngineUI/Graphic.h"
#include "Managed/EngineUI/GraphicModifiers.h"
#include "Managed/EngineUI/GraphicRegistry.h"
#include "Managed/EngineUI/TweenRunner.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"

using MoxelEngine::Canvas;
using MoxelEngine::CanvasRenderer;
using MoxelEngine::Color;
using MoxelEngine::GameObject;
using MoxelEngine::RectTransform;
using MoxelEngine::Vector2;
using MoxelEngine::UI::CanvasUpdate;
using MoxelEngine::UI::CanvasUpdateRegistry;
using MoxelEngine::UI::Graphic;
using MoxelEngine::UI::GraphicRegistry;
using ostrac::Ref;

namespace graphictest
{
namespace
{
// Runs a test's action at the PreRender stage, ahead of the graphics queued after it.
class PreRenderAction : public ostrac::Object, public MoxelEngine::UI::ICanvasElement
{
public:
    // Does nothing at stages other than PreRender, so the layout stages of the same render pass
    // leave the action alone.
    void Rebuild(CanvasUpdate executing) override
    {
        // Calling an empty std::function throws, so an element without an action passes through
        // the stage quietly.
        if (executing == CanvasUpdate::PreRender && action)
            action();
    }
    // No game object stands behind this element, so it has no transform to give and reports itself
    // as alive for as long as it is queued.
    Ref<MoxelEngine::Transform> transform() const override { return nullptr; }
    bool IsDestroyed() const override { return false; }

    std::function<void()> action;
};

// Adds to the shared element fixture what tests of graphics need; the cross-fade and marking
// fixtures below build on it.
class Graphics : public UIElementTest
{
protected:
    // Every component class these fixtures add is passed to ScriptFor in a constructor, ahead of
    // the first AddComponent for it; a derived fixture does the same for its own classes.
    Graphics() { ScriptFor(ostrac::ClassOf<Graphic>()); }

    // A graphic with its renderer under the canvas's object.
    Ref<Graphic> AddGraphic(const char* name, Canvas* canvas, Vector2 size = {100, 50})
    {
        // A null canvas gives a graphic with no parent, which the tests without a canvas rely on.
        // The default 100 x 50 puts the corners at -50 and 50 across and at -25 and 25 up.
        return Element(name, canvas ? canvas->gameObject().Get() : nullptr, "CanvasRenderer", size)
            ->AddComponent<Graphic>();
    }
    // Reads the native side of the renderer, so a test sees what was really handed over and not
    // what the graphic would generate if asked again.
    static const std::vector<UI::UIVertex>& Held(Graphic* graphic)
    {
        return NativeOf<UI::CanvasRenderer>(graphic->canvasRenderer().Get())->GetVertices();
    }
    // The registry answers with a set even for a canvas that holds no graphics, so the result is
    // used without a null check.
    static bool Holds(Canvas* canvas, Graphic* graphic)
    {
        return GraphicRegistry::GetGraphicsForCanvas(canvas)->Contains(graphic);
    }
};

TEST_F(Graphics, AnEnabledGraphicHandsItsRendererOneQuadOverItsRectangleInItsColour)
{
    Ref<Canvas> canvas = AddCanvas("Canvas");
    Ref<Graphic> graphic = AddGraphic("Panel", canvas.Get());
    graphic->set_color(Color(1.0f, 0.0f, 0.0f, 1.0f));
    RenderCanvases();

    // The graphic was queued when it was enabled and coloured; the vertices arrive with the render
    // above, not with the setters.
    const std::vector<UI::UIVertex>& held = Held(graphic.Get());
    ASSERT_EQ(4u, held.size());
    // The quad runs from the lower left corner to the upper left, upper right and lower right.
    // Later tests count on this order when they take vertex 0 and vertex 2 as opposite corners.
    const float corners[4][2] = {{-50, -25}, {-50, 25}, {50, 25}, {50, -25}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(corners[i][0], held[i].position.x) << i;
        EXPECT_FLOAT_EQ(corners[i][1], held[i].position.y) << i;
        // Vertices carry a byte for each channel: a red of 1.0 arrives as 255, a green of 0.0 as
        // 0.
        EXPECT_EQ(255, held[i].color.r) << i;
        EXPECT_EQ(0, held[i].color.g) << i;
    }
    // With no material or texture of its own the graphic falls back to the default canvas material
    // and the white texture. The native renderer keeps instance IDs, so those are compared.
    const UI::CanvasRenderer& native = *NativeOf<UI::CanvasRenderer>(graphic->canvasRenderer().Get());
    EXPECT_EQ(Canvas::GetDefaultCanvasMaterial()->GetInstanceID(), native.GetMaterialID());
    EXPECT_EQ(MoxelEngine::Texture2D::whiteTexture()->GetInstanceID(), native.GetTextureID());
}

TEST_F(Graphics, OnlyARealChangeOfAnActiveGraphicReachesTheRenderer)
{
    Ref<Canvas> canvas = AddCanvas("Canvas");
    Ref<Graphic> graphic = AddGraphic("Panel", canvas.Get());
    RenderCanvases();
    // Held as a reference to one native renderer, so each check below sees the state after the
    // latest render.
    UI::CanvasRenderer& native = *NativeOf<UI::CanvasRenderer>(graphic->canvasRenderer().Get());

    // Cleared behind the graphic's back: only a rebuild fills it again.
    native.Clear();
    // Setting the colour it already has must queue nothing, so the vertices cleared above stay
    // empty through the next render.
    graphic->set_color(graphic->color());
    RenderCanvases();
    EXPECT_TRUE(native.GetVertices().empty()) << "an equal colour rebuilt the graphic";

    // A colour set while the graphic is disabled is stored but queues no rebuild.
    graphic->set_enabled(false);
    graphic->set_color(Color(0.0f, 0.0f, 1.0f, 1.0f));
    RenderCanvases();
    EXPECT_TRUE(native.GetVertices().empty()) << "a disabled graphic was queued";

    // Enabling marks the graphic again, and the rebuild takes up the blue stored while it was
    // disabled.
    graphic->set_enabled(true);
    RenderCanvases();
    // An assertion, not an expectation: the next line indexes the vector and must not run on an
    // empty one.
    ASSERT_EQ(4u, native.GetVertices().size());
    EXPECT_EQ(255, native.GetVertices()[0].color.b);
}

TEST_F(Graphics, AResizedGraphicRefillsItsQuadAtTheNextRender)
{
    Ref<Canvas> canvas = AddCanvas("Canvas");
    Ref<Graphic> graphic = AddGraphic("Panel", canvas.Get());
    RenderCanvases();
    // Nothing marks the graphic by hand here; the change of its rectangle has to queue it.
    graphic->rectTransform()->set_sizeDelta(Vector2(40, 20));
    RenderCanvases();
    const std::vector<UI::UIVertex>& held = Held(graphic.Get());
    ASSERT_EQ(4u, held.size());
    // 40 x 20 about a centred pivot puts the lower left corner at (-20, -10) and the upper right
    // at (20, 10).
    EXPECT_FLOAT_EQ(-20.0f, held[0].position.x);
    EXPECT_FLOAT_EQ(10.0f, held[2].position.y);
}

TEST_F(Graphics, OnlyThePreRenderStageRebuilds)
{
    Ref<Canvas> canvas = AddCanvas("Canvas");
    Ref<Graphic> graphic = AddGraphic("Panel", canvas.Get());
    // Rebuild is called directly, without a render pass, on a graphic still marked from being
    // enabled. The empty result therefore comes from the stage and not from having nothing to do.
    for (CanvasUpdate stage :
         {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout, CanvasUpdate::LatePreRender})
    {
        graphic->Rebuild(stage);
        EXPECT_TRUE(Held(graphic.Get()).empty()) << static_cast<int>(stage);
    }
    // The marks have survived the four stages before, so this one call fills the quad.
    graphic->Rebuild(CanvasUpdate::PreRender);
    EXPECT_EQ(4u, Held(graphic.Get()).size());
}

TEST_F(Graphics, AGraphicWithoutARendererIsSkippedWithOneError)
{
    Ref<Canvas> canvas = AddCanvas("Canvas");
    // A null renderer name leaves the element without a CanvasRenderer, while the canvas above it
    // is real.
    Ref<Graphic> graphic = Element("Bare", canvas->gameObject().Get(), nullptr)->AddComponent<Graphic>();
    RenderCanvases();
    // Marks the graphic a second time, so that an error raised at every rebuild would be counted
    // twice below.
    graphic->set_color(Color(0.0f, 1.0f, 0.0f, 1.0f));
    RenderCanvases();
    // Depth is -1 when there is no renderer to take it from.
    EXPECT_EQ(-1, graphic->depth());
    EXPECT_EQ(1u, m_Log.Count("The graphic on \"Bare\" has no CanvasRenderer")) << m_Log.Text();
}

TEST_F(Graphics, AGraphicDisabledWhileTheGraphicStagesRunStaysCleared)
{
    Ref<Canvas> canvas = AddCanvas("Canvas");
    Ref<Graphic> graphic = AddGraphic("Panel", canvas.Get());
    // A first full render gives the renderer a quad; without it the empty check at the end would
    // prove nothing.
    RenderCanvases();
    ASSERT_EQ(4u, Held(graphic.Get()).size());

    Ref<PreRenderAction> disabler = ostrac::New<PreRenderAction>();
    // Captures the local graphic by reference, which holds because the render below runs the
    // action before the test returns.
    disabler->action = [&] { graphic->set_enabled(false); };
    // Must come before the colour change: the queue is worked in the order of registration, so the
    // action disables the graphic while it still waits for its own PreRender.
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(disabler.Get());
    graphic->set_color(Color(0.0f, 0.0f, 0.0f, 1.0f));
    RenderCanvases();

    // Disabling clears the renderer. Had the waiting graphic still been rebuilt afterwards, the
    // four vertices would be back.
    EXPECT_TRUE(Held(graphic.Get()).empty());
    // Disabling also tries to take the graphic out of the list being walked, which is reported
    // once and does not stop the pass.
    EXPECT_EQ(1u, m_Log.Count("from rebuild list while we are already inside a rebuild loop")) << m_Log.Text();
}

TEST_F(Graphics, TheRegistryFollowsEachGraphicsCanvas)
{
    Ref<Canvas> first = AddCanvas("First");
    Ref<Canvas> second = AddCanvas("Second");
    Ref<Graphic> graphic = AddGraphic("Panel", first.Get());
    // Enabling under a canvas is enough to be registered; no render is needed first.
    EXPECT_TRUE(Holds(first.Get(), graphic.Get()));
    EXPECT_EQ(first.Get(), graphic->canvas().Get());

    // The emptied set is kept, not swapped for the shared empty one.
    GraphicRegistry::GraphicSet* firstSet = GraphicRegistry::GetGraphicsForCanvas(first.Get());
    // Changing the parent moves the graphic between the sets at once, with no render between the
    // move and the checks.
    graphic->transform()->SetParent(second->transform().Get(), false);
    EXPECT_FALSE(Holds(first.Get(), graphic.Get()));
    EXPECT_TRUE(Holds(second.Get(), graphic.Get()));
    // The same pointer before and after shows that a caller holding the set goes on seeing the
    // canvas's current graphics.
    EXPECT_EQ(firstSet, GraphicRegistry::GetGraphicsForCanvas(first.Get()));
    EXPECT_EQ(0, firstSet->Count());

    // Out of every canvas: in no set, and no canvas kept.
    graphic->transform()->SetParent(nullptr, false);
    EXPECT_FALSE(Holds(second.Get(), graphic.Get()));
    EXPECT_FALSE(graphic->canvas());

    // Back under the first canvas, so that disabling has a set to take the graphic out of.
    graphic->transform()->SetParent(first->transform().Get(), false);
    graphic->set_enabled(false);
    EXPECT_FALSE(Holds(first.Get(), graphic.Get()));

    // A canvas without graphics and a null canvas both yield an empty set, never a null pointer,
    // so callers can walk the result directly.
    Ref<Canvas> unused = AddCanvas("Unused");
    EXPECT_EQ(0, GraphicRegistry::GetGraphicsForCanvas(unused.Get())->Count());
    EXPECT_EQ(0, GraphicRegistry::GetGraphicsForCanvas(nullptr)->Count());
}
}  // namespace
}  // namespace graphictest

// Tells the runtime's class data of the interface the C++ base list already names. It stands at
// global scope, hence the namespaces closed before it and opened again after it.
OSTRAC_GAME_CLASS(graphictest::PreRenderAction, ostrac::Object) { klass.Implements<MoxelEngine::UI::ICanvasElement>(); }

namespace graphictest
{
namespace
{
// The tween's callback is a plain function with no room for test state, so the steps land here.
// Each test that records clears the list first.
std::vector<Color> s_TweenSteps;
void RecordTweenStep(Color color) { s_TweenSteps.push_back(color); }

TEST_F(Graphics, AColourTweenStepsOnlyTheChannelsOfItsMode)
{
    struct Case
    {
        MoxelEngine::UI::ColorTweenMode mode;
        // May lie outside 0 to 1; the tween is expected to clamp it.
        float fraction;
        Color expected;
    };
    // Start and target differ in every channel, so a mode that moves a channel it should leave, or
    // leaves one it should move, shows up.
    const Color start(0.0f, 0.2f, 1.0f, 1.0f);
    const Color target(1.0f, 0.6f, 0.0f, 0.0f);
    // Half way, green goes from 0.2 to 0.6 and reads 0.4. RGB keeps the starting alpha of 1, and
    // Alpha keeps the starting red, green and blue. A fraction of 1.7 counts as 1 and gives the
    // target, where unclamped red would be 1.7; -3 counts as 0 and gives the start.
    const Case cases[] = {
        {MoxelEngine::UI::ColorTweenMode::All, 0.5f, Color(0.5f, 0.4f, 0.5f, 0.5f)},
        {MoxelEngine::UI::ColorTweenMode::RGB, 0.5f, Color(0.5f, 0.4f, 0.5f, 1.0f)},
        {MoxelEngine::UI::ColorTweenMode::Alpha, 0.5f, Color(0.0f, 0.2f, 1.0f, 0.5f)},
        {MoxelEngine::UI::ColorTweenMode::All, 1.7f, target},
        {MoxelEngine::UI::ColorTweenMode::All, -3.0f, start},
    };
    for (const Case& c : cases)
    {
        MoxelEngine::UI::ColorTween tween;
        tween.startColor = start;
        tween.targetColor = target;
        tween.tweenMode = c.mode;
        s_TweenSteps.clear();
        // Stepped once before a callback is added: this must neither fail nor record anything.
        tween.TweenValue(c.fraction);
        EXPECT_TRUE(s_TweenSteps.empty()) << "a tween without listeners reported a step";
        tween.AddOnChangedCallback(MoxelEngine::Events::MoxelAction<Color>::Create(&RecordTweenStep));
        tween.TweenValue(c.fraction);
        // One call of TweenValue reports exactly one step; the channels below are read from it.
        ASSERT_EQ(1u, s_TweenSteps.size());
        const Color got = s_TweenSteps[0];
        EXPECT_NEAR(c.expected.r, got.r, 1e-5f) << static_cast<int>(c.mode) << " at " << c.fraction;
        EXPECT_NEAR(c.expected.g, got.g, 1e-5f) << static_cast<int>(c.mode) << " at " << c.fraction;
        EXPECT_NEAR(c.expected.b, got.b, 1e-5f) << static_cast<int>(c.mode) << " at " << c.fraction;
        EXPECT_NEAR(c.expected.a, got.a, 1e-5f) << static_cast<int>(c.mode) << " at " << c.fraction;
    }
}
}  // namespace
}  // namespace graphictest

namespace graphictest
{
namespace
{
// Fades run on the graphic's own coroutine, a frame a thirtieth of a second.
class CrossFades : public Graphics
{
protected:
    CrossFades() : m_Canvas(AddCanvas("Canvas")), m_Graphic(AddGraphic("Panel", m_Canvas.Get())) {}
    // The time scale is global, so a test that pauses the game would otherwise leave every later
    // one paused.
    ~CrossFades() override { MoxelEngine::Time::set_timeScale(1.0f); }

    // A fade writes to this renderer's colour, which is separate from the graphic's own colour.
    CanvasRenderer& Renderer() { return *m_Graphic->canvasRenderer(); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    static void ExpectColor(Color expected, Color got, const char* what)
    {
        EXPECT_NEAR(expected.r, got.r, kColorTolerance) << what;
        EXPECT_NEAR(expected.g, got.g, kColorTolerance) << what;
        EXPECT_NEAR(expected.b, got.b, kColorTolerance) << what;
        EXPECT_NEAR(expected.a, got.a, kColorTolerance) << what;
    }

    // Wide enough for the rounding of some thirty interpolated steps, far narrower than one step
    // of a one-second fade, about 0.03.
    static constexpr float kColorTolerance = 1e-4f;
    // Matches the length of a frame, so this many frames make one second of fading.
    static constexpr int kFramesPerSecond = 30;
    // Members are initialised in the order they are declared. The canvas has to stay above the
    // graphic, whose initialiser uses it as parent.
    Ref<Canvas> m_Canvas;
    Ref<Graphic> m_Graphic;
};

// White and red agree in red and alpha, so green falling from 1 to 0 shows how far a fade has
// come.
const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Color kRed(1.0f, 0.0f, 0.0f, 1.0f);

TEST_F(CrossFades, AFadeOnUnscaledTimeRunsWhileTheGameIsPausedAndAScaledOneWaits)
{
    // At a scale of 0, scaled time does not advance while frames go on.
    MoxelEngine::Time::set_timeScale(0.0f);
    Renderer().SetColor(kWhite);
    // The last two arguments make the fade ignore the time scale and include alpha.
    m_Graphic->CrossFadeColor(kRed, 1.0f, true, true);
    Frames(kFramesPerSecond / 2);
    EXPECT_GT(Renderer().GetColor().g, 0.0f) << "half way the fade already ended";
    EXPECT_LT(Renderer().GetColor().g, 1.0f) << "half way the fade had not begun";
    // 15 frames before and 16 now make 31, one more than the second holds, so the final step at
    // the target has been taken.
    Frames(kFramesPerSecond / 2 + 1);
    ExpectColor(kRed, Renderer().GetColor(), "after a second of real time");
    EXPECT_EQ(1.0f, m_Graphic->color().g) << "the fade touched the graphic's own colour";

    // Same fade from the same start, this time on scaled time: sixty frames pass, twice its
    // duration, and the colour must not move.
    Renderer().SetColor(kWhite);
    m_Graphic->CrossFadeColor(kRed, 1.0f, false, true);
    Frames(2 * kFramesPerSecond);
    ExpectColor(kWhite, Renderer().GetColor(), "scaled time stood still");
}

TEST_F(CrossFades, ANewFadeStopsTheRunningOneWhereItWas)
{
    Renderer().SetColor(kWhite);
    m_Graphic->CrossFadeColor(kRed, 1.0f, true, true);
    Frames(kFramesPerSecond / 2);
    // Kept by value, since the renderer's colour may change in the frames that follow.
    const Color halfWay = Renderer().GetColor();

    // Alpha only, to the alpha it has: the whole colour differs, so it starts and replaces the first.
    m_Graphic->CrossFadeAlpha(1.0f, 1.0f, true);
    // Two seconds would let the first fade finish its remaining half if it were still running, and
    // the second finish as well.
    Frames(2 * kFramesPerSecond);
    ExpectColor(halfWay, Renderer().GetColor(), "the first fade went on");
}

TEST_F(CrossFades, AFadeToTheColourShownStartsNothing)
{
    Renderer().SetColor(kWhite);
    m_Graphic->CrossFadeColor(kRed, 1.0f, true, true);
    Frames(kFramesPerSecond / 2);
    // The target equals what the renderer shows at this moment, so the call returns before it
    // stops the running fade.
    m_Graphic->CrossFadeColor(Renderer().GetColor(), 1.0f, true, true);
    // A full second more than covers the half second the first fade has left.
    Frames(kFramesPerSecond);
    ExpectColor(kRed, Renderer().GetColor(), "the running fade was replaced");
}

TEST_F(CrossFades, AnAlphaFadeMovesOnlyAlpha)
{
    Renderer().SetColor(kWhite);
    m_Graphic->CrossFadeAlpha(0.5f, 1.0f, true);
    Frames(kFramesPerSecond + 1);
    // Red, green and blue stay at 1, so the fade's target colour counts for its alpha alone.
    ExpectColor(Color(1.0f, 1.0f, 1.0f, 0.5f), Renderer().GetColor(), "white faded to half alpha");
}

TEST_F(CrossFades, OnAnInactiveObjectTheEndIsAppliedAtOnce)
{
    Renderer().SetColor(kWhite);
    // A coroutine cannot run on an inactive object, so a fade started there would otherwise never
    // reach its end.
    m_Graphic->gameObject()->SetActive(false);
    m_Graphic->CrossFadeColor(kRed, 1.0f, true, true);
    // No frame passes between the call and this check.
    ExpectColor(kRed, Renderer().GetColor(), "the inactive graphic's fade");
}

TEST_F(CrossFades, AZeroDurationGivesOneStepAtTheTarget)
{
    s_TweenSteps.clear();
    MoxelEngine::UI::ColorTween tween;
    tween.startColor = kWhite;
    tween.targetColor = kRed;
    tween.duration = 0.0f;
    tween.AddOnChangedCallback(MoxelEngine::Events::MoxelAction<Color>::Create(&RecordTweenStep));
    Ref<MoxelEngine::UI::TweenRunner<MoxelEngine::UI::ColorTween>> runner =
        ostrac::New<MoxelEngine::UI::TweenRunner<MoxelEngine::UI::ColorTween>>();
    // Before Init there is no component to run the coroutine on: the runner logs an error and
    // reports no step, not even the last.
    runner->StartTween(tween);
    EXPECT_EQ(1u, m_Log.Count("Coroutine container not configured... did you forget to call Init?")) << m_Log.Text();
    EXPECT_TRUE(s_TweenSteps.empty());

    runner->Init(m_Graphic.Get());
    runner->StartTween(tween);
    // Three frames leave room for extra steps; a duration of zero must still give a single one, at
    // the target.
    Frames(3);
    ASSERT_EQ(1u, s_TweenSteps.size());
    ExpectColor(kRed, s_TweenSteps[0], "the one step");
}
}  // namespace
}  // namespace graphictest

namespace graphictest
{
// What the modifiers beside a graphic were asked, in order.
inline std::vector<std::string> s_ModifierCalls;

// Notes each call and passes its input on unchanged, so the mesh and material drawn are those of
// the plain graphic.
class RecordingModifier : public MoxelEngine::MonoBehaviour,
                          public MoxelEngine::UI::IVertexModifier,
                          public MoxelEngine::UI::IMaterialModifier
{
public:
    void ModifyVertices(ostrac::List<MoxelEngine::UIVertex>* verts) override
    {
        // The number of vertices goes into the entry, so a test can tell an empty fill from a full
        // quad.
        s_ModifierCalls.push_back("vertices " + std::to_string(verts->Count()));
    }
    Ref<MoxelEngine::Material> GetModifiedMaterial(MoxelEngine::Material* baseMaterial) override
    {
        s_ModifierCalls.push_back("material");
        return Ref<MoxelEngine::Material>(baseMaterial);
    }
};

// Refuses every point whatever the camera, so a raycast that still succeeds did not ask it.
class RefusingFilter : public MoxelEngine::MonoBehaviour, public MoxelEngine::UI::ICanvasRaycastFilter
{
public:
    bool IsRaycastLocationValid(Vector2, MoxelEngine::Camera*) override { return false; }
};
}  // namespace graphictest

// Both interfaces are declared here as well as in the C++ base list.
OSTRAC_GAME_CLASS(graphictest::RecordingModifier, MoxelEngine::MonoBehaviour)
{
    klass.Implements<MoxelEngine::UI::IVertexModifier>();
    klass.Implements<MoxelEngine::UI::IMaterialModifier>();
}
OSTRAC_GAME_CLASS(graphictest::RefusingFilter, MoxelEngine::MonoBehaviour)
{
    klass.Implements<MoxelEngine::UI::ICanvasRaycastFilter>();
}

namespace graphictest
{
namespace
{
class GraphicMarking : public Graphics
{
protected:
    GraphicMarking()
    {
        ScriptFor(ostrac::ClassOf<RecordingModifier>());
        ScriptFor(ostrac::ClassOf<RefusingFilter>());
        // The record is shared by the whole program, so it is emptied before each test and again
        // after it.
        s_ModifierCalls.clear();
    }
    ~GraphicMarking() override { s_ModifierCalls.clear(); }
};

struct DirtyCounts
{
    int layout = 0;
    int vertices = 0;
    int material = 0;
};
// The callbacks are plain functions, so their counts live here; assigning {} resets all three.
DirtyCounts s_Dirty;
void CountLayoutDirty() { ++s_Dirty.layout; }
void CountVerticesDirty() { ++s_Dirty.vertices; }
void CountMaterialDirty() { ++s_Dirty.material; }

TEST_F(GraphicMarking, EachMarkingRaisesOnlyItsOwnCallbacks)
{
    Ref<Canvas> canvas = AddCanvas("Canvas");
    Ref<Graphic> graphic = AddGraphic("Panel", canvas.Get());
    using Action = MoxelEngine::Events::MoxelAction<>;
    // Kept in a variable because unregistering passes the same action object that was registered.
    Ref<Action> layout = Action::Create(&CountLayoutDirty);
    Ref<Action> vertices = Action::Create(&CountVerticesDirty);
    Ref<Action> material = Action::Create(&CountMaterialDirty);
    graphic->RegisterDirtyLayoutCallback(layout.Get());
    graphic->RegisterDirtyVerticesCallback(vertices.Get());
    graphic->RegisterDirtyMaterialCallback(material.Get());
    // Reset after the graphic is set up, so marks made by enabling it are not counted.
    s_Dirty = {};

    Color halfAlpha = graphic->color();
    halfAlpha.a = 0.5f;
    // Colour travels in the vertices, so an alpha change leaves material and layout unmarked.
    graphic->set_color(halfAlpha);
    EXPECT_EQ(1, s_Dirty.vertices) << "an alpha change";
    EXPECT_EQ(0, s_Dirty.material) << "an alpha change";
    EXPECT_EQ(0, s_Dirty.layout) << "an alpha change";

    s_Dirty = {};
    graphic->SetAllDirty();
    EXPECT_EQ(1, s_Dirty.layout);
    EXPECT_EQ(1, s_Dirty.vertices);
    EXPECT_EQ(1, s_Dirty.material);

    graphic->UnregisterDirtyVerticesCallback(vertices.Get());
    s_Dirty = {};
    graphic->SetVerticesDirty();
    EXPECT_EQ(0, s_Dirty.vertices) << "an unregistered callback was raised";

    graphic->set_enabled(false);
    // Reset again after disabling, so only what SetAllDirty does on an inactive graphic is
    // counted.
    s_Dirty = {};
    graphic->SetAllDirty();
    // The vertices count is left out, as its callback was unregistered above and could not rise
    // anyway.
    EXPECT_EQ(0, s_Dirty.layout + s_Dirty.material) << "an inactive graphic marked itself";
}

TEST_F(GraphicMarking, GeometryIsSentBeforeTheMaterialAndModifiersRunOnAnEmptyFill)
{
    Ref<Canvas> canvas = AddCanvas("Canvas");
    Ref<Graphic> graphic = AddGraphic("Panel", canvas.Get());
    graphic->gameObject()->AddComponent<RecordingModifier>();
    // Emptied after the modifier is added, so the record holds the calls of the one render below.
    s_ModifierCalls.clear();
    RenderCanvases();
    // One entry each, in this order: the geometry with its four vertices first, then the material.
    EXPECT_EQ((std::vector<std::string>{"vertices 4", "material"}), s_ModifierCalls);

    // Width -1: no quad, yet the vertex modifiers still see the (empty) list.
    s_ModifierCalls.clear();
    // A change of size marks the vertices alone, so no material entry follows this time.
    graphic->rectTransform()->set_sizeDelta(Vector2(-1, 50));
    RenderCanvases();
    EXPECT_EQ((std::vector<std::string>{"vertices 0"}), s_ModifierCalls);
    EXPECT_TRUE(Held(graphic.Get()).empty());
}

TEST_F(GraphicMarking, WithoutACanvasThePixelAdjustedRectangleIsThePlainOne)
{
    Ref<Graphic> graphic = AddGraphic("Loose", nullptr, Vector2(30, 10));
    EXPECT_FALSE(graphic->canvas());
    const MoxelEngine::Rect r = graphic->GetPixelAdjustedRect();
    // 30 x 10 about a centred pivot starts at -15.
    EXPECT_FLOAT_EQ(-15.0f, r.xMin());
    EXPECT_FLOAT_EQ(30.0f, r.width());
    EXPECT_FLOAT_EQ(10.0f, r.height());
    // 3.25 is no whole pixel, so any rounding would show in the result.
    EXPECT_FLOAT_EQ(3.25f, graphic->PixelAdjustPoint(Vector2(3.25f, 1.5f)).x);
}

TEST_F(GraphicMarking, RaycastFiltersAboveTheGraphicDecideAndIgnoredGroupsAreNotAsked)
{
    Ref<Canvas> canvas = AddCanvas("Canvas");
    Ref<GameObject> outer = Element("Outer", canvas->gameObject().Get(), "CanvasGroup");
    Ref<GameObject> inner = Element("Inner", outer.Get(), "CanvasGroup");
    // The helper parents to a canvas alone, so the graphic starts loose and is then moved under
    // the inner group.
    Ref<Graphic> graphic = AddGraphic("Panel", nullptr);
    graphic->transform()->SetParent(inner->transform().Get(), false);
    auto& outerGroup = *NativeOf<UI::CanvasGroup>(outer->GetComponent<MoxelEngine::CanvasGroup>().Get());
    auto& innerGroup = *NativeOf<UI::CanvasGroup>(inner->GetComponent<MoxelEngine::CanvasGroup>().Get());

    // Two levels above the graphic, this group still decides: the point lies inside the rectangle,
    // yet the raycast fails.
    outerGroup.SetBlocksRaycasts(false);
    EXPECT_FALSE(graphic->Raycast(Vector2(0, 0), nullptr)) << "a group that blocks no raycasts let the hit through";

    // The walk upwards meets the inner group first. Once that one ignores its parents, the outer
    // group's refusal no longer counts.
    innerGroup.SetIgnoreParentGroups(true);
    EXPECT_TRUE(graphic->Raycast(Vector2(0, 0), nullptr)) << "a group above an ignoring group was asked";

    // Other filters are asked at every level, ignoring groups or not.
    outer->AddComponent<RefusingFilter>();
    EXPECT_FALSE(graphic->Raycast(Vector2(0, 0), nullptr));
}
}  // namespace
}  // namespace graphictest
