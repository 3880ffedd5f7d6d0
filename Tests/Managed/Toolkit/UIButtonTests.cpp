// The button behaviours under real taps through the event camera: the
// scale and offset a press tweens to and back, a button disabled before its
// first press, the named message with and without the children, the
// colour button's disabled state, the tween, activate and key buttons, and
// events forwarded to another object.
#include <gtest/gtest.h>

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/TweenColor.h"
#include "Managed/Toolkit/Controls/TweenScale.h"
#include "Managed/Toolkit/Input/EventArgument.h"
#include "Managed/Toolkit/Input/UIButtonActivate.h"
#include "Managed/Toolkit/Input/UIButtonColor.h"
#include "Managed/Toolkit/Input/UIButtonKeys.h"
#include "Managed/Toolkit/Input/UIButtonMessage.h"
#include "Managed/Toolkit/Input/UIButtonMotion.h"
#include "Managed/Toolkit/Input/UIButtonTween.h"
#include "Managed/Toolkit/Input/UIForwardEvents.h"
#include "Platform/Host/HostTouch.h"
#include "Tests/Managed/Toolkit/InputFixture.h"
#include "Tests/Managed/Toolkit/ToolkitTolerances.h"

namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UICamera;
namespace AnimationOrTween = toolkit::AnimationOrTween;

// Longer than the buttons' 0.2 s tweens at a thirtieth of a second a frame.
constexpr int kSettleFrames = 10;

// Destroys its object's children when it hears a click.
class ChildDestroyer : public MoxelEngine::MonoBehaviour
{
public:
    void OnClick()
    {
        // Walks from the last child down, because DestroyImmediate takes a child out of the list
        // at once and would shift the indexes after it. With two children the walk visits 1, then
        // 0. With none it starts at -1 and does nothing.
        for (int32_t i = transform()->childCount() - 1; i >= 0; --i)
            MoxelEngine::Object::DestroyImmediate(transform()->GetChild(i)->gameObject().Get());
    }
};

// Each test starts with one event camera at depth 10. Taps and mouse positions are then given in
// the same screen pixels as the button positions.
class UIButtonTest : public InputTest
{
protected:
    UIButtonTest() { AddEventCamera("UI", 10.0f); }

    // Runs frames with no new finger event, so a finger already down stays down. Ten of them cover
    // about 0.33 s, enough for a 0.2 s tween to finish.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            TouchFrame();
    }
};

TEST_F(UIButtonTest, ScaleAndOffsetTweenToTheirPressedGoalsAndBackOnRelease)
{
    // A widget's object is sized by its scale, so its box is one unit square.
    Ref<GameObject> scaled = AddButton("Scaled", 300.0f, 300.0f, 1.0f, 1.0f);
    // The scale turns the unit box into one 100 by 40 around the tap point. It is set before the
    // component is added, so whenever the component reads its rest scale it finds this one.
    scaled->transform()->set_localScale(Vector3(100.0f, 40.0f, 1.0f));
    scaled->AddComponent<toolkit::UIButtonScale>();
    Ref<GameObject> moved = AddButton("Moved", 800.0f, 300.0f);
    // Read from the object rather than written as numbers, since the local position need not equal
    // the screen pixels passed to AddButton. The expected offset is then counted from wherever the
    // button really lies.
    const Vector3 rest = moved->transform()->localPosition();
    moved->AddComponent<toolkit::UIButtonOffset>();

    const struct
    {
        Ref<GameObject> button;
        float x;
        // The scale case expects 1.05 times the rest on all three axes: 100 becomes 105, 40
        // becomes 42 and 1 becomes 1.05. The offset case expects 2 to the right and 2 down.
        Vector3 pressed;
        Vector3 released;
    } cases[] = {
        {scaled, 300.0f, Vector3(105.0f, 42.0f, 1.05f), Vector3(100.0f, 40.0f, 1.0f)},
        {moved, 800.0f, rest + Vector3(2.0f, -2.0f, 0.0f), rest},
    };
    for (const auto& c : cases)
    {
        // Reads the property that this case's component tweens, the scale for the first button and
        // the position for the second. It captures by reference and reads anew at each call, so it
        // serves both the pressed and the released check.
        const auto value = [&] {
            return c.button.Get() == scaled.Get() ? c.button->transform()->localScale()
                                                  : c.button->transform()->localPosition();
        };
        Finger(1, kHostTouchBegan, c.x, 300.0f);
        // The finger is held through all these frames. Lifting it sooner would turn the tween back
        // before it reached the pressed goal.
        Frames(kSettleFrames);
        ExpectNear(c.pressed, value(), kTweenedTolerance);
        // On a touch device no hover follows the release: back to rest.
        Finger(1, kHostTouchEnded, c.x, 300.0f);
        Frames(kSettleFrames);
        ExpectNear(c.released, value(), kTweenedTolerance);
    }
}

TEST_F(UIButtonTest, UnderAMouseTheScaleButtonReleasedOverItReturnsToItsHoverScale)
{
    // On touch devices the event camera starts with the mouse off, so no hover would arrive
    // without this.
    UICamera::eventHandler()->useMouse = true;
    Ref<GameObject> scaled = AddButton("Scaled", 300.0f, 300.0f, 1.0f, 1.0f);
    scaled->transform()->set_localScale(Vector3(100.0f, 40.0f, 1.0f));
    scaled->AddComponent<toolkit::UIButtonScale>();
    // Mouse and key input is taken in by InputFrame, where the finger tests use TouchFrame. The
    // count is the same, so a tween has time to end here too.
    const auto settle = [&] {
        for (int i = 0; i < kSettleFrames; ++i)
            InputFrame();
    };
    // The mouse lies over the button with nothing held, which is the hover state: 1.1 times the
    // rest, so 100 by 40 becomes 110 by 44.
    Mouse(300.0f, 300.0f);
    settle();
    ExpectNear(Vector3(110.0f, 44.0f, 1.1f), scaled->transform()->localScale(), kTweenedTolerance);
    Key(MoxelEngine::KeyCode::Mouse0, true);
    settle();
    // The pressed goal is counted from the rest scale and not from the hover scale the button had
    // just reached. 100 times 1.05 gives 105, while 110 times 1.05 would give 115.5.
    ExpectNear(Vector3(105.0f, 42.0f, 1.05f), scaled->transform()->localScale(), kTweenedTolerance);
    Key(MoxelEngine::KeyCode::Mouse0, false);
    settle();
    ExpectNear(Vector3(110.0f, 44.0f, 1.1f), scaled->transform()->localScale(), kTweenedTolerance);
}

TEST_F(UIButtonTest, AScaleButtonDisabledBeforeItsFirstPressLeavesItsTargetAsItIs)
{
    Ref<GameObject> button = AddButton("Scaled", 300.0f, 300.0f, 1.0f, 1.0f);
    button->transform()->set_localScale(Vector3(100.0f, 40.0f, 1.0f));
    // A tween from elsewhere is running on the target.
    toolkit::TweenScale::Begin(button.Get(), 0.2f, Vector3(120.0f, 48.0f, 1.0f));
    Ref<toolkit::UIButtonScale> scale = button->AddComponent<toolkit::UIButtonScale>();
    Frames(1);
    // No press has come yet, so the component has changed nothing that it would need to put back.
    scale->set_enabled(false);
    const Vector3 now = button->transform()->localScale();
    // The running tween goes from 100 towards 120, so x must be at least about 100. A lower value
    // would mean that disabling the button had written a scale of its own. The later check shows
    // that the tween was not stopped either.
    EXPECT_GT(now.x, 99.0f);
    Frames(kSettleFrames);
    ExpectNear(Vector3(120.0f, 48.0f, 1.0f), button->transform()->localScale(), kTweenedTolerance);
}

TEST_F(UIButtonTest, TheMessageGoesToTheTargetOrToEveryObjectBelowIt)
{
    Ref<GameObject> button = AddButton("Play", 300.0f, 300.0f);
    Ref<GameObject> screen = AddButton("Screen", 50.0f, 50.0f, 10.0f, 10.0f);
    Ref<GameObject> child = AddButton("Child", 60.0f, 50.0f, 10.0f, 10.0f);
    // The parent link is what puts Child below the target. Without it the case with
    // includeChildren would reach Screen alone.
    child->transform()->set_parent(screen->transform().Get());
    Ref<toolkit::UIButtonMessage> message = button->AddComponent<toolkit::UIButtonMessage>();
    message->target = screen;
    // The listeners' own message, so the log shows who heard it.
    message->functionName = ostrac::String::Create("OnClick");
    const struct
    {
        bool includeChildren;
        // The button's own click comes before the forwarded one, and the target before its child.
        // The second list has no onSelect because the first tap has already left Play selected.
        std::vector<std::string> heard;
    } cases[] = {
        {false,
         {"Play.onPress(true)", "Play.onPress(false)", "Play.onSelect(true)", "Play.onClick()", "Screen.onClick()"}},
        {true, {"Play.onPress(true)", "Play.onPress(false)", "Play.onClick()", "Screen.onClick()", "Child.onClick()"}},
    };
    for (const auto& c : cases)
    {
        message->includeChildren = c.includeChildren;
        AdvanceRealTime(1.0);
        Tap(300.0f, 300.0f);
        EXPECT_EQ(c.heard, TakeLog()) << c.includeChildren;
    }
}

TEST_F(UIButtonTest, AChildThatAHandlerDestroysDuringTheWalkIsSkipped)
{
    Ref<GameObject> button = AddButton("Play", 300.0f, 300.0f);
    Ref<GameObject> screen = AddButton("Screen", 50.0f, 50.0f, 10.0f, 10.0f);
    Ref<GameObject> child = AddButton("Child", 60.0f, 50.0f, 10.0f, 10.0f);
    child->transform()->set_parent(screen->transform().Get());
    // Runs on the same OnClick that Screen logs, so the child is gone before the walk gets to it.
    screen->AddComponent<ChildDestroyer>();
    Ref<toolkit::UIButtonMessage> message = button->AddComponent<toolkit::UIButtonMessage>();
    message->target = screen;
    message->includeChildren = true;
    message->functionName = ostrac::String::Create("OnClick");
    Tap(300.0f, 300.0f);
    // The log ends at Screen: the destroyed child is neither called nor an end to the test by a
    // bad access.
    EXPECT_EQ((std::vector<std::string>{"Play.onPress(true)", "Play.onPress(false)", "Play.onSelect(true)",
                                        "Play.onClick()", "Screen.onClick()"}),
              TakeLog());
    // The Ref was never cleared, so a null test would not do. Alive asks whether the object behind
    // it still exists.
    EXPECT_FALSE(toolkit::Alive(child));
}

TEST_F(UIButtonTest, AMessageOnReleaseIsSentAfterADropToo)
{
    Ref<GameObject> button = AddButton("Play", 300.0f, 300.0f);
    Ref<GameObject> screen = AddButton("Screen", 50.0f, 50.0f, 10.0f, 10.0f);
    AddButton("Elsewhere", 800.0f, 300.0f);
    Ref<toolkit::UIButtonMessage> message = button->AddComponent<toolkit::UIButtonMessage>();
    message->target = screen;
    // Sends at the release of the press instead of at the click. The function name stays OnClick,
    // so the log shows Screen.onClick although no click takes place.
    message->trigger = toolkit::UIButtonMessage::Trigger::OnRelease;
    message->functionName = ostrac::String::Create("OnClick");
    Finger(1, kHostTouchBegan, 300.0f, 300.0f);
    TouchFrame();
    // The move has a frame of its own, so that it is reported as a drag of 500 pixels before the
    // finger lifts over the other button.
    Finger(1, kHostTouchMoved, 800.0f, 300.0f);
    TouchFrame();
    Finger(1, kHostTouchEnded, 800.0f, 300.0f);
    TouchFrame();
    // The message is sent while Play handles onPress(false), so it stands before the drop on
    // Elsewhere. Play gets neither a selection nor a click, as the finger left it.
    EXPECT_EQ((std::vector<std::string>{"Play.onPress(true)", "Play.onDrag(500,0)", "Play.onPress(false)",
                                        "Screen.onClick()", "Elsewhere.onDrop(Play)"}),
              TakeLog());
}

TEST_F(UIButtonTest, ADisabledButtonTweensToItsDisabledColourAndBack)
{
    Ref<GameObject> button = AddButton("Play", 300.0f, 300.0f);
    Ref<TestQuad> quad = AddQuad(button, "Face", NewMaterial("Face"));
    Ref<toolkit::UIButton> colour = button->AddComponent<toolkit::UIButton>();
    // The coloured quad is an object apart from the button, so the tween is looked for on the
    // quad.
    colour->tweenTarget = quad->gameObject();
    colour->set_defaultColor(MoxelEngine::Color::white());
    colour->set_isEnabled(false);
    // Looked up before any frame has run: disabling must create the tween within the call itself.
    Ref<toolkit::TweenColor> tween = quad->gameObject()->GetComponent<toolkit::TweenColor>();
    ASSERT_TRUE(toolkit::Alive(tween));
    EXPECT_FLOAT_EQ(toolkit::UIButton::kEnableSeconds, tween->duration);
    Frames(kSettleFrames);
    EXPECT_NEAR(0.5f, quad->color().r, kTweenedTolerance);
    EXPECT_FALSE(colour->isEnabled());
    colour->set_isEnabled(true);
    Frames(kSettleFrames);
    EXPECT_NEAR(1.0f, quad->color().r, kTweenedTolerance);
}

// A stopped scale tween of 0.2 s on a new object, the tweens' target.
Ref<toolkit::TweenScale> AddStoppedTween(const Ref<GameObject>& go)
{
    Ref<toolkit::TweenScale> tween = toolkit::TweenScale::Begin(go.Get(), 0.2f, Vector3(2.0f, 2.0f, 2.0f));
    // Begin leaves the tween running. Stopping it means that a later enabled() of true can come
    // only from the button under test.
    tween->set_enabled(false);
    return tween;
}

TEST_F(UIButtonTest, ATweenButtonOnPressPlaysReverseAtThePressAndForwardAtTheRelease)
{
    Ref<GameObject> button = AddButton("Play", 300.0f, 300.0f);
    Ref<toolkit::TweenScale> tween = AddStoppedTween(Create("Panel"));
    Ref<toolkit::UIButtonTween> player = button->AddComponent<toolkit::UIButtonTween>();
    player->tweenTarget = tween->gameObject();
    player->trigger = AnimationOrTween::Trigger::OnPress;
    // The chosen direction belongs to the press, and the release plays the opposite: Reverse on
    // true, Forward on false.
    player->playDirection = AnimationOrTween::Direction::Reverse;
    Finger(1, kHostTouchBegan, 300.0f, 300.0f);
    TouchFrame();
    EXPECT_TRUE(tween->enabled());
    EXPECT_EQ(AnimationOrTween::Direction::Reverse, tween->direction());
    Finger(1, kHostTouchEnded, 300.0f, 300.0f);
    TouchFrame();
    EXPECT_TRUE(tween->enabled());
    EXPECT_EQ(AnimationOrTween::Direction::Forward, tween->direction());
}

TEST_F(UIButtonTest, EachTriggerPlaysOnItsOwnEventInTheEventsDirection)
{
    using Trigger = AnimationOrTween::Trigger;
    using Direction = AnimationOrTween::Direction;
    Ref<GameObject> button = AddButton("Play", 300.0f, 300.0f);
    Ref<toolkit::TweenScale> tween = AddStoppedTween(Create("Panel"));
    Ref<toolkit::UIButtonTween> player = button->AddComponent<toolkit::UIButtonTween>();
    player->tweenTarget = tween->gameObject();
    // Gives the new component a frame to start before messages are sent to it directly.
    Frames(1);
    const struct
    {
        Trigger trigger;
        const char* message;
        bool state;
        // When this is false the direction must still be Forward, the value each round resets it
        // to, which shows that the event left the tween alone.
        bool plays;
        Direction direction;
    } cases[] = {
        {Trigger::OnHover, "OnHover", false, true, Direction::Reverse},
        {Trigger::OnHoverTrue, "OnHover", false, false, Direction::Forward},
        {Trigger::OnHoverFalse, "OnHover", false, true, Direction::Reverse},
        {Trigger::OnPress, "OnPress", true, true, Direction::Forward},
        {Trigger::OnPressFalse, "OnPress", true, false, Direction::Forward},
        {Trigger::OnPressFalse, "OnPress", false, true, Direction::Reverse},
        // A deselection plays forward too.
        {Trigger::OnSelect, "OnSelect", false, true, Direction::Forward},
        {Trigger::OnSelectTrue, "OnSelect", false, false, Direction::Forward},
        {Trigger::OnActivate, "OnActivate", false, true, Direction::Reverse},
        {Trigger::OnActivateTrue, "OnActivate", true, true, Direction::Forward},
        {Trigger::OnClick, "OnPress", true, false, Direction::Forward},
    };
    for (const auto& c : cases)
    {
        const std::string what = std::string(c.message) + (c.state ? " true" : " false") + " on trigger " +
                                 std::to_string(static_cast<int>(c.trigger));
        // Play(true) sets the direction to Forward and the next line stops the tween. Without this
        // reset a case could pass on what the case before it left behind.
        tween->Play(true);
        tween->set_enabled(false);
        player->trigger = c.trigger;
        // Sent by name rather than by input, so hover, selection and activation can be tried
        // without a mouse or a checkbox. The temporary argument lives until the end of this
        // statement, and so through the call.
        UICamera::Notify(button, c.message, toolkit::EventArgument(c.state).Get());
        EXPECT_EQ(c.plays, tween->enabled()) << what;
        EXPECT_EQ(c.direction, tween->direction()) << what;
    }
}

TEST_F(UIButtonTest, ATweenButtonDeactivatesItsTargetOnlyAfterTheChosenDirection)
{
    Ref<GameObject> button = AddButton("Play", 300.0f, 300.0f);
    Ref<toolkit::TweenScale> tween = AddStoppedTween(Create("Panel"));
    Ref<toolkit::UIButtonTween> player = button->AddComponent<toolkit::UIButtonTween>();
    player->tweenTarget = tween->gameObject();
    // Forward runs first in the table because it leaves the target active. The other way round,
    // its case would begin on a target already deactivated.
    player->disableWhenFinished = AnimationOrTween::DisableCondition::DisableAfterReverse;
    const struct
    {
        AnimationOrTween::Direction play;
        bool activeAfter;
    } cases[] = {
        {AnimationOrTween::Direction::Forward, true},
        {AnimationOrTween::Direction::Reverse, false},
    };
    for (const auto& c : cases)
    {
        player->playDirection = c.play;
        AdvanceRealTime(1.0);
        Tap(300.0f, 300.0f);
        // The target is deactivated when the tween ends, not when it starts, so the check has to
        // wait out the 0.2 s.
        Frames(kSettleFrames);
        EXPECT_FALSE(tween->enabled());
        EXPECT_EQ(c.activeAfter, tween->gameObject()->activeSelf()) << static_cast<int>(c.play);
    }
}

TEST_F(UIButtonTest, ATweenButtonOnAnInactiveTargetPlaysOnlyWhenAllowedToEnableIt)
{
    Ref<GameObject> button = AddButton("Play", 300.0f, 300.0f);
    Ref<toolkit::UIButtonTween> player = button->AddComponent<toolkit::UIButtonTween>();
    const struct
    {
        AnimationOrTween::EnableCondition ifDisabled;
        bool plays;
    } cases[] = {
        {AnimationOrTween::EnableCondition::DoNothing, false},
        {AnimationOrTween::EnableCondition::EnableThenPlay, true},
    };
    for (const auto& c : cases)
    {
        // A new panel for each case, so that one case's activation cannot show in the next.
        Ref<toolkit::TweenScale> tween = AddStoppedTween(Create("Panel"));
        // The tween is now stopped and its object inactive as well. Playing therefore has to
        // change both, and the two checks below must agree.
        tween->gameObject()->SetActive(false);
        player->tweenTarget = tween->gameObject();
        player->ifDisabledOnPlay = c.ifDisabled;
        AdvanceRealTime(1.0);
        Tap(300.0f, 300.0f);
        EXPECT_EQ(c.plays, tween->gameObject()->activeSelf()) << static_cast<int>(c.ifDisabled);
        EXPECT_EQ(c.plays, tween->enabled()) << static_cast<int>(c.ifDisabled);
    }
}

TEST_F(UIButtonTest, AnActivateButtonActsOnClickEvenWhileDisabled)
{
    Ref<GameObject> button = AddButton("Play", 300.0f, 300.0f);
    Ref<GameObject> panel = Create("Panel");
    Ref<toolkit::UIButtonActivate> activate = button->AddComponent<toolkit::UIButtonActivate>();
    activate->target = panel;
    activate->state = false;
    // Disabling a component stops its updates but not the messages sent to it by name, so the
    // click still arrives and applies the state of false.
    activate->set_enabled(false);
    Tap(300.0f, 300.0f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UIButtonTest, TabAndShiftTabBothReachTheOnlyNeighbour)
{
    UICamera::eventHandler()->useKeyboard = true;
    Ref<GameObject> top = AddButton("Top", 300.0f, 400.0f);
    Ref<GameObject> below = AddButton("Below", 300.0f, 200.0f);
    Ref<toolkit::UIButtonKeys> keys = top->AddComponent<toolkit::UIButtonKeys>();
    // This is the one link set on Top, so both Tab and Shift+Tab have to fall back to it. The
    // lower button has a key component too, but no neighbours.
    keys->selectOnDown = below->AddComponent<toolkit::UIButtonKeys>();
    const struct
    {
        const char* what;
        bool shift;
    } cases[] = {{"Tab", false}, {"Shift+Tab", true}};
    for (const auto& c : cases)
    {
        // The case before ended on the lower button, so the walk has to be put back to its start.
        UICamera::set_selectedObject(top);
        // Shift is set before Tab, so both are down when the frame reads them.
        Key(MoxelEngine::KeyCode::LeftShift, c.shift);
        Key(MoxelEngine::KeyCode::Tab, true);
        InputFrame();
        // Released for a frame of its own, so that the next press counts as a new one.
        Key(MoxelEngine::KeyCode::Tab, false);
        Key(MoxelEngine::KeyCode::LeftShift, false);
        InputFrame();
        EXPECT_TRUE(toolkit::SameObject(UICamera::selectedObject(), below)) << c.what;
        // Nothing lies below the lower button: the selection stays.
        Key(MoxelEngine::KeyCode::DownArrow, true);
        InputFrame();
        Key(MoxelEngine::KeyCode::DownArrow, false);
        InputFrame();
        EXPECT_TRUE(toolkit::SameObject(UICamera::selectedObject(), below)) << c.what;
    }
}

TEST_F(UIButtonTest, ForwardedEventsReachTheTargetWithoutASecondGenericCopy)
{
    Ref<GameObject> button = AddButton("Play", 300.0f, 300.0f);
    Ref<GameObject> target = AddButton("Target", 50.0f, 50.0f, 10.0f, 10.0f);
    UICamera::genericEventHandler = AddButton("Spy", 80.0f, 50.0f, 10.0f, 10.0f);
    Ref<toolkit::UIForwardEvents> forward = button->AddComponent<toolkit::UIForwardEvents>();
    // With just press and click switched on below, Target hears no onSelect, while Spy still gets
    // its copy of that event.
    forward->target = target;
    forward->onPress = true;
    forward->onClick = true;
    Tap(300.0f, 300.0f);
    // Target's line comes between Play's and Spy's because forwarding happens inside Play's own
    // handling, before the generic copy goes out. If forwarding also informed the generic handler,
    // each forwarded event would give a second Spy line.
    EXPECT_EQ((std::vector<std::string>{"Play.onPress(true)", "Target.onPress(true)", "Spy.onPress(true)",
                                        "Play.onPress(false)", "Target.onPress(false)", "Spy.onPress(false)",
                                        "Play.onSelect(true)", "Spy.onSelect(true)", "Play.onClick()",
                                        "Target.onClick()", "Spy.onClick()"}),
              TakeLog());
}
}  // namespace

OSTRAC_GAME_CLASS(ChildDestroyer, MoxelEngine::MonoBehaviour) {}
