// The pixels of a launch image or of a drawn splash frame, and the PNG
// reading the splash needs (libpng; 8-bit RGBA out of any PNG it decodes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SplashImage
{
    int width = 0;
    int height = 0;
    // width x height RGBA pixels, top row first.
    std::vector<uint8_t> rgba;
};

// False, with a logged error, when the file is missing or not a PNG it can
// decode; the image is then left empty.
bool LoadPngImage(const std::string& path, SplashImage& image);
// The same from bytes in memory (fuzzing, tests).
bool DecodePngImage(const uint8_t* bytes, size_t size, SplashImage& image);
