// The windowed keyboard panel: it sends the delegate the system keyboard's
// notifications as the input view takes and gives up the focus and as the
// game view changes size, so the keyboard area is the panel's rectangle.
#include "Classes/Shell/Keyboard/SystemKeyboardPanel.h"

#include <gtest/gtest.h>

#include "Classes/Shell/Keyboard/KeyboardTypes.h"
#include "Tests/Classes/Shell/Keyboard/KeyboardTestSupport.h"

namespace
{
// Turns the panel on for a scope and off again however the scope is left, a failed assertion
// included, so the setting doesn't carry over into the next test.
class PanelOn
{
public:
    PanelOn() { EnableSystemKeyboardPanel(true); }
    ~PanelOn() { EnableSystemKeyboardPanel(false); }
};

void ExpectRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}

// Stops after show() and sends no keyboardDidShow(). With the panel on, the panel sends it; with
// it off, the caller must, or the area stays empty.
KeyboardDelegate& OpenKeyboard(bool multiline)
{
    KeyboardParams params;
    params.text = "note";
    params.keyboardType = kKeyboardTypeDefault;
    params.multiline = multiline;
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    keyboard.setKeyboardParams(params);
    keyboard.show();
    return keyboard;
}

// The area the delegate reports when the system keyboard comes up with that frame.
Rectf AreaForKeyboardFrame(bool multiline, const Rectf& frame)
{
    // Used while the panel is off, so the one notification is the one sent here. That gives the
    // tests an expected area to hold the panel's own notifications against. The keyboard is hidden
    // again before the next opening.
    KeyboardDelegate& keyboard = OpenKeyboard(multiline);
    keyboard.keyboardDidShow(&frame);
    const Rectf area = keyboard.queryArea();
    keyboard.hide();
    return area;
}

TEST(SystemKeyboardPanel, SitsAlongTheBottomAsTallAsThePhonesKeyboard)
{
    struct Case
    {
        float width, height;
        Rectf frame;
    };
    // The panel sits on the bottom edge: 480 - 216 = 264 and 320 - 162 = 158. A view only 80
    // points high is filled completely instead of getting a negative top, and one without width
    // gets an empty frame.
    const Case cases[] = {
        {320.0f, 480.0f, {0.0f, 264.0f, 320.0f, 216.0f}},
        {568.0f, 320.0f, {0.0f, 158.0f, 568.0f, 162.0f}},
        {100.0f, 80.0f, {0.0f, 0.0f, 100.0f, 80.0f}},
        {0.0f, 480.0f, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ExpectRect(c.frame, SystemKeyboardPanelFrame(c.width, c.height));
    }
}

TEST(SystemKeyboardPanel, ShowingAndHidingTheKeyboardBringTheAreaAndTakeItAway)
{
    for (bool multiline : {false, true})
    {
        SCOPED_TRACE(multiline);
        KeyboardRecording recording;
        // Measured before the panel is turned on; afterwards the panel would send notifications of
        // its own.
        const Rectf expected = AreaForKeyboardFrame(multiline, kKeyboardOnScreen);
        PanelOn panel;
        KeyboardDelegate& keyboard = OpenKeyboard(multiline);
        ExpectRect(expected, keyboard.queryArea());
        EXPECT_TRUE(keyboard.active());

        keyboard.hide();
        ExpectRect(Rectf(), keyboard.queryArea());
        EXPECT_TRUE(keyboard.done());
    }
}

// Both expected areas are taken before the panel goes on. A resize while the keyboard is up moves
// the area at once, whereas a rotation first empties it and then shows it again.
TEST(SystemKeyboardPanel, AResizedViewMovesThePanelAndARotationReshowsIt)
{
    KeyboardRecording recording;
    const Rectf landscape = SystemKeyboardPanelFrame(568.0f, 320.0f);
    const Rectf landscapeArea = AreaForKeyboardFrame(false, landscape);
    const Rectf portraitArea = AreaForKeyboardFrame(false, kKeyboardOnScreen);
    PanelOn panel;
    KeyboardDelegate& keyboard = OpenKeyboard(false);
    SystemKeyboardViewResized(568.0f, 320.0f);
    ExpectRect(landscapeArea, keyboard.queryArea());

    KeyboardDelegate::StartReorientation();
    ExpectRect(Rectf(), keyboard.queryArea());
    KeyboardDelegate::FinishReorientation();
    // The keyboard comes back at the 320 x 480 screen's frame, not at the 568 x 320 size passed to
    // the resize above.
    ExpectRect(portraitArea, keyboard.queryArea());
    keyboard.hide();
    // Down, the panel ignores later size changes.
    SystemKeyboardViewResized(568.0f, 320.0f);
    ExpectRect(Rectf(), keyboard.queryArea());
}

// With the panel off, show() alone brings no area, which is what the tests that send
// keyboardDidShow() themselves depend on.
TEST(SystemKeyboardPanel, OffItLeavesTheNotificationsToTheCaller)
{
    KeyboardRecording recording;
    KeyboardDelegate& keyboard = OpenKeyboard(false);
    ExpectRect(Rectf(), keyboard.queryArea());
    keyboard.hide();
}
}  // namespace
