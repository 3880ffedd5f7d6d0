// GUIContent's constructors and temporaries.
#include "Managed/Engine/GUIContent.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
using ostrac::Ref;
using ostrac::String;

Ref<GUIContent> GUIContent::none;
Ref<GUIContent> GUIContent::s_Text;
Ref<GUIContent> GUIContent::s_Image;
Ref<GUIContent> GUIContent::s_TextImage;

// The static constructor, run before the first use of a static.
void GUIContent::EnsureStatics()
{
    if (s_TextImage)
        return;
    none = Create(String::Create("").Get());
    s_Text = Create();
    s_Image = Create();
    s_TextImage = Create();
}

Ref<GUIContent> GUIContent::get_none()
{
    EnsureStatics();
    return none;
}

Ref<GUIContent> GUIContent::Create()
{
    Ref<GUIContent> content = ostrac::New<GUIContent>();
    content->m_Text = String::Create("");
    content->m_Tooltip = String::Create("");
    return content;
}

Ref<GUIContent> GUIContent::Create(const Ref<String>& text)
{
    Ref<GUIContent> content = Create();
    content->m_Text = text;
    return content;
}

Ref<GUIContent> GUIContent::Create(const GUIContent* src)
{
    Ref<GUIContent> content = ostrac::New<GUIContent>();
    content->m_Text = src->m_Text;
    content->m_Image = src->m_Image;
    content->m_Tooltip = src->m_Tooltip;
    return content;
}

Ref<GUIContent> GUIContent::Temp(const Ref<String>& t)
{
    EnsureStatics();
    s_Text->m_Text = t;
    s_Text->m_Tooltip = String::Create("");
    return s_Text;
}

void GUIContent::ClearStaticCache()
{
    EnsureStatics();
    s_Text->m_Text = nullptr;
    s_Text->m_Tooltip = String::Create("");
    s_Image->m_Image = nullptr;
    s_Image->m_Tooltip = String::Create("");
    s_TextImage->m_Text = nullptr;
    s_TextImage->m_Image = nullptr;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUIContent, ostrac::Object)
{
    OSTRAC_FIELDS(m_Text, m_Image, m_Tooltip).Private();
    OSTRAC_STATIC_FIELD(none);
    OSTRAC_STATIC_FIELD(s_Text).Private();
    OSTRAC_STATIC_FIELD(s_Image).Private();
    OSTRAC_STATIC_FIELD(s_TextImage).Private();
}
