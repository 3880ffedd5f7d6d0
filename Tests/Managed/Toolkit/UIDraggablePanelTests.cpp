// The draggable panel over a list of five quads 200 by 40 in a hard-clipped
// window 200 by 100 (the top item flush with its top), dragged by real
// touches through the event camera: following the finger past the top edge
// and springing back, or stopping at the edge; contents that fit and stay;
// the reset to the top-left with the vertical bar at 0; the spring's
// arrival; and a clip range that is no number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/SpringPanel.h"
#include "Managed/Toolkit/Controls/UIDragPanelContents.h"
#include "Managed/Toolkit/Controls/UIDraggablePanel.h"
#include "Platform/Host/HostTouch.h"
#include "Tests/Managed/Toolkit/InputFixture.h"
#include "Tests/Managed/Toolkit/ToolkitTolerances.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using MoxelEngine::Vector3;
using MoxelEngine::Vector4;
using ostrac::Ref;
using toolkit::SpringPanel;
using toolkit::UIDraggablePanel;
using DragEffect = UIDraggablePanel::DragEffect;

class UIDraggablePanelTest : public InputTest
{
protected:
    // The test camera maps one world unit to one screen pixel, the screen's
    // centre at the origin: the list's window spans screen y 270 to 370.
    UIDraggablePanelTest()
    {
        AddEventCamera("UI", 10.0f);
        m_List = Child(nullptr, "List");
        m_List->set_layer(kUILayer);
        m_Panel = m_List->AddComponent<toolkit::UIPanel>();
        m_Panel->set_clipping(toolkit::UIDrawCall::Clipping::HardClip);
        m_Panel->set_clipRange(Vector4(0.0f, 0.0f, 200.0f, 100.0f));
        m_Drag = m_List->AddComponent<UIDraggablePanel>();
        m_Drag->onDragFinished = UIDraggablePanel::OnDragFinished::Create(+[] { ++s_Finished; });
        s_Finished = 0;
        m_Material = NewMaterial("Items");
    }

    void AddItems(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const Ref<TestQuad> item = AddQuad(m_List, "Item", m_Material);
            item->cachedTransform()->set_localScale(Vector3(200.0f, 40.0f, 1.0f));
            item->cachedTransform()->set_localPosition(Vector3(0.0f, 30.0f - 40.0f * static_cast<float>(i), 0.0f));
            item->gameObject()->AddComponent<MoxelEngine::BoxCollider>()->set_isTrigger(true);
            item->gameObject()->AddComponent<toolkit::UIDragPanelContents>();
        }
        Frame();
    }

    // A finger down at the screen point, moved by dy in steps of 20 pixels.
    void DragFrom(float x, float y, float dy)
    {
        Finger(1, kHostTouchBegan, x, y);
        TouchFrame();
        const float step = dy > 0.0f ? 20.0f : -20.0f;
        for (float moved = step; std::fabs(moved) <= std::fabs(dy); moved += step)
        {
            Finger(1, kHostTouchMoved, x, y + moved);
            TouchFrame();
        }
        m_LiftAt = y + dy;
    }

    void Lift(float x)
    {
        Finger(1, kHostTouchEnded, x, m_LiftAt);
        TouchFrame();
    }

    float ListY() const { return m_List->transform()->localPosition().y; }

    Ref<MoxelEngine::GameObject> m_List;
    Ref<toolkit::UIPanel> m_Panel;
    Ref<UIDraggablePanel> m_Drag;
    Ref<MoxelEngine::Material> m_Material;
    float m_LiftAt = 0.0f;
    static inline int s_Finished = 0;
};

TEST_F(UIDraggablePanelTest, PulledPastTheTopEdgeItFollowsTheFingerAndSpringsBackOnRelease)
{
    AddItems(5);
    DragFrom(568.0f, 340.0f, -100.0f);
    // The drag begins past the 40-pixel threshold and then follows the finger all the way.
    EXPECT_NEAR(-100.0f, ListY(), kComputedTolerance);
    EXPECT_NEAR(100.0f, m_Panel->clipRange().y, kComputedTolerance) << "the window stays on screen";
    Lift(568.0f);
    EXPECT_EQ(1, s_Finished);
    const Ref<SpringPanel> spring = m_List->GetComponent<SpringPanel>();
    ASSERT_TRUE(spring);
    EXPECT_TRUE(spring->enabled());
    EXPECT_EQ(UIDraggablePanel::kRestrictStrength, spring->strength);
    for (int i = 0; i < 90; ++i)
        Frame();
    EXPECT_FALSE(spring->enabled());
    EXPECT_NEAR(0.0f, ListY(), kComputedTolerance);
    EXPECT_NEAR(0.0f, m_Panel->clipRange().y, kComputedTolerance);
    EXPECT_EQ(1, s_Finished);
}

TEST_F(UIDraggablePanelTest, WithMomentumOnlyTheContentsStopAtTheEdgeWhileDragged)
{
    m_Drag->dragEffect = DragEffect::Momentum;
    AddItems(5);
    DragFrom(568.0f, 340.0f, -100.0f);
    EXPECT_NEAR(0.0f, ListY(), kComputedTolerance);
    // Upwards there is room: 100 pixels of the list lie below the window.
    Lift(568.0f);
    DragFrom(568.0f, 300.0f, 80.0f);
    EXPECT_NEAR(80.0f, ListY(), kComputedTolerance);
    Lift(568.0f);
    for (int i = 0; i < 90; ++i)
        Frame();
    EXPECT_LE(ListY(), 100.0f + kComputedTolerance) << "the glide stops at the bottom edge";
    EXPECT_FALSE(m_List->GetComponent<SpringPanel>());
}

TEST_F(UIDraggablePanelTest, ContentsThatFitDoNotMoveWhenToldSo)
{
    m_Drag->disableDragIfFits = true;
    AddItems(2);
    DragFrom(568.0f, 340.0f, -100.0f);
    EXPECT_EQ(0.0f, ListY());
    Lift(568.0f);
    EXPECT_EQ(0, s_Finished) << "a panel that cannot move finishes no drag";
}

TEST_F(UIDraggablePanelTest, ResetBringsTheTopLeftBackAndTheVerticalBarToZero)
{
    const Ref<MoxelEngine::GameObject> barObject = Child(nullptr, "Bar");
    const Ref<toolkit::UIScrollBar> bar = barObject->AddComponent<toolkit::UIScrollBar>();
    m_Drag->verticalScrollBar = bar;
    AddItems(5);
    m_Drag->MoveRelative(Vector3(0.0f, 50.0f, 0.0f));
    m_Drag->UpdateScrollbars(true);
    EXPECT_NEAR(0.5f, bar->scrollValue(), kComputedTolerance);
    EXPECT_NEAR(0.5f, bar->barSize(), kComputedTolerance);
    m_Drag->ResetPosition();
    EXPECT_NEAR(0.0f, ListY(), kComputedTolerance);
    EXPECT_NEAR(0.0f, m_Panel->clipRange().y, kComputedTolerance);
    EXPECT_NEAR(0.0f, bar->scrollValue(), kComputedTolerance);
}

TEST_F(UIDraggablePanelTest, AResetOfAnEmptyListChangesNothing)
{
    Frame();
    m_List->transform()->set_localPosition(Vector3(3.0f, 7.0f, 0.0f));
    m_Drag->ResetPosition();
    EXPECT_EQ(Vector3(3.0f, 7.0f, 0.0f), m_List->transform()->localPosition());
    EXPECT_EQ(Vector4(0.0f, 0.0f, 200.0f, 100.0f), m_Panel->clipRange());
}

TEST_F(UIDraggablePanelTest, ASpringTwoHundredUnitsAwayArrivesWithinOneAndSnapsOntoItsTarget)
{
    Frame();
    const Vector3 target(0.0f, 200.0f, 0.0f);
    const Ref<SpringPanel> spring = SpringPanel::Begin(m_List.Get(), target, 8.0f);
    int frames = 0;
    float lastDistance = 0.0f;
    while (spring->enabled() && frames < 300)
    {
        lastDistance = (target - m_List->transform()->localPosition()).magnitude();
        Frame();
        ++frames;
    }
    EXPECT_FALSE(spring->enabled());
    EXPECT_EQ(target, m_List->transform()->localPosition());
    EXPECT_GT(lastDistance, 1.0f) << "the step before arrival was still farther than the threshold";
    EXPECT_NEAR(-200.0f, m_Panel->clipRange().y, kComputedTolerance);
}

TEST_F(UIDraggablePanelTest, AClipRangeThatIsNoNumberKeepsThePanelStillWithOneWarning)
{
    AddItems(5);
    m_Panel->set_clipRange(Vector4(0.0f, std::numeric_limits<float>::quiet_NaN(), 200.0f, 100.0f));
    LogCapture log;
    DragFrom(568.0f, 340.0f, -100.0f);
    Lift(568.0f);
    EXPECT_FALSE(m_Drag->shouldMove());
    EXPECT_EQ(0.0f, ListY());
    size_t warnings = 0;
    for (const std::string& message : log.Messages())
        warnings += message.rfind(UIDraggablePanel::kNonFiniteWarning, 0) == 0 ? 1 : 0;
    EXPECT_EQ(1u, warnings);
    LogCapture refused;
    SpringPanel::Begin(m_List.Get(), Vector3(0.0f, std::numeric_limits<float>::infinity(), 0.0f), 13.0f);
    EXPECT_NE(std::string::npos, refused.Text().find(SpringPanel::kBadTargetError));
    EXPECT_FALSE(m_List->GetComponent<SpringPanel>()->enabled());
}
}  // namespace
