// UIInput: makes a label an editable one-field text box, edited while its
// object is the event camera's selection. The label shows the text and a
// caret; on this platform the engine's on-screen keyboard is opened and
// read every frame, elsewhere typed characters arrive as OnInput. Each
// character may pass a validator; submitting (Return, or the keyboard's
// done key) calls a delegate and sends a named message with the text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/TouchScreenKeyboard.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Managed/Toolkit/Widgets/UILabel.h"

namespace toolkit
{
class UIInput : public MonoBehaviour
{
public:
    using KeyboardType = MoxelEngine::TouchScreenKeyboardType;

    // Gives the character to append for the next typed one, or 0 to drop it.
    class Validator : public ostrac::MulticastDelegate
    {
    public:
        template <class C>
        static Ref<Validator> Create(C* target, char16_t (C::*method)(String*, char16_t))
        {
            Ref<Validator> v = ostrac::New<Validator>();
            v->mTarget = target;
            v->mCall = [target, method](String* text, char16_t ch) { return (target->*method)(text, ch); };
            return v;
        }
        static Ref<Validator> Create(char16_t (*function)(String*, char16_t));
        char16_t Invoke(String* currentText, char16_t nextChar) const { return mCall(currentText, nextChar); }

    private:
        Ref<ostrac::Object> mTarget;
        std::function<char16_t(String*, char16_t)> mCall;
    };

    // The script delegate UIInput.OnSubmit; its C++ name keeps clear of the OnSubmit message.
    class SubmitDelegate : public MoxelEngine::Events::TypedDelegate<SubmitDelegate, String*>
    {
    };

    static constexpr char kDefaultCaret[] = "|";
    static constexpr char kDefaultFunctionName[] = "OnSubmit";
    static constexpr char kChangedMessage[] = "OnInputChanged";
    // The most a field keeps whatever maxChars says: the label's own limit.
    static constexpr int32_t kMaxTextLength = UILabel::kMaxTextLength;

    // The input being submitted, while its delegate and message run.
    static Ref<UIInput> current;

    Ref<UILabel> label;
    // 0 or less: no limit but the field's own.
    int32_t maxChars = 0;
    Ref<String> caratChar = String::Create(kDefaultCaret);
    Ref<Validator> validator;
    KeyboardType type = KeyboardType::Default;
    bool isPassword = false;
    Color activeColor = Color::white();
    Ref<GameObject> eventReceiver;
    Ref<String> functionName = String::Create(kDefaultFunctionName);
    Ref<SubmitDelegate> onSubmit;

    const Ref<String>& text() const { return mText; }
    void set_text(const Ref<String>& value);
    bool selected();
    void set_selected(bool value);

    void Init();
    void UpdateLabel();
    void RestoreLabel();
    // The typing of platforms without the on-screen keyboard, which OnInput
    // runs there: backspace, Return and printable characters.
    void Type(String* input);

    void OnEnable();
    void OnDisable();
    void Update();
    void OnSelect(bool isSelected);
    void OnInput(String* input);

private:
    OSTRAC_REGISTRATION_ACCESS;

    static bool UsesOnScreenKeyboard();
    // The text cut to maxChars and to the field's own limit.
    void CutText();
    void Submit();
    void NotifyChanged();
    bool SubmitsOnReturn() const;
    char16_t Validated(const std::u16string& text, char16_t c) const;

    Ref<String> mText = String::Create("");
    Ref<String> mDefaultText = String::Create("");
    Color mDefaultColor = Color::white();
    UIWidget::Pivot mPivot = UIWidget::Pivot::Left;
    float mPosition = 0.0f;
    Ref<MoxelEngine::TouchScreenKeyboard> mKeyboard;
    bool mDoInit = true;
};
}  // namespace toolkit
