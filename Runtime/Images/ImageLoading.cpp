#include "Runtime/Images/ImageLoading.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Images/ImageDecoder.h"
#include "Runtime/Images/TextureDecompression.h"
#include "Runtime/Images/TextureFormat.h"

// White and red.
#define W 255, 255, 255
#define R 255, 0, 0
const uint8_t kErrorImageRGB24[kErrorImageSize * kErrorImageSize * 3] = {
    W, W, W, R, R, W, W, W,  //
    W, W, W, R, R, W, W, W,  //
    W, W, W, W, W, W, W, W,  //
    W, W, W, R, R, W, W, W,  //
    W, W, W, W, R, R, W, W,  //
    W, R, R, W, W, R, R, W,  //
    W, R, R, W, W, R, R, W,  //
    W, W, R, R, R, R, W, W,  //
};
#undef W
#undef R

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

namespace
{
// Rows top to bottom into a new RGBA32 image, which replaces `image` only
// once decoded.
bool DecodeToRGBA32(ImageDecoder& decoder, const uint8_t* data, size_t size, Image& image)
{
    decoder.SetMemorySource(data, size);
    if (decoder.IsFailed())
        return false;
    Image decoded(decoder.GetWidth(), decoder.GetHeight(), kTexFormatRGBA32);
    if (decoded.GetImageData() == nullptr)
        return false;
    decoder.ReadImage(decoded.GetImageData(), decoded.GetRowBytes(), false, kTexFormatRGBA32);
    if (decoder.IsFailed())
        return false;
    image = std::move(decoded);
    return true;
}
}  // namespace

bool DecodePNGImage(const uint8_t* data, size_t size, Image& image, int maxDimension)
{
    // Callers take the stored values as they are.
    PngDecoder decoder(maxDimension);
    decoder.SetGammaCorrection(false);
    return DecodeToRGBA32(decoder, data, size, image);
}

// libjpeg fills corrupt or missing data in with grey; such an image counts
// as not decoded here.
bool DecodeJPEGImage(const uint8_t* data, size_t size, Image& image, int maxDimension)
{
    JpegDecoder decoder(maxDimension);
    Image decoded;
    if (!DecodeToRGBA32(decoder, data, size, decoded) || decoder.HasWarned())
        return false;
    image = std::move(decoded);
    return true;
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
