// PNG through libpng's simplified reader, which checks the stream and sizes.
#include <png.h>

#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/TextureFormat.h"

bool DecodePNGImage(const uint8_t* data, size_t size, Image& image, int maxDimension)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, data, size) == 0)
        return false;
    if (!IsLoadableImageSize(png.width, png.height, maxDimension))
    {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    Image decoded(static_cast<int>(png.width), static_cast<int>(png.height), kTexFormatRGBA32);
    if (png_image_finish_read(&png, nullptr, decoded.GetImageData(), decoded.GetRowBytes(), nullptr) == 0)
    {
        png_image_free(&png);
        return false;
    }
    image = std::move(decoded);
    return true;
}
