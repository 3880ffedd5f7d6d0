// Texture2D's pixel storage: sizing it for a format, and filling it from an
// encoded PNG or JPEG.
#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// The device's largest texture side; before a device exists, the largest
// image the loaders accept.
int GetMaxLoadedDimension()
{
    const int deviceMax = GetDeviceCaps().maxTextureSize;
    return deviceMax > 0 ? std::min(deviceMax, kMaxLoadedImageDimension) : kMaxLoadedImageDimension;
}

// The format decoded pixels are stored in: the texture's own when RGBA32
// converts to it, else RGBA32.
int LoadedImageFormat(int textureFormat)
{
    return IsImageFormat(textureFormat) && GetBytesPerPixel(textureFormat) != 0 ? textureFormat : kTexFormatRGBA32;
}
}  // namespace

bool Texture2D::LoadImage(const uint8_t* data, size_t length, int /*loadOption*/, bool markNonReadable)
{
    Image decoded;
    const bool loaded = LoadImageFromMemory(data, length, decoded, GetMaxLoadedDimension());
    const int format = LoadedImageFormat(m_Format);
    const int flags = m_MipMap ? kMipmapFlag : 0;
    if (!InitTexture(decoded.GetWidth(), decoded.GetHeight(), format, flags, 1, m_NativeTexture))
        return false;
    // The decoders give rows top to bottom; textures keep the bottom row first.
    ImageReference pixels;
    if (!ExtractImage(pixels, 0, 0))
        return false;
    pixels.BlitImage(decoded);
    pixels.FlipImageY();
    if (markNonReadable)
    {
        m_IsReadable = false;
        m_Unreloadable = true;
    }
    ApplyWithMipRebuild();
    return loaded;
}
