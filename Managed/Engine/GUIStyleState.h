// MoxelEngine.GUIStyleState: how a style looks in one state: a background
// texture and a text colour. Owns its native state when made by its
// constructor, or stands for one of a style's eight (m_SourceStyle set).
#pragma once

#include "Managed/Engine/Color.h"
#include "Managed/Engine/Texture.h"

namespace MoxelEngine
{
class GUIStyle;

class GUIStyleState : public ostrac::Object
{
public:
    // A native state of its own: no background, black opaque text.
    static ostrac::Ref<GUIStyleState> Create();
    // The constructor's native half: a state of its own.
    void Init();
    // The style's state at `source`; the background is read once here.
    static ostrac::Ref<GUIStyleState> Create(GUIStyle* sourceStyle, void* source);
    // Frees the native state only when it owns it.
    void Finalize();

    ostrac::Ref<Texture> background() const { return m_Background; }
    Color textColor() const;
    void set_textColor(Color value);

    void* m_Ptr = nullptr;
    ostrac::Ref<GUIStyle> m_SourceStyle;
    ostrac::Ref<Texture> m_Background;
};
}  // namespace MoxelEngine
