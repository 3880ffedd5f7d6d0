// MoxelEngine.GUIContent: what a control shows: a text, an image and a
// tooltip. Temp hands out one shared content so a control call with a
// plain text allocates nothing; the GUI pass clears the temporaries.
#pragma once

#include "Managed/Engine/Texture.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
class GUIContent : public ostrac::Object
{
public:
    // Empty text and tooltip, no image.
    static ostrac::Ref<GUIContent> Create();
    static ostrac::Ref<GUIContent> Create(const ostrac::Ref<ostrac::String>& text);
    // A copy of the source's text, image and tooltip.
    static ostrac::Ref<GUIContent> Create(const GUIContent* src);

    ostrac::Ref<ostrac::String> text() const { return m_Text; }
    void set_text(const ostrac::Ref<ostrac::String>& value) { m_Text = value; }

    // The shared temporary with this text and no tooltip; valid until the
    // next call.
    static ostrac::Ref<GUIContent> Temp(const ostrac::Ref<ostrac::String>& t);
    static void ClearStaticCache();
    // A content with empty text, shared.
    static ostrac::Ref<GUIContent> get_none();

    ostrac::Ref<ostrac::String> m_Text;
    ostrac::Ref<Texture> m_Image;
    ostrac::Ref<ostrac::String> m_Tooltip;

    static ostrac::Ref<GUIContent> none;
    static ostrac::Ref<GUIContent> s_Text;
    static ostrac::Ref<GUIContent> s_Image;
    static ostrac::Ref<GUIContent> s_TextImage;

private:
    static void EnsureStatics();
};
}  // namespace MoxelEngine
