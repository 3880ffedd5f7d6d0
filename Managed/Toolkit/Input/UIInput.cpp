/*
 * Edits a line or block of text shown in a label. Characters come either from OnInput messages
 * through Type, or from the on-screen keyboard that Update polls; both pass the validator and end
 * in UpdateLabel, which cuts the text and draws it with composition text and caret. mText holds
 * the plain text, while the label may show the default text, a caret or only the tail. Selection
 * is shared through UICamera, and Submit hands the text out and then gives the selection up. Init
 * must run before the label is changed, since it records the label's original look.
 */
#include "Managed/Toolkit/Input/UIInput.h"

#include <algorithm>
#include <string>

#include "Managed/Engine/Input.h"
#include "Managed/Engine/KeyCode.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/ToolkitText.h"
#include "Managed/Toolkit/Input/UICamera.h"

namespace toolkit
{
namespace
{
std::u16string Units(const String* text)
{
    return text ? std::u16string(text->GetChars(), static_cast<size_t>(text->GetLength())) : std::u16string();
}

Ref<String> Joined(const Ref<String>& a, const Ref<String>& b)
{
    return ToScriptString(Units(a.Get()) + Units(b.Get()));
}

// Moves a left pivot to the right edge of the same row, such as TopLeft to TopRight. Centred and
// right pivots stay as they are.
UIWidget::Pivot RightAnchored(UIWidget::Pivot pivot)
{
    switch (pivot)
    {
        case UIWidget::Pivot::Left:
            return UIWidget::Pivot::Right;
        case UIWidget::Pivot::TopLeft:
            return UIWidget::Pivot::TopRight;
        case UIWidget::Pivot::BottomLeft:
            return UIWidget::Pivot::BottomRight;
        default:
            return pivot;
    }
}
}  // namespace

Ref<UIInput> UIInput::current;

// The validator gets the text accepted so far and the next character, and returns the character to
// insert, or 0 to refuse it.
Ref<UIInput::Validator> UIInput::Validator::Create(char16_t (*function)(String*, char16_t))
{
    Ref<Validator> v = ostrac::New<Validator>();
    v->mCall = function;
    return v;
}

bool UIInput::UsesOnScreenKeyboard()
{
    const MoxelEngine::RuntimePlatform platform = Application::platform();
    return platform == MoxelEngine::RuntimePlatform::IPhonePlayer || platform == MoxelEngine::RuntimePlatform::Android;
}

void UIInput::Init()
{
    // Cleared first, so the methods that call Init on demand run it once even if no label is
    // found.
    mDoInit = false;
    if (!Alive(label))
        label = GetComponentInChildren<UILabel>();
    if (!Alive(label))
    {
        set_enabled(false);
        return;
    }
    // Whatever the label shows at this moment becomes the default text, and its colour the default
    // colour.
    mDefaultText = label->text();
    mDefaultColor = label->color();
    label->set_supportEncoding(false);
    mPivot = label->pivot();
    mPosition = label->cachedTransform()->localPosition().x;
}

void UIInput::set_text(const Ref<String>& value)
{
    // Without this, a value set before first use would be recorded as the default text.
    if (mDoInit)
        Init();
    mText = value ? value : String::Create("");
    CutText();
    if (!Alive(label))
        return;
    const Ref<String> shown = IsEmpty(mText) ? mDefaultText : mText;
    const bool editing = selected();
    label->set_supportEncoding(false);
    label->set_text(editing ? Joined(shown, caratChar) : shown);
    label->set_showLastPasswordChar(editing);
    // The default colour appears only when the field is not being edited and shows the default
    // text.
    label->set_color(editing || !SameText(shown, mDefaultText) ? activeColor : mDefaultColor);
}

bool UIInput::selected() { return UICamera::selectedObject().Get() == gameObject().Get(); }

void UIInput::set_selected(bool value)
{
    if (value)
        UICamera::set_selectedObject(gameObject());
    else if (selected())
        UICamera::set_selectedObject(nullptr);
}

void UIInput::OnEnable()
{
    if (UICamera::IsHighlighted(gameObject()))
        OnSelect(true);
}

void UIInput::OnDisable()
{
    if (UICamera::IsHighlighted(gameObject()))
        OnSelect(false);
}

void UIInput::OnSelect(bool isSelected)
{
    if (mDoInit)
        Init();
    if (!Alive(label) || !enabled() || !gameObject()->activeInHierarchy())
        return;
    if (isSelected)
    {
        // A label showing the default text means nothing was entered, so editing starts from an
        // empty string instead of the placeholder.
        mText = SameText(label->text(), mDefaultText) ? String::Create("") : label->text();
        label->set_color(activeColor);
        if (isPassword)
            label->set_password(true);
        if (UsesOnScreenKeyboard())
        {
            mKeyboard = isPassword
                            ? MoxelEngine::TouchScreenKeyboard::Open(mText, KeyboardType::Default, false, false, true)
                            : MoxelEngine::TouchScreenKeyboard::Open(mText, type);
        }
        else
        {
            MoxelEngine::Input::set_imeCompositionMode(MoxelEngine::IMECompositionMode::On);
            const Ref<Transform> t = label->cachedTransform();
            const Vector2 offset = label->pivotOffset();
            const Vector2 size = label->relativeSize();
            // The composition window is placed at a point of the label taken from its pivot offset
            // and size, converted from label space to world and then to screen.
            const Vector3 world = t->TransformPoint(Vector3(offset.x, offset.y + size.y, 0.0f));
            if (Alive(UICamera::currentCamera))
            {
                const Vector3 screen = UICamera::currentCamera->WorldToScreenPoint(world);
                MoxelEngine::Input::set_compositionCursorPos(Vector2(screen.x, screen.y));
            }
        }
        UpdateLabel();
        return;
    }
    // The keyboard is only hidden: Update still reads it until it is done.
    if (mKeyboard)
        mKeyboard->set_active(false);
    if (IsEmpty(mText))
    {
        label->set_text(mDefaultText);
        label->set_color(mDefaultColor);
        // Masking is lifted so that the default text stays readable; entered password text remains
        // masked.
        if (isPassword)
            label->set_password(false);
    }
    else
    {
        label->set_text(mText);
    }
    label->set_showLastPasswordChar(false);
    MoxelEngine::Input::set_imeCompositionMode(MoxelEngine::IMECompositionMode::Off);
    RestoreLabel();
}

bool UIInput::SubmitsOnReturn() const
{
    // With no live current camera, or with other submit keys, Return counts as text input.
    const Ref<UICamera>& cam = UICamera::current;
    return Alive(cam) &&
           (cam->submitKey0 == MoxelEngine::KeyCode::Return || cam->submitKey1 == MoxelEngine::KeyCode::Return);
}

void UIInput::NotifyChanged()
{
    SendMessage(String::Create(kChangedMessage), this, MoxelEngine::SendMessageOptions::DontRequireReceiver);
}

void UIInput::OnInput(String* input)
{
    if (mDoInit)
        Init();
    // On platforms with an on-screen keyboard the text arrives through Update, so typed messages
    // are ignored.
    if (!selected() || !enabled() || !gameObject()->activeInHierarchy() || UsesOnScreenKeyboard())
        return;
    Type(input);
}

char16_t UIInput::Validated(const std::u16string& text, char16_t c) const
{
    return validator ? validator->Invoke(ToScriptString(text).Get(), c) : c;
}

// Edits a local copy one character at a time and stores it in mText before each notification, so a
// handler reads the current text. With no validator, "ab", a backspace and "c" typed into an empty
// field give "ac" and four notifications.
void UIInput::Type(String* input)
{
    if (mDoInit)
        Init();
    std::u16string text = Units(mText.Get());
    const bool singleLine = Alive(label) && label->maxLineCount() == 1;
    for (const char16_t c : Units(input))
    {
        if (c == u'\b')
        {
            if (text.empty())
                continue;
            text.pop_back();
        }
        else if (c == u'\r' || c == u'\n')
        {
            const bool controlHeld = MoxelEngine::Input::GetKey(MoxelEngine::KeyCode::LeftControl) ||
                                     MoxelEngine::Input::GetKey(MoxelEngine::KeyCode::RightControl);
            // A multi-line field submits on Return and breaks the line on Control+Return; in a
            // single-line field Control makes no difference.
            if (SubmitsOnReturn() && (singleLine || !controlHeld))
            {
                // Submit reads mText, so the local copy is stored first. Input after the
                // submitting Return is dropped.
                mText = ToScriptString(text);
                Submit();
                return;
            }
            const char16_t accepted = Validated(text, c);
            if (accepted == 0)
                continue;
            // A line break is a line feed, and only where there are lines to break.
            if (accepted != u'\r' && accepted != u'\n')
                text.push_back(accepted);
            else if (!singleLine)
                text.push_back(u'\n');
        }
        else if (c >= u' ')
        {
            const char16_t accepted = Validated(text, c);
            if (accepted == 0)
                continue;
            text.push_back(accepted);
        }
        else
        {
            // Other control characters, such as tab, are skipped without reaching the validator.
            continue;
        }
        mText = ToScriptString(text);
        NotifyChanged();
    }
    UpdateLabel();
}

void UIInput::Update()
{
    if (!mKeyboard)
        return;
    const Ref<String> typed = mKeyboard->text();
    // The keyboard holds the whole text, not single keystrokes, so any difference rebuilds it from
    // the start, each character being validated against those already accepted.
    if (!SameText(typed, mText))
    {
        std::u16string text;
        for (const char16_t c : Units(typed.Get()))
        {
            // Past the limit nothing more can stay.
            if (static_cast<int32_t>(text.size()) >= kMaxTextLength)
                break;
            const char16_t accepted = Validated(text, c);
            if (accepted != 0)
                text.push_back(accepted);
        }
        mText = ToScriptString(text);
        // Cut here as well, so the keyboard gets the text the label shows and
        // the next frame's comparison settles.
        CutText();
        if (!SameText(mText, typed))
            mKeyboard->set_text(mText);
        UpdateLabel();
    }
    if (mKeyboard->done())
    {
        // Dropped before submitting, so later frames return early and the text is submitted once.
        mKeyboard = nullptr;
        Submit();
    }
}

void UIInput::Submit()
{
    // Set only while the handlers run, so that they can tell which input is submitting.
    current = this;
    if (onSubmit)
        onSubmit->Invoke(mText.Get());
    if (!Alive(eventReceiver))
        eventReceiver = gameObject();
    eventReceiver->SendMessage(functionName, mText.Get(), MoxelEngine::SendMessageOptions::DontRequireReceiver);
    current = nullptr;
    // Runs after the handlers: if one of them has already selected another object, that choice is
    // kept.
    set_selected(false);
}

void UIInput::CutText()
{
    // A maxChars of zero or less means no limit but kMaxTextLength. With maxChars 5, and
    // kMaxTextLength above that, "abcdefg" becomes "abcde".
    const int32_t limit = maxChars > 0 ? std::min(maxChars, kMaxTextLength) : kMaxTextLength;
    if (mText && mText->GetLength() > limit)
        mText = String::CreateUtf16(mText->GetChars(), limit);
}

void UIInput::UpdateLabel()
{
    if (mDoInit)
        Init();
    CutText();
    if (!Alive(label) || !Alive(label->font()))
        return;
    const bool editing = selected();
    // Composition text and caret go only into the shown string, never into mText.
    Ref<String> shown = editing ? Joined(Joined(mText, MoxelEngine::Input::compositionString()), caratChar) : mText;
    label->set_supportEncoding(false);
    const Ref<Transform> t = label->cachedTransform();
    const float scaleX = t->localScale().x;
    // A label without a line width has no width to fit or wrap to.
    const float width = scaleX != 0.0f ? static_cast<float>(label->lineWidth()) / scaleX : 0.0f;
    if (label->maxLineCount() == 1)
    {
        const Ref<String> tail =
            width > 0.0f ? label->font()->GetEndOfLineThatFits(shown, width, false, UIFont::SymbolStyle::None) : shown;
        if (!SameText(tail, shown))
        {
            shown = tail;
            Vector3 pos = t->localPosition();
            // When only the tail fits, the label is anchored at its right end so the newest
            // characters stay in view. With a saved x of 10 and a line width of 200, the anchor
            // moves to 210.
            pos.x = mPosition + static_cast<float>(label->lineWidth());
            t->set_localPosition(pos);
            label->set_pivot(RightAnchored(mPivot));
        }
        else
        {
            // Text that fits again, for example after deleting, goes back to the original anchor.
            RestoreLabel();
        }
    }
    else if (width > 0.0f)
    {
        shown = label->font()->WrapText(shown, width, 0, false, UIFont::SymbolStyle::None);
    }
    label->set_text(shown);
    label->set_showLastPasswordChar(editing);
}

void UIInput::RestoreLabel()
{
    if (!Alive(label))
        return;
    label->set_pivot(mPivot);
    // Read after the pivot is set, so the saved x has the last word over any shift the pivot
    // change causes.
    Vector3 pos = label->cachedTransform()->localPosition();
    pos.x = mPosition;
    label->cachedTransform()->set_localPosition(pos);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UIInput::Validator, ostrac::MulticastDelegate, "UIInput/Validator") {}
OSTRAC_GAME_CLASS(toolkit::UIInput::SubmitDelegate, ostrac::MulticastDelegate, "UIInput/OnSubmit")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
// The private fields are registered too, in a separate call that marks them as such.
OSTRAC_GAME_CLASS(toolkit::UIInput, MoxelEngine::MonoBehaviour)
{
    OSTRAC_STATIC_FIELD(current);
    OSTRAC_FIELDS(label, maxChars, caratChar, validator, type, isPassword, activeColor, eventReceiver, functionName,
                  onSubmit);
    OSTRAC_FIELDS(mText, mDefaultText, mDefaultColor, mPivot, mPosition, mKeyboard, mDoInit).Private();
}
