// ETC2 images (grids of 4x4 blocks) into RGBA32 pixels. Each decodes the
// ceil(width / 4) x ceil(height / 4) blocks of `source` into `output` rows
// of outputWidth pixels, cutting what lies beyond outputWidth x
// outputHeight. False, with nothing written, when `source` is shorter than
// the grid.
#pragma once

#include <cstddef>
#include <cstdint>

// Alpha 255.
bool DecompressETC2RGB(uint8_t* output, const uint8_t* source, size_t sourceLength, int width, int height,
                       int outputWidth, int outputHeight);
// Punch-through alpha, 0 or 255.
bool DecompressETC2RGBA1(uint8_t* output, const uint8_t* source, size_t sourceLength, int width, int height,
                         int outputWidth, int outputHeight);
// 16-byte blocks: EAC alpha, then the colour block.
bool DecompressETC2RGBA8(uint8_t* output, const uint8_t* source, size_t sourceLength, int width, int height,
                         int outputWidth, int outputHeight);
