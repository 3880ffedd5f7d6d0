#include "Runtime/Images/ImageLoading.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Images/TextureDecompression.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
constexpr uint8_t kPNGFirstByte = 0x89;
constexpr uint8_t kJPEGFirstByte = 0xFF;
}  // namespace

Image MakePlaceholderImage()
{
    Image image(kPlaceholderImageSize, kPlaceholderImageSize, kTexFormatRGBA32);
    for (int i = 0; i < kPlaceholderImageSize * kPlaceholderImageSize; ++i)
        std::memcpy(image.GetImageData() + i * 4, kUndecodedPlaceholderRGBA, 4);
    return image;
}

bool IsLoadableImageSize(uint64_t width, uint64_t height, int maxDimension)
{
    const uint64_t limit = static_cast<uint64_t>(std::clamp(maxDimension, 0, kMaxLoadedImageDimension));
    if (width == 0 || height == 0 || width > limit || height > limit)
        return false;
    // Both sides are at most 2^14, so the product cannot wrap in 64 bits;
    // the pixel bytes must still fit the 32-bit sizes images are kept in.
    return width * height * 4 <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
}

bool LoadImageFromMemory(const uint8_t* data, size_t size, Image& image, int maxDimension)
{
    bool decoded = false;
    if (data != nullptr && size > 0 && data[0] == kPNGFirstByte)
        decoded = DecodePNGImage(data, size, image, maxDimension);
    else if (data != nullptr && size > 0 && data[0] == kJPEGFirstByte)
        decoded = DecodeJPEGImage(data, size, image, maxDimension);
    if (decoded)
        return true;
    LogError("LoadImage: the data is not a PNG or JPEG image that can be read; the texture becomes an 8x8 placeholder.");
    image = MakePlaceholderImage();
    return false;
}
