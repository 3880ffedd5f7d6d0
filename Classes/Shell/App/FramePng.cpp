/*
 * Encodes the whole frame in memory before opening the file, so a rejected frame or a failed
 * encode leaves an existing file untouched.
 */
#include "Classes/Shell/App/FramePng.h"

#include <cstdio>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Images/ImageEncodingPNG.h"
#include "Runtime/Images/TextureFormat.h"

bool WriteFramePng(const std::string& path, int width, int height, const uint8_t* rgba)
{
    if (width <= 0 || height <= 0 || rgba == nullptr)
    {
        LogError(FormatString("PNG: no frame of %dx%d pixels to write to '%s'.", width, height, path.c_str()).c_str());
        return false;
    }
    // Rows are tightly packed at four bytes per pixel, so a width of 100 means 400 bytes per row.
    const ImageReference frame(width, height, width * 4, kTexFormatRGBA32, const_cast<uint8_t*>(rgba));
    DynamicArray<uint8_t> png;
    if (!EncodeImageToPNG(frame, png))
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        LogError(FormatString("PNG: '%s' cannot be opened for writing.", path.c_str()).c_str());
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closing flushes buffered bytes, so a full disk may show up only here. The file is closed
    // even after a short write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        LogError(FormatString("PNG: writing '%s' failed.", path.c_str()).c_str());
    return written && closed;
}
