/*
 * Passes keyboard requests to the one KeyboardDelegate, translating plain arguments into its
 * parameters and checking text on the way in. Create and the text calls go through Instance(),
 * while show, hide and the state queries go through Existing() and must handle null. Create stores
 * the parameters without showing anything; a later show call brings the keyboard up. The
 * input-hidden request is held outside any instance, so it can be made before a keyboard exists.
 */
#include "Classes/Shell/Keyboard/KeyboardShell.h"

#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Keyboard/KeyboardDelegate.h"
#include "Classes/Shell/Keyboard/KeyboardTypes.h"
#include "Runtime/Core/LogMessage.h"

namespace
{
constexpr int64_t kAutocorrectionDefault = 0;
constexpr int64_t kAutocorrectionNo = 1;
}  // namespace

void KeyboardShellCreate(int32_t keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                         const char* text, const char* placeholder)
{
    KeyboardParams params;
    params.text = text;
    params.placeholder = placeholder;
    params.keyboardType = keyboardType;
    // The flag is turned around here: true gives 0, the default behaviour, and false gives 1,
    // which switches correction off.
    params.autocorrectionType = autocorrection ? kAutocorrectionDefault : kAutocorrectionNo;
    params.keyboardAppearance = alert ? 1 : 0;
    params.multiline = multiline;
    params.secure = secure;
    KeyboardDelegate::Instance().setKeyboardParams(params);
}

void KeyboardShellShow()
{
    // Recorded before the lookup, so the call appears in the recording even when there is no
    // keyboard to show.
    RecordShellCall("KeyboardShellShow");
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->show();
}

void KeyboardShellHide()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->hide();
}

void KeyboardShellSetText(const char* text)
{
    const std::string utf8 = text != nullptr ? text : "";
    // The check comes before Instance(), so rejected text neither creates the keyboard nor
    // replaces the text it holds. A lone byte C3, for example, is refused because its second byte
    // is absent.
    if (!IsValidUTF8(utf8))
    {
        LogError("Keyboard: text is not valid UTF-8; ignored");
        return;
    }
    KeyboardDelegate::Instance().setText(utf8);
}

std::string KeyboardShellGetText() { return EngineStringFromSystem(KeyboardDelegate::Instance().getText().c_str()); }

bool KeyboardShellIsActive()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->active();
}

bool KeyboardShellIsDone()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->done();
}

bool KeyboardShellWasCanceled()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->canceled();
}

void KeyboardShellSetInputHidden(bool hidden)
{
    // Stored first and unconditionally; a keyboard that is already active is then told to update,
    // and an inactive one is left alone.
    KeyboardDelegate::SetRequestedInputHidden(hidden);
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard != nullptr && keyboard->active())
        keyboard->updateInputHidden();
}
