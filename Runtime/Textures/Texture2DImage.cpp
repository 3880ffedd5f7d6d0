// Texture2D's pixels from an encoded PNG or JPEG: decoded straight into the
// texture, or through an RGBA32 buffer compressed to DXT5 when the texture
// keeps a compressed format.
#include <algorithm>
#include <cstring>

#include <squish.h>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Images/ImageDecoder.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureImageLoading.h"

namespace
{
// The device's largest texture side; before a device exists, the largest
// image the loaders accept.
int GetMaxLoadedDimension()
{
    const int deviceMax = GetDeviceCaps().maxTextureSize;
    return deviceMax > 0 ? std::min(deviceMax, kMaxLoadedImageDimension) : kMaxLoadedImageDimension;
}

bool LoadIntoTexture(ImageDecoder& decoder, Texture2D& texture, const uint8_t* data, size_t size, bool compress,
                     int defaultFormat, std::vector<uint8_t>& buffer)
{
    // A decoder that rejects the header stops the work before the texture is touched. If it fails
    // later, while reading pixels, the texture may already have its new size and partial contents,
    // which LoadImage then replaces with the error image.
    decoder.SetMemorySource(data, size);
    ImageReference view;
    const bool prepared = !decoder.IsFailed() && PrepareTextureForImage(texture, defaultFormat, decoder.GetWidth(),
                                                                        decoder.GetHeight(), compress, view, buffer);
    if (prepared)
        decoder.ReadImage(view.GetImageData(), view.GetRowBytes(), true, view.GetFormat());
    if (prepared && !decoder.IsFailed())
        return true;
    // Clearing alone would keep the memory, so the capacity is given up as well.
    buffer.clear();
    buffer.shrink_to_fit();
    return false;
}

// The decoded RGBA32 level 0 (with room for the chain) into every level of
// the texture's DXT5 storage.
void CompressIntoTexture(Texture2D& texture, std::vector<uint8_t>& rgba)
{
    const int width = texture.GetDataWidth();
    const int height = texture.GetDataHeight();
    // The chain is built in RGBA32, before compression, because RebuildMipMap refuses compressed
    // formats.
    if (texture.HasMipMaps())
        CreateMipMap(rgba.data(), width, height, 1, kTexFormatRGBA32);
    CompressRGBA32ChainToDXT(rgba.data(), width, height, texture.CountDataMipmaps(), kTexFormatDXT5,
                             texture.GetImageData(0));
}
}  // namespace

// Compresses level by level, working out the offset separately for each format. For an 8x8 image
// the RGBA32 levels start at 0, 256, 320 and 336 bytes, and the DXT5 levels at 0, 64, 80 and 96,
// since even the 2x2 and 1x1 levels fill a whole 16-byte block. The caller must provide both
// buffers with room for levelCount levels.
void CompressRGBA32ChainToDXT(const uint8_t* rgbaChain, int width, int height, int levelCount, int format,
                              uint8_t* blocks)
{
    MOXEL_ASSERT_MSG(format == kTexFormatDXT1 || format == kTexFormatDXT5, "libsquish writes DXT1 or DXT5 here");
    const int flags = format == kTexFormatDXT1 ? squish::kDxt1 : squish::kDxt5;
    for (int level = 0; level < levelCount; ++level)
    {
        const int levelWidth = std::max(width >> level, 1);
        const int levelHeight = std::max(height >> level, 1);
        squish::CompressImage(rgbaChain + CalculateMipMapsSize(width, height, kTexFormatRGBA32, level), levelWidth,
                              levelHeight, blocks + CalculateMipMapsSize(width, height, format, level), flags);
    }
}

// Makes the texture fit the image and sets out to where the decoder should write: level 0 of the
// texture itself, or the RGBA32 buffer when the result is to be compressed.
bool PrepareTextureForImage(Texture2D& texture, int format, int width, int height, bool compress, ImageReference& out,
                            std::vector<uint8_t>& buffer)
{
    if (compress)
        format = kTexFormatDXT5;
    const int current = texture.GetTextureData() != nullptr ? texture.GetTextureFormat() : kTexFormatARGB32;
    // A texture that already matches keeps its storage. Otherwise it is set up again with its
    // mipmap choice kept and a single image; the new pixels need no clearing, as the decoder fills
    // level 0 and the later mip step the rest.
    if (texture.GetDataWidth() != width || texture.GetDataHeight() != height || current != format)
    {
        const int flags = (texture.HasMipMaps() ? Texture2D::kMipmapFlag : 0) | Texture2D::kUninitializedFlag;
        if (!texture.InitTexture(width, height, format, flags, 1, texture.GetNativeTexture()))
            return false;
    }
    if (!compress)
        return texture.ExtractImage(out, 0, 0);
    // Sides are at most 16384 (the decoders' limit), so the chain fits.
    const size_t bytes = texture.HasMipMaps() ? CalculateImageSizeWithMipMaps(width, height, kTexFormatRGBA32)
                                              : CalculateImageSize(width, height, kTexFormatRGBA32);
    if (bytes == 0)
        return false;
    // The size covers the whole chain, so CompressIntoTexture can build the lower levels in place.
    // The view points into this vector, which must not be resized until decoding is done.
    buffer.resize(bytes);
    out = ImageReference(width, height, width * 4, kTexFormatRGBA32, buffer.data());
    return true;
}

bool LoadJPEGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress, int defaultFormat,
                         std::vector<uint8_t>& buffer)
{
    // The decoder is given the side limit, so the device's maximum applies to the image as well as
    // to the texture.
    JpegDecoder decoder(GetMaxLoadedDimension());
    return LoadIntoTexture(decoder, texture, data, size, compress, defaultFormat, buffer);
}

bool LoadPNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress, int defaultFormat,
                        std::vector<uint8_t>& buffer)
{
    PngDecoder decoder(GetMaxLoadedDimension());
    return LoadIntoTexture(decoder, texture, data, size, compress, defaultFormat, buffer);
}

// Decodes the bytes, falls back to the error image if that fails, and uploads in either case. The
// return value tells whether the caller's bytes were used, not whether the texture has something
// to show.
bool Texture2D::LoadImage(const uint8_t* data, size_t length, int loadOption, bool markNonReadable)
{
    // Without S3TC support a request for compression is dropped, and the image is loaded
    // uncompressed instead of failing.
    const bool compress = loadOption == kLoadCompressed && GetDeviceCaps().hasS3TC;
    UnshareTextureData();
    std::vector<uint8_t> buffer;
    bool loaded = false;
    if (data != nullptr && length > 0)
    {
        // The first byte picks the decoder. JPEG has no alpha channel, so RGB24 is enough for it,
        // while PNG gets ARGB32; compression overrides both with DXT5.
        if (data[0] == kJPEGFirstByte)
            loaded = LoadJPEGIntoTexture(*this, data, length, compress, kTexFormatRGB24, buffer);
        if (!loaded && data[0] == kPNGFirstByte)
            loaded = LoadPNGIntoTexture(*this, data, length, compress, kTexFormatARGB32, buffer);
    }
    if (!loaded)
    {
        LogError(FormatString("LoadImage: the data for texture '%s' is not a PNG or JPEG image that can be read; "
                              "the texture shows the 8x8 error image.",
                              GetName())
                     .c_str(),
                 0, GetInstanceID());
        // Flags of 0 give one level without mipmaps, so 8 x 8 pixels of 3 bytes need 192 bytes. A
        // texture that had a mip chain loses it here.
        if (!InitTexture(kErrorImageSize, kErrorImageSize, kTexFormatRGB24, 0, 1, m_NativeTexture))
            return false;
        UnshareTextureData();
        std::memcpy(GetImageData(0), kErrorImageRGB24, sizeof(kErrorImageRGB24));
    }
    // The error image is RGB24 and leaves the buffer empty, so it must not take the compression
    // path even when compression was asked for.
    const bool compressed = loaded && compress;
    if (compressed)
        CompressIntoTexture(*this, buffer);
    buffer.clear();
    if (markNonReadable)
    {
        // Both flags are set ahead of the apply calls, so the upload runs with them in place.
        m_IsReadable = false;
        m_Unreloadable = true;
    }
    // A compressed chain is complete already.
    if (compressed)
        ApplyWithoutMipRebuild();
    else
        ApplyWithMipRebuild();
    // The error image is shown, but the caller learns the bytes did not load.
    return loaded;
}
