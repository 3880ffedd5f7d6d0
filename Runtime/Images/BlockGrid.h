// Decoding a grid of 4x4 blocks into RGBA32 pixels, shared by every 4x4
// block format.
#pragma once

#include <cstddef>
#include <cstdint>

using BlockPixelDecoder = void (*)(const uint8_t* block, uint8_t pixels[16][4]);

// The ceil(width / 4) x ceil(height / 4) blocks of `blockBytes` each, left to
// right and row after row, into `output` rows of outputWidth pixels; pixels
// beyond outputWidth x outputHeight are cut. False, with nothing written,
// when `source` is shorter than the grid.
bool DecodeBlockGrid(BlockPixelDecoder decode, size_t blockBytes, const uint8_t* source, size_t sourceLength, int width,
                     int height, int outputWidth, int outputHeight, uint8_t* output);
