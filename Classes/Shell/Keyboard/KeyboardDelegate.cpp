/*
 * Runs a keyboard session from a script's parameters to Done or Cancel. setKeyboardParams picks
 * the control that takes typing (inputView_) and the one laid over the game (editView_); show
 * attaches the latter still hidden, and the system keyboard's frame notifications place and reveal
 * it. Host text events enter through a file-level handler and change the control that has focus.
 * The script's wish to hide the input waits in file globals until a session starts or the input is
 * positioned. setKeyboardParams has to come before show, which does nothing while the two pointers
 * are null.
 */
#include "Classes/Shell/Keyboard/KeyboardDelegate.h"

#include <cmath>

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/App/ShellProcess.h"
#include "Classes/Shell/Device/DeviceSettings.h"
#include "Classes/Shell/Keyboard/KeyboardTypes.h"
#include "Classes/Shell/Keyboard/SystemKeyboardPanel.h"
#include "Classes/Shell/Views/GameViewSize.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchBuffer.h"

namespace
{
// Lives to the end of the process: never destroyed at exit, when the touch
// buffer it leaves may be gone already.
KeyboardDelegate* g_Instance = nullptr;
// Set by the constructor itself, so host text also reaches a delegate that was built directly and
// not through Instance().
KeyboardDelegate* g_Constructed = nullptr;
bool g_RequestedInputHidden = false;
// Raised by each request and lowered by updateInputHidden, so one request is applied once and a
// later direct shouldHideInput call is not overwritten by an old wish.
bool g_InputHiddenChanged = false;

const std::vector<KeyboardBarItem> kViewToolbarItems = {KeyboardBarItem::kDone, KeyboardBarItem::kCancel};
const std::vector<KeyboardBarItem> kFieldToolbarItems = {KeyboardBarItem::kTextField, KeyboardBarItem::kDone,
                                                         KeyboardBarItem::kCancel};

// The bar above a one-line field and its distance from the keyboard's top.
constexpr float kToolbarHeight = 48.0f;
// Room the bar leaves beside the field for Done and Cancel.
constexpr float kToolbarButtonsWidth = 154.0f;
constexpr float kDenseScreenDPI = 300.0f;
// This platform has no status bar above the game.
constexpr float kStatusBarHeight = 0.0f;

ShellView* GameView()
{
    const MoxelAppController* controller = GetAppController();
    return controller != nullptr ? controller->rootView() : nullptr;
}

// The engine sees the input method's pending text whether or not the
// keyboard is up (GUI text fields measure with it); committed text ends it.
void ForwardCompositionToEngine(const HostTextEvent& event)
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    // A composition that is not valid UTF-8 becomes the empty string, which clears what the engine
    // held before instead of leaving it stale.
    if (event.kind == HostTextEventKind::kComposition)
        input->SetCompositionString(IsValidUTF8(event.text) ? event.text : std::string());
    else if (event.kind == HostTextEventKind::kText)
        input->SetCompositionString(std::string());
}

void HandleHostTextEvent(const HostTextEvent& event)
{
    ForwardCompositionToEngine(event);
    if (g_Constructed != nullptr)
        g_Constructed->handleHostText(event);
}

// Gives 0 when the view has no size; keyboardDidChangeFrame then takes a frame with y of 0 or more
// as off screen.
float GameViewHeight()
{
    float width = 0.0f;
    float height = 0.0f;
    return GetGameViewSize(width, height) ? height : 0.0f;
}
}  // namespace

void KeyboardDelegate::Initialize()
{
    if (g_Instance != nullptr)
    {
        ShellAssertionFailure("[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    g_Instance = new KeyboardDelegate;
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (g_Instance == nullptr)
        g_Instance = new KeyboardDelegate;
    return *g_Instance;
}

KeyboardDelegate* KeyboardDelegate::Existing() { return g_Instance; }

void KeyboardDelegate::Destroy()
{
    delete g_Instance;
    g_Instance = nullptr;
    // The globals outlive the instance, so they are reset here to keep the next one from starting
    // with the old wish.
    g_RequestedInputHidden = false;
    g_InputHiddenChanged = false;
}

void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->_active)
        return;
    // Uses hideUI and not hide, which would set _done and make the rotation look like the end of
    // input to a script.
    keyboard->hideUI();
    keyboard->_rotating = true;
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    // Tests _rotating and not _active, because a hide notification during the rotation can clear
    // _active while the keyboard still has to come back.
    if (keyboard == nullptr || !keyboard->_rotating)
        return;
    keyboard->showUI();
    keyboard->_rotating = false;
}

void KeyboardDelegate::SetRequestedInputHidden(bool hidden)
{
    g_RequestedInputHidden = hidden;
    g_InputHiddenChanged = true;
}

KeyboardDelegate::KeyboardDelegate()
{
    // The first one stays the one; a second is a programming error.
    if (g_Constructed != nullptr)
        ShellAssertionFailure("You can have only one instance of KeyboardDelegate");
    else
    {
        g_Constructed = this;
        SetHostTextHandler(&HandleHostTextEvent);
    }

    textView_.frame = Rectf{0.0f, 480.0f, 480.0f, 30.0f};
    textView_.fontSize = 18.0;
    textView_.hidden = true;

    textField_.frame = Rectf{0.0f, 0.0f, 120.0f, 30.0f};
    textField_.borderStyle = 3;
    textField_.fontSize = 20.0;
    textField_.clearButtonMode = 1;

    toolbar_.frame = Rectf{0.0f, 160.0f, 320.0f, 64.0f};
    toolbar_.hidden = true;
    // Taps on the bar are the keyboard's, never the game's.
    SetViewTouchProcessing(&toolbar_, 0);
}

KeyboardDelegate::~KeyboardDelegate()
{
    SystemKeyboardDelegateEnded(*this);
    DropViewTouchProcessing(&toolbar_);
    // A surplus instance never registered itself, so its end must leave the first one's handler in
    // place.
    if (g_Constructed == this)
    {
        SetHostTextHandler(nullptr);
        g_Constructed = nullptr;
    }
}

void KeyboardDelegate::setKeyboardParams(const KeyboardParams& params)
{
    // Closes the running session while inputView_ and editView_ still name its controls; after the
    // switch below, the old view would stay attached. The _done this sets is cleared again further
    // down.
    if (_active)
        hide();
    initialText_ = params.text != nullptr ? params.text : "";
    keyboardType_ = params.keyboardType;
    _multiline = params.multiline;

    // activeControl() chooses by _multiline, so the flag has to be assigned before this call.
    KeyboardControl& control = activeControl();
    if (!_multiline)
    {
        control.placeholder = params.placeholder != nullptr ? params.placeholder : "";
        // Stays the text view's bar from here on, as later multi-line keyboards show it.
        textView_.inputAccessoryView = &toolbar_;
    }
    control.text = initialText_;
    control.keyboardType = params.keyboardType;
    control.autocorrectionType = params.autocorrectionType;
    control.secureTextEntry = params.secure;
    control.keyboardAppearance = params.keyboardAppearance;

    toolbar_.items = _multiline ? kViewToolbarItems : kFieldToolbarItems;
    // For one line the two differ: typing goes to the field, while the toolbar that carries it is
    // added to the game. For multi-line input both are the text view.
    inputView_ = &control;
    editView_ = _multiline ? &textView_ : &toolbar_;

    // Reads keyboardType_, so it must follow that assignment: a type that cannot hide its input
    // turns the wish down.
    shouldHideInput(g_RequestedInputHidden);
    _done = false;
    _canceled = false;
    _active = true;
}

void KeyboardDelegate::shouldHideInput(bool hide) { _inputHidden = hide && KeyboardTypeCanHideInput(keyboardType_); }

void KeyboardDelegate::show() { showUI(); }

void KeyboardDelegate::hide()
{
    hideUI();
    _done = true;
}

void KeyboardDelegate::showUI()
{
    if (editView_ == nullptr || inputView_ == nullptr)
        return;
    // Stays hidden until positionInput knows the keyboard's frame; shown now, it would appear at
    // the place left by an earlier session.
    editView_->hidden = true;
    if (ShellView* game = GameView())
        game->addSubview(editView_);
    // takesTyping checks this flag, so host text is ignored until it is set.
    inputView_->firstResponder = true;
    SystemKeyboardFocusChanged(*this, true);
}

void KeyboardDelegate::hideUI()
{
    if (inputView_ != nullptr)
    {
        inputView_->firstResponder = false;
        // Text still being composed is dropped here, not added to the control's text.
        inputView_->markedText.clear();
    }
    if (editView_ != nullptr)
    {
        editView_->removeFromSuperview();
        editView_->hidden = true;
    }
    SystemKeyboardFocusChanged(*this, false);
}

void KeyboardDelegate::textInputDone() { hide(); }

void KeyboardDelegate::textInputCancel()
{
    // Cancel ends in hide as well, so both canceled and done read true afterwards, and getText
    // returns the initial text.
    _canceled = true;
    hide();
}

bool KeyboardDelegate::textFieldShouldReturn()
{
    hide();
    return true;
}

void KeyboardDelegate::keyboardDidShow(const Rectf* endFrame)
{
    if (endFrame == nullptr || inputView_ == nullptr)
        return;
    positionInput(*endFrame, endFrame->x, endFrame->y);
    _active = true;
}

void KeyboardDelegate::keyboardDidChangeFrame(const Rectf* endFrame)
{
    if (endFrame == nullptr || inputView_ == nullptr)
        return;
    _active = true;
    // A top edge at or below the view's bottom means the keyboard has slid out. In a view 320
    // high, y = 320 hides the input and y = 200 positions it.
    if (endFrame->y >= GameViewHeight())
    {
        systemHideKeyboard();
        return;
    }
    positionInput(*endFrame, endFrame->x, endFrame->y);
}

void KeyboardDelegate::keyboardWillHide() { systemHideKeyboard(); }

void KeyboardDelegate::systemHideKeyboard()
{
    // The toolbar is never the first responder, so a one-line keyboard turns inactive here. The
    // text view is both edit and input view, so a multi-line one stays active while it has focus.
    _active = editView_ != nullptr && editView_->firstResponder;
    if (editView_ != nullptr)
        editView_->hidden = true;
    _area = Rectf();
}

void KeyboardDelegate::positionInput(const Rectf& keyboard, float, float)
{
    if (_multiline)
    {
        // The view starts 48 above the keyboard and is taller than that, so its lower part lies
        // behind it: 52 of 100 points, or 27 of 75 on a dense screen.
        const float height = MoxelScreenDPI() > kDenseScreenDPI ? 75.0f : 100.0f;
        textView_.frame = Rectf{0.0f, keyboard.y - kToolbarHeight, keyboard.width, height};
    }
    else
    {
        // With the keyboard at y = 200 and 480 wide, the bar spans 152 to 200 and the field gets
        // 480 - 154 = 326.
        const float top = keyboard.y - kToolbarHeight - std::trunc(kStatusBarHeight);
        toolbar_.frame = Rectf{0.0f, top, keyboard.width, kToolbarHeight};
        textField_.frame.width = keyboard.width - kToolbarButtonsWidth;
    }
    _area = keyboard;
    updateInputHidden();
}

void KeyboardDelegate::updateInputHidden()
{
    if (g_InputHiddenChanged)
    {
        shouldHideInput(g_RequestedInputHidden);
        g_InputHiddenChanged = false;
    }
    textField_.returnKeyType = _inputHidden ? kReturnKeyDone : kReturnKeyDefault;
    // Both are set because the one-line field is a control of its own inside the bar, and the
    // overlay tests its flag separately.
    if (editView_ != nullptr)
        editView_->hidden = _inputHidden;
    if (inputView_ != nullptr)
        inputView_->hidden = _inputHidden;
}

// The visible input counts as part of the keyboard. A keyboard at y = 200, 120 high, with a
// 48-point bar above it gives a rectangle from y = 152, 168 high.
Rectf KeyboardDelegate::queryArea() const
{
    if (editView_ == nullptr || editView_->hidden)
        return _area;
    return UnionOfRects(_area, editView_->frame);
}

std::string KeyboardDelegate::getText() const
{
    if (_canceled)
        return initialText_;
    return activeControl().text;
}

// Takes the text without the UTF-8 check or the type filter of insertText. The initial text is
// untouched, so a later Cancel still returns what setKeyboardParams was given.
void KeyboardDelegate::setText(const std::string& text) { activeControl().text = text; }

void KeyboardDelegate::insertText(const std::string& typed)
{
    // One broken sequence refuses the whole string; the filter for the keyboard type sees valid
    // text only.
    if (!IsValidUTF8(typed))
    {
        LogError("Keyboard: typed text is not valid UTF-8; ignored");
        return;
    }
    if (takesTyping())
        inputView_->text += FilterTypedText(keyboardType_, typed);
}

void KeyboardDelegate::deleteBackward()
{
    if (!takesTyping() || inputView_->text.empty())
        return;
    std::string& text = inputView_->text;
    size_t start = text.size() - 1;
    // Continuation bytes have the form 10xxxxxx, so the loop steps back over them to the lead
    // byte. For the bytes C3 A9 it moves from A9 to C3 and both are erased. The start > 0 test
    // stops it at the front of the string.
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    text.erase(start);
}

void KeyboardDelegate::handleHostText(const HostTextEvent& event)
{
    if (!takesTyping())
        return;
    switch (event.kind)
    {
    case HostTextEventKind::kText:
        insertText(event.text);
        break;
    case HostTextEventKind::kDeleteBackward:
        deleteBackward();
        break;
    case HostTextEventKind::kReturn:
        // The new line goes through insertText, so the keyboard type's filter applies to it too.
        if (_multiline)
            insertText("\n");
        else
            textFieldShouldReturn();
        break;
    case HostTextEventKind::kCancel:
        textInputCancel();
        break;
    case HostTextEventKind::kComposition:
        // Shown after the text but not part of it until the input method commits.
        inputView_->markedText = IsValidUTF8(event.text) ? event.text : std::string();
        break;
    }
    // A commit ends the composition even if the filter dropped all of the typed text.
    if (event.kind == HostTextEventKind::kText && inputView_ != nullptr)
        inputView_->markedText.clear();
}
