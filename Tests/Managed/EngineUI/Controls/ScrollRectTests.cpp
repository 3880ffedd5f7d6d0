// The scroll view on real objects: the elastic pull past an edge and its
// spring back, inertia on unscaled time and its stop, clamped drags and
// wheels, small content grown from its pivot, the wheel of a one-axis
// view, normalized positions, right-button pointers, a bound scrollbar,
// re-enabling, a frame without time, and a finger's drag through the
// touch module.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/EngineUI/GraphicRaycaster.h"
#include "Managed/EngineUI/Image.h"
#include "Managed/EngineUI/ScrollRect.h"
#include "Managed/EngineUI/Scrollbar.h"
#include "Platform/Host/HostTouch.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Runtime/UI/Canvas.h"
#include "Tests/Managed/EngineUI/Controls/AxisControlInput.h"
#include "Tests/Managed/EngineUI/EventSystems/EventSystemFixture.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"

namespace scrollrecttest
{
namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::RectTransform;
using MoxelEngine::Vector2;
using MoxelEngine::EventSystems::PointerEventData;
using MoxelEngine::UI::Scrollbar;
using MoxelEngine::UI::ScrollRect;
using ostrac::Ref;

// The listener is a plain function with no object behind it, so its reports go to a variable
// shared by all the tests here. The fixture's constructor empties it, otherwise a test would see
// the reports of the one before.
std::vector<Vector2> s_Reported;
void ViewMoved(Vector2 position) { s_Reported.push_back(position); }

// A 500 by 500 view in the screen's middle over 1000 by 1000 content
// whose top left corner sits on the view's.
class ScrollRects : public UIElementTest
{
protected:
    ScrollRects() : m_Canvas(AddCanvas("Canvas"))
    {
        ScriptFor(ostrac::ClassOf<ScrollRect>());
        ScriptFor(ostrac::ClassOf<Scrollbar>());
        Ref<GameObject> view = Element("TitlesView", m_Canvas->gameObject().Get(), nullptr, {500, 500});
        m_Content = RectOf(Element("Content", view.Get(), nullptr, {1000, 1000}).Get());
        PlaceContent({1000, 1000}, {0, 1});
        m_View = view->AddComponent<ScrollRect>();
        m_View->set_content(m_Content);
        m_View->onValueChanged()->AddListener(MoxelEngine::Events::MoxelAction<Vector2>::Create(&ViewMoved));
        // Cleared last, after the listener is bound, so a test starts from an empty list whatever
        // the set-up reported.
        s_Reported.clear();
    }

    void PlaceContent(Vector2 size, Vector2 pivot)
    {
        m_Content->set_anchorMin({0, 1});
        m_Content->set_anchorMax({0, 1});
        m_Content->set_pivot(pivot);
        m_Content->set_sizeDelta(size);
        // With both anchors on the view's top left corner, the anchored position is the pivot's
        // offset from that corner, and this choice puts the content's own top left corner there.
        // Size {1000, 1000} with pivot {0, 1} gives {0, 0}; size {500, 200} with pivot {0.5, 1}
        // gives {250, 0}.
        m_Content->set_anchoredPosition({pivot.x * size.x, (pivot.y - 1.0f) * size.y});
    }
    // The screen point of the view's centre, moved by that many units.
    Vector2 Centre(Vector2 by = {0, 0}) const
    {
        return axiscontrolinput::ScreenPointAlong(*RectOf(m_View->gameObject().Get()), 0.5f) + by;
    }
    // Plays a press, a drag start and one move straight into the view's handlers, without the
    // event system and its drag threshold. The drag is left open so that a test can look at the
    // content while it is held; Release ends it.
    void Drag(Vector2 by, PointerEventData::InputButton button = PointerEventData::InputButton::Left)
    {
        Ref<PointerEventData> pointer = axiscontrolinput::PointerAt(Centre(), button);
        m_View->OnInitializePotentialDrag(pointer.Get());
        m_View->OnBeginDrag(pointer.Get());
        // Moved after the drag has begun, so the view sees a start at the centre and then the
        // whole distance in a single step.
        pointer->position = Centre(by);
        m_View->OnDrag(pointer.Get());
        m_Pointer = pointer;
    }
    // Needs an earlier Drag in the same test, since that call stores the pointer.
    void Release() { m_View->OnEndDrag(m_Pointer.Get()); }
    void Wheel(Vector2 delta)
    {
        Ref<PointerEventData> pointer = axiscontrolinput::PointerAt(Centre());
        pointer->scrollDelta = delta;
        m_View->OnScroll(pointer.Get());
    }
    // With the fixture's placement, x runs from 0 at the left limit to -500 at the right one, and
    // y from 0 at the top to 500 at the bottom, because 500 of the content's 1000 units are hidden
    // on each axis.
    Vector2 At() const { return m_Content->anchoredPosition(); }

    Ref<MoxelEngine::Canvas> m_Canvas;
    Ref<RectTransform> m_Content;
    Ref<ScrollRect> m_View;
    Ref<PointerEventData> m_Pointer;
};

TEST_F(ScrollRects, AnElasticPullPastAnEdgeShowsTheRubberBandAndSpringsBack)
{
    Drag({100, 0});
    // The value equals 500 * (1 - 1 / (1 + 0.55 * 100 / 500)), so the content shows about half of
    // the 100 units pulled.
    EXPECT_NEAR(49.55f, At().x, 0.01f) << "100 units past the left limit of a 500-unit view";
    EXPECT_EQ(0.0f, At().y);
    Release();
    // Holds the previous frame's position, so the loop checks that the return never turns back and
    // not merely where it ends.
    float last = At().x;
    for (int frame = 0; frame < 30; ++frame)
    {
        Frame();
        EXPECT_LE(At().x, last) << "the spring only pulls back, frame " << frame;
        EXPECT_GE(At().x, -0.01f) << "without overshooting, frame " << frame;
        last = At().x;
    }
    EXPECT_NEAR(0.0f, At().x, 0.05f);
}

TEST_F(ScrollRects, InertiaDecaysOnUnscaledTimeAndStopsBelowOneUnitASecond)
{
    // Halfway along both axes, so no edge is near enough for the elastic spring to add to the
    // motion.
    m_Content->set_anchoredPosition({-250, 250});
    Frame();
    m_View->set_velocity({1000, 0});
    Frame(1.0 / 60.0);
    // The speed decays by the default rate of 0.135 a second: 1000 * 0.135^(1/60) is about 967.18.
    // The content then moves by the decayed speed, 967.18 / 60 = 16.12 units, so the order of the
    // two steps shows in the expected position.
    EXPECT_NEAR(967.18f, m_View->velocity().x, 0.05f);
    EXPECT_NEAR(-250.0f + 16.12f, At().x, 0.01f);

    const Vector2 before = At();
    // Both speeds are below one unit a second, one in each direction. Exact comparison of the
    // position matters here, as a frame at 0.5 would move the content by less than 0.01.
    m_View->set_velocity({0.5f, -0.9f});
    Frame(1.0 / 60.0);
    EXPECT_EQ(0.0f, m_View->velocity().x);
    EXPECT_EQ(0.0f, m_View->velocity().y);
    EXPECT_EQ(before.x, At().x) << "a stopped velocity moves nothing";
    EXPECT_EQ(before.y, At().y);
}

TEST_F(ScrollRects, AFrameWithoutTimeKeepsTheContentAndTheVelocity)
{
    m_Content->set_anchoredPosition({-250, 250});
    Frame();
    m_View->set_velocity({1000, 0});
    Frame(0.0);
    EXPECT_EQ(-250.0f, At().x);
    EXPECT_EQ(1000.0f, m_View->velocity().x);

    // Dragging through a frame without time leaves the drag's velocity finite.
    Drag({-40, 0});
    // A drag's velocity is a distance over a time, so a frame of zero length would divide by zero
    // and leave an infinite speed or a NaN, which inertia would later add to the position.
    Frame(0.0);
    EXPECT_TRUE(std::isfinite(m_View->velocity().x));
    Frame();
    Release();
    Frame();
    EXPECT_TRUE(std::isfinite(At().x));
    // The drag pulled left from -250 and the release carries on the same way, so the content must
    // end further left than it began.
    EXPECT_LT(At().x, -250.0f);
}

TEST_F(ScrollRects, AClampedViewKeepsTheContentInsideAgainstDragsAndTheWheel)
{
    m_View->set_movementType(ScrollRect::MovementType::Clamped);
    // Right and down both lead away from the top left limits where the content already sits, so
    // neither axis may move.
    Drag({100, -80});
    EXPECT_EQ(0.0f, At().x);
    EXPECT_EQ(0.0f, At().y);
    Release();
    Wheel({0, 100});
    EXPECT_EQ(0.0f, At().y) << "wheel down past the top limit";
    // A negative wheel delta raises y. At the default sensitivity of 1 the 600 units would
    // overshoot, and the content stops at 1000 - 500 = 500.
    Wheel({0, -600});
    EXPECT_NEAR(500.0f, At().y, 1e-3f) << "wheel up stops at the bottom limit";
    m_View->set_velocity({0, 2000});
    Frame();
    EXPECT_NEAR(500.0f, At().y, 1e-3f) << "inertia is corrected each frame";
}

TEST_F(ScrollRects, SmallContentGrowsAwayFromItsPivot)
{
    // The content is 300 units shorter than the view. With its pivot at the top, the missing
    // height is added below, so its bounds run from the view's top exactly to the view's bottom.
    PlaceContent({500, 200}, {0.5f, 1});
    EXPECT_EQ(0.0f, m_View->verticalNormalizedPosition()) << "grown down to the view's bottom";
    m_Content->set_anchoredPosition({250, -10});
    // Content no larger than the view has nothing to scroll, so the position is 0 or 1 and nothing
    // between. At -10 the grown bottom lies 10 units below the view's and reads as 1; level with
    // it or above reads as 0.
    EXPECT_EQ(1.0f, m_View->verticalNormalizedPosition()) << "the grown bottom below the view's";
    m_Content->set_anchoredPosition({250, 10});
    EXPECT_EQ(0.0f, m_View->verticalNormalizedPosition());
}

TEST_F(ScrollRects, AOneAxisViewTakesTheWheelsLargerDeltaOnItsAxis)
{
    m_View->set_horizontal(false);
    m_View->set_scrollSensitivity(2.0f);
    // The x delta of 3 is larger than the y delta of 1 and takes its place on the vertical axis,
    // giving 3 * 2 = 6. It keeps its sign, while a positive y delta would lower the position.
    Wheel({3, 1});
    EXPECT_EQ(0.0f, At().x);
    EXPECT_NEAR(6.0f, At().y, 1e-4f) << "three times the sensitivity, with the x delta's sign";
}

TEST_F(ScrollRects, ANormalizedPositionMovesTheContentOnceAndIsNotRepeated)
{
    m_View->set_horizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(-250.0f, At().x, 1e-3f) << "the view's left edge 250 units right of the content's";
    EXPECT_NEAR(0.5f, m_View->horizontalNormalizedPosition(), 1e-5f);
    // The velocity serves as a probe: a real move clears it on that axis, as the step to 1.0 below
    // shows, so finding the 5 intact proves that the repeated value was ignored.
    m_View->set_velocity({5, 0});
    m_View->set_horizontalNormalizedPosition(0.5f);
    EXPECT_EQ(5.0f, m_View->velocity().x) << "the same position changes nothing";
    m_View->set_horizontalNormalizedPosition(1.0f);
    EXPECT_EQ(0.0f, m_View->velocity().x);
    EXPECT_NEAR(-500.0f, At().x, 1e-3f);
}

TEST_F(ScrollRects, ARightButtonDoesNotDragButItsPressStopsTheMotion)
{
    m_View->set_velocity({300, 300});
    // No frame runs before the checks, so the zero velocity must come from the pointer handlers
    // and cannot be decay.
    Drag({-100, 100}, PointerEventData::InputButton::Right);
    EXPECT_EQ(0.0f, At().x);
    EXPECT_EQ(0.0f, At().y);
    EXPECT_EQ(0.0f, m_View->velocity().x);
    EXPECT_EQ(0.0f, m_View->velocity().y);
}

TEST_F(ScrollRects, ABoundBarFollowsTheContentInTheSameFrameAndMovesIt)
{
    Ref<GameObject> barObject = Element("TitlesBar", m_Canvas->gameObject().Get(), nullptr, {20, 500});
    Ref<GameObject> track = Element("Sliding Area", barObject.Get(), nullptr, {20, 500});
    Ref<Scrollbar> bar = barObject->AddComponent<Scrollbar>();
    bar->set_handleRect(RectOf(Element("Handle", track.Get(), nullptr, {0, 0}).Get()));
    bar->set_direction(Scrollbar::Direction::BottomToTop);
    m_View->set_verticalScrollbar(bar);
    // The first frame's forced layout pass updates the bar and reports nothing.
    Frame();
    EXPECT_NEAR(1.0f, bar->value(), 1e-5f);
    EXPECT_TRUE(s_Reported.empty());

    // 250 of the 500 hidden units puts the content halfway, and the view shows 500 of 1000 units,
    // so both the bar's value and its size become 0.5.
    m_Content->set_anchoredPosition({0, 250});
    Frame();
    EXPECT_NEAR(0.5f, bar->size(), 1e-5f);
    EXPECT_NEAR(0.5f, bar->value(), 1e-5f);
    ASSERT_FALSE(s_Reported.empty());
    EXPECT_NEAR(0.5f, s_Reported.back().y, 1e-5f);
    s_Reported.clear();
    Frame();
    EXPECT_TRUE(s_Reported.empty()) << "reported only on a change";

    m_View->set_velocity({0, 100});
    // No frame follows, so the content must move and the velocity must clear within this call.
    bar->set_value(0.0f);
    EXPECT_NEAR(500.0f, At().y, 1e-3f) << "the bar at its bottom shows the content's bottom";
    EXPECT_EQ(0.0f, m_View->velocity().y);

    // Pulled up past the bottom edge, the handle shrinks by the overshoot.
    m_View->set_inertia(false);
    Drag({0, 100});
    Frame();
    EXPECT_NEAR(549.55f, At().y, 0.01f);
    // The visible part shrinks from 500 to 500 - 49.55 = 450.45 units, which is about 0.45 of the
    // content.
    EXPECT_NEAR((500.0f - 49.55f) / 1000.0f, bar->size(), 1e-4f);
    Release();
    m_View->set_verticalScrollbar(nullptr);
    // No frame has run since the release, so the content is still past the edge. A bar that was
    // still bound would send it to the top, at 0.
    bar->set_value(1.0f);
    EXPECT_NEAR(549.55f, At().y, 0.01f) << "an unbound bar moves nothing";
}

TEST_F(ScrollRects, ReEnablingForcesOneLayoutPassBeforeTheNextReport)
{
    // Uses up the forced pass of the first enabling, so that the next change is reported.
    Frame();
    m_Content->set_anchoredPosition({0, 100});
    Frame();
    ASSERT_EQ(1u, s_Reported.size()) << "a change after the first layout pass is reported";
    s_Reported.clear();

    m_View->set_enabled(false);
    m_View->set_enabled(true);
    m_Content->set_anchoredPosition({0, 200});
    Frame();
    EXPECT_TRUE(s_Reported.empty()) << "the forced pass took the new position as the last reported";
    m_Content->set_anchoredPosition({0, 300});
    Frame();
    EXPECT_EQ(1u, s_Reported.size()) << "only once";
}

TEST_F(ScrollRects, StoredNumbersThatAreNotFiniteReadAsTheDefaultsOnEnabling)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Disabled while the numbers are set, so that enabling the view again is what has to replace
    // them.
    m_View->set_enabled(false);
    m_View->set_elasticity(nan);
    m_View->set_decelerationRate(std::numeric_limits<float>::infinity());
    m_View->set_scrollSensitivity(nan);
    m_View->set_enabled(true);
    EXPECT_EQ(0.1f, m_View->elasticity());
    EXPECT_EQ(0.135f, m_View->decelerationRate());
    EXPECT_EQ(1.0f, m_View->scrollSensitivity());
    // A pull past the edge, a release and a frame put the restored numbers to use, where a
    // leftover NaN would end up in the position.
    Drag({100, 0});
    Release();
    Frame();
    EXPECT_TRUE(std::isfinite(At().x));
}

TEST_F(ScrollRects, WithoutContentNothingMoves)
{
    // The fixture keeps its own reference to the rect, so At() can still show that the view no
    // longer touches it. The drag, the wheel and the frame must each cope with having no content.
    m_View->set_content(nullptr);
    EXPECT_FALSE(m_View->IsActive());
    Drag({100, 0});
    Wheel({0, 5});
    Frame();
    EXPECT_EQ(0.0f, At().x);
    EXPECT_TRUE(s_Reported.empty());
}
// The same view and content behind an image on an overlay canvas with a
// graphic raycaster, under the event system's touch module.
class TouchedScrollRects : public UIElementTestOn<eventsystemtest::EventSystemTest>
{
protected:
    TouchedScrollRects()
    {
        for (ostrac::Class* klass : {ostrac::ClassOf<ScrollRect>(), ostrac::ClassOf<MoxelEngine::UI::Image>(),
                                     ostrac::ClassOf<MoxelEngine::UI::GraphicRaycaster>()})
            ScriptFor(klass);
        Ref<MoxelEngine::Canvas> canvas = AddCanvas("Canvas");
        NativeOf<UI::Canvas>(canvas.Get())
            ->SetRenderMode(static_cast<int>(MoxelEngine::RenderMode::ScreenSpaceOverlay));
        canvas->gameObject()->AddComponent<MoxelEngine::UI::GraphicRaycaster>();
        // Where the player's frame would put an overlay canvas: over the whole screen.
        RectOf(canvas->gameObject().Get())->set_sizeDelta({kScreenWidth, kScreenHeight});
        // The canvas is as large as the screen, so centring it at half the width and height makes
        // it cover the screen from corner to corner.
        canvas->transform()->set_position({kScreenWidth / 2.0f, kScreenHeight / 2.0f, 0.0f});
        Ref<GameObject> view = Element("TitlesView", canvas->gameObject().Get(), "CanvasRenderer", {500, 500});
        // The image gives the raycaster a graphic to hit; without one a touch on the view would
        // find nothing to drag.
        view->AddComponent<MoxelEngine::UI::Image>();
        // Batched, the image has the depth the graphic raycaster needs.
        RenderCanvases();
        NativeOf<UI::Canvas>(canvas.Get())->UpdateBatches();
        m_Content = RectOf(Element("Content", view.Get(), nullptr, {1000, 1000}).Get());
        m_Content->set_anchorMin({0, 1});
        m_Content->set_anchorMax({0, 1});
        m_Content->set_pivot({0, 1});
        m_Content->set_anchoredPosition({0, 0});
        m_View = view->AddComponent<ScrollRect>();
        m_View->set_content(m_Content);
    }
    Vector2 Centre() const { return axiscontrolinput::ScreenPointAlong(*RectOf(m_View->gameObject().Get()), 0.5f); }

    Ref<RectTransform> m_Content;
    Ref<ScrollRect> m_View;
};

TEST_F(TouchedScrollRects, AFingersDragMovesTheContentAndItsReleaseCarriesOn)
{
    TouchFrame();
    const Vector2 centre = Centre();
    Finger(1, kHostTouchBegan, centre.x, centre.y);
    TouchFrame();
    for (int step = 1; step <= 10; ++step)
    {
        // Ten steps of 15 units carry the finger 150 units up in all. The drag threshold may
        // swallow the start, hence a range from 100 to 150 below instead of one exact value.
        Finger(1, kHostTouchMoved, centre.x, centre.y + 15.0f * static_cast<float>(step));
        TouchFrame();
    }
    const float dragged = m_Content->anchoredPosition().y;
    EXPECT_GT(dragged, 100.0f) << "the content follows the finger up, less the drag threshold's first step";
    EXPECT_LE(dragged, 150.0f);
    EXPECT_EQ(0.0f, m_Content->anchoredPosition().x) << "straight up";
    EXPECT_GT(m_View->velocity().y, 0.0f);

    // Lifted where the last step left the finger, so the release adds no distance and what follows
    // is inertia.
    Finger(1, kHostTouchEnded, centre.x, centre.y + 150.0f);
    TouchFrame();
    for (int frame = 0; frame < 5; ++frame)
        TouchFrame();
    EXPECT_GT(m_Content->anchoredPosition().y, dragged) << "inertia after the release";
    for (int frame = 0; frame < 150; ++frame)
        TouchFrame();
    // An exact zero can be expected because speeds below one unit a second are cut to zero; decay
    // alone would only come near it.
    EXPECT_EQ(0.0f, m_View->velocity().y) << "and it comes to rest";

    // A new touch stops the motion at once.
    m_View->set_velocity({0, 500});
    Finger(2, kHostTouchBegan, centre.x, centre.y);
    TouchFrame();
    EXPECT_EQ(0.0f, m_View->velocity().y);
    Finger(2, kHostTouchEnded, centre.x, centre.y);
    TouchFrame();
}
}  // namespace
}  // namespace scrollrecttest
