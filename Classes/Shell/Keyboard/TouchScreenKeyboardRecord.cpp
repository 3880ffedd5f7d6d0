/*
 * Gives each script keyboard a small record of settings on top of the shell's single keyboard.
 * Creating a record opens the keyboard at once, and setting it active opens it again from the
 * saved settings. The queries use the record as nothing more than a null check before asking the
 * shell. With several records alive, each one therefore reads the text and state of whichever
 * keyboard was opened last.
 */
#include "Classes/Shell/Keyboard/TouchScreenKeyboardRecord.h"

#include <string>

#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Keyboard/KeyboardShell.h"
#include "Classes/Shell/Keyboard/KeyboardTypes.h"
#include "Runtime/Core/LogMessage.h"

namespace
{
int32_t CheckedKeyboardType(uint32_t type)
{
    // The value is unsigned, so one upper bound is enough: 7 passes and 8 is logged and becomes 0.
    if (type <= static_cast<uint32_t>(kKeyboardTypeEmailAddress))
        return static_cast<int32_t>(type);
    LogError(("TouchScreenKeyboard: unknown keyboard type " + std::to_string(type) + "; the default keyboard opens")
                 .c_str());
    return kKeyboardTypeDefault;
}

void OpenInShell(const TouchScreenKeyboardRecord& record, const char* text)
{
    // The parameters go in before the show request, so the keyboard that appears already has this
    // record's settings.
    KeyboardShellCreate(record.keyboardType, record.autocorrection, record.multiline, record.secure, record.alert, text,
                        record.placeholder.c_str());
    EngineRequestKeyboardShow();
}
}  // namespace

TouchScreenKeyboardRecord* CreateTouchScreenKeyboard(const TouchScreenKeyboard_InternalConstructorHelperArguments& arguments,
                                                     const char* text, const char* placeholder)
{
    auto* record = new TouchScreenKeyboardRecord;
    record->keyboardType = CheckedKeyboardType(arguments.keyboardType);
    // A std::string must not be built from a null pointer, so null becomes the empty placeholder.
    record->placeholder = placeholder != nullptr ? placeholder : "";
    record->autocorrection = arguments.autocorrection != 0;
    record->multiline = arguments.multiline != 0;
    record->secure = arguments.secure != 0;
    record->alert = arguments.alert != 0;
    OpenInShell(*record, text);
    return record;
}

// Frees the settings alone; a keyboard that is up stays up. Deleting null does nothing.
void DestroyTouchScreenKeyboard(TouchScreenKeyboardRecord* record) { delete record; }

std::string TouchScreenKeyboardGetText(const TouchScreenKeyboardRecord* record)
{
    return record != nullptr ? KeyboardShellGetText() : std::string();
}

void TouchScreenKeyboardSetText(const TouchScreenKeyboardRecord* record, const char* text)
{
    if (record != nullptr)
        KeyboardShellSetText(text);
}

bool TouchScreenKeyboardGetActive(const TouchScreenKeyboardRecord* record)
{
    return record != nullptr && KeyboardShellIsActive();
}

void TouchScreenKeyboardSetActive(const TouchScreenKeyboardRecord* record, bool active)
{
    if (record == nullptr)
        return;
    // The shell's text is a temporary that lives until the full call ends, so its pointer stays
    // valid throughout OpenInShell.
    if (active)
        OpenInShell(*record, KeyboardShellGetText().c_str());
    else
        KeyboardShellHide();
}

bool TouchScreenKeyboardGetDone(const TouchScreenKeyboardRecord* record)
{
    return record != nullptr && KeyboardShellIsDone();
}

bool TouchScreenKeyboardGetWasCanceled(const TouchScreenKeyboardRecord* record)
{
    return record != nullptr && KeyboardShellWasCanceled();
}

void TouchScreenKeyboardSetHideInput(bool hidden) { KeyboardShellSetInputHidden(hidden); }
