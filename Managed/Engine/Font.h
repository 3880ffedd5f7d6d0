// MoxelEngine.Font: a font asset as scripts see it: its material, size,
// whether it renders glyphs on demand, which characters it has, and the
// notifications after the engine rebuilt its glyph texture (one static
// event for every font, one callback per font).
#pragma once

#include <cstdint>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/Object.h"
#include "Managed/Engine/SystemAction.h"

namespace MoxelEngine
{
class Material;

class Font : public Object
{
public:
    class FontTextureRebuildCallback : public Events::TypedDelegate<FontTextureRebuildCallback>
    {
    };
    using TextureRebuiltHandler = SystemAction<Font*>;

    ostrac::Ref<Material> material() const;
    bool HasCharacter(char16_t c) const;
    bool dynamic() const;
    int32_t fontSize() const;

    static void add_textureRebuilt(TextureRebuiltHandler* handler);
    static void remove_textureRebuilt(TextureRebuiltHandler* handler);

    // Called by the engine after it rebuilt a font's texture: the static
    // event with the font, then the font's own callback. A null font raises
    // the null-reference exception after the event has run.
    static void InvokeTextureRebuilt_Internal(Font* font);

    ostrac::Ref<FontTextureRebuildCallback> m_FontTextureRebuildCallback;
    static ostrac::Ref<TextureRebuiltHandler> textureRebuilt;
};
}  // namespace MoxelEngine
