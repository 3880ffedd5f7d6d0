// Texture storage and sub-image uploads into the texture bound to the active unit.
#include <algorithm>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/TextureFormatGLES.h"

namespace
{
constexpr int kCubeFaces = 6;
constexpr int kPointFilter = 0;
constexpr int kClampWrap = 1;
constexpr int kSRGBColorSpace = 1;

// The names one format needs in different GL calls: sized for immutable storage and compressed
// images, image for glTexImage, and pixel with type for the layout of uploaded data.
struct TextureFormatForms
{
    uint32_t sized;
    uint32_t image;
    uint32_t pixel;
    uint32_t type;
    bool compressed;
};

TextureFormatForms FormsOf(int format, int colorSpace)
{
    TextureFormatForms forms;
    // The sized format comes first because the other GL names are derived from it; only compressed
    // is judged from the engine's format.
    forms.sized = GetTextureInternalFormat(format, colorSpace == kSRGBColorSpace);
    forms.image = GetTexImageInternalFormat(forms.sized);
    forms.pixel = GetPixelFormatForInternalFormat(forms.sized);
    forms.type = GetTypeForInternalFormat(forms.sized);
    forms.compressed = IsCompressedTextureFormat(format);
    return forms;
}
}  // namespace

uint32_t GLDispatchGLES::CreateTextureWithStorage(int targetIndex, int levels, int format, int colorSpace, int samples,
                                                  int width, int height, int depth, bool generateMipmaps)
{
    const DeviceCaps& caps = *m_Caps;
    const uint32_t texture = CreateTexture(targetIndex);
    const TextureFormatForms forms = FormsOf(format, colorSpace);
    // ResetState sets the active unit to -1 while it is unknown; clamping to 0 keeps the array
    // lookups below in range.
    const int unit = std::max(m_Cache.activeTextureUnit, 0);
    // Storage calls act on the bound texture, so the unit's texture and target are remembered here
    // and bound again before returning.
    const uint32_t previousTexture = m_Cache.textureName[unit];
    const int previousTarget = m_Cache.textureTarget[unit];
    BindTextureOnUnit(unit, texture, targetIndex);

    const GLenum target = GetTextureTarget(targetIndex);
    const bool cube = targetIndex == kGLTextureTargetCube;
    const bool volume = targetIndex == kGLTextureTarget3D;
    if (caps.gles.hasTextureStorage)
    {
        // Multisampled storage is chosen only for a non-cube, non-volume texture with at least two
        // samples; it takes no level count.
        if (volume)
            gl.glTexStorage3D(target, levels, forms.sized, width, height, depth);
        else if (!cube && samples >= 2 && caps.gles.hasTextureMultisample && gl.glTexStorage2DMultisample != nullptr)
            gl.glTexStorage2DMultisample(target, samples, forms.sized, width, height, GL_TRUE);
        else
            gl.glTexStorage2D(target, levels, forms.sized, width, height);
    }
    else
    {
        for (int level = 0; level < levels; ++level)
        {
            // Each level halves the size but never drops below 1: a 256x64 texture at level 7
            // gives 2 and 0, and the 0 becomes 1.
            const int w = std::max(width >> level, 1);
            const int h = std::max(height >> level, 1);
            const int d = std::max(depth >> level, 1);
            // A cube is allocated face by face; other targets have one image per level.
            const int images = cube ? kCubeFaces : 1;
            for (int face = 0; face < images; ++face)
            {
                // The six face targets are consecutive values starting at positive X, so adding
                // the face number selects one.
                const GLenum imageTarget = cube ? static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : target;
                // The null data pointers in these calls allocate the image without filling it; its
                // contents are undefined until an upload.
                if (forms.compressed)
                    gl.glCompressedTexImage2D(imageTarget, level, forms.sized, w, h, 0,
                                              static_cast<GLsizei>(static_cast<size_t>(cube ? 1 : d) *
                                                                   GetCompressedImageSize(forms.sized, w, h)),
                                              nullptr);
                else if (volume)
                    gl.glTexImage3D(target, level, static_cast<GLint>(forms.image), w, h, d, 0, forms.pixel,
                                    forms.type, nullptr);
                else
                    gl.glTexImage2D(imageTarget, level, static_cast<GLint>(forms.image), w, h, 0, forms.pixel,
                                    forms.type, nullptr);
            }
        }
    }
    if (IsGLESLevel3(m_Level))
        gl.glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    // The last level is levels - 1, so 5 levels give 4. Without this limit, a mutable texture with
    // a short mip chain would count as incomplete under mipmapped filtering.
    if (caps.hasMipMaxLevel)
        gl.glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, levels - 1);
    if (generateMipmaps)
        gl.glGenerateMipmap(target);
    // This call names a target but no texture, so it has to run before the previous texture is
    // bound again.
    SetTextureSampling(targetIndex, kPointFilter, kClampWrap, 0, false);
    BindTexture(previousTexture, previousTarget);
    return texture;
}

// Writes into the texture already bound to the active unit, so the caller binds it first. The
// format and colour space should be those used at creation, since the GL names are derived from
// them again.
void GLDispatchGLES::UploadTextureSubImage(int targetIndex, int level, int x, int y, int z, int width, int height,
                                           int depth, int format, int colorSpace, size_t dataSize, const void* data)
{
    const TextureFormatForms forms = FormsOf(format, colorSpace);
    const GLenum target = GetTextureTarget(targetIndex);
    // Only this branch uses dataSize, and it ignores z and depth. The others rely on data holding
    // the whole region, with rows packed by the unpack alignment; ResetState sets that to 1, so
    // five 3-byte pixels take 15 bytes without padding.
    if (forms.compressed)
        gl.glCompressedTexSubImage2D(target, level, x, y, width, height, forms.sized, static_cast<GLsizei>(dataSize),
                                     data);
    else if (targetIndex == kGLTextureTarget3D)
    {
        // Without 3D texture support a volume upload is skipped silently.
        if (m_Caps->has3DTextures && gl.glTexSubImage3D != nullptr)
            gl.glTexSubImage3D(target, level, x, y, z, width, height, depth, forms.pixel, forms.type, data);
    }
    else
        gl.glTexSubImage2D(target, level, x, y, width, height, forms.pixel, forms.type, data);
}
