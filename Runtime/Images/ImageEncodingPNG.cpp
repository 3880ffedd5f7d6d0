// PNG encoding over libpng into a growable buffer.
#include "Runtime/Images/ImageEncodingPNG.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
void ReportPngEncodeError(png_structp png, png_const_charp message)
{
    LogError(FormatString("PNG: %s", message).c_str());
    png_longjmp(png, 1);
}

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* output = static_cast<DynamicArray<uint8_t>*>(png_get_io_ptr(png));
    const size_t start = output->size();
    output->resize_uninitialized(start + length);
    std::memcpy(output->data() + start, data, length);
}

void FlushNothing(png_structp) {}

// `image` holds RGB24 or RGBA32 pixels.
bool EncodeRows(const ImageReference& image, DynamicArray<uint8_t>& output)
{
    const bool hasAlpha = image.GetFormat() == kTexFormatRGBA32;
    std::vector<png_bytep> rows(static_cast<size_t>(image.GetHeight()));
    for (int y = 0; y < image.GetHeight(); ++y)
        rows[static_cast<size_t>(y)] = image.GetRowPtr(image.GetHeight() - 1 - y);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &ReportPngEncodeError, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports its errors by a long jump back here.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, &AppendPngBytes, &FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.GetWidth()), static_cast<png_uint_32>(image.GetHeight()), 8,
                 hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

bool EncodeImageToPNG(const ImageReference& image, DynamicArray<uint8_t>& png)
{
    png.clear();
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0 || !image.IsValidFor(image.GetWidth(), image.GetHeight()))
    {
        LogError(FormatString("PNG: no image of %dx%d pixels to encode.", image.GetWidth(), image.GetHeight()).c_str());
        return false;
    }
    if (image.GetFormat() == kTexFormatRGB24 || image.GetFormat() == kTexFormatRGBA32)
        return EncodeRows(image, png);
    Image converted(image.GetWidth(), image.GetHeight(), kTexFormatRGBA32);
    if (!IsImageFormat(image.GetFormat()) || converted.GetImageData() == nullptr)
    {
        LogError(FormatString("PNG: images of format %d cannot be encoded.", image.GetFormat()).c_str());
        return false;
    }
    converted.BlitImage(image);
    return EncodeRows(converted, png);
}

bool ConvertImageToPNGFile(const ImageReference& image, const char* path)
{
    DynamicArray<uint8_t> png(kMemTextureId);
    return EncodeImageToPNG(image, png) && WriteBytesToFile(png.data(), png.size(), path);
}
