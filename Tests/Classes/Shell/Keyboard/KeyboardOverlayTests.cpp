// Where the keyboard shows over the game and what its touches do: the
// panel, bar, field and buttons laid out from the delegate's frames, touches
// that start on them taken from the game, and a lift over the button a
// touch began on pressing Done or Cancel.
#include "Classes/Shell/Keyboard/KeyboardOverlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/Shell/Keyboard/KeyboardTypes.h"
#include "Tests/Classes/Shell/Keyboard/KeyboardTestSupport.h"

namespace
{
// Compares the rectangles component by component with float tolerance. The checks are non-fatal,
// so one failing run reports every component that differs, labelled with the part's name.
void ExpectRect(const Rectf& expected, const Rectf& actual, const char* what)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x) << what;
    EXPECT_FLOAT_EQ(expected.y, actual.y) << what;
    EXPECT_FLOAT_EQ(expected.width, actual.width) << what;
    EXPECT_FLOAT_EQ(expected.height, actual.height) << what;
}

// Brings the shared keyboard fully up in the order the overlay needs: settings, then show(), then
// the system keyboard's frame. Without that last notification the layout stays invisible. The
// reference is to the one shared delegate, so a second call sets up the same object again.
KeyboardDelegate& OpenKeyboard(int64_t type, bool multiline = false)
{
    KeyboardParams params;
    params.text = "start";
    params.placeholder = "name";
    params.keyboardType = type;
    params.multiline = multiline;
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    keyboard.setKeyboardParams(params);
    keyboard.show();
    keyboard.keyboardDidShow(&kKeyboardOnScreen);
    return keyboard;
}

// The bar above the 320-point keyboard: Done and Cancel share its last 154 points.
constexpr Rectf kBar{0.0f, 216.0f, 320.0f, 48.0f};
// The numbers follow from the view: 320 - 154 = 166 is where Done starts, 166 + 77 = 243 where it
// meets Cancel, and 243 + 77 = 320 the right edge. The bar's 216 + 48 = 264 is the keyboard's top.
constexpr Rectf kDone{166.0f, 216.0f, 77.0f, 48.0f};
constexpr Rectf kCancel{243.0f, 216.0f, 77.0f, 48.0f};

// Feeds single touches through the routing and tells from the view that comes back who owns them:
// the keyboard's toolbar or the game view. Which touches the keyboard holds is kept outside the
// fixture between calls, so it has to be reset after each test.
class KeyboardTouches : public testing::Test
{
protected:
    // The destructor's body runs before the members are destroyed, so held touches are dropped
    // while the recording still stands.
    ~KeyboardTouches() override { ResetKeyboardTouches(); }

    // One touch through the keyboard's routing; answers the view it is handed on with.
    const void* Deliver(uint64_t identity, int32_t phase, float x, float y)
    {
        HostTouch touch;
        touch.identity = identity;
        touch.phase = phase;
        // Only the address matters: it stands for the game's view and is compared, not used as a
        // view.
        touch.view = &m_GameView;
        touch.inView = HostTouchLocation{x, y, x, y, 320.0f, kGameViewHeight};
        touch.inGameView = touch.inView;
        // The touch is both the one that changed and the only one in the list of all identities.
        // The storage belongs to the fixture, so it outlives the returned event, which is read
        // below.
        const HostTouchEvent event = RouteTouchesToKeyboard(HostTouchEvent{&touch, 1, &touch.identity, 1}, m_Storage);
        EXPECT_EQ(1u, event.touchCount);
        return event.touches[0].view;
    }

    KeyboardRecording m_Recording;
    int m_GameView = 0;
    std::vector<HostTouch> m_Storage;
};
}  // namespace

TEST(KeyboardOverlay, TheOneLineFieldSitsOnTheBarAboveThePanelWithDoneAndCancelAtItsEnd)
{
    KeyboardRecording recording;
    const KeyboardDelegate& keyboard = OpenKeyboard(kKeyboardTypeDefault);
    const KeyboardOverlayLayout layout = LayOutKeyboardOverlay(&keyboard);
    ASSERT_TRUE(layout.visible);
    ExpectRect(kKeyboardOnScreen, layout.panel, "the panel is the system keyboard's frame");
    ExpectRect(kBar, layout.bar, "the toolbar");
    ExpectRect(kDone, layout.done, "Done");
    ExpectRect(kCancel, layout.cancel, "Cancel");
    // Field, bar and buttons fit together: the field ends at 8 + 150 = 158, 8 points short of Done
    // at 166, and its 225 to 255 leaves 9 points of bar above and below.
    ExpectRect(Rectf{8.0f, 225.0f, 150.0f, 30.0f}, layout.field, "the field, short of the buttons");
    EXPECT_EQ(&keyboard.textField(), layout.input);
    // The bar's 216 to 264 and the panel's 264 to 480 join into one area of 320 x 264 points.
    EXPECT_EQ(keyboard.queryArea(), UnionOfRects(layout.panel, layout.bar)) << "what is drawn is the keyboard area";
    EXPECT_TRUE(layout.textView.width == 0.0f);
}

TEST(KeyboardOverlay, WhatShowsFollowsTheKeyboardsState)
{
    struct Case
    {
        const char* what;
        int64_t type;
        bool multiline;
        bool hideInput;
        bool visible, bar, field, textView;
    };
    // Hiding the input takes away the field and its bar, or the text view, but not the panel. The
    // number pad is the exception and keeps its bar and field.
    const Case cases[] = {
        {"one line", kKeyboardTypeDefault, false, false, true, true, true, false},
        {"one line, input hidden", kKeyboardTypeDefault, false, true, true, false, false, false},
        {"number pad keeps its field", kKeyboardTypeNumberPad, false, true, true, true, true, false},
        // Before any one-line keyboard the text view has no bar.
        {"multi-line", kKeyboardTypeDefault, true, false, true, false, false, true},
        {"multi-line, input hidden", kKeyboardTypeDefault, true, true, true, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A recording for each case starts the keyboard afresh. The multi-line case relies on it:
        // it expects no bar although one-line keyboards were opened in the cases before it.
        KeyboardRecording recording;
        // Asked for before opening, so that the keyboard comes up with the input already hidden or
        // shown.
        KeyboardDelegate::SetRequestedInputHidden(c.hideInput);
        const KeyboardDelegate& keyboard = OpenKeyboard(c.type, c.multiline);
        const KeyboardOverlayLayout layout = LayOutKeyboardOverlay(&keyboard);
        EXPECT_EQ(c.visible, layout.visible);
        // A part that isn't shown has zero width, so the width tells whether it is there.
        EXPECT_EQ(c.bar, layout.bar.width > 0.0f);
        EXPECT_EQ(c.field, layout.field.width > 0.0f);
        EXPECT_EQ(c.textView, layout.textView.width > 0.0f);
        EXPECT_EQ(c.field || c.textView, layout.input != nullptr);
        if (c.bar || c.textView)
            continue;
        ExpectRect(keyboard.queryArea(), layout.panel, "with nothing above it, the panel is the keyboard area");
    }
}

// Closing a one-line keyboard first is what gives the text view a bar. That bar starts at 264,
// inside the panel's rectangle, and not at 216 above it as for the one-line field.
TEST(KeyboardOverlay, TheTextViewsBarRidesOnThePanelOnceAOneLineKeyboardWasOpened)
{
    KeyboardRecording recording;
    OpenKeyboard(kKeyboardTypeDefault).textInputDone();
    const KeyboardDelegate& keyboard = OpenKeyboard(kKeyboardTypeDefault, true);
    const KeyboardOverlayLayout layout = LayOutKeyboardOverlay(&keyboard);
    ExpectRect(Rectf{0.0f, 264.0f, 320.0f, kKeyboardAccessoryBarHeight}, layout.bar, "the bar at the panel's top");
    ExpectRect(Rectf{166.0f, 264.0f, 77.0f, 48.0f}, layout.done, "Done");
    ExpectRect(keyboard.textView().frame, layout.textView, "the text view, reaching under the panel");
    EXPECT_EQ(&keyboard.textView(), layout.input);
}

// Walks one keyboard through its states in order. Both show() and the system's notification are
// needed for it to be visible, while either keyboardWillHide() or hide() alone is enough to take
// it down.
TEST(KeyboardOverlay, NothingShowsWhileTheKeyboardIsDown)
{
    KeyboardRecording recording;
    EXPECT_FALSE(LayOutKeyboardOverlay(nullptr).visible) << "no keyboard yet";
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    EXPECT_FALSE(LayOutKeyboardOverlay(&keyboard).visible) << "never opened";
    KeyboardParams params;
    keyboard.setKeyboardParams(params);
    keyboard.show();
    EXPECT_FALSE(LayOutKeyboardOverlay(&keyboard).visible) << "shown, but the system keyboard not up yet";
    keyboard.keyboardDidShow(&kKeyboardOnScreen);
    EXPECT_TRUE(LayOutKeyboardOverlay(&keyboard).visible);
    keyboard.keyboardWillHide();
    EXPECT_FALSE(LayOutKeyboardOverlay(&keyboard).visible) << "the system keyboard went";
    // The notification brings the keyboard back without another show(), which leaves hide()
    // something to take down.
    keyboard.keyboardDidShow(&kKeyboardOnScreen);
    keyboard.hide();
    EXPECT_FALSE(LayOutKeyboardOverlay(&keyboard).visible) << "hidden";
}

TEST_F(KeyboardTouches, ALiftOnTheButtonATouchBeganOnPressesIt)
{
    struct Case
    {
        const char* what;
        Rectf down;
        Rectf up;
        int32_t endPhase;
        bool done, canceled;
    };
    // A press needs the touch to begin and end on the same button, and to end rather than be
    // canceled. Cancel also counts as done, so its row has both flags set. Lifting at the centre
    // of the system keyboard's rectangle, (160, 372), is off the bar and presses nothing.
    const Case cases[] = {
        {"Done", kDone, kDone, kHostTouchEnded, true, false},
        {"Cancel", kCancel, kCancel, kHostTouchEnded, true, true},
        {"down on Done, up on Cancel", kDone, kCancel, kHostTouchEnded, false, false},
        {"down on Cancel, up off the bar", kCancel, kKeyboardOnScreen, kHostTouchEnded, false, false},
        {"down on the field, up on Done", Rectf{20.0f, 230.0f, 1.0f, 1.0f}, kDone, kHostTouchEnded, false, false},
        {"Done, but the touch was canceled", kDone, kDone, kHostTouchCanceled, false, false},
    };
    // Each case gets an identity of its own, so no touch can be taken for one from an earlier
    // case.
    uint64_t identity = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        KeyboardDelegate& keyboard = OpenKeyboard(kKeyboardTypeDefault);
        // Typing makes the outcomes differ: Cancel goes back to "start", while Done and a missed
        // press keep "start typed".
        keyboard.insertText(" typed");
        // The touch goes down at the middle of the rectangle; for Done that is 166 + 38.5 = 204.5
        // across and 216 + 24 = 240 down.
        const float downX = c.down.x + c.down.width / 2.0f;
        const float downY = c.down.y + c.down.height / 2.0f;
        EXPECT_EQ(&keyboard.toolbar(), Deliver(identity, kHostTouchBegan, downX, downY)) << "the bar's, not the game's";
        // The lift is still the toolbar's even when it presses a button and so ends the keyboard.
        EXPECT_EQ(&keyboard.toolbar(),
                  Deliver(identity, c.endPhase, c.up.x + c.up.width / 2.0f, c.up.y + c.up.height / 2.0f));
        EXPECT_EQ(c.done, keyboard.done());
        EXPECT_EQ(c.canceled, keyboard.canceled());
        EXPECT_EQ(c.canceled ? "start" : "start typed", keyboard.getText());
        ++identity;
        // Cases that press nothing leave the keyboard open, so it is closed before the next one
        // opens it.
        keyboard.hide();
    }
}

// Ownership is settled where a touch begins and holds until it ends, wherever it moves. A touch
// that starts on the game can therefore cross Done, at (171, 221) here, without pressing it.
TEST_F(KeyboardTouches, OnlyTouchesThatBeginOnTheKeyboardAreItsOwn)
{
    KeyboardDelegate& keyboard = OpenKeyboard(kKeyboardTypeDefault);
    EXPECT_EQ(&keyboard.toolbar(), Deliver(1, kHostTouchBegan, 100.0f, 400.0f)) << "on the panel";
    EXPECT_EQ(&keyboard.toolbar(), Deliver(1, kHostTouchMoved, 100.0f, 100.0f)) << "stays the keyboard's off it";
    EXPECT_EQ(&keyboard.toolbar(), Deliver(1, kHostTouchEnded, 100.0f, 100.0f));
    EXPECT_EQ(&m_GameView, Deliver(2, kHostTouchBegan, 100.0f, 100.0f)) << "on the game";
    EXPECT_EQ(&m_GameView, Deliver(2, kHostTouchMoved, kDone.x + 5.0f, kDone.y + 5.0f)) << "moved onto the bar";
    EXPECT_EQ(&m_GameView, Deliver(2, kHostTouchEnded, kDone.x + 5.0f, kDone.y + 5.0f));
    EXPECT_FALSE(keyboard.done()) << "a game touch lifted over Done presses nothing";
    keyboard.hide();
    EXPECT_EQ(&m_GameView, Deliver(3, kHostTouchBegan, kDone.x + 5.0f, kDone.y + 5.0f)) << "the keyboard is down";
}

// Ownership outlasts the keyboard itself: the lift goes to the toolbar though nothing is on
// screen, but it presses no button. Once ended, the identity is free, and the same number can
// begin again as a game touch.
TEST_F(KeyboardTouches, ATouchHeldWhenTheKeyboardGoesStaysItsOwnUntilItEnds)
{
    KeyboardDelegate& keyboard = OpenKeyboard(kKeyboardTypeDefault);
    EXPECT_EQ(&keyboard.toolbar(), Deliver(1, kHostTouchBegan, kDone.x + 5.0f, kDone.y + 5.0f));
    keyboard.keyboardWillHide();
    EXPECT_EQ(&keyboard.toolbar(), Deliver(1, kHostTouchEnded, kDone.x + 5.0f, kDone.y + 5.0f))
        << "the game never sees the end of a touch it never saw begin";
    EXPECT_FALSE(keyboard.done()) << "the button was no longer there";
    EXPECT_EQ(&m_GameView, Deliver(1, kHostTouchBegan, kDone.x + 5.0f, kDone.y + 5.0f)) << "forgotten when it ended";
}

// Both touches begin in events of their own, then end together. They are handled in array order,
// so Done ends the keyboard before Cancel's lift is looked at. Taking Cancel as well would mark
// the text the user accepted as canceled.
TEST_F(KeyboardTouches, TwoLiftsInOneEventPressOnlyTheFirstButton)
{
    KeyboardDelegate& keyboard = OpenKeyboard(kKeyboardTypeDefault);
    Deliver(1, kHostTouchBegan, kDone.x + 5.0f, kDone.y + 5.0f);
    Deliver(2, kHostTouchBegan, kCancel.x + 5.0f, kCancel.y + 5.0f);
    HostTouch touches[2];
    for (int i = 0; i < 2; ++i)
    {
        const Rectf& button = i == 0 ? kDone : kCancel;
        // Identities 1 and 2 match the two touches begun above, which is how each lift is tied to
        // its button.
        touches[i].identity = static_cast<uint64_t>(i + 1);
        touches[i].phase = kHostTouchEnded;
        touches[i].inGameView = HostTouchLocation{button.x + 5.0f, button.y + 5.0f, button.x + 5.0f, button.y + 5.0f,
                                                  320.0f, kGameViewHeight};
    }
    const uint64_t all[] = {1, 2};
    RouteTouchesToKeyboard(HostTouchEvent{touches, 2, all, 2}, m_Storage);
    EXPECT_TRUE(keyboard.done());
    EXPECT_FALSE(keyboard.canceled()) << "Cancel came after the keyboard had ended";
}
