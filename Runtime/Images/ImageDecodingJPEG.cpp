// JPEG through libjpeg. Its errors long-jump back here; everything the jump
// skips is plain data, and the pixel buffer lives outside the guarded part.
// libjpeg only warns about data cut short or broken and fills in grey; such
// an image counts as not decoded.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
struct JPEGErrorJump
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool warned;
};

void ExitOnJPEGError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JPEGErrorJump*>(info->err)->jump, 1);
}

// Level -1 is a warning (corrupt or missing data); higher levels are traces.
void NoteJPEGWarning(j_common_ptr info, int level)
{
    if (level < 0)
        reinterpret_cast<JPEGErrorJump*>(info->err)->warned = true;
}

void IgnoreJPEGMessage(j_common_ptr) {}

// Reads the header; false when it does not decode or the size is refused
// (before any pixel memory is taken).
bool ReadJPEGHeader(jpeg_decompress_struct& info, const uint8_t* data, size_t size, int maxDimension)
{
    auto* errors = reinterpret_cast<JPEGErrorJump*>(info.err);
    if (setjmp(errors->jump) != 0)
        return false;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!IsLoadableImageSize(info.image_width, info.image_height, maxDimension))
        return false;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    return IsLoadableImageSize(info.output_width, info.output_height, maxDimension) && info.output_components == 3;
}

bool ReadJPEGRows(jpeg_decompress_struct& info, uint8_t* rgb, size_t rowBytes)
{
    auto* errors = reinterpret_cast<JPEGErrorJump*>(info.err);
    if (setjmp(errors->jump) != 0)
        return false;
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = rgb + static_cast<size_t>(info.output_scanline) * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return !errors->warned;
}
}  // namespace

bool DecodeJPEGImage(const uint8_t* data, size_t size, Image& image, int maxDimension)
{
    jpeg_decompress_struct info{};
    JPEGErrorJump errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ExitOnJPEGError;
    errors.manager.emit_message = NoteJPEGWarning;
    errors.manager.output_message = IgnoreJPEGMessage;
    jpeg_create_decompress(&info);
    bool ok = ReadJPEGHeader(info, data, size, maxDimension) && !errors.warned;
    Image rgb;
    if (ok)
    {
        rgb = Image(static_cast<int>(info.output_width), static_cast<int>(info.output_height), kTexFormatRGB24);
        ok = ReadJPEGRows(info, rgb.GetImageData(), static_cast<size_t>(rgb.GetRowBytes()));
    }
    jpeg_destroy_decompress(&info);
    if (!ok)
        return false;
    Image rgba(rgb.GetWidth(), rgb.GetHeight(), kTexFormatRGBA32);
    if (rgba.GetImageData() == nullptr)
        return false;
    rgba.BlitImage(rgb);
    image = std::move(rgba);
    return true;
}
