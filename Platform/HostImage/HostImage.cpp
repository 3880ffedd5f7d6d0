/*
 * Decodes PNG data into tightly packed 8-bit RGBA rows through libpng. A file is first read whole
 * into memory, so both entry points share one decoder that pulls bytes from a memory cursor. The
 * header step fixes the size and the conversions, then the pixel buffer is allocated, then the
 * rows are read straight into it. An error inside libpng jumps back to the step that was running,
 * which returns false, and the image is emptied.
 */
#include "Platform/HostImage/HostImage.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
// Larger launch images than any screen are refused rather than decoded.
constexpr png_uint_32 kLargestLaunchImageSide = 16384;

// A read cursor over the caller's bytes; offset never passes size, so size - offset cannot wrap.
struct PngBytes
{
    const uint8_t* bytes;
    size_t size;
    size_t offset;
};

void ReadPngBytes(png_structp png, png_bytep target, png_size_t length)
{
    auto* source = static_cast<PngBytes*>(png_get_io_ptr(png));
    // Comparing with what is left avoids an overflowing sum. With size 100 and offset 90, a
    // request for 20 exceeds the 10 left and ends the decode.
    if (length > source->size - source->offset)
        png_error(png, "the image data ends early");
    std::memcpy(target, source->bytes + source->offset, length);
    source->offset += length;
}

void ReportPngReadError(png_structp png, png_const_charp message)
{
    LogError(FormatString("PNG: %s", message).c_str());
    // libpng requires its error function not to return. The temporary message string is already
    // destroyed when the previous statement ends, so the jump skips no destructor.
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

// libpng reports its errors by a long jump back to these two functions, so
// neither keeps an object that needs destroying.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height)
{
    // setjmp gives 0 when first called and a nonzero value when an error jumps back, so any later
    // png_error in this function comes out here as false.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    // Checked before DecodeRows allocates; the largest accepted image, 16384 by 16384, already
    // needs 1 GiB of pixels.
    if (*width == 0 || *height == 0 || *width > kLargestLaunchImageSide || *height > kLargestLaunchImageSide)
        png_error(png, "the image size is out of range");
    // Together these turn palettes, low bit depths, 16-bit samples and grey into 8-bit RGBA, with
    // alpha 255 where the file has none. They must be set before png_read_update_info, which works
    // out the resulting row size.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row pointers are spaced width * 4 bytes apart, so a row of any other size would not fit
    // them: 100 pixels must take exactly 400 bytes.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(*width) * 4)
        png_error(png, "the image does not convert to 8-bit RGBA");
    return true;
}

bool ReadPixels(png_structp png, png_bytepp rows)
{
    // A new jump target is needed because the one set in ReadHeader ended when that function
    // returned.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

bool DecodeRows(png_structp png, png_infop info, HostImage& image)
{
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadHeader(png, info, &width, &height))
        return false;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    // The vector lives here, outside the function an error jumps to, so it is destroyed normally
    // on failure too.
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.rgba.data() + static_cast<size_t>(y) * width * 4;
    return ReadPixels(png, rows.data());
}
}  // namespace

bool DecodePngImage(const uint8_t* bytes, size_t size, HostImage& image)
{
    image = HostImage();
    if (bytes == nullptr || size < 8 || png_sig_cmp(bytes, 0, 8) != 0)
    {
        LogError("PNG: the data is not a PNG image.");
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &ReportPngReadError, &IgnorePngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngBytes source{bytes, size, 0};
    png_set_read_fn(png, &source, &ReadPngBytes);
    const bool decoded = DecodeRows(png, info, image);
    png_destroy_read_struct(&png, &info, nullptr);
    // A decode that failed midway may have left a size and partly filled rows, so they are
    // dropped.
    if (!decoded)
        image = HostImage();
    return decoded;
}

bool LoadPngImage(const std::string& path, HostImage& image)
{
    image = HostImage();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        LogError(FormatString("PNG: '%s' cannot be opened.", path.c_str()).c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + read);
    std::fclose(file);
    // An empty file arrives here with size 0 and is refused by the signature check.
    if (!DecodePngImage(bytes.data(), bytes.size(), image))
    {
        LogError(FormatString("PNG: '%s' could not be decoded.", path.c_str()).c_str());
        return false;
    }
    return true;
}
