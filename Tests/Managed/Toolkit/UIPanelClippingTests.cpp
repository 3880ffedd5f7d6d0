// A panel's clip rectangle: what its draw calls receive, the corners its
// culling tests against, the culling timer, the soft-clip constraint area,
// and a panel moved by a script in the frame it is drawn.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Managed/Engine/Time.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/SpringPosition.h"
#include "Managed/Toolkit/Core/UIDrawCall.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Numerics/Vector3.h"
#include "ToolkitFixture.h"

using MoxelEngine::GameObject;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using MoxelEngine::Vector4;
using ostrac::Ref;
using toolkit::UIDrawCall;
using toolkit::UIPanel;
using Clipping = toolkit::UIDrawCall::Clipping;

class PanelMover;

namespace
{
// Set by the test: the panel the mover tests, moves and whose widget it tints.
Ref<UIPanel> g_MovedPanel;
// Global because the mover is created by AddComponent and takes no arguments. Both references must
// be set before the frame in which it should act.
Ref<TestQuad> g_TintedQuad;
}  // namespace

// In its Update, before any panel's late update: a visibility test of the
// panel (which takes the panel's matrix at this frame's time), then a move
// of the panel and a change of its widget.
class PanelMover : public MoxelEngine::MonoBehaviour
{
public:
    // Acts once for each time the test sets g_MovedPanel and is idle otherwise. The order of the
    // calls is the point of it: the matrix is taken first and the panel moved afterwards, so what
    // was taken is out of date within the same frame.
    void Update()
    {
        if (!g_MovedPanel)
            return;
        // The result is dropped; the call is made for the matrix it leaves in the panel.
        g_MovedPanel->IsVisible(Vector3(0, 0, 0));
        g_MovedPanel->transform()->set_position(Vector3(50, 0, 0));
        // A changed alpha makes the panel refill its geometry this frame, which is when an
        // outdated matrix would show.
        g_TintedQuad->set_alpha(0.5f);
        g_MovedPanel = nullptr;
    }
};

OSTRAC_GAME_CLASS(PanelMover, MoxelEngine::MonoBehaviour) {}

namespace
{
class UIPanelClippingTest : public ToolkitTest
{
protected:
    // The clipped shader is registered by name before any draw call needs it. The fixed screen of
    // 1024 by 768 is the source of the 512 and 384 expected below.
    UIPanelClippingTest()
    {
        m_Root = Create("UI Root");
        m_Panel = Child(m_Root, "Panel")->AddComponent<UIPanel>();
        m_Material = NewMaterial("Atlas");
        NewShader("Unlit/Transparent Colored (HardClip)");
        SetScreenSize(kScreenWidth, kScreenHeight);
    }
    // The globals outlive the fixture, so they are cleared here even when a test stops before the
    // mover has run.
    ~UIPanelClippingTest() override
    {
        g_MovedPanel = nullptr;
        g_TintedQuad = nullptr;
    }

    // The x is relative to the panel, whose own position is the origin until a test moves it.
    Ref<TestQuad> Quad(const char* name, float x)
    {
        const Ref<TestQuad> quad = AddQuad(m_Panel->gameObject(), name, m_Material);
        quad->transform()->set_localPosition(Vector3(x, 0, 0));
        return quad;
    }
    // Returns null unless there is exactly one draw call. Tests that use the result directly rely
    // on all their quads sharing one material.
    Ref<UIDrawCall> OnlyDrawCall()
    {
        const toolkit::BetterList<Ref<UIDrawCall>>& calls = m_Panel->drawCalls();
        return calls.size == 1 ? calls[0] : Ref<UIDrawCall>();
    }
    // Counts four vertices to a quad. It also gives 0 when there are several draw calls, so 0 does
    // not prove that nothing is drawn.
    int32_t DrawnQuads()
    {
        const Ref<UIDrawCall> call = OnlyDrawCall();
        return call ? call->latestMesh()->vertexCount() / 4 : 0;
    }

    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

    Ref<GameObject> m_Root;
    Ref<UIPanel> m_Panel;
    Ref<MoxelEngine::Material> m_Material;
};

TEST_F(UIPanelClippingTest, HardClipHalvesTheRangeForDrawCallsAndSetsTheCorners)
{
    Quad("Quad", 0);
    m_Panel->set_clipping(Clipping::HardClip);
    // The range is a centre and a full size. Draw calls get the size halved, 100 and 50, and the
    // corners are the centre minus and plus those halves.
    m_Panel->set_clipRange(Vector4(0, 0, 200, 100));
    Frame();
    EXPECT_EQ(Vector4(0, 0, 100, 50), OnlyDrawCall()->clipRange());
    EXPECT_EQ(Clipping::HardClip, OnlyDrawCall()->clipping());
    EXPECT_EQ(Vector2(-100, -50), m_Panel->clipMin());
    EXPECT_EQ(Vector2(100, 50), m_Panel->clipMax());
    // A point exactly on the edge still counts as visible; half a unit further out does not.
    EXPECT_TRUE(m_Panel->IsVisible(Vector3(100, 0, 0)));
    EXPECT_FALSE(m_Panel->IsVisible(Vector3(100.5f, 0, 0)));
    EXPECT_FALSE(m_Panel->IsVisible(Vector3(0, -50.5f, 0)));
}

TEST_F(UIPanelClippingTest, AZeroRangeStandsForTheScreen)
{
    Quad("Quad", 0);
    m_Panel->set_clipping(Clipping::HardClip);
    Frame();
    // Half of 1024 by 768. The corners for culling follow the same replacement, so drawing and
    // culling agree.
    EXPECT_EQ(Vector4(0, 0, 512, 384), OnlyDrawCall()->clipRange());
    EXPECT_EQ(Vector2(-512, -384), m_Panel->clipMin());
    EXPECT_EQ(Vector2(512, 384), m_Panel->clipMax());
}

TEST_F(UIPanelClippingTest, WithoutClippingDrawCallsGetHalfTheScreenAndEveryPointIsVisible)
{
    // Far beyond the 512 units of half the screen: the range handed to the draw call must not cull
    // anything while clipping is off.
    Quad("Quad", 5000);
    Frame();
    EXPECT_EQ(Vector4(0, 0, 512, 384), OnlyDrawCall()->clipRange());
    EXPECT_EQ(Clipping::None, OnlyDrawCall()->clipping());
    EXPECT_TRUE(m_Panel->IsVisible(Vector3(1e6f, -1e6f, 0)));
    EXPECT_EQ(1, DrawnQuads());
}

TEST_F(UIPanelClippingTest, ARangeThatCannotBeDividedByDrawsUnclipped)
{
    Quad("Inside", 0);
    m_Panel->set_clipping(Clipping::HardClip);
    m_Panel->set_clipRange(Vector4(0, 0, 200, 100));
    Frame();
    const Ref<UIDrawCall> call = OnlyDrawCall();
    ASSERT_TRUE(call);
    // Called by hand in place of a camera. This is the step that makes or drops the clipped
    // material, so it is repeated after each change of range.
    call->OnWillRenderObject();
    ASSERT_TRUE(toolkit::Alive(call->clippedMaterial()));
    const float kWidths[] = {-200.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float width : kWidths)
    {
        // No frame runs between this and the check: the setter has to pass the clipping on to
        // existing draw calls itself.
        m_Panel->set_clipRange(Vector4(0, 0, width, 100));
        EXPECT_EQ(Clipping::None, call->clipping()) << width;
        call->OnWillRenderObject();
        EXPECT_FALSE(toolkit::Alive(call->clippedMaterial())) << width;
        // The panel keeps its own setting.
        EXPECT_EQ(Clipping::HardClip, m_Panel->clipping()) << width;
        // A valid range brings hard clipping back at once, and gives the next width the same
        // starting point.
        m_Panel->set_clipRange(Vector4(0, 0, 200, 100));
        EXPECT_EQ(Clipping::HardClip, call->clipping()) << width;
    }
}

TEST_F(UIPanelClippingTest, TheFirstRangeCullsAtOnceALaterOneSuspendsCullingBriefly)
{
    Quad("Inside", 0);
    Quad("Outside", 500);
    m_Panel->set_clipping(Clipping::HardClip);
    m_Panel->set_clipRange(Vector4(0, 0, 200, 100));
    Frame();
    EXPECT_EQ(1, DrawnQuads());

    // A later change: every widget counts as visible for 0.15 s.
    m_Panel->set_clipRange(Vector4(0, 0, 210, 100));
    Frame();
    EXPECT_EQ(2, DrawnQuads());
    Frame();
    EXPECT_EQ(2, DrawnQuads());
    // Moves the real clock on by the full suspension, after which the next frame culls again.
    AdvanceRealTime(UIPanel::kCullSuspension);
    Frame();
    EXPECT_EQ(1, DrawnQuads());
}

TEST_F(UIPanelClippingTest, AnEqualRangeChangesNothing)
{
    Quad("Inside", 0);
    Quad("Outside", 500);
    m_Panel->set_clipping(Clipping::HardClip);
    m_Panel->set_clipRange(Vector4(0, 0, 200, 100));
    Frame();
    // The same values again must not start the suspension; if they did, the outside quad would be
    // drawn and the count would be 2.
    m_Panel->set_clipRange(Vector4(0, 0, 200, 100));
    Frame();
    EXPECT_EQ(1, DrawnQuads());
}

TEST_F(UIPanelClippingTest, AWidgetBarelyVisibleToCullingIsDrawnAndATransparentOneIsNot)
{
    const Ref<TestQuad> faint = Quad("Faint", 0);
    // Half of the smallest alpha that counts as visible, so only the solid quad is filled. The
    // value 0.001 itself is already enough, and the test asks the panel directly without another
    // frame.
    faint->set_alpha(0.0005f);
    Quad("Solid", 10);
    Frame();
    EXPECT_EQ(1, DrawnQuads());
    faint->set_alpha(0.001f);
    EXPECT_TRUE(m_Panel->IsVisible(*faint));
}

TEST_F(UIPanelClippingTest, SoftClipConstrainsToTheRangeLessItsSoftness)
{
    m_Panel->set_clipping(Clipping::SoftClip);
    m_Panel->set_clipRange(Vector4(0, 0, 200, 100));
    // Takes 10 off each side: the half size of 100 by 50 leaves 90 by 40 for content.
    m_Panel->set_clipSoftness(Vector2(10, 10));
    // Content just inside the soft-clip area moves nowhere; past its left
    // edge (-90) and top edge (40) it is moved back.
    EXPECT_EQ(Vector3(0, 0, 0), m_Panel->CalculateConstrainOffset(Vector2(-90, -40), Vector2(90, 40)));
    // The left edge at -95 is 5 past -90 and moves right by 5; the top at 45 is 5 past 40 and
    // moves down by 5.
    EXPECT_EQ(Vector3(5, -5, 0), m_Panel->CalculateConstrainOffset(Vector2(-95, 0), Vector2(0, 45)));

    const Ref<TestQuad> quad = Quad("Quad", 0);
    quad->transform()->set_localScale(Vector3(20, 20, 1));
    MoxelEngine::Bounds inside(Vector3(0, 0, 0), Vector3(20, 20, 0));
    EXPECT_FALSE(m_Panel->ConstrainTargetToBounds(quad->transform(), inside, true));
    // Centre -95 less half of 20 puts the left edge at -105, which is 15 past -90. The target
    // moves by 15, and the caller's bounds move with it, from -95 to -80.
    MoxelEngine::Bounds outside(Vector3(-95, 0, 0), Vector3(20, 20, 0));
    EXPECT_TRUE(m_Panel->ConstrainTargetToBounds(quad->transform(), outside, true));
    EXPECT_EQ(Vector3(15, 0, 0), quad->transform()->localPosition());
    EXPECT_EQ(Vector3(-80, 0, 0), outside.center());
}

TEST_F(UIPanelClippingTest, AConstraintThatIsNotImmediateSpringsTheTargetBackOnRealTime)
{
    m_Panel->set_clipping(Clipping::HardClip);
    m_Panel->set_clipRange(Vector4(0, 0, 200, 100));
    const Ref<TestQuad> quad = Quad("Quad", 0);
    // Hard clipping has no soft border, so the limit is -100. The left edge lies at -115, and the
    // way back is again 15.
    MoxelEngine::Bounds outside(Vector3(-105, 0, 0), Vector3(20, 20, 0));
    EXPECT_TRUE(m_Panel->ConstrainTargetToBounds(quad->transform(), outside, false));
    // Nothing moves at once; the spring carries the target over.
    EXPECT_EQ(Vector3(0, 0, 0), quad->transform()->localPosition());
    const Ref<toolkit::SpringPosition> spring = quad->GetComponent<toolkit::SpringPosition>();
    ASSERT_TRUE(spring);
    EXPECT_TRUE(spring->enabled());
    EXPECT_EQ(Vector3(15, 0, 0), spring->target);
    EXPECT_EQ(13.0f, spring->strength);
    EXPECT_TRUE(spring->ignoreTimeScale);
    EXPECT_FALSE(spring->worldSpace);
    // With scaled time stopped, the spring can arrive only by real time.
    MoxelEngine::Time::set_timeScale(0.0f);
    // The limit of 60 frames ends the loop if the spring never settles; the check after it then
    // fails instead of the test hanging.
    for (int frame = 0; frame < 60 && spring->enabled(); ++frame)
        Frame();
    // The time scale is global and would otherwise stay at zero for later tests.
    MoxelEngine::Time::set_timeScale(1.0f);
    EXPECT_FALSE(spring->enabled());
    EXPECT_EQ(Vector3(15, 0, 0), quad->transform()->localPosition());

    // An immediate move stops a running spring.
    MoxelEngine::Bounds again(Vector3(-95, 0, 0), Vector3(20, 20, 0));
    ASSERT_TRUE(m_Panel->ConstrainTargetToBounds(quad->transform(), again, false));
    ASSERT_TRUE(spring->enabled());
    // The left edge at -105 is 5 past the limit, so the target goes from 15 to 20. That this
    // second call still finds something to move shows that the springing call left the bounds
    // alone.
    EXPECT_TRUE(m_Panel->ConstrainTargetToBounds(quad->transform(), again, true));
    EXPECT_FALSE(spring->enabled());
    EXPECT_EQ(Vector3(20, 0, 0), quad->transform()->localPosition());
}

TEST_F(UIPanelClippingTest, APanelMovedInUpdateDrawsAtItsNewPlaceThatFrame)
{
    ScriptFor(ostrac::ClassOf<PanelMover>());
    const Ref<TestQuad> quad = Quad("Quad", 10);
    m_Panel->set_clipping(Clipping::HardClip);
    m_Panel->set_clipRange(Vector4(0, 0, 400, 400));
    Frame();
    // The mover gets a frame of its own while g_MovedPanel is still null, so it is already running
    // when the test sets the globals.
    Create("Mover")->AddComponent<PanelMover>();
    Frame();
    g_MovedPanel = m_Panel;
    g_TintedQuad = quad;
    Frame();
    // One fill from the first frame and one from the alpha change. The idle frame of the mover
    // added none.
    ASSERT_EQ(2, quad->fills);
    // Refilled in the panel's space: where the widget sits in its panel, wherever the panel went.
    const ::Mesh& mesh = *NativeOf<::Mesh>(OnlyDrawCall()->latestMesh().Get());
    std::vector<Vector3f> vertices(static_cast<size_t>(mesh.GetVertexCount()));
    mesh.GetVertices(vertices.data());
    ASSERT_EQ(4u, vertices.size());
    // The quad sits at 10 and this corner half a unit to its right. With the matrix from before
    // the move, the panel's 50 would be counted in and the result would be 60.5.
    EXPECT_FLOAT_EQ(10.5f, vertices[0].x);
    // The vertices leave out the panel's move, so the draw call's own transform has to carry it.
    EXPECT_EQ(Vector3(50, 0, 0), OnlyDrawCall()->transform()->position());
}
}  // namespace
