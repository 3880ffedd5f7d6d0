/*
 * Writes an RGBA frame whose bottom row comes first in memory as a PNG. WriteFramePng checks its
 * input, opens the file and builds a table of row pointers running from the last row to the first,
 * which WriteRows then hands to libpng. Success means that both the encoding and the closing of
 * the file worked.
 */
#include "Classes/FramePng.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
// libpng does not allow an error handler to return, so this one logs and jumps to the setjmp point
// in WriteRows. The formatted string is already destroyed when the jump is made.
void ReportPngError(png_structp png, png_const_charp message)
{
    LogError(FormatString("PNG: %s", message).c_str());
    png_longjmp(png, 1);
}

bool WriteRows(FILE* file, int width, int height, const std::vector<png_bytep>& rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &ReportPngError, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr)
    {
        // The info pointer is null on both ways in here, so at most the write struct needs
        // freeing.
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports its errors by a long jump back here.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

bool WriteFramePng(const std::string& path, int width, int height, const uint8_t* rgba)
{
    if (width <= 0 || height <= 0 || rgba == nullptr)
    {
        LogError(FormatString("PNG: no frame of %dx%d pixels to write to '%s'.", width, height, path.c_str()).c_str());
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        LogError(FormatString("PNG: '%s' cannot be opened for writing.", path.c_str()).c_str());
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * 4;
    // For a frame 2 wide and 3 high the stride is 8, and the rows start at bytes 16, 8 and 0.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(rgba + stride * static_cast<size_t>(height - 1 - y));
    const bool written = WriteRows(file, width, height, rows);
    // Buffered bytes may reach the disk only now, so a failed close counts as a failed write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        LogError(FormatString("PNG: writing '%s' failed.", path.c_str()).c_str());
    return written && closed;
}
