// Hand-made compressed 4x4 blocks and the colours every pixel of them
// decodes to (uniform blocks), or the colours of chosen pixels.
#pragma once

#include <cstdint>

struct KnownBlock
{
    const char* what;
    int format;
    uint8_t bytes[16];
    // Pixel index (row by row) and its RGBA32 colour; unused entries have index -1.
    struct Pixel
    {
        int index = -1;
        uint8_t rgba[4] = {};
    } pixels[4];
};

// clang-format off
inline const KnownBlock kKnownBlocks[] = {
    // DXT1: colour 0 pure red (565 0xF800) over black, every index 0.
    {"DXT1 red", 10, {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0}, {{0, {255, 0, 0, 255}}, {15, {255, 0, 0, 255}}}},
    // DXT1 in three-colour mode (c0 <= c1): index 2 is the midpoint, index 3
    // black (opaque: the engine's DXT1 is an RGB format).
    {"DXT1 three colours", 10, {0x00, 0x00, 0x1F, 0x00, 0x0E, 0, 0, 0},
     {{0, {0, 0, 127, 255}}, {1, {0, 0, 0, 255}}, {2, {0, 0, 0, 255}}, {3, {0, 0, 0, 255}}}},
    // DXT1 four colours: green (0x07E0) over blue (0x001F); index 2 is two thirds green.
    {"DXT1 four colours", 10, {0xE0, 0x07, 0x1F, 0x00, 0x02, 0, 0, 0},
     {{0, {0, 170, 85, 255}}, {1, {0, 255, 0, 255}}}},
    // DXT3: explicit alpha nibbles 0x0 and 0xF for the first two pixels, colour white.
    {"DXT3 alpha nibbles", 11, {0xF0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x00, 0x00, 0, 0, 0, 0},
     {{0, {255, 255, 255, 0}}, {1, {255, 255, 255, 255}}}},
    // DXT5: alphas 255 and 0, eight-value mode; index 2 is 6/7 of the way to 255.
    {"DXT5 interpolated alpha", 12, {0xFF, 0x00, 0x02, 0, 0, 0, 0, 0, 0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0},
     {{0, {0, 0, 255, 218}}, {1, {0, 0, 255, 255}}}},
    // ETC1 individual mode, both halves 0xF/0x0/0x0, table 0, every selector +2: red.
    {"ETC1 red", 34, {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {{0, {255, 2, 2, 255}}, {15, {255, 2, 2, 255}}}},
    // ETC1 individual mode, grey 0x8 (136), table 7, selector -b (183) everywhere: black.
    {"ETC1 large modifier", 34, {0x88, 0x88, 0x88, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF}, {{5, {0, 0, 0, 255}}}},
    // The same with selector -a (47): grey 89.
    {"ETC1 small negative modifier", 34, {0x88, 0x88, 0x88, 0xFC, 0xFF, 0xFF, 0x00, 0x00}, {{5, {89, 89, 89, 255}}}},
    // ETC1 differential mode, base 16 (132) and +3 (156 in the right half), no flip.
    {"ETC1 differential halves", 34, {0x83, 0x83, 0x83, 0x02, 0, 0, 0, 0},
     {{0, {134, 134, 134, 255}}, {3, {158, 158, 158, 255}}}},
    // ETC2 planar mode (blue overflows), origin, horizontal and vertical colours all 0x3F/0x7F/0x3F: white.
    {"ETC2 planar white", 45, {0x7F, 0x7F, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {{0, {255, 255, 255, 255}}, {15, {255, 255, 255, 255}}}},
    // EAC R11: base 128, multiplier 1, table 0, every selector 4 (+2): 128*8+4+16 = 1044.
    {"EAC R11", 41, {0x80, 0x10, 0x92, 0x49, 0x24, 0x92, 0x49, 0x24}, {{0, {130, 0, 0, 255}}, {15, {130, 0, 0, 255}}}},
    // ETC2 RGBA8: alpha base 200, multiplier 0 (alpha stays 200), colour ETC1 red as above.
    {"ETC2 RGBA8 alpha", 47, {0xC8, 0x00, 0, 0, 0, 0, 0, 0, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
     {{0, {255, 2, 2, 200}}}},
    // ETC2 punch-through, opaque bit clear, selectors msb set lsb clear (index 2): transparent.
    {"ETC2 punch-through transparent", 46, {0x80, 0x80, 0x80, 0x00, 0xFF, 0xFF, 0x00, 0x00}, {{0, {0, 0, 0, 0}}}},
};
// clang-format on
