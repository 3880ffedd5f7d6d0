/*
 * Turns encoded image bytes into pixels, choosing the decoder by the first byte alone and leaving
 * the decoder to judge the rest. A false result still leaves a usable image, because the
 * placeholder replaces the buffer.
 */
#include "Runtime/Textures/Image/ImageLoading.h"

#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace
{
constexpr uint8_t kPNGFirstByte = 0x89;
constexpr uint8_t kJPEGFirstByte = 0xFF;
}  // namespace

ImageBuffer MakePlaceholderImage()
{
    ImageBuffer image(kPlaceholderImageSize, kPlaceholderImageSize, kTexFormatRGBA32);
    // Eight by eight gives 64 pixels of 4 bytes, 256 bytes in all.
    for (int i = 0; i < kPlaceholderImageSize * kPlaceholderImageSize; ++i)
        std::memcpy(image.GetImageData() + i * 4, kUndecodedPlaceholderRGBA, 4);
    return image;
}

bool LoadImageFromMemory(const uint8_t* data, size_t size, ImageBuffer& image)
{
    bool decoded = false;
    if (data != nullptr && size > 0 && data[0] == kPNGFirstByte)
        decoded = DecodePNGImage(data, size, image);
    else if (data != nullptr && size > 0 && data[0] == kJPEGFirstByte)
        decoded = DecodeJPEGImage(data, size, image);
    if (decoded)
        return true;
    LogError("LoadImage: the data is not a PNG or JPEG image that can be read; the texture becomes an 8x8 placeholder.");
    // Assigning a whole new image also discards anything a failed decoder left behind.
    image = MakePlaceholderImage();
    return false;
}
