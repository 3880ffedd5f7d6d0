/*
 * Drives the keyboard record that scripts hold and checks it against the one shared
 * KeyboardDelegate behind it. Creating a record makes the delegate and hands it settings and text,
 * but showing is only a request, which EngineApplyKeyboardRequest carries out at the next repaint.
 * Text and state are then read back through the record, or from the delegate's field. Each test
 * destroys the records it creates while its KeyboardRecording is still in place.
 */
#include "Classes/Shell/Keyboard/TouchScreenKeyboardRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Keyboard/KeyboardShell.h"
#include "Classes/Shell/Keyboard/KeyboardTypes.h"
#include "Tests/Classes/Shell/Keyboard/KeyboardTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Takes the type as a raw number, so a test can pass one that no keyboard has. Autocorrection is
// on; fields not set here, such as secure and alert, keep their defaults.
TouchScreenKeyboard_InternalConstructorHelperArguments ArgumentsOf(uint32_t type, uint32_t multiline = 0)
{
    TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
    arguments.keyboardType = type;
    arguments.autocorrection = 1;
    arguments.multiline = multiline;
    return arguments;
}

TEST(TouchScreenKeyboardRecordTests, TheShowRequestIsCarriedOutAtTheNextRepaint)
{
    KeyboardRecording recording;
    TouchScreenKeyboardRecord* record = CreateTouchScreenKeyboard(ArgumentsOf(kKeyboardTypeDefault), "hi", "");
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    ASSERT_NE(nullptr, keyboard);
    // The delegate exists and has its settings, but the field has no focus and the shell hasn't
    // been asked to show anything until the repaint.
    EXPECT_FALSE(keyboard->textField().firstResponder);
    EXPECT_EQ(0, CountCalls(RecordedShellCalls(), "KeyboardShellShow"));

    EngineApplyKeyboardRequest();
    EXPECT_TRUE(keyboard->textField().firstResponder);
    // Carried out once: the next repaint finds no request.
    EngineApplyKeyboardRequest();
    EXPECT_EQ(1, CountCalls(RecordedShellCalls(), "KeyboardShellShow"));
    DestroyTouchScreenKeyboard(record);
}

TEST(TouchScreenKeyboardRecordTests, TheRecordHandsItsSettingsToThePlatformKeyboard)
{
    KeyboardRecording recording;
    // Autocorrection is left unset on purpose, unlike in ArgumentsOf, because its default is
    // checked below.
    TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
    arguments.keyboardType = kKeyboardTypeEmailAddress;
    arguments.secure = 1;
    arguments.alert = 1;
    // A null text is accepted here and must not reach the field as anything but an empty string.
    TouchScreenKeyboardRecord* record = CreateTouchScreenKeyboard(arguments, nullptr, "mail");
    const KeyboardControl& field = KeyboardDelegate::Existing()->textField();
    EXPECT_EQ(kKeyboardTypeEmailAddress, field.keyboardType);
    // Autocorrection not asked for is the platform's "no".
    EXPECT_EQ(1, field.autocorrectionType);
    EXPECT_EQ(1, field.keyboardAppearance);
    EXPECT_TRUE(field.secureTextEntry);
    EXPECT_EQ("mail", field.placeholder);
    // Absent text reads as empty.
    EXPECT_EQ("", TouchScreenKeyboardGetText(record));
    DestroyTouchScreenKeyboard(record);
}

// The text mixes one-, two- and three-byte characters. It is read and replaced without a repaint
// in between, so it doesn't depend on the keyboard having been shown.
TEST(TouchScreenKeyboardRecordTests, TheKeyboardsTextReachesTheScriptAsTheSameUtf8)
{
    KeyboardRecording recording;
    const std::string text = "Gr\u00fc\u00dfe \u2713";
    TouchScreenKeyboardRecord* record = CreateTouchScreenKeyboard(ArgumentsOf(kKeyboardTypeDefault), text.c_str(), "");
    EXPECT_EQ(text, TouchScreenKeyboardGetText(record));
    TouchScreenKeyboardSetText(record, "caf\u00e9");
    EXPECT_EQ("caf\u00e9", TouchScreenKeyboardGetText(record));
    DestroyTouchScreenKeyboard(record);
}

TEST(TouchScreenKeyboardRecordTests, NoRecordReadsEmptyAndFalseAndIgnoresWrites)
{
    KeyboardRecording recording;
    // The live keyboard is brought to a state that differs from every expected null answer: it has
    // text and is done. A null record that fell through to the shared delegate would read "kept"
    // and true.
    TouchScreenKeyboardRecord* live = CreateTouchScreenKeyboard(ArgumentsOf(kKeyboardTypeDefault), "kept", "");
    EngineApplyKeyboardRequest();
    KeyboardDelegate::Existing()->textInputDone();

    const TouchScreenKeyboardRecord* destroyed = nullptr;
    EXPECT_EQ("", TouchScreenKeyboardGetText(destroyed));
    EXPECT_FALSE(TouchScreenKeyboardGetDone(destroyed));
    EXPECT_FALSE(TouchScreenKeyboardGetWasCanceled(destroyed));
    EXPECT_FALSE(TouchScreenKeyboardGetActive(destroyed));
    // The writes would show on the live record if they got through, so its text and its done flag
    // are checked afterwards.
    TouchScreenKeyboardSetText(destroyed, "changed");
    TouchScreenKeyboardSetActive(destroyed, true);

    EXPECT_EQ("kept", TouchScreenKeyboardGetText(live));
    EXPECT_TRUE(TouchScreenKeyboardGetDone(live));
    DestroyTouchScreenKeyboard(live);
}

TEST(TouchScreenKeyboardRecordTests, TextStaysUTF8TextOfAnyLength)
{
    // Percent sequences must come back as they went in, which shows that the text isn't used as a
    // format string. The long case is 100002 bytes, to catch a fixed-size buffer, and the empty
    // one replaces text with nothing.
    const std::string cases[] = {
        "%s%n",
        "Grüße %s%n 日本 %x%p",
        std::string(100000, 'a') + "%n",
        "",
    };
    for (const std::string& text : cases)
    {
        // Only the first 20 bytes go into the trace, so a failure in the long case doesn't print
        // all of it.
        SCOPED_TRACE(text.substr(0, 20));
        KeyboardRecording recording;
        TouchScreenKeyboardRecord* record = CreateTouchScreenKeyboard(ArgumentsOf(kKeyboardTypeDefault, 1), "", "");
        TouchScreenKeyboardSetText(record, text.c_str());
        EXPECT_EQ(text, TouchScreenKeyboardGetText(record));
        DestroyTouchScreenKeyboard(record);
    }
}

TEST(TouchScreenKeyboardRecordTests, BadInputIsLoggedAndLeavesASafeKeyboard)
{
    KeyboardRecording recording;
    // Capturing has to start before the record is created, since the unknown type is logged during
    // creation.
    LogCapture log;
    TouchScreenKeyboardRecord* record = CreateTouchScreenKeyboard(ArgumentsOf(99), "text", "");
    EXPECT_TRUE(log.Contains("unknown keyboard type 99"));
    // An unknown type falls back to the default keyboard, and creation still succeeds.
    EXPECT_EQ(kKeyboardTypeDefault, KeyboardDelegate::Existing()->textField().keyboardType);

    // These bytes can't occur in UTF-8. The write is refused as a whole, so the earlier text
    // stays.
    TouchScreenKeyboardSetText(record, "\xFF\xFE");
    EXPECT_TRUE(log.Contains("not valid UTF-8"));
    EXPECT_EQ("text", TouchScreenKeyboardGetText(record));
    DestroyTouchScreenKeyboard(record);
}

TEST(TouchScreenKeyboardRecordTests, ActiveFollowsTheShellAndReopensWithTheCurrentText)
{
    KeyboardRecording recording;
    TouchScreenKeyboardRecord* record = CreateTouchScreenKeyboard(ArgumentsOf(kKeyboardTypeNumberPad), "12", "pin");
    EngineApplyKeyboardRequest();
    EXPECT_TRUE(TouchScreenKeyboardGetActive(record));
    // Typed on the platform's side, so "12" becomes "123" there. Reopening must use this text and
    // not the one the record was created with.
    KeyboardDelegate::Existing()->insertText("3");
    // Closing takes effect at once, with no repaint; opening again below is a request that waits
    // for one.
    TouchScreenKeyboardSetActive(record, false);
    EXPECT_TRUE(TouchScreenKeyboardGetDone(record));
    EXPECT_FALSE(KeyboardDelegate::Existing()->textField().firstResponder);

    TouchScreenKeyboardSetActive(record, true);
    EngineApplyKeyboardRequest();
    // The type and placeholder given at creation survive closing and reopening, and done is
    // cleared.
    const KeyboardControl& field = KeyboardDelegate::Existing()->textField();
    EXPECT_TRUE(field.firstResponder);
    EXPECT_EQ("123", field.text);
    EXPECT_EQ(kKeyboardTypeNumberPad, field.keyboardType);
    EXPECT_EQ("pin", field.placeholder);
    EXPECT_FALSE(TouchScreenKeyboardGetDone(record));
    DestroyTouchScreenKeyboard(record);
}

// Show, hide and the state queries must not make a keyboard just by being called, so Existing() is
// still null after them. Reading the text does create one, and an empty string comes back from it.
TEST(TouchScreenKeyboardRecordTests, WithoutAKeyboardShowHideAndQueriesDoNothing)
{
    KeyboardRecording recording;
    KeyboardShellShow();
    KeyboardShellHide();
    KeyboardShellSetInputHidden(true);
    EXPECT_FALSE(KeyboardShellIsActive());
    EXPECT_FALSE(KeyboardShellIsDone());
    EXPECT_FALSE(KeyboardShellWasCanceled());
    EXPECT_EQ(nullptr, KeyboardDelegate::Existing());
    // The text operations make it.
    EXPECT_EQ("", KeyboardShellGetText());
    EXPECT_NE(nullptr, KeyboardDelegate::Existing());
}
}  // namespace
