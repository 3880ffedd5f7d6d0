// The one on-screen keyboard of the process: owns the text field, the text
// view and the toolbar, shows them over the game view while the system
// keyboard is up, and follows the system keyboard's show, hide and frame
// changes. Scripts reach it through the KeyboardShell functions. Lives from
// launch to the end of the process. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Classes/Shell/Keyboard/KeyboardControls.h"
#include "Platform/Host/HostTextInput.h"

// What a script's keyboard asks of the platform keyboard.
struct KeyboardParams
{
    // Absent reads as the empty string.
    const char* text = nullptr;
    const char* placeholder = nullptr;
    int64_t keyboardType = 0;
    // 0 the platform default, 1 no autocorrection.
    int64_t autocorrectionType = 0;
    // 0 default, 1 alert.
    int64_t keyboardAppearance = 0;
    bool multiline = false;
    bool secure = false;
};

class KeyboardDelegate
{
public:
    // At launch; fails its assertion once the instance exists.
    static void Initialize();
    // Creates the instance on first use.
    static KeyboardDelegate& Instance();
    // Null until something created it.
    static KeyboardDelegate* Existing();
    // Around an interface rotation: the keyboard's views leave and come back.
    static void StartReorientation();
    static void FinishReorientation();
    // Ends the instance, so a later use creates a new one (tests).
    static void Destroy();

    // Fails its assertion when an instance exists already.
    KeyboardDelegate();
    ~KeyboardDelegate();
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

    void setKeyboardParams(const KeyboardParams& params);
    void show();
    void hide();
    // The bar's Done and Cancel, and the field's return key.
    void textInputDone();
    void textInputCancel();
    bool textFieldShouldReturn();

    // The system keyboard's notifications; a null frame is one without user info.
    void keyboardDidShow(const Rectf* endFrame);
    void keyboardWillHide();
    void keyboardDidChangeFrame(const Rectf* endFrame);

    void positionInput(const Rectf& keyboard, float x, float y);
    void shouldHideInput(bool hide);
    void updateInputHidden();

    // Text typed on the system keyboard into the input view; what the
    // keyboard type cannot produce is dropped, broken UTF-8 is refused.
    void insertText(const std::string& typed);
    // Removes the last character (a whole UTF-8 sequence) of the input view.
    void deleteBackward();
    // What the host's keyboard typed: text, Backspace, Return (Done on the
    // one-line field, a new line in the text view) and Escape (Cancel).
    void handleHostText(const HostTextEvent& event);

    Rectf queryArea() const;
    std::string getText() const;
    void setText(const std::string& text);
    bool active() const { return _active; }
    bool done() const { return _done; }
    bool canceled() const { return _canceled; }
    bool inputHidden() const { return _inputHidden; }

    const KeyboardControl& textField() const { return textField_; }
    const KeyboardControl& textView() const { return textView_; }
    const KeyboardControl& toolbar() const { return toolbar_; }
    // The control that takes the typing and the one shown above the
    // keyboard; null before the first keyboard.
    const KeyboardControl* inputView() const { return inputView_; }
    const KeyboardControl* editView() const { return editView_; }
    // The system keyboard's own rectangle in game-view points; empty while it is down.
    const Rectf& keyboardFrame() const { return _area; }
    bool multiline() const { return _multiline; }
    int64_t keyboardType() const { return keyboardType_; }

    // The script's wish to hide the input, applied at the next update.
    static void SetRequestedInputHidden(bool hidden);

private:
    void showUI();
    void hideUI();
    void systemHideKeyboard();
    bool takesTyping() const { return inputView_ != nullptr && inputView_->firstResponder; }
    KeyboardControl& activeControl() { return _multiline ? textView_ : textField_; }
    const KeyboardControl& activeControl() const { return _multiline ? textView_ : textField_; }

    KeyboardControl textView_;
    KeyboardControl textField_;
    KeyboardControl toolbar_;
    KeyboardControl* inputView_ = nullptr;
    KeyboardControl* editView_ = nullptr;
    Rectf _area;
    std::string initialText_;
    int64_t keyboardType_ = 0;
    bool _multiline = false;
    bool _inputHidden = false;
    bool _active = false;
    bool _done = false;
    bool _canceled = false;
    bool _rotating = false;
};
