// A launch image or splash frame as the splash screen draws it: 8-bit RGBA
// pixels, top row first. Launch images decode through the engine's image
// library, so the shell keeps no PNG reader of its own.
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

// False, with a logged error, when the file is missing or is no PNG the
// image library decodes; the image is then left empty.
bool LoadSplashImage(const std::string& path, SplashImage& image);
// The pixels with the bottom row first, as GL textures and PNG writing of
// read-back frames take them.
std::vector<uint8_t> SplashRowsBottomFirst(const SplashImage& image);
