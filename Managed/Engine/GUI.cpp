// The managed half of GUI: boxes, text fields, the window callback and
// the settings' checks are managed; labels, buttons and windows are
// internal calls.
#include "Managed/Engine/GUI.h"

#include <chrono>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Event.h"
#include "Managed/Engine/GUILayout.h"
#include "Managed/Engine/GUILayoutUtility.h"
#include "Managed/Engine/GUIUtility.h"
#include "Managed/Engine/TextEditor.h"
#include "Managed/Engine/TouchScreenKeyboard.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/TypeObject.h"
#include "Runtime/InternalCalls/GUICalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ostrac::String;

// Ticks (100 ns) from the start of year 1 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000;

// The hint of a kind of control: a hash of a fixed word, the same for a run.
int32_t StringHashCode(const char* text)
{
    // Unsigned, because the multiplication may wrap on longer words and signed overflow is
    // undefined. "Box" gives 177639, then 5862198, then 193452654.
    uint32_t hash = 5381;
    for (const char* c = text; *c != '\0'; ++c)
        hash = hash * 33u + static_cast<unsigned char>(*c);
    return static_cast<int32_t>(hash);
}

// Turns a null style into a script exception before its m_Ptr is read or it is drawn.
GUIStyle& RequireStyle(GUIStyle* style)
{
    if (style == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    return *style;
}

GUISkin& RequireSkin(GUISkin* skin)
{
    if (skin == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    return *skin;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The left and top edges count as inside, the right and bottom ones do not: a rect from 0 to 10
// contains 0 but not 10, so two adjoining rects do not both claim a point on their shared edge.
bool Inside(const Rect& rect, const Vector2& point)
{
    return point.x >= rect.xMin() && point.x < rect.xMax() && point.y >= rect.yMin() && point.y < rect.yMax();
}

// The editor is looked up by control id, so what DoTextField stores on it at a mouse press, such
// as the open keyboard, is found again at a later repaint.
Ref<TextEditor> EditorOf(int32_t controlID)
{
    return ostrac::CastTo<TextEditor>(GUIUtility::GetStateObject(ostrac::TypeOf<TextEditor>(), controlID));
}

// Without a current event the answer is Ignore, so callers that compare with MouseDown or Repaint
// simply do nothing.
EventType CurrentType() { return Event::current() ? Event::current()->type() : EventType::Ignore; }
}  // namespace

float GUI::scrollStepSize = 10.0f;
int32_t GUI::scrollControlID = 0;
// -1 means that no text field has been pressed yet.
int32_t GUI::hotTextField = -1;
Ref<GUISkin> GUI::s_Skin;
Rect GUI::s_ToolTipRect{0.0f, 0.0f, 0.0f, 0.0f};
int32_t GUI::boxHash = StringHashCode("Box");
int32_t GUI::repeatButtonHash = StringHashCode("repeatButton");
int32_t GUI::toggleHash = StringHashCode("Toggle");
int32_t GUI::buttonGridHash = StringHashCode("ButtonGrid");
int32_t GUI::sliderHash = StringHashCode("Slider");
int32_t GUI::beginGroupHash = StringHashCode("BeginGroup");
int32_t GUI::scrollviewHash = StringHashCode("scrollView");
Ref<MoxelEngineInternal::GenericStack> GUI::s_ScrollViewStates;
ostrac::DateTime GUI::nextScrollStepTime{};
int32_t GUI::scrollTroughSide = 0;

// The static constructor's objects, made before the first use.
void GUI::EnsureStatics()
{
    // The stack doubles as the "already made" mark, so the start time below is set only once.
    if (s_ScrollViewStates)
        return;
    s_ScrollViewStates = MoxelEngineInternal::GenericStack::Create();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Microseconds times 10 are ticks of 100 ns: one second is 1,000,000 microseconds or
    // 10,000,000 ticks.
    nextScrollStepTime.ticks =
        kUnixEpochTicks + std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count() * 10;
}

Ref<String> CutToMaxLength(String* text, int32_t maxLength)
{
    // A negative maxLength means no limit. Null and texts that fit come back as the same string.
    if (text == nullptr || maxLength < 0 || text->GetLength() <= maxLength)
        return text;
    int32_t length = maxLength;
    const char16_t* units = text->GetChars();
    // Does not cut a surrogate pair in half. Two letters and one pair are 4 units; with maxLength
    // 3 the cut would fall between the halves, so the length drops to 2. Reading units[length]
    // stays within the text because the text is longer than maxLength here.
    if (length > 0 && IsHighSurrogate(units[length - 1]) && IsLowSurrogate(units[length]))
        --length;
    return String::CreateUtf16(units, length);
}

Ref<GUISkin> GUI::skin()
{
    GUIUtility::CheckOnGUI();
    return s_Skin;
}

// A null or no longer existing skin selects the default one, so passing null is the way to reset
// it.
void GUI::set_skin(GUISkin* value)
{
    GUIUtility::CheckOnGUI();
    EnsureStatics();
    Ref<GUISkin> chosen = value;
    if (!MoxelEngine::Object::Exists(value))
        chosen = GUIUtility::GetDefaultSkin();
    s_Skin = chosen;
    RequireSkin(chosen.Get()).MakeCurrent();
}

void GUI::set_changed(bool value)
{
    Calls::GUI::set_changed(value);
}

void GUI::set_enabled(bool value)
{
    Calls::GUI::set_enabled(value);
}

void GUI::set_depth(int32_t value)
{
    Calls::GUI::set_depth(value);
}

void GUI::Label(Rect position, const Ref<String>& text, GUIStyle* style)
{
    Label(position, GUIContent::Temp(text).Get(), style);
}

void GUI::Label(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIStyle& drawn = RequireStyle(style);
    Calls::GUI::INTERNAL_CALL_DoLabel(&position, content, drawn.m_Ptr);
}

void GUI::Box(Rect position, const Ref<String>& text)
{
    Box(position, GUIContent::Temp(text).Get(), RequireSkin(s_Skin.Get()).box().Get());
}

void GUI::Box(Rect position, const Ref<String>& text, GUIStyle* style)
{
    Box(position, GUIContent::Temp(text).Get(), style);
}

void GUI::Box(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    // The id is taken for every event type, not only when drawing, so the controls that follow get
    // the same ids in each pass.
    const int32_t id = GUIUtility::GetControlID(boxHash, FocusType::Passive);
    // The style is checked only when it is needed: a null style raises at Repaint and goes
    // unnoticed in other events.
    if (CurrentType() == EventType::Repaint)
        RequireStyle(style).Draw(position, content, id, false);
}

bool GUI::Button(Rect position, GUIContent* content)
{
    return DoButton(position, content, RequireSkin(s_Skin.Get()).button().Get());
}

bool GUI::Button(Rect position, const Ref<String>& text, GUIStyle* style)
{
    return DoButton(position, GUIContent::Temp(text).Get(), style);
}

bool GUI::Button(Rect position, GUIContent* content, GUIStyle* style) { return DoButton(position, content, style); }

bool GUI::DoButton(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIStyle& drawn = RequireStyle(style);
    return Calls::GUI::INTERNAL_CALL_DoButton(&position, content, drawn.m_Ptr);
}

// Runs one event of a text field typed into through the on-screen keyboard: a press opens the
// keyboard, and each repaint takes its text over and draws it. The content is both input and
// output, as the caller finds the resulting text in it. A non-null secureText marks a password
// field.
void GUI::DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                      GUIStyle* style, const Ref<String>& secureText, char16_t maskChar)
{
    // The caller's content itself is shortened, so an overlong text is cut even if nobody edits
    // it.
    content->set_text(CutToMaxLength(content->text().Get(), maxLength).Get());
    GUIUtility::CheckOnGUI();
    Ref<TextEditor> editor = EditorOf(id);
    // The editor is a script-visible state object whose content a script may have cleared.
    if (!editor->content)
        ostrac::Raise<ostrac::NullReferenceException>();
    editor->content->set_text(content->text().Get());
    editor->SaveBackup();
    editor->position = position;
    editor->style = style;
    editor->multiline = multiline;
    editor->controlID = id;
    editor->ClampPos();
    const Ref<Event> event = Event::current();
    const EventType eventType = CurrentType();
    if (GUIUtility::keyboardControl() == id && eventType != EventType::Layout)
        editor->UpdateScrollOffset();

    // MouseDown can only come from an existing event, so the event needs no null test here.
    if (eventType == EventType::MouseDown && Inside(position, event->mousePosition()))
    {
        GUIUtility::set_hotControl(id);
        // Only the field pressed last keeps a keyboard: with hotTextField 7 and a press on 9, the
        // editor of 7 lets go of its keyboard before 9 opens one.
        if (hotTextField != -1 && hotTextField != id)
            EditorOf(hotTextField)->keyboardOnScreen = nullptr;
        hotTextField = id;
        if (GUIUtility::keyboardControl() != id)
            GUIUtility::set_keyboardControl(id);
        String* shown = secureText != nullptr ? secureText.Get() : content->text().Get();
        editor->keyboardOnScreen = TouchScreenKeyboard::Open(shown, TouchScreenKeyboardType::Default, true, multiline,
                                                             secureText != nullptr);
        // Marks the press as used, so controls handled later do not react to it too.
        event->Use();
        return;
    }
    if (eventType != EventType::Repaint)
        return;
    if (editor->keyboardOnScreen)
    {
        // The text is taken before done() is tested, so the final state of the keyboard is kept.
        // It is cut again because the keyboard may return more than maxLength allows.
        content->set_text(CutToMaxLength(editor->keyboardOnScreen->text().Get(), maxLength).Get());
        if (editor->keyboardOnScreen->done())
        {
            editor->keyboardOnScreen = nullptr;
            // The changed flag is raised when the keyboard is done, not at each character typed.
            set_changed(true);
        }
    }
    // The real text is set aside, the mask is drawn in its place, and the real text is put back
    // after drawing; without that last step the caller would receive the mask characters as the
    // password.
    const Ref<String> text = content->text();
    if (secureText != nullptr)
        content->set_text(PasswordFieldGetStrToShow(text.Get(), maskChar).Get());
    RequireStyle(style).Draw(position, content, id, false);
    content->set_text(text.Get());
}

// Masks only in the Repaint and MouseDown events; in others the password comes back unchanged.
Ref<String> GUI::PasswordFieldGetStrToShow(const Ref<String>& password, char16_t maskChar)
{
    const EventType eventType = CurrentType();
    if (password == nullptr || (eventType != EventType::Repaint && eventType != EventType::MouseDown))
        return password;
    // One mask character per UTF-16 unit, so a character stored as a surrogate pair shows as two.
    const std::u16string mask(static_cast<size_t>(password->GetLength()), maskChar);
    return String::CreateUtf16(mask.data(), static_cast<int32_t>(mask.size()));
}

Rect GUI::ModalWindow(int32_t id, Rect clientRect, WindowFunction* func, const Ref<String>& text)
{
    GUISkin& active = RequireSkin(s_Skin.Get());
    return DoModalWindow(id, clientRect, func, GUIContent::Temp(text).Get(), active.window().Get(), &active);
}

Rect GUI::DoModalWindow(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* content, GUIStyle* style,
                        GUISkin* skin)
{
    // Filled in by the internal call through the pointer; the zero rect is only its starting
    // value.
    Rect result(0.0f, 0.0f, 0.0f, 0.0f);
    Calls::GUI::INTERNAL_CALL_DoModalWindow(id, &clientRect, func, content, style, skin, &result);
    return result;
}

void GUI::CallWindowDelegate(WindowFunction* func, int32_t id, GUISkin* _skin, int32_t forceRect, float width,
                             float height, GUIStyle* style)
{
    // A modal window runs inside its caller's OnGUI, whose own layout goes on
    // after the window: the caller's cache is made current again at the end.
    GUILayoutUtility::EnsureStatics();
    // A reference to the cache object, not a copy: SelectIDList changes this same object, so its
    // three members have to be saved before that call and written back afterwards.
    GUILayoutUtility::LayoutCache& current = *GUILayoutUtility::current;
    const Ref<GUILayoutGroup> callerTopLevel = current.topLevel;
    const Ref<MoxelEngineInternal::GenericStack> callerGroups = current.layoutGroups;
    const Ref<GUILayoutGroup> callerWindows = current.windows;
    const auto restoreCaller = [&] {
        current.topLevel = callerTopLevel;
        current.layoutGroups = callerGroups;
        current.windows = callerWindows;
    };

    GUILayoutUtility::SelectIDList(id, true);
    const Ref<GUISkin> remembered = skin();
    try
    {
        // Read once, so that BeginWindow and Layout stay paired even if the window function uses
        // the event and thereby changes its type.
        const bool layout = CurrentType() == EventType::Layout;
        if (layout)
        {
            GUILayoutOptions options;
            // With forceRect 0 the options stay empty and no size is imposed; otherwise width and
            // height are both fixed.
            if (forceRect != 0)
                options = LayoutOptions({GUILayout::Width(width), GUILayout::Height(height)});
            GUILayoutUtility::BeginWindow(id, style, options);
        }
        set_skin(_skin);
        if (func != nullptr)
            func->Invoke(id);
        // Comes after the window function, because the function's controls must have added their
        // entries before they can be laid out.
        if (layout)
            GUILayoutUtility::Layout();
    }
    catch (...)
    {
        // Whatever the window function throws, the caller's skin and layout are put back before
        // the exception goes on, so an outer handler finds the caller's state.
        set_skin(remembered.Get());
        restoreCaller();
        throw;
    }
    // If no skin was set before the window, the remembered value is null and set_skin picks the
    // default skin instead of restoring null.
    set_skin(remembered.Get());
    restoreCaller();
}
}  // namespace MoxelEngine

// Nested types carry their outer class in the registered script name.
MOXEL_ENGINE_CLASS(MoxelEngine::GUI::WindowFunction, ostrac::MulticastDelegate, "GUI/WindowFunction") {}
MOXEL_ENGINE_CLASS(MoxelEngine::GUI::ScrollViewState, ostrac::Object, "GUI/ScrollViewState")
{
    OSTRAC_FIELDS(position, visibleRect, viewRect, scrollPosition, apply, hasScrollTo);
}
MOXEL_ENGINE_CLASS(MoxelEngine::GUI, ostrac::Object)
{
    OSTRAC_STATIC_FIELD(scrollStepSize).Private();
    OSTRAC_STATIC_FIELD(scrollControlID).Private();
    OSTRAC_STATIC_FIELD(hotTextField).Private();
    OSTRAC_STATIC_FIELD(s_Skin).Private();
    OSTRAC_STATIC_FIELD(s_ToolTipRect).Private();
    OSTRAC_STATIC_FIELD(boxHash).Private();
    OSTRAC_STATIC_FIELD(repeatButtonHash).Private();
    OSTRAC_STATIC_FIELD(toggleHash).Private();
    OSTRAC_STATIC_FIELD(buttonGridHash).Private();
    OSTRAC_STATIC_FIELD(sliderHash).Private();
    OSTRAC_STATIC_FIELD(beginGroupHash).Private();
    OSTRAC_STATIC_FIELD(scrollviewHash).Private();
    OSTRAC_STATIC_FIELD(s_ScrollViewStates).Private();
    OSTRAC_STATIC_FIELD(scrollTroughSide).Private();
    OSTRAC_METHOD(CallWindowDelegate);
}
