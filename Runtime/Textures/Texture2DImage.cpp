// Texture2D's pixel storage: sizing it for a format, and filling it from an
// encoded PNG or JPEG.
#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// The device's largest texture side; before a device exists, the largest
// image the loaders accept.
int GetMaxTextureDimension()
{
    const int deviceMax = GetDeviceCaps().maxTextureSize;
    return deviceMax > 0 ? std::min(deviceMax, kMaxLoadedImageDimension) : kMaxLoadedImageDimension;
}

// A native texture from scripts is trusted only when the device registered it.
bool IsAcceptedNativeTexture(intptr_t nativeTexture)
{
    return nativeTexture == 0 || TextureIdMapHoldsNativeTexture(nativeTexture);
}

// The format decoded pixels are stored in: the texture's own when RGBA32
// converts to it, else RGBA32.
int LoadedImageFormat(int textureFormat)
{
    return IsImageFormat(textureFormat) && GetBytesPerPixel(textureFormat) != 0 ? textureFormat : kTexFormatRGBA32;
}
}  // namespace

size_t Texture2D::GetImageByteSize() const { return CalculateImageSize(m_Width, m_Height, m_Format); }

const uint8_t* Texture2D::GetImageData(int imageIndex) const
{
    if (imageIndex < 0 || imageIndex >= m_ImageCount || m_ImageData.empty())
        return nullptr;
    return m_ImageData.data() + static_cast<size_t>(imageIndex) * GetImageByteSize();
}

uint8_t* Texture2D::GetImageData(int imageIndex)
{
    ++m_ImageVersion;
    return const_cast<uint8_t*>(static_cast<const Texture2D*>(this)->GetImageData(imageIndex));
}

bool Texture2D::InitTexture(int width, int height, int format, int flags, int imageCount, intptr_t nativeTexture)
{
    const int maxDimension = GetMaxTextureDimension();
    if (width <= 0 || height <= 0 || width > maxDimension || height > maxDimension || imageCount < 1)
        return false;
    const size_t imageBytes = CalculateImageSize(width, height, format);
    if (imageBytes == 0 || static_cast<size_t>(imageCount) > SIZE_MAX / imageBytes)
        return false;
    if (!IsAcceptedNativeTexture(nativeTexture))
        return false;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_ImageCount = imageCount;
    m_MipMap = (flags & kMipmapFlag) != 0;
    m_NativeTexture = nativeTexture;
    m_ImageData.clear();
    m_ImageData.resize_initialized(imageBytes * static_cast<size_t>(imageCount), 0);
    ++m_ImageVersion;
    return true;
}

bool Texture2D::LoadImage(const uint8_t* data, size_t length, int /*loadOption*/, bool markNonReadable)
{
    Image decoded;
    const bool loaded = LoadImageFromMemory(data, length, decoded, GetMaxTextureDimension());
    const int format = LoadedImageFormat(m_Format);
    const int flags = m_MipMap ? kMipmapFlag : 0;
    if (!InitTexture(decoded.GetWidth(), decoded.GetHeight(), format, flags, 1, m_NativeTexture))
        return false;
    // The decoders give rows top to bottom; textures keep the bottom row first.
    ImageReference pixels(m_Width, m_Height, GetRowBytesFromWidthAndFormat(m_Width, m_Format), m_Format,
                          m_ImageData.data());
    pixels.BlitImage(decoded);
    pixels.FlipImageY();
    if (markNonReadable)
        m_IsReadable = false;
    return loaded;
}
