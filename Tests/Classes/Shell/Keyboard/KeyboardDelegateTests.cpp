/*
 * Drives the one shared KeyboardDelegate through whole sessions and checks the text, flags, views
 * and screen area it reports. A session sets the parameters, shows the keyboard and hands it a
 * frame as the system would; typing, host events, rotation or a closing call then follow. Because
 * the delegate is a singleton, state could leak from one session to the next, so a
 * KeyboardRecording is made before the delegate is touched, and table tests make a new one for
 * each row.
 */
#include "Classes/Shell/Keyboard/KeyboardDelegate.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/Shell/Keyboard/KeyboardShell.h"
#include "Classes/Shell/Keyboard/KeyboardTypes.h"
#include "Platform/Host/HostTextInput.h"
#include "Tests/Classes/Shell/Keyboard/KeyboardTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The placeholder is fixed and differs from the initial texts used here, so a field that answered
// its placeholder instead of its empty text would fail the comparisons with "".
KeyboardParams ParamsOf(int64_t type, const char* text, bool multiline = false)
{
    KeyboardParams params;
    params.text = text;
    params.placeholder = "name";
    params.keyboardType = type;
    params.multiline = multiline;
    return params;
}

// Opened, shown and with the system keyboard up.
KeyboardDelegate& OpenKeyboard(const KeyboardParams& params)
{
    // The reference is to the singleton, so tests may also act through the static calls or the
    // host's event functions and see the result here.
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    keyboard.setKeyboardParams(params);
    keyboard.show();
    // The test plays the system's notification itself. The frame goes in by pointer, since null
    // stands for a notification that carries none; the bar's place and the queried area are
    // measured from this frame.
    keyboard.keyboardDidShow(&kKeyboardOnScreen);
    return keyboard;
}

TEST(KeyboardDelegateTests, CancelAnswersTheInitialTextAndDoneTheTypedText)
{
    struct Case
    {
        bool multiline;
        bool cancel;
        const char* expected;
    };
    // Both input views are crossed with both ways out. Typing appends " typed" to "start", so done
    // answers "start typed", while cancel drops the typing and answers "start".
    const Case cases[] = {
        {false, true, "start"},
        {true, true, "start"},
        {false, false, "start typed"},
        {true, false, "start typed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "multiline " << c.multiline << " cancel " << c.cancel);
        KeyboardRecording recording;
        KeyboardDelegate& keyboard = OpenKeyboard(ParamsOf(kKeyboardTypeDefault, "start", c.multiline));
        keyboard.insertText(" typed");
        if (c.cancel)
            keyboard.textInputCancel();
        else
            keyboard.textInputDone();
        // Cancelling also counts as done: a caller that polls done() alone can't tell an accepted
        // text from a cancelled one and has to ask canceled() too.
        EXPECT_TRUE(keyboard.done());
        EXPECT_EQ(c.cancel, keyboard.canceled());
        EXPECT_EQ(c.expected, keyboard.getText());
    }
}

TEST(KeyboardDelegateTests, HiddenInputKeepsTheFieldOfThePadsOnly)
{
    struct Case
    {
        int64_t type;
        bool fieldHidden;
        int64_t returnKey;
    };
    const Case cases[] = {
        {kKeyboardTypeNumberPad, false, kReturnKeyDefault},
        {kKeyboardTypePhonePad, false, kReturnKeyDefault},
        {kKeyboardTypeNamePhonePad, false, kReturnKeyDefault},
        {kKeyboardTypeDefault, true, kReturnKeyDone},
        {kKeyboardTypeEmailAddress, true, kReturnKeyDone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        KeyboardRecording recording;
        KeyboardDelegate& keyboard = OpenKeyboard(ParamsOf(c.type, ""));
        // The bar has to be visible first, or finding it hidden later would prove nothing. It also
        // shows that the hidden setting of the previous row has not carried over.
        ASSERT_FALSE(keyboard.toolbar().hidden);
        // Applied at once while the keyboard is up.
        KeyboardShellSetInputHidden(true);
        EXPECT_EQ(c.fieldHidden, keyboard.textField().hidden);
        EXPECT_EQ(c.fieldHidden, keyboard.toolbar().hidden);
        EXPECT_EQ(c.returnKey, keyboard.textField().returnKeyType);
        // Hidden input leaves the keyboard's own rectangle as the area.
        const Rectf area = keyboard.queryArea();
        // Where the field stays, the bar stays with it and the area begins 48 points above the
        // keyboard.
        EXPECT_FLOAT_EQ(c.fieldHidden ? kKeyboardOnScreen.y : kKeyboardOnScreen.y - 48.0f, area.y);
    }
}

TEST(KeyboardDelegateTests, TheOneLineBarSitsAboveTheKeyboardAndJoinsTheArea)
{
    KeyboardRecording recording;
    KeyboardDelegate& keyboard = OpenKeyboard(ParamsOf(kKeyboardTypeDefault, ""));
    const Rectf bar = keyboard.toolbar().frame;
    EXPECT_FLOAT_EQ(kKeyboardOnScreen.y - 48.0f, bar.y);
    EXPECT_FLOAT_EQ(kKeyboardOnScreen.width, bar.width);
    EXPECT_FLOAT_EQ(48.0f, bar.height);
    // The field gives up 154 points of the bar's width; a bar 320 points wide would leave it 166.
    EXPECT_FLOAT_EQ(kKeyboardOnScreen.width - 154.0f, keyboard.textField().frame.width);
    const Rectf area = keyboard.queryArea();
    EXPECT_FLOAT_EQ(bar.y, area.y);
    // The top rises by 48 and the height grows by 48, so the area's bottom edge stays where the
    // keyboard's is.
    EXPECT_FLOAT_EQ(kKeyboardOnScreen.height + 48.0f, area.height);
}

TEST(KeyboardDelegateTests, AFrameChangeOffScreenActsAsHiding)
{
    struct Case
    {
        float top;
        bool hides;
    };
    // The boundary is inclusive: a top edge exactly at the view's height is already off screen.
    // One point higher the keyboard still counts as shown, and its area is reported in full, not
    // clipped to the visible point.
    const Case cases[] = {
        {kGameViewHeight, true},
        {kGameViewHeight + 100.0f, true},
        {kGameViewHeight - 1.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "top " << c.top);
        KeyboardRecording recording;
        KeyboardDelegate& keyboard = OpenKeyboard(ParamsOf(kKeyboardTypeDefault, ""));
        const Rectf moved{0.0f, c.top, 320.0f, 216.0f};
        keyboard.keyboardDidChangeFrame(&moved);
        EXPECT_EQ(c.hides, keyboard.toolbar().hidden);
        EXPECT_EQ(!c.hides, keyboard.active());
        // The keyboard's 216 points and the bar's 48, or nothing once hidden.
        EXPECT_FLOAT_EQ(c.hides ? 0.0f : 264.0f, keyboard.queryArea().height);
    }
}

TEST(KeyboardDelegateTests, NotificationsWithoutUserInfoChangeNothing)
{
    KeyboardRecording recording;
    KeyboardDelegate& keyboard = OpenKeyboard(ParamsOf(kKeyboardTypeDefault, ""));
    // A copy, so it still holds the old rectangle after the two null notifications.
    const Rectf before = keyboard.queryArea();
    keyboard.keyboardDidShow(nullptr);
    keyboard.keyboardDidChangeFrame(nullptr);
    EXPECT_FLOAT_EQ(before.y, keyboard.queryArea().y);
    EXPECT_FLOAT_EQ(before.height, keyboard.queryArea().height);
}

TEST(KeyboardDelegateTests, OpeningAgainWhileActiveHidesTheOldKeyboardFirst)
{
    KeyboardRecording recording;
    KeyboardDelegate& keyboard = OpenKeyboard(ParamsOf(kKeyboardTypeDefault, "one", true));
    ASSERT_TRUE(keyboard.textView().firstResponder);
    // No show() follows: setting parameters on an active keyboard is enough to dismiss the old
    // multiline view. The delegate stays active, takes the new text at once and does not report
    // the old session as done.
    keyboard.setKeyboardParams(ParamsOf(kKeyboardTypeDefault, "two"));
    EXPECT_FALSE(keyboard.textView().firstResponder);
    EXPECT_FALSE(keyboard.done());
    EXPECT_TRUE(keyboard.active());
    EXPECT_EQ("two", keyboard.getText());
    // The bar stays the text view's accessory once a one-line keyboard was open.
    EXPECT_EQ(&keyboard.toolbar(), keyboard.textView().inputAccessoryView);
}

TEST(KeyboardDelegateTests, ARotationTakesTheViewsAwayAndBringsThemBack)
{
    KeyboardRecording recording;
    KeyboardDelegate& keyboard = OpenKeyboard(ParamsOf(kKeyboardTypeDefault, ""));
    KeyboardDelegate::StartReorientation();
    EXPECT_FALSE(keyboard.textField().firstResponder);
    EXPECT_TRUE(keyboard.toolbar().hidden);
    KeyboardDelegate::FinishReorientation();
    EXPECT_TRUE(keyboard.textField().firstResponder);
    // A finish without a start shows nothing.
    keyboard.hide();
    KeyboardDelegate::FinishReorientation();
    EXPECT_FALSE(keyboard.textField().firstResponder);
}

TEST(KeyboardDelegateTests, ASecondInstanceOrALateInitializeFailsItsAssertion)
{
    struct Case
    {
        void (*action)();
        const char* message;
    };
    // The lambdas capture nothing, so they convert to plain function pointers. The second object
    // is destroyed as its lambda returns, and that must not unregister the first.
    const Case cases[] = {
        {[] { KeyboardDelegate::Initialize(); }, "[KeyboardDelegate Initialize] called after creating keyboard"},
        {[] { KeyboardDelegate second; }, "You can have only one instance of KeyboardDelegate"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        KeyboardRecording recording;
        // The keyboard must exist before the action runs; that is what makes Initialize late and
        // the other object a second one.
        KeyboardDelegate& first = KeyboardDelegate::Instance();
        c.action();
        // Exactly one per row, so assertions recorded for the first row must be gone by the
        // second.
        ASSERT_EQ(1u, RecordedAssertions().size());
        EXPECT_EQ(c.message, RecordedAssertions()[0]);
        // The first keyboard stays the one.
        EXPECT_EQ(&first, KeyboardDelegate::Existing());
    }
}

TEST(KeyboardDelegateTests, TypedTextFollowsTheKeyboardTypeAndStaysText)
{
    struct Case
    {
        int64_t type;
        const char* typed;
        const char* expected;
    };
    // The number pad keeps digits only: "4a2%s" loses a, % and s and leaves "42". The phone pad
    // also keeps plus, spaces, brackets and hyphen, losing just the x. The other rows hold printf
    // conversions that must come through literally, as they would not if typed text were used as a
    // format string.
    const Case cases[] = {
        {kKeyboardTypeNumberPad, "4a2%s", "42"},
        {kKeyboardTypePhonePad, "+1 (555) x-0", "+1 (555) -0"},
        {kKeyboardTypeDefault, "Grüße %s%n 日本", "Grüße %s%n 日本"},
        {kKeyboardTypeURL, "a%n%n%n%n", "a%n%n%n%n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        KeyboardRecording recording;
        KeyboardDelegate& keyboard = OpenKeyboard(ParamsOf(c.type, ""));
        keyboard.insertText(c.typed);
        EXPECT_EQ(c.expected, keyboard.getText());
    }
}

TEST(KeyboardDelegateTests, BrokenUTF8OrAKeyboardNotUpTakesNoTyping)
{
    KeyboardRecording recording;
    LogCapture log;
    KeyboardDelegate& keyboard = OpenKeyboard(ParamsOf(kKeyboardTypeDefault, "ok"));
    // 0xC3 opens a two-byte sequence whose second byte is absent, so the insertion is refused and
    // logged, leaving the text as it was.
    keyboard.insertText(std::string("\xC3", 1));
    EXPECT_EQ("ok", keyboard.getText());
    EXPECT_TRUE(log.Contains("not valid UTF-8"));
    keyboard.textInputDone();
    keyboard.insertText("late");
    EXPECT_EQ("ok", keyboard.getText());
}

TEST(KeyboardDelegateTests, TheHostKeyboardEditsTheInputView)
{
    struct Case
    {
        bool multiline;
        std::vector<HostTextEvent> events;
        const char* text;
        bool done;
        bool canceled;
    };
    const HostTextEvent back{HostTextEventKind::kDeleteBackward, ""};
    const HostTextEvent enter{HostTextEventKind::kReturn, ""};
    const HostTextEvent escape{HostTextEventKind::kCancel, ""};
    // Deleting works on characters, not bytes: "ab日" is five bytes, and two deletes remove 日 whole
    // and then b, leaving "a". Deleting from empty text does nothing. Return finishes a one-line
    // field, so "late" is ignored, but adds a newline to a multiline one. Cancel goes back to the
    // initial text, here empty.
    const Case cases[] = {
        {false, {{HostTextEventKind::kText, "ab日"}, back, back}, "a", false, false},
        {false, {back, back}, "", false, false},
        {false, {{HostTextEventKind::kText, "x"}, enter, {HostTextEventKind::kText, "late"}}, "x", true, false},
        {true, {{HostTextEventKind::kText, "x"}, enter, {HostTextEventKind::kText, "y"}}, "x\ny", false, false},
        {false, {{HostTextEventKind::kText, "x"}, escape}, "", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        KeyboardRecording recording;
        KeyboardDelegate& keyboard = OpenKeyboard(ParamsOf(kKeyboardTypeDefault, "", c.multiline));
        for (const HostTextEvent& event : c.events)
            DeliverHostTextEvent(event);
        EXPECT_EQ(c.text, keyboard.getText());
        EXPECT_EQ(c.done, keyboard.done());
        EXPECT_EQ(c.canceled, keyboard.canceled());
    }
}
TEST(KeyboardDelegateTests, TheInputMethodsCompositionShowsApartUntilCommitted)
{
    KeyboardRecording recording;
    KeyboardDelegate& keyboard = OpenKeyboard(ParamsOf(kKeyboardTypeDefault, "a"));
    // Marked text is the input method's unfinished composition; getText() must leave it out, or a
    // game polling the text would read half-composed input.
    DeliverHostTextEvent({HostTextEventKind::kComposition, "にほ"});
    EXPECT_EQ("にほ", keyboard.textField().markedText);
    EXPECT_EQ("a", keyboard.getText());

    // Committing clears the marked text and appends the final characters, so "a" becomes "a日本"
    // with no trace of the composition.
    DeliverHostTextEvent({HostTextEventKind::kText, "日本"});
    EXPECT_EQ("", keyboard.textField().markedText);
    EXPECT_EQ("a日本", keyboard.getText());

    // The byte 0xFF never occurs in valid UTF-8, so nothing is marked.
    DeliverHostTextEvent({HostTextEventKind::kComposition, "\xFF"});
    EXPECT_EQ("", keyboard.textField().markedText);
    DeliverHostTextEvent({HostTextEventKind::kComposition, "ご"});
    // Hiding in the middle of a composition discards it, so it can't reappear in the next session.
    keyboard.hide();
    EXPECT_EQ("", keyboard.textField().markedText);
}
}  // namespace
