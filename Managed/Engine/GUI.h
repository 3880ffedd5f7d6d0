// MoxelEngine.GUI: the controls a script shows from OnGUI at explicit
// rectangles (labels, boxes, buttons, text fields, modal windows) and the
// GUI-wide skin, changed, enabled and depth settings. Each call both draws
// (during Repaint) and handles input, once per event of the pass.
#pragma once

#include <cstdint>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/GUIContent.h"
#include "Managed/Engine/GUISkin.h"
#include "Managed/Engine/GUIStyle.h"
#include "Managed/Engine/GenericStack.h"
#include "Managed/Engine/Rect.h"
#include "Platform/ScriptRuntime/CoreLibrary.h"

namespace MoxelEngine
{
class GUI : public ostrac::Object
{
public:
    class WindowFunction : public Events::TypedDelegate<WindowFunction, int32_t>
    {
    };

    class ScrollViewState : public ostrac::Object
    {
    public:
        Rect position{0.0f, 0.0f, 0.0f, 0.0f};
        Rect visibleRect{0.0f, 0.0f, 0.0f, 0.0f};
        Rect viewRect{0.0f, 0.0f, 0.0f, 0.0f};
        Vector2 scrollPosition{0.0f, 0.0f};
        bool apply = false;
        bool hasScrollTo = false;
    };

    // The active skin; setting null (or a destroyed skin) selects the
    // built-in one.
    static ostrac::Ref<GUISkin> skin();
    static void set_skin(GUISkin* value);
    static void set_changed(bool value);
    static void set_enabled(bool value);
    static void set_depth(int32_t value);

    static void Label(Rect position, const ostrac::Ref<ostrac::String>& text, GUIStyle* style);
    static void Label(Rect position, GUIContent* content, GUIStyle* style);
    static void Box(Rect position, const ostrac::Ref<ostrac::String>& text);
    static void Box(Rect position, const ostrac::Ref<ostrac::String>& text, GUIStyle* style);
    static void Box(Rect position, GUIContent* content, GUIStyle* style);
    static bool Button(Rect position, GUIContent* content);
    static bool Button(Rect position, const ostrac::Ref<ostrac::String>& text, GUIStyle* style);
    static bool Button(Rect position, GUIContent* content, GUIStyle* style);
    // True in the event that clicks the button.
    static bool DoButton(Rect position, GUIContent* content, GUIStyle* style);
    // A text field edited through the on-screen keyboard; `maxLength` -1
    // keeps any length, and a cut never splits a surrogate pair.
    static void DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                            GUIStyle* style, const ostrac::Ref<ostrac::String>& secureText, char16_t maskChar);
    // The mask during Repaint and MouseDown, the password otherwise.
    static ostrac::Ref<ostrac::String> PasswordFieldGetStrToShow(const ostrac::Ref<ostrac::String>& password,
                                                                 char16_t maskChar);
    static Rect ModalWindow(int32_t id, Rect clientRect, WindowFunction* func, const ostrac::Ref<ostrac::String>& text);
    static Rect DoModalWindow(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* content,
                              GUIStyle* style, GUISkin* skin);
    // Called by the engine's window code for each window and event.
    static void CallWindowDelegate(WindowFunction* func, int32_t id, GUISkin* _skin, int32_t forceRect, float width,
                                   float height, GUIStyle* style);

    static float scrollStepSize;
    static int32_t scrollControlID;
    static int32_t hotTextField;
    static ostrac::Ref<GUISkin> s_Skin;
    static Rect s_ToolTipRect;
    static int32_t boxHash;
    static int32_t repeatButtonHash;
    static int32_t toggleHash;
    static int32_t buttonGridHash;
    static int32_t sliderHash;
    static int32_t beginGroupHash;
    static int32_t scrollviewHash;
    static ostrac::Ref<MoxelEngineInternal::GenericStack> s_ScrollViewStates;
    static ostrac::DateTime nextScrollStepTime;
    static int32_t scrollTroughSide;

private:
    static void EnsureStatics();
};

// The text cut to at most maxLength UTF-16 units (any length for a negative
// maxLength), one unit shorter where the cut would split a surrogate pair.
ostrac::Ref<ostrac::String> CutToMaxLength(ostrac::String* text, int32_t maxLength);
}  // namespace MoxelEngine
