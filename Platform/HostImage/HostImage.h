// An image as the platform's image class holds it: 8-bit RGBA pixels, read
// from PNG files with libpng (any PNG it decodes, converted). The splash
// screen loads its launch images with it and draws its frame into one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HostImage
{
    int width = 0;
    int height = 0;
    // width x height RGBA pixels, top row first.
    std::vector<uint8_t> rgba;
};

// False, with a logged error, when the file is missing or not a PNG it can
// decode; the image is then left empty.
bool LoadPngImage(const std::string& path, HostImage& image);
// The same from bytes in memory (fuzzing, tests).
bool DecodePngImage(const uint8_t* bytes, size_t size, HostImage& image);
