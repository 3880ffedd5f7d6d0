// MoxelEngine.GUISkin: a named set of styles: twenty built-in ones and any
// custom ones, found by name without regard to case. The current skin is
// the one GUI controls draw with.
#pragma once

#include <string>
#include <unordered_map>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/GUISettings.h"
#include "Managed/Engine/GUIStyle.h"
#include "Managed/Engine/ScriptableObject.h"
#include "Platform/ScriptRuntime/Array.h"

namespace MoxelEngine
{
// A skin property: get returns the style, set stores it and rebuilds the cache.
#define MOXEL_GUISKIN_STYLE(property)                                                                                 \
    ostrac::Ref<GUIStyle> property() const { return m_##property; }                                                   \
    void set_##property(GUIStyle* value)                                                                              \
    {                                                                                                                 \
        m_##property = value;                                                                                         \
        Apply();                                                                                                      \
    }

class GUISkin : public ScriptableObject
{
public:
    class SkinChangedDelegate : public Events::TypedDelegate<SkinChangedDelegate>
    {
    };

    // Engine message.
    void OnEnable() { Apply(); }
    void Apply();

    ostrac::Ref<MoxelEngine::Object> font() const { return m_Font; }
    void set_font(MoxelEngine::Object* value);

    MOXEL_GUISKIN_STYLE(box)
    MOXEL_GUISKIN_STYLE(button)
    MOXEL_GUISKIN_STYLE(toggle)
    MOXEL_GUISKIN_STYLE(label)
    MOXEL_GUISKIN_STYLE(textField)
    MOXEL_GUISKIN_STYLE(textArea)
    MOXEL_GUISKIN_STYLE(window)
    MOXEL_GUISKIN_STYLE(horizontalSlider)
    MOXEL_GUISKIN_STYLE(horizontalSliderThumb)
    MOXEL_GUISKIN_STYLE(verticalSlider)
    MOXEL_GUISKIN_STYLE(verticalSliderThumb)
    MOXEL_GUISKIN_STYLE(horizontalScrollbar)
    MOXEL_GUISKIN_STYLE(horizontalScrollbarThumb)
    MOXEL_GUISKIN_STYLE(horizontalScrollbarLeftButton)
    MOXEL_GUISKIN_STYLE(horizontalScrollbarRightButton)
    MOXEL_GUISKIN_STYLE(verticalScrollbar)
    MOXEL_GUISKIN_STYLE(verticalScrollbarThumb)
    MOXEL_GUISKIN_STYLE(verticalScrollbarUpButton)
    MOXEL_GUISKIN_STYLE(verticalScrollbarDownButton)
    MOXEL_GUISKIN_STYLE(ScrollView)

    // One null element and new settings until set.
    ostrac::Array<ostrac::Ref<GUIStyle>> customStyles();
    void set_customStyles(ostrac::Array<ostrac::Ref<GUIStyle>> value);
    ostrac::Ref<GUISettings> settings();

    // Red text that stretches in height, so a control with a wrong style
    // name stays visible. Made on first use.
    static ostrac::Ref<GUIStyle> error();

    void MakeCurrent();
    // Null (with "GUISkin is NULL") for a destroyed skin; null for an
    // unknown name.
    ostrac::Ref<GUIStyle> FindStyle(const ostrac::Ref<ostrac::String>& styleName);
    // An unknown name logs a warning and gives the error style.
    ostrac::Ref<GUIStyle> GetStyle(const ostrac::Ref<ostrac::String>& styleName);
    // Enumerates the cached styles.
    ostrac::Ref<ostrac::Object> GetEnumerator();

    static void add_m_SkinChanged(SkinChangedDelegate* value);
    static void remove_m_SkinChanged(SkinChangedDelegate* value);

    ostrac::Ref<MoxelEngine::Object> m_Font;
    ostrac::Ref<GUIStyle> m_box, m_button, m_toggle, m_label, m_textField, m_textArea, m_window;
    ostrac::Ref<GUIStyle> m_horizontalSlider, m_horizontalSliderThumb, m_verticalSlider, m_verticalSliderThumb;
    ostrac::Ref<GUIStyle> m_horizontalScrollbar, m_horizontalScrollbarThumb, m_horizontalScrollbarLeftButton,
        m_horizontalScrollbarRightButton;
    ostrac::Ref<GUIStyle> m_verticalScrollbar, m_verticalScrollbarThumb, m_verticalScrollbarUpButton,
        m_verticalScrollbarDownButton;
    ostrac::Ref<GUIStyle> m_ScrollView;
    ostrac::Array<ostrac::Ref<GUIStyle>> m_CustomStyles;
    ostrac::Ref<GUISettings> m_Settings;

    static ostrac::Ref<GUIStyle> ms_Error;
    static ostrac::Ref<SkinChangedDelegate> m_SkinChanged;
    static ostrac::Ref<GUISkin> current;

private:
    void EnsureConstructed();
    void BuildStyleCache();

    // Keys are the names folded to upper case (ordinal, case-insensitive).
    std::unordered_map<std::u16string, ostrac::Ref<GUIStyle>> m_Styles;
    bool m_HasStyleCache = false;
    bool m_Constructed = false;
};

#undef MOXEL_GUISKIN_STYLE
}  // namespace MoxelEngine
