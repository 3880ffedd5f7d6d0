// PNG encoding over libpng into a growable buffer.
#include "Runtime/Images/ImageEncodingPNG.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
// Fast, larger files.
constexpr int kPngCompressionLevel = 1;
constexpr size_t kPngInitialReserve = 4096;

// libpng carries one user pointer, so this pairs the output array with the function that appends
// to it. It is borrowed and must outlive the write calls.
struct PngSink
{
    DynamicArray<uint8_t>* bytes;
    PNGAppendFunction append;
};

void ReportPngEncodeError(png_structp png, png_const_charp message)
{
    // The temporary string is gone by the end of this statement, before the jump that would skip
    // its destructor.
    LogError(FormatString("PNG: %s", message).c_str());
    png_longjmp(png, 1);
}

void ForwardPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->append(*sink->bytes, data, length);
}

// An explicit empty callback is needed: given null, libpng would install its default, which treats
// the user pointer as a FILE.
void FlushNothing(png_structp) {}
}  // namespace

void AppendToByteBuffer(DynamicArray<uint8_t>& bytes, const uint8_t* data, size_t count)
{
    const size_t needed = bytes.size() + count;
    // Grows by at least half, so many small appends do not each reallocate. With size 4000,
    // capacity 4096 and 200 new bytes, 4200 are needed and 6144 reserved.
    if (needed > bytes.capacity())
        bytes.reserve(std::max(needed, bytes.capacity() + bytes.capacity() / 2));
    const size_t start = bytes.size();
    bytes.resize_uninitialized(needed);
    std::memcpy(bytes.data() + start, data, count);
}

// Width and height must be positive and the pixels 8-bit RGB24 or RGBA32, as every format other
// than RGB24 is written as four channels. The overload below and ConvertImageToPNG convert first.
bool EncodeImageToPNG(const uint8_t* pixels, int width, int height, int rowBytes, int format,
                      DynamicArray<uint8_t>& bytes, PNGAppendFunction append)
{
    const bool hasAlpha = format != kTexFormatRGB24;
    // Every buffer exists before the jump buffer is set: a long jump skips destructors.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // Row 0 of the pixels is the bottom of the picture, while PNG starts at the top. With a height
    // of 3, PNG row 0 points at pixel row 2. The const_cast only satisfies libpng's type; writing
    // does not change the rows.
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(pixels + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(rowBytes));
    PngSink sink{&bytes, append};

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
        // Bytes forwarded before the error remain in the array; ConvertImageToPNG clears them.
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, &ForwardPngBytes, &FlushNothing);
    png_set_compression_level(png, kPngCompressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // libpng needs this order: header fields, info, rows, end.
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

namespace
{
// `image` holds RGB24 or RGBA32 pixels.
bool EncodeRows(const ImageReference& image, DynamicArray<uint8_t>& output)
{
    return EncodeImageToPNG(image.GetImageData(), image.GetWidth(), image.GetHeight(), image.GetRowBytes(),
                            image.GetFormat(), output, &AppendToByteBuffer);
}
}  // namespace

// RGB24 and RGBA32 are encoded as they are, and other image formats go through an RGBA32 copy even
// when they have no alpha. Refused input is logged.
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

// Differs from EncodeImageToPNG in that refused input is not logged and the target follows the
// format: formats with alpha become RGBA32, the rest RGB24, which saves a channel.
bool ConvertImageToPNG(const ImageReference& image, DynamicArray<uint8_t>& bytes)
{
    bytes.clear();
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0 || !image.IsValidFor(image.GetWidth(), image.GetHeight()) ||
        !IsImageFormat(image.GetFormat()))
        return false;
    const int target = HasAlphaTextureFormat(image.GetFormat()) ? kTexFormatRGBA32 : kTexFormatRGB24;
    // Declared outside the branch because `source` may point at it until the encoding is done. An
    // image already in the target format is encoded without a copy.
    Image converted;
    const ImageReference* source = &image;
    if (image.GetFormat() != target)
    {
        converted = Image(image.GetWidth(), image.GetHeight(), target);
        if (converted.GetImageData() == nullptr)
            return false;
        converted.BlitImage(image);
        source = &converted;
    }
    // Room for the first small chunks; AppendToByteBuffer grows it from there.
    bytes.reserve(kPngInitialReserve);
    // A PNG cut short by an error is no PNG: nothing of it stays.
    if (!EncodeRows(*source, bytes))
    {
        bytes.clear();
        return false;
    }
    return true;
}

bool SaveImageToPNGFile(const ImageReference& image, const char* path)
{
    DynamicArray<uint8_t> png(kMemTempAllocId);
    // The && keeps a failed conversion from touching the file at `path`.
    return ConvertImageToPNG(image, png) && WriteBytesToFile(png.data(), png.size(), path);
}
