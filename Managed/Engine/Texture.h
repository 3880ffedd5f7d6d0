// MoxelEngine.Texture and Texture2D: the script classes of the engine's
// textures. A texture's size is read through its own class, so a render
// texture held as a Texture still answers with its own size.
#pragma once

#include <cstdint>

#include "Managed/Engine/Color.h"
#include "Managed/Engine/Object.h"
#include "Managed/Engine/TextureFormat.h"
#include "Platform/ScriptRuntime/Array.h"

namespace MoxelEngine
{
class Texture : public Object
{
public:
    // In pixels.
    virtual int32_t width() const;
    virtual int32_t height() const;

    static int32_t Internal_GetWidth(Texture* texture);
    static int32_t Internal_GetHeight(Texture* texture);
};

class Texture2D : public Texture
{
public:
    // The (width, height) constructor: ARGB32 with mipmaps, gamma colour
    // space, no native texture.
    static ostrac::Ref<Texture2D> Create(int32_t width, int32_t height);
    // Raises MoxelException "Failed to create texture because of invalid
    // parameters." when the engine refuses them; no texture is left then.
    static void Internal_Create(Texture2D* texture, int32_t width, int32_t height, TextureFormat format, bool mipmap,
                                bool linear, void* nativeTex);

    // Opaque white, shared.
    static ostrac::Ref<Texture2D> whiteTexture();
    // At texture coordinates, filtered; raises MoxelException when the
    // texture is not readable.
    Color GetPixelBilinear(float u, float v) const;
    // PNG or JPEG bytes; the texture takes the image's size. False, with an
    // 8 x 8 placeholder image, when the data does not load.
    bool LoadImage(ostrac::ArrayBase* data);
};
}  // namespace MoxelEngine
