// MoxelEngine.GUIStyle: how a control looks and measures itself. It owns a
// native style (m_Ptr); the wrappers of its states and offsets are made on
// first use. They keep the style alive while a script holds them, and the
// style refers to them weakly so the two never hold each other.
#pragma once

#include <cmath>
#include <cstdint>

#include "Managed/Engine/GUIContent.h"
#include "Managed/Engine/GUIStyleState.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/RectOffset.h"
#include "Managed/Engine/TextAnchor.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Managed/Engine/Vector2.h"
#include "Platform/ScriptRuntime/WeakRef.h"
#include "Runtime/InternalCalls/GUIStyleCalls.h"

namespace MoxelEngine
{
enum class ImagePosition : int32_t
{
    ImageLeft = 0,
    ImageAbove = 1,
    ImageOnly = 2,
    TextOnly = 3,
};

class GUIStyle : public ostrac::Object
{
public:
    static ostrac::Ref<GUIStyle> Create();
    // The constructor's native half: a new default native style.
    void Init();
    // A copy of the other style's native style.
    static ostrac::Ref<GUIStyle> Create(GUIStyle* other);
    void Finalize();

    // An empty style, made on first use.
    static ostrac::Ref<GUIStyle> none();

    ostrac::Ref<ostrac::String> name() const;
    void set_name(const ostrac::Ref<ostrac::String>& value);
    ostrac::Ref<GUIStyleState> normal();
    ostrac::Ref<RectOffset> margin();
    ostrac::Ref<RectOffset> padding();
    ImagePosition imagePosition() const;
    void set_alignment(TextAnchor value);
    MOXEL_GUI_STYLE_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)
    void set_fontSize(int32_t value);
    // The font's line height rounded to whole pixels (RoundLineHeight).
    float lineHeight() const;
    // Halves away from zero.
    static float RoundLineHeight(float nativeLineHeight) { return std::round(nativeLineHeight); }
    bool isHeightDependantOnWidth() const;

    void Draw(Rect position, GUIContent* content, int32_t controlID);
    // A null content logs its error and draws nothing.
    void Draw(Rect position, GUIContent* content, int32_t controlID, bool on);
    Vector2 GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex) const;
    Vector2 CalcSize(GUIContent* content) const;
    float CalcHeight(GUIContent* content, float width) const;
    void CalcMinMaxWidth(GUIContent* content, float* minWidth, float* maxWidth) const;
    // Null selects the engine's built-in font.
    static void SetDefaultFont(ostrac::Object* font);

    // Run after the style's native value was read from stored data.
    void InternalOnAfterDeserialize();

    // "GUIStyle 'name'"
    ostrac::Ref<ostrac::String> ToString() const;
    // The current skin's style of that name; with no current skin the
    // error style (logged).
    static ostrac::Ref<GUIStyle> op_Implicit(const ostrac::Ref<ostrac::String>& str);

    static bool showKeyboardFocus;
    // The runtime clears its registered statics at shutdown, while the
    // memory behind them still exists.
    static ostrac::Ref<GUIStyle> s_None;

    void* m_Ptr = nullptr;
    ostrac::WeakRef<GUIStyleState> m_Normal;
    ostrac::WeakRef<GUIStyleState> m_Hover;
    ostrac::WeakRef<GUIStyleState> m_Active;
    ostrac::WeakRef<GUIStyleState> m_Focused;
    ostrac::WeakRef<GUIStyleState> m_OnNormal;
    ostrac::WeakRef<GUIStyleState> m_OnHover;
    ostrac::WeakRef<GUIStyleState> m_OnActive;
    ostrac::WeakRef<GUIStyleState> m_OnFocused;
    ostrac::WeakRef<RectOffset> m_Border;
    ostrac::WeakRef<RectOffset> m_Padding;
    ostrac::WeakRef<RectOffset> m_Margin;
    ostrac::WeakRef<RectOffset> m_Overflow;

private:
    ostrac::Ref<RectOffset> OffsetWrapper(ostrac::WeakRef<RectOffset>& kept, int32_t index);
};
}  // namespace MoxelEngine
