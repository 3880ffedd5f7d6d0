// Pixels read back from GL, written as PNG for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <string>

// RGBA8 rows as glReadPixels gives them, bottom row first: a negative stride
// (in components) tells libpng so.
inline void WriteBottomUpRGBA8Png(const std::string& path, int width, int height, const uint8_t* bottomRowFirst)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    EXPECT_NE(0, png_image_write_to_file(&png, path.c_str(), 0, bottomRowFirst, -width * 4, nullptr)) << path;
}
