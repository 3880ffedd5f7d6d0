// GUISkin's style cache, lookups and the current skin.
#include "Managed/Engine/GUISkin.h"

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Event.h"
#include "Platform/ScriptRuntime/Collections.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ostrac::String;

// Pairs a field, as a member pointer, with its lookup key, so that one loop can serve all the
// built-in fields of whichever skin runs it.
struct BuiltinStyle
{
    Ref<GUIStyle> GUISkin::*field;
    const char* key;
};
// Made, entered and named in this order.
constexpr BuiltinStyle kBuiltinStyles[] = {
    {&GUISkin::m_box, "box"},
    {&GUISkin::m_button, "button"},
    {&GUISkin::m_toggle, "toggle"},
    {&GUISkin::m_label, "label"},
    {&GUISkin::m_window, "window"},
    {&GUISkin::m_textField, "textfield"},
    {&GUISkin::m_textArea, "textarea"},
    {&GUISkin::m_horizontalSlider, "horizontalslider"},
    {&GUISkin::m_horizontalSliderThumb, "horizontalsliderthumb"},
    {&GUISkin::m_verticalSlider, "verticalslider"},
    {&GUISkin::m_verticalSliderThumb, "verticalsliderthumb"},
    {&GUISkin::m_horizontalScrollbar, "horizontalscrollbar"},
    {&GUISkin::m_horizontalScrollbarThumb, "horizontalscrollbarthumb"},
    {&GUISkin::m_horizontalScrollbarLeftButton, "horizontalscrollbarleftbutton"},
    {&GUISkin::m_horizontalScrollbarRightButton, "horizontalscrollbarrightbutton"},
    {&GUISkin::m_verticalScrollbar, "verticalscrollbar"},
    {&GUISkin::m_verticalScrollbarThumb, "verticalscrollbarthumb"},
    {&GUISkin::m_verticalScrollbarUpButton, "verticalscrollbarupbutton"},
    {&GUISkin::m_verticalScrollbarDownButton, "verticalscrollbardownbutton"},
    {&GUISkin::m_ScrollView, "scrollview"},
};

// Folds only the letters a to z, so "Box" and "BOX" both give "BOX", while letters outside that
// range must match exactly. A null name gives the empty key.
std::u16string FoldedKey(const String* name)
{
    std::u16string key;
    if (name == nullptr)
        return key;
    key.assign(name->GetChars(), static_cast<size_t>(name->GetLength()));
    for (char16_t& unit : key)
    {
        if (unit >= u'a' && unit <= u'z')
            unit = static_cast<char16_t>(unit - u'a' + u'A');
    }
    return key;
}
}  // namespace

Ref<GUIStyle> GUISkin::ms_Error;
Ref<GUISkin::SkinChangedDelegate> GUISkin::m_SkinChanged;
Ref<GUISkin> GUISkin::current;

// The constructor's objects: made on first use, since script objects may
// not make others while the runtime constructs them.
void GUISkin::EnsureConstructed()
{
    if (m_Constructed)
        return;
    m_Constructed = true;
    m_Settings = GUISettings::Create();
    m_CustomStyles = ostrac::Array<Ref<GUIStyle>>::Create(1);
}

Ref<GUISettings> GUISkin::settings()
{
    EnsureConstructed();
    return m_Settings;
}

ostrac::Array<Ref<GUIStyle>> GUISkin::customStyles()
{
    EnsureConstructed();
    return m_CustomStyles;
}

// Runs when the skin is enabled and after each setter, so the cache follows the fields.
void GUISkin::Apply()
{
    EnsureConstructed();
    if (!m_CustomStyles)
        Debug::Log("custom styles is null");
    BuildStyleCache();
}

// Fills empty built-in fields, then rebuilds the whole map from the fields, so a replaced style
// leaves no old entry behind.
void GUISkin::BuildStyleCache()
{
    for (const BuiltinStyle& builtin : kBuiltinStyles)
    {
        if (!(this->*builtin.field))
            this->*builtin.field = GUIStyle::Create();
    }
    m_Styles.clear();
    for (const BuiltinStyle& builtin : kBuiltinStyles)
    {
        Ref<String> key = String::Create(builtin.key);
        GUIStyle* style = (this->*builtin.field).Get();
        // The style's own name is overwritten by the key. One style set as both box and button is
        // found under both keys but ends up named "button", the later entry of the table.
        style->set_name(key.Get());
        m_Styles[FoldedKey(key.Get())] = style;
    }
    if (m_CustomStyles)
    {
        // Custom styles go in last, so one named "Button" replaces the built-in style in lookups,
        // though m_button keeps its own. Among custom styles with equal names the later one wins.
        // Null elements, such as the one in the initial array, are skipped.
        for (int32_t i = 0; i < m_CustomStyles.Length(); ++i)
        {
            const Ref<GUIStyle>& style = m_CustomStyles[i];
            if (style)
                m_Styles[FoldedKey(style->name().Get())] = style;
        }
    }
    m_HasStyleCache = true;
    // The error style is one object shared by all skins, so each rebuild sets the same look on it
    // again.
    Ref<GUIStyle> errorStyle = error();
    errorStyle->set_stretchHeight(true);
    errorStyle->normal()->set_textColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
}

void GUISkin::set_font(MoxelEngine::Object* value)
{
    m_Font = value;
    // Another skin's font waits in m_Font until MakeCurrent hands it over.
    if (current.Get() == this)
        GUIStyle::SetDefaultFont(value);
    Apply();
}

void GUISkin::set_customStyles(ostrac::Array<Ref<GUIStyle>> value)
{
    // Has to come before the assignment: run for the first time inside Apply, it would replace the
    // new array with the initial one.
    EnsureConstructed();
    m_CustomStyles = value;
    Apply();
}

Ref<GUIStyle> GUISkin::error()
{
    if (!ms_Error)
        ms_Error = GUIStyle::Create();
    return ms_Error;
}

// The skin and its font are in place before the delegate runs, so handlers already see the new
// skin. The delegate is null while nobody has subscribed.
void GUISkin::MakeCurrent()
{
    current = this;
    GUIStyle::SetDefaultFont(m_Font.Get());
    if (m_SkinChanged)
        m_SkinChanged->Invoke();
}

Ref<GUIStyle> GUISkin::FindStyle(const Ref<String>& styleName)
{
    if (!Exists(this))
    {
        Debug::LogError("GUISkin is NULL");
        return nullptr;
    }
    // Covers a lookup before the first Apply. Keys are the names as they were at the last build,
    // so a custom style renamed afterwards is found by its new name only after the next one.
    if (!m_HasStyleCache)
        BuildStyleCache();
    const auto found = m_Styles.find(FoldedKey(styleName.Get()));
    return found != m_Styles.end() ? found->second : nullptr;
}

Ref<GUIStyle> GUISkin::GetStyle(const Ref<String>& styleName)
{
    Ref<GUIStyle> style = FindStyle(styleName);
    if (style)
        return style;
    // The current event, if there is one, adds its type to the warning, which shows in which pass
    // of the GUI the lookup failed.
    const Ref<Event> event = Event::current();
    std::string warning = "Unable to find style '";
    warning += Utf8(styleName);
    warning += "' in skin '";
    warning += name()->ToUtf8().c_str();
    warning += "' ";
    if (event)
        warning += EventTypeText(event->type())->ToUtf8().c_str();
    Debug::LogWarning(warning.c_str());
    return error();
}

Ref<ostrac::Object> GUISkin::GetEnumerator()
{
    if (!m_HasStyleCache)
        BuildStyleCache();
    // The styles are copied to a list, so a rebuild during enumeration does not disturb it. The
    // order is that of the hash map, hence unspecified, and a style cached under two keys comes
    // twice.
    Ref<ostrac::ArrayList> values = ostrac::ArrayList::Create();
    for (const auto& [key, style] : m_Styles)
        values->Add(style);
    return values->GetEnumerator();
}

// The delegate is static: a handler hears of whichever skin is made current, not of one skin
// alone.
void GUISkin::add_m_SkinChanged(SkinChangedDelegate* value)
{
    m_SkinChanged = SkinChangedDelegate::Combine(m_SkinChanged, Ref<SkinChangedDelegate>(value));
}

void GUISkin::remove_m_SkinChanged(SkinChangedDelegate* value)
{
    m_SkinChanged = SkinChangedDelegate::Remove(m_SkinChanged, Ref<SkinChangedDelegate>(value));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUISkin::SkinChangedDelegate, ostrac::MulticastDelegate, "GUISkin/SkinChangedDelegate")
{
}
MOXEL_ENGINE_CLASS(MoxelEngine::GUISkin, MoxelEngine::ScriptableObject)
{
    // The style map and its two flags are not registered, so they remain plain C++ state that is
    // built anew for each object.
    OSTRAC_FIELDS(m_Font, m_box, m_button, m_toggle, m_label, m_textField, m_textArea, m_window, m_horizontalSlider,
                  m_horizontalSliderThumb, m_verticalSlider, m_verticalSliderThumb, m_horizontalScrollbar,
                  m_horizontalScrollbarThumb, m_horizontalScrollbarLeftButton, m_horizontalScrollbarRightButton,
                  m_verticalScrollbar, m_verticalScrollbarThumb, m_verticalScrollbarUpButton,
                  m_verticalScrollbarDownButton, m_ScrollView, m_CustomStyles, m_Settings)
        .Private();
    OSTRAC_STATIC_FIELD(ms_Error).Private();
    OSTRAC_STATIC_FIELD(m_SkinChanged).Private();
    OSTRAC_STATIC_FIELD(current);
    OSTRAC_METHOD(OnEnable);
}
