// Scripts' and the engine's pixel access on a Texture2D: the readability
// check, whole-level 32-bit reads and writes, reading back the render
// target, resizing and applying changes.
#include <algorithm>
#include <string>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecompression.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Images/TexturePixelReads.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/SharedTextureData.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Rounds up with integer division: 6 with a multiple of 4 gives 9 / 4 * 4 = 8, and 8 stays 8. The
// multiple must be positive.
int RaiseToMultiple(int value, int multiple) { return (value + multiple - 1) / multiple * multiple; }

// The size named here is the one the caller's check used, which for compressed levels can be
// larger than the level itself.
void LogBufferTooSmall(int length, int width, int height)
{
    LogError(FormatString("GetPixels32 failed: insufficent pixel buffer size (%d), must be at least %d x %d", length,
                          width, height)
                 .c_str());
}

bool IsReadPixelsFormat(int format)
{
    if (format == kTexFormatRGB24 || format == kTexFormatARGB32 || format == kTexFormatRGBAFloatUnnamed ||
        format == kTexFormatRGBAHalf || format == kTexFormatRGBAFloat)
        return true;
    // Alpha8 can be read back on the OpenGL ES and Metal renderers only. The device is tested
    // before it is asked for its renderer, so without one the answer is no.
    if (format != kTexFormatAlpha8 || !IsGfxDevice())
        return false;
    const GfxRendererType renderer = GetGfxDevice().GetRenderer();
    return renderer == kGfxRendererOpenGLES2 || renderer == kGfxRendererOpenGLES3 || renderer == kGfxRendererMetal;
}
}  // namespace

bool Texture2D::CheckReadable() const
{
    // Whether pixels are present decides the result; m_IsReadable only selects which message
    // explains their absence.
    if (m_TexData != nullptr)
        return true;
    const char* format = m_IsReadable ? "Texture '%s' has no data"
                                      : "Texture '%s' is not readable, the texture memory can not be accessed from "
                                        "scripts. You can make the texture readable in the Texture Import Settings.";
    LogError(FormatString(format, GetName()).c_str(), 0, GetInstanceID());
    return false;
}

bool Texture2D::GetPixels(int x, int y, int width, int height, int mipLevel, ColorRGBA32* colors, int imageIndex) const
{
    // An empty rectangle succeeds before anything else is checked, even on a texture without
    // pixels or with a bad mip level.
    if (width == 0 || height == 0)
        return true;
    if (!CheckReadable())
        return false;
    if (mipLevel < 0 || mipLevel >= CountDataMipmaps())
    {
        LogError("Invalid mip level", 0, GetInstanceID());
        return false;
    }
    if (imageIndex < 0 || imageIndex >= m_TexData->GetImageCount())
    {
        LogError(FormatString("GetPixels called on an undefined image (valid values are 0 - %d",
                              m_TexData->GetImageCount() - 1)
                     .c_str(),
                 0, GetInstanceID());
        return false;
    }
    // Skips to the wanted image and then past its larger levels. The sides passed on are those of
    // the level, at least 1, while the rectangle is counted in that level's pixels.
    const uint8_t* level = GetImageData(imageIndex) + CalculateMipMapsSize(m_Width, m_Height, m_Format, mipLevel);
    return GetTexturePixels32(level, std::max(m_Width >> mipLevel, 1), std::max(m_Height >> mipLevel, 1), m_Format, x,
                              y, width, height, colors);
}

// Reads a whole level of the first image as 32-bit colours. A texture without pixels fails without
// a message, unlike in GetPixels. The length counts colours, not bytes.
bool Texture2D::GetPixels32(int mipLevel, ColorRGBA32* colors, int length) const
{
    if (m_TexData == nullptr)
        return false;
    if (mipLevel < 0 || mipLevel >= CountDataMipmaps())
    {
        LogError("Invalid mip level", 0, GetInstanceID());
        return false;
    }
    const int width = std::max(m_Width >> mipLevel, 1);
    const int height = std::max(m_Height >> mipLevel, 1);
    const size_t levelOffset = CalculateMipMapsSize(m_Width, m_Height, m_Format, mipLevel);
    const uint8_t* level = GetImageData(0) + levelOffset;
    // What the image holds from this level on bounds every read of it.
    const size_t levelBytes = m_TexData->GetImageSize() - std::min(levelOffset, m_TexData->GetImageSize());
    if (!IsCompressedTextureFormat(m_Format))
    {
        // The product is taken in 64 bits so that large sides cannot overflow. A longer buffer is
        // accepted, and the rows are written without gaps from its start.
        if (static_cast<int64_t>(length) < static_cast<int64_t>(width) * height)
        {
            LogBufferTooSmall(length, width, height);
            return false;
        }
        ImageReference out(width, height, width * 4, kTexFormatRGBA32, colors);
        out.BlitImage(ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, m_Format), m_Format,
                                     const_cast<uint8_t*>(level)));
        return true;
    }
    // A compressed level occupies at least one block, so small levels are decoded at block size:
    // with blocks of 4, a 2x2 level comes out as 4x4 and the buffer must hold 16 colours, not 4.
    const int block = GetTextureFormatBlockSize(m_Format);
    const int raisedWidth = std::max(width, block);
    const int raisedHeight = std::max(height, block);
    // Sides that are whole blocks can be decoded straight into the caller's buffer without a
    // temporary image.
    if (raisedWidth % block == 0 && raisedHeight % block == 0)
    {
        if (static_cast<int64_t>(length) < static_cast<int64_t>(raisedWidth) * raisedHeight)
        {
            LogBufferTooSmall(length, raisedWidth, raisedHeight);
            return false;
        }
        return DecompressTextureImage(m_Format, raisedWidth, raisedHeight, level, levelBytes, raisedWidth, raisedHeight,
                                      reinterpret_cast<uint8_t*>(colors),
                                      static_cast<size_t>(length) * sizeof(*colors));
    }
    // Decoding works in whole blocks, so a 6x6 level needs 8x8. The buffer is required to hold
    // those 64 colours, although the result has rows of only 6.
    const int paddedWidth = RaiseToMultiple(raisedWidth, block);
    const int paddedHeight = RaiseToMultiple(raisedHeight, block);
    if (static_cast<int64_t>(length) < static_cast<int64_t>(paddedWidth) * paddedHeight)
    {
        LogBufferTooSmall(length, paddedWidth, paddedHeight);
        return false;
    }
    // The temporary image takes the padded rows. Decoding into the caller's buffer would leave
    // rows 8 colours apart where the caller expects 6.
    Image decoded(paddedWidth, paddedHeight, kTexFormatRGBA32);
    if (!DecompressTextureImage(m_Format, raisedWidth, raisedHeight, level, levelBytes, paddedWidth, paddedHeight,
                                decoded.GetImageData(), static_cast<size_t>(paddedWidth) * paddedHeight * 4))
        return false;
    ImageReference out(raisedWidth, raisedHeight, raisedWidth * 4, kTexFormatRGBA32, colors);
    out.BlitImage(decoded);
    return true;
}

// Overwrites one level of the first image in memory. Nothing is uploaded and no other level
// changes, so the caller has to follow with Apply.
void Texture2D::SetPixels32(int mipLevel, const ColorRGBA32* colors, int length)
{
    // Only a texture with pixels reports a bad level. One without pixels, or with a compressed
    // format, drops out silently at ExtractImage.
    if (m_TexData != nullptr && (mipLevel < 0 || mipLevel >= CountDataMipmaps()))
    {
        LogError("Invalid mip level", 0, GetInstanceID());
        return;
    }
    ImageReference level;
    if (!ExtractImage(level, 0, mipLevel))
        return;
    // The length must match exactly: level 1 of a 64x32 texture takes 32 x 16 = 512 colours, and
    // any other count is ignored.
    if (static_cast<int64_t>(length) != static_cast<int64_t>(level.GetWidth()) * level.GetHeight())
        return;
    level.BlitImage(ImageReference(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32,
                                   const_cast<ColorRGBA32*>(colors)));
}

// Copies a rectangle of the active render target, or of the back buffer when none is active, into
// level 0 of one image. The result stays in memory until Apply uploads it.
void Texture2D::ReadPixels(int imageIndex, int sourceX, int sourceY, int width, int height, int destX, int destY,
                           bool flip, bool recalculateMipMaps)
{
    if (destX < 0 || destY < 0 || destX >= m_Width || destY >= m_Height)
    {
        LogError("Trying to read pixels out of bounds", 0, GetInstanceID());
        return;
    }
    if (width < 0 || height < 0)
    {
        LogError("Negative read pixels rectangle width|height", 0, GetInstanceID());
        return;
    }
    const bool readsBackBuffer = RenderTexture::GetActive() == nullptr;
    // This is only a report; the read goes on afterwards.
    if (readsBackBuffer && (!IsGfxDevice() || !GetGfxDevice().IsInsideFrame()))
        LogError("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.", 0,
                 GetInstanceID());
    if (m_TexData == nullptr || imageIndex < 0 || imageIndex >= m_TexData->GetImageCount())
    {
        LogError(FormatString("ReadPixels called on undefined image %d (valid values are 0 - %d", imageIndex,
                              m_ImageCount - 1)
                     .c_str(),
                 0, GetInstanceID());
        return;
    }
    if (!IsReadPixelsFormat(m_Format))
    {
        LogError("Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or RGBAHalf", 0,
                 GetInstanceID());
        return;
    }
    ImageReference image;
    // Through ExtractImage the pixels become unshared before the device writes into them, and the
    // image version goes up.
    if (!ExtractImage(image, imageIndex, 0))
    {
        LogError("Unable to retrieve image reference", 0, GetInstanceID());
        return;
    }
    if (readsBackBuffer)
    {
        // Positions in the back buffer are given relative to the render window, so the window's
        // origin is added. Render targets need no such shift.
        const RenderWindowRect& window = GetRenderManager().GetWindowRect();
        sourceX = static_cast<int>(static_cast<float>(sourceX) + window.x);
        sourceY = static_cast<int>(static_cast<float>(sourceY) + window.y);
    }
    if (sourceX < 0)
    {
        width += sourceX;
        sourceX = 0;
    }
    if (sourceY < 0)
    {
        height += sourceY;
        sourceY = 0;
    }
    // Keeps the copy inside the texture: with a width of 256 and destX at 200, a request for 100
    // columns is cut to 56. The start was checked above, so the remaining room is at least 1.
    width = std::min(width, m_Width - destX);
    height = std::min(height, m_Height - destY);
    // Clipping can leave nothing to read.
    if (width <= 0 || height <= 0 || !IsGfxDevice())
        return;
    GetGfxDevice().ReadbackImage(image, sourceX, sourceY, width, height, destX, destY);
    // Flips just the rectangle that was read, leaving the rows around it in place.
    if (flip)
        image.ClipImage(destX, destY, width, height).FlipImageY();
    if (recalculateMipMaps && m_MipMap)
        RebuildMipMap();
}

// Starts over with one new image and keeps none of the old pixels. The old device textures are
// deleted too, and a new one appears only with the next upload.
bool Texture2D::Resize(int width, int height, int format, bool hasMipMap)
{
    // The flag is what counts here, not the presence of pixels, so a readable texture that is
    // still empty can be given a size.
    if (!m_IsReadable)
    {
        LogError("Texture is not readable.", 0, GetInstanceID());
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        LogError("Can't resize to a compressed texture format", 0, GetInstanceID());
        return false;
    }
    // Passing 0 as the native texture ends any link to one, so the texture gets storage of its
    // own.
    return InitTexture(width, height, format, hasMipMap ? kMipmapFlag : 0, 1, 0);
}

void Texture2D::Apply(bool updateMipMaps, bool makeNoLongerReadable)
{
    // Set before the upload, so that it already runs with the texture marked as no longer
    // readable.
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_Unreloadable = true;
    }
    // A texture without pixels is treated as uncompressed and may take the rebuild path, where
    // RebuildMipMap returns at once. A compressed one always skips the rebuild, which would only
    // log an error, and uploads the levels it has.
    const int format = m_TexData != nullptr ? m_Format : kTexFormatARGB32;
    if (!IsCompressedTextureFormat(format) && updateMipMaps)
        ApplyWithMipRebuild();
    else
        ApplyWithoutMipRebuild();
}
