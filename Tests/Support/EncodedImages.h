// PNG and JPEG bytes made at test time, for the image loaders and textures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// RGBA32 pixels, rows top to bottom, as the decoders give them back.
std::vector<uint8_t> EncodePNG(int width, int height, const std::vector<uint8_t>& rgba);
// A flat colour: lossy coding keeps it within a step or two.
std::vector<uint8_t> EncodeFlatJPEG(int width, int height, uint8_t red, uint8_t green, uint8_t blue);

// A PNG written through libpng's full interface: the stored samples (rows
// top to bottom, packed as the colour type and bit depth store them, 16-bit
// samples big-endian), and the chunks that change how they decode.
struct PNGDescription
{
    int width = 1;
    int height = 1;
    int colorType = 0;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> samples;
    // RGB triples.
    std::vector<uint8_t> palette;
    // Alpha per palette entry.
    std::vector<uint8_t> paletteAlpha;
    // 0 writes no gAMA chunk.
    double gamma = 0.0;
};
std::vector<uint8_t> EncodePNG(const PNGDescription& description);

// One (grey) or three (RGB) components a pixel, rows top to bottom.
std::vector<uint8_t> EncodeJPEG(int width, int height, int components, const std::vector<uint8_t>& samples,
                                bool progressive = false);

// A PNG file read back as RGBA32 pixels, rows top to bottom; all zero when
// the file does not read.
struct DecodedPNG
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
DecodedPNG ReadPNGFile(const std::string& path);
