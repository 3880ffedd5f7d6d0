// The event camera through the real input manager, touch buffer and physics
// kit: the messages of a tap, of drags and drops, cameras in depth order and
// viewports, clipped hits, the ray's length, one finger only, a touch that
// vanishes, thresholds from a scene, the generic handler and the selection,
// clicks that depend on movement, the mouse's double click and its hover.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Platform/Host/HostTouch.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Input/TouchBuffer.h"
#include "Tests/Managed/Toolkit/InputFixture.h"

namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::SameObject;
using toolkit::UICamera;
using Log = std::vector<std::string>;

class UICameraTest : public InputTest
{
};

TEST_F(UICameraTest, OnTouchDevicesTheEventCameraTakesTouchesOnly)
{
    Ref<UICamera> cam = AddEventCamera("UI", 10.0f);
    EXPECT_FALSE(cam->useMouse);
    EXPECT_TRUE(cam->useTouch);
    EXPECT_FALSE(cam->useKeyboard);
    EXPECT_FALSE(cam->useController);
    // The mask of all layers becomes the camera's own.
    EXPECT_EQ(kUIMask, cam->eventReceiverMask.value());
}

TEST_F(UICameraTest, ATapPressesInItsFirstFrameAndReleasesSelectsAndClicksInTheNext)
{
    AddEventCamera("UI", 10.0f);
    Ref<GameObject> play = AddButton("Play", 568.0f, 170.0f);
    Finger(1, kHostTouchBegan, 568.0f, 170.0f);
    TouchFrame();
    EXPECT_EQ((Log{"Play.onPress(true)"}), TakeLog());
    Finger(1, kHostTouchEnded, 568.0f, 170.0f);
    TouchFrame();
    EXPECT_EQ((Log{"Play.onPress(false)", "Play.onSelect(true)", "Play.onClick()"}), TakeLog());
    EXPECT_TRUE(SameObject(UICamera::selectedObject(), play));

    // Tapping elsewhere takes the selection away at the press.
    AddButton("Other", 200.0f, 500.0f);
    Tap(200.0f, 500.0f);
    EXPECT_EQ((Log{"Other.onPress(true)", "Play.onSelect(false)", "Other.onPress(false)", "Other.onSelect(true)",
                   "Other.onClick()"}),
              TakeLog());
}

TEST_F(UICameraTest, MovementDecidesBetweenClickDragAndDrop)
{
    struct Case
    {
        float moveX;
        float releaseX;
        Log expected;
    };
    // Buttons at x 300 and 600, 400 pixels wide each side of 450 would
    // overlap: the first spans 250..350 and the second 550..650.
    const Case cases[] = {
        // 30 pixels on the same button: a click without a drag.
        {330.0f, 330.0f, {"A.onPress(true)", "A.onPress(false)", "A.onSelect(true)", "A.onClick()"}},
        // 50 pixels in one frame: the drag starts at once with all 50, and it still clicks on the same button.
        {350.0f,
         345.0f,
         {"A.onPress(true)", "A.onDrag(50,0)", "A.onDrag(-5,0)", "A.onPress(false)", "A.onSelect(true)",
          "A.onClick()"}},
        // Beyond the drag threshold onto another object: a drop there.
        {600.0f, 600.0f, {"A.onPress(true)", "A.onDrag(300,0)", "A.onPress(false)", "B.onDrop(A)"}},
    };
    AddEventCamera("UI", 10.0f);
    AddButton("A", 300.0f, 300.0f, 100.0f, 40.0f);
    AddButton("B", 600.0f, 300.0f, 100.0f, 40.0f);
    for (const Case& c : cases)
    {
        UICamera::set_selectedObject(nullptr);
        TakeLog();
        Finger(1, kHostTouchBegan, 300.0f, 300.0f);
        TouchFrame();
        Finger(1, kHostTouchMoved, c.moveX, 300.0f);
        TouchFrame();
        Finger(1, kHostTouchEnded, c.releaseX, 300.0f);
        TouchFrame();
        EXPECT_EQ(c.expected, TakeLog()) << c.moveX;
    }
}

TEST_F(UICameraTest, TheDeepestEnabledCameraHandlesEventsAndDisablingItHandsOver)
{
    Ref<UICamera> low = AddEventCamera("Low", 0.0f);
    Ref<UICamera> high = AddEventCamera("High", 10.0f);
    EXPECT_TRUE(SameObject(UICamera::eventHandler(), high));
    EXPECT_TRUE(SameObject(UICamera::FindCameraForLayer(kUILayer), high));
    high->set_enabled(false);
    EXPECT_TRUE(SameObject(UICamera::eventHandler(), low));
    // The next frame's tap is the low camera's.
    AddButton("Play", 568.0f, 320.0f);
    Tap(568.0f, 320.0f);
    EXPECT_EQ((Log{"Play.onPress(true)", "Play.onPress(false)", "Play.onSelect(true)", "Play.onClick()"}), TakeLog());
}

TEST_F(UICameraTest, TheLastHitIsKeptWhileAnEventCameraRemainsAndDroppedWithTheLast)
{
    Ref<UICamera> low = AddEventCamera("Low", 0.0f);
    Ref<UICamera> high = AddEventCamera("High", 10.0f);
    AddButton("Play", 568.0f, 320.0f);
    Tap(568.0f, 320.0f);
    ASSERT_TRUE(UICamera::lastHit.collider());
    MoxelEngine::Object::DestroyImmediate(high->gameObject());
    ASSERT_TRUE(UICamera::lastHit.collider());
    EXPECT_EQ("Play", ostrac::Utf8(UICamera::lastHit.collider()->gameObject()->name()));
    MoxelEngine::Object::DestroyImmediate(low->gameObject());
    EXPECT_FALSE(UICamera::lastHit.collider());
}

TEST_F(UICameraTest, APointOutsideAViewportIsTriedOnlyAgainstTheOtherCameras)
{
    Ref<UICamera> left = AddEventCamera("Left", 10.0f);
    NativeOf<::Camera>(left->cachedCamera().Get())->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    Ref<UICamera> whole = AddEventCamera("Whole", 0.0f);
    AddButton("Right", 900.0f, 320.0f);
    MoxelEngine::RaycastHit hit{};
    ASSERT_TRUE(UICamera::Raycast(Vector3(900.0f, 320.0f, 0.0f), hit));
    EXPECT_EQ("Right", ostrac::Utf8(hit.collider()->gameObject()->name()));
    EXPECT_TRUE(SameObject(UICamera::currentCamera, whole->cachedCamera()));
}

TEST_F(UICameraTest, HitsThatTheirPanelClipsAwayAreSkipped)
{
    AddEventCamera("UI", 10.0f);
    Ref<GameObject> panelObject = Create("Scroll Panel");
    panelObject->set_layer(kUILayer);
    Ref<toolkit::UIPanel> panel = panelObject->AddComponent<toolkit::UIPanel>();
    panel->set_clipping(toolkit::UIDrawCall::Clipping::HardClip);
    // The clip area spans the screen's left half only (panel space is world space here).
    panel->set_clipRange(MoxelEngine::Vector4(-284.0f, 0.0f, 568.0f, 640.0f));
    Frame();
    Ref<GameObject> clipped = AddButton("Clipped Item", 800.0f, 320.0f, 100.0f, 40.0f, -1.0f);
    clipped->transform()->set_parent(panelObject->transform().Get());

    // Only clipped hits: no target, the ray ends, and fallThrough gets the events.
    Ref<GameObject> sink = AddButton("Sink", 50.0f, 50.0f, 10.0f, 10.0f);
    UICamera::fallThrough = sink;
    Tap(800.0f, 320.0f);
    EXPECT_EQ((Log{"Sink.onPress(true)", "Sink.onPress(false)", "Sink.onSelect(true)", "Sink.onClick()"}), TakeLog());

    // An unclipped background behind the clipped button takes the tap.
    AddButton("Background", 800.0f, 320.0f, 400.0f, 400.0f, 1.0f);
    MoxelEngine::RaycastHit hit{};
    ASSERT_TRUE(UICamera::Raycast(Vector3(800.0f, 320.0f, 0.0f), hit));
    EXPECT_EQ("Background", ostrac::Utf8(hit.collider()->gameObject()->name()));
}

TEST_F(UICameraTest, WithoutARangeTheRayEndsAtFarMinusNear)
{
    Ref<UICamera> cam = AddEventCamera("UI", 10.0f);
    cam->rangeDistance = 0.0f;
    const Vector3 point(568.0f, 320.0f, 0.0f);
    const float originZ = cam->cachedCamera()->ScreenPointToRay(point).origin().z;
    // Near 0.3 and far 100: the ray is 99.7 long.
    const struct
    {
        float distance;
        bool hit;
    } cases[] = {{99.5f, true}, {99.9f, false}};
    for (const auto& c : cases)
    {
        Ref<GameObject> far = AddButton("Far", 568.0f, 320.0f, 100.0f, 40.0f, originZ + c.distance);
        MoxelEngine::RaycastHit hit{};
        EXPECT_EQ(c.hit, UICamera::Raycast(point, hit)) << c.distance;
        MoxelEngine::Object::DestroyImmediate(far.Get());
    }
}

TEST_F(UICameraTest, WithoutMultiTouchOnlyFingerZeroCountsAsTouchOne)
{
    Ref<UICamera> cam = AddEventCamera("UI", 10.0f);
    cam->allowMultiTouch = false;
    AddButton("Play", 568.0f, 320.0f);
    AddButton("Other", 200.0f, 320.0f);
    // The buffer numbers fingers from 0 in the order they came down.
    Finger(1, kHostTouchBegan, 568.0f, 320.0f);
    Finger(2, kHostTouchBegan, 200.0f, 320.0f);
    TouchFrame();
    EXPECT_EQ(1, UICamera::currentTouchID);
    Finger(1, kHostTouchEnded, 568.0f, 320.0f);
    TouchFrame();
    Finger(2, kHostTouchEnded, 200.0f, 320.0f);
    TouchFrame();
    EXPECT_EQ((Log{"Play.onPress(true)", "Play.onPress(false)", "Play.onSelect(true)", "Play.onClick()"}), TakeLog());
}

TEST_F(UICameraTest, ATouchThatVanishesReleasesItsPressWithoutAClick)
{
    AddEventCamera("UI", 10.0f);
    AddButton("Play", 568.0f, 320.0f);
    Finger(1, kHostTouchBegan, 568.0f, 320.0f);
    TouchFrame();
    // The buffer is emptied while the finger is down, as on resuming.
    ResetTouches();
    GetTouchBuffer().Start();
    TouchFrame();
    EXPECT_EQ((Log{"Play.onPress(true)", "Play.onPress(false)"}), TakeLog());
    // A later finger with the same ID starts a fresh press.
    Tap(568.0f, 320.0f);
    EXPECT_EQ((Log{"Play.onPress(true)", "Play.onPress(false)", "Play.onSelect(true)", "Play.onClick()"}), TakeLog());
}

TEST_F(UICameraTest, ThresholdsThatAreNoNumberOrNegativeCountAsTheirDefault)
{
    const float cases[] = {std::numeric_limits<float>::quiet_NaN(), -5.0f, std::numeric_limits<float>::infinity()};
    for (float bad : cases)
    {
        EXPECT_EQ(UICamera::kDefaultTouchThreshold, UICamera::SafeThreshold(bad, UICamera::kDefaultTouchThreshold));
    }
    Ref<UICamera> cam = AddEventCamera("UI", 10.0f);
    cam->touchDragThreshold = std::numeric_limits<float>::quiet_NaN();
    cam->touchClickThreshold = -1.0f;
    AddButton("A", 300.0f, 300.0f);
    // 30 pixels stays below the default drag threshold of 40: a click, no drag.
    Finger(1, kHostTouchBegan, 300.0f, 300.0f);
    TouchFrame();
    Finger(1, kHostTouchMoved, 330.0f, 300.0f);
    TouchFrame();
    Finger(1, kHostTouchEnded, 330.0f, 300.0f);
    TouchFrame();
    EXPECT_EQ((Log{"A.onPress(true)", "A.onPress(false)", "A.onSelect(true)", "A.onClick()"}), TakeLog());
    EXPECT_EQ(UICamera::kDefaultTouchThreshold, cam->touchDragThreshold);
}

TEST_F(UICameraTest, TheGenericHandlerGetsACopyUnlessItIsTheTarget)
{
    AddEventCamera("UI", 10.0f);
    Ref<GameObject> play = AddButton("Play", 568.0f, 320.0f);
    Ref<GameObject> spy = AddButton("Spy", 50.0f, 50.0f, 10.0f, 10.0f);
    UICamera::genericEventHandler = spy;
    UICamera::Notify(play, "OnClick");
    EXPECT_EQ((Log{"Play.onClick()", "Spy.onClick()"}), TakeLog());
    UICamera::Notify(spy, "OnClick");
    EXPECT_EQ((Log{"Spy.onClick()"}), TakeLog());
    UICamera::Notify(nullptr, "OnClick");
    EXPECT_EQ(Log{}, TakeLog());
}

TEST_F(UICameraTest, MovingTheSelectionWithKeysUnhighlightsTheOldAndHighlightsTheNew)
{
    Ref<UICamera> cam = AddEventCamera("UI", 10.0f);
    cam->useKeyboard = true;
    Ref<GameObject> a = AddButton("A", 300.0f, 300.0f);
    Ref<GameObject> b = AddButton("B", 600.0f, 300.0f);
    UICamera::set_selectedObject(a);
    TakeLog();
    UICamera::set_selectedObject(a);
    EXPECT_EQ(Log{}, TakeLog());
    UICamera::set_selectedObject(b);
    EXPECT_EQ((Log{"A.onSelect(false)", "A.onHover(false)", "B.onHover(true)", "B.onSelect(true)"}), TakeLog());
}

TEST_F(UICameraTest, AClickThatDependsOnMovementEndsPastATenthOfTheScreenHeight)
{
    // 76.8 pixels on a screen 768 pixels high, above the 40 of the threshold.
    SetScreenSize(1136, 768);
    AddEventCamera("UI", 10.0f);
    Ref<GameObject> a = AddButton("A", 300.0f, 300.0f, 200.0f);
    AddButton("B", 460.0f, 300.0f, 40.0f);
    // A drag handler that lets A's click depend on the movement.
    a->GetComponent<toolkit::UIEventListener>()->onDrag =
        toolkit::UIEventListener::VectorDelegate::Create(+[](GameObject*, MoxelEngine::Vector2) {
            UICamera::currentTouch->clickNotification = UICamera::ClickNotification::BasedOnDelta;
        });
    const struct
    {
        float moved;
        Log release;
    } cases[] = {
        {70.0f, {"A.onPress(false)", "A.onSelect(true)", "A.onClick()"}},
        {80.0f, {"A.onPress(false)", "A.onSelect(true)"}},
        {160.0f, {"A.onPress(false)", "B.onDrop(A)"}},
    };
    for (const auto& c : cases)
    {
        UICamera::set_selectedObject(nullptr);
        Finger(1, kHostTouchBegan, 300.0f, 300.0f);
        TouchFrame();
        Finger(1, kHostTouchMoved, 300.0f + c.moved, 300.0f);
        TouchFrame();
        TakeLog();
        Finger(1, kHostTouchEnded, 300.0f + c.moved, 300.0f);
        TouchFrame();
        EXPECT_EQ(c.release, TakeLog()) << "moved " << c.moved;
    }
}

TEST_F(UICameraTest, TwoMouseClicksWithinAQuarterSecondDoubleClickButTwoTapsDoNot)
{
    Ref<UICamera> cam = AddEventCamera("UI", 10.0f);
    cam->useMouse = true;
    AddButton("A", 300.0f, 300.0f);
    Mouse(300.0f, 300.0f);
    InputFrame();
    EXPECT_EQ((Log{"A.onHover(true)"}), TakeLog());
    const auto click = [&] {
        Key(MoxelEngine::KeyCode::Mouse0, true);
        InputFrame();
        Key(MoxelEngine::KeyCode::Mouse0, false);
        InputFrame();
    };
    // The releases, a frame after each press, lie 0.2 s apart.
    click();
    EXPECT_EQ((Log{"A.onPress(true)", "A.onPress(false)", "A.onHover(true)", "A.onSelect(true)", "A.onClick()"}),
              TakeLog());
    AdvanceRealTime(0.2 - 2 * kFrameSeconds);
    click();
    EXPECT_EQ((Log{"A.onPress(true)", "A.onPress(false)", "A.onHover(true)", "A.onClick()", "A.onDoubleClick()"}),
              TakeLog());

    // Every new touch starts with no click behind it.
    cam->useMouse = false;
    Tap(300.0f, 300.0f);
    AdvanceRealTime(0.2 - 2 * kFrameSeconds);
    Tap(300.0f, 300.0f);
    EXPECT_EQ((Log{"A.onPress(true)", "A.onPress(false)", "A.onClick()", "A.onPress(true)", "A.onPress(false)",
                   "A.onClick()"}),
              TakeLog());
}

TEST_F(UICameraTest, AHeldMouseButtonKeepsTheHoverUntilItIsReleased)
{
    Ref<UICamera> cam = AddEventCamera("UI", 10.0f);
    cam->useMouse = true;
    AddButton("A", 300.0f, 300.0f);
    AddButton("B", 700.0f, 300.0f);
    const struct
    {
        const char* what;
        float releaseX;
        Log release;
    } cases[] = {
        {"back over the button", 300.0f, {"A.onPress(false)", "A.onHover(true)", "A.onSelect(true)", "A.onClick()"}},
        {"over another object", 700.0f, {"A.onHover(false)", "A.onPress(false)", "B.onDrop(A)", "B.onHover(true)"}},
    };
    for (const auto& c : cases)
    {
        // Past the double-click time of the case before.
        AdvanceRealTime(1.0);
        UICamera::set_selectedObject(nullptr);
        Mouse(300.0f, 300.0f);
        InputFrame();
        TakeLog();
        Key(MoxelEngine::KeyCode::Mouse0, true);
        InputFrame();
        // Off the button and on to the place of release, with the button held.
        Mouse(500.0f, 500.0f);
        InputFrame();
        Mouse(c.releaseX, 300.0f);
        InputFrame();
        Log held = TakeLog();
        EXPECT_EQ(held.end(), std::find_if(held.begin(), held.end(),
                                           [](const std::string& line) { return line.find("onHover") != line.npos; }))
            << c.what;
        Key(MoxelEngine::KeyCode::Mouse0, false);
        InputFrame();
        EXPECT_EQ(c.release, TakeLog()) << c.what;
        // Back over A for the next case.
        Mouse(300.0f, 300.0f);
        InputFrame();
        TakeLog();
    }
}
}  // namespace

namespace
{
TEST_F(UICameraTest, GetAddsOneListenerAndReturnsItAgain)
{
    Ref<GameObject> go = Create("Plain");
    Ref<toolkit::UIEventListener> first = toolkit::UIEventListener::Get(go.Get());
    Ref<toolkit::UIEventListener> second = toolkit::UIEventListener::Get(go.Get());
    EXPECT_TRUE(SameObject(first, second));
    EXPECT_EQ(1, go->GetComponents<toolkit::UIEventListener>().Length());
}
}  // namespace
