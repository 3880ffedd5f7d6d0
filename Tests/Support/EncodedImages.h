// PNG and JPEG bytes made at test time, for the image loaders and textures.
#pragma once

#include <cstdint>
#include <vector>

// RGBA32 pixels, rows top to bottom, as the decoders give them back.
std::vector<uint8_t> EncodePNG(int width, int height, const std::vector<uint8_t>& rgba);
// A flat colour: lossy coding keeps it within a step or two.
std::vector<uint8_t> EncodeFlatJPEG(int width, int height, uint8_t red, uint8_t green, uint8_t blue);
