// CPU decompression of block-compressed images into RGBA32, for devices that
// cannot sample a format. DXT1/3/5, ETC1, ETC2 (RGB, punch-through alpha,
// RGBA8) and EAC (R11, RG11, signed or not) are decoded; PVRTC and ATC have
// no decoder here: their images become an opaque placeholder colour.
#pragma once

#include <cstdint>

// The colour PVRTC and ATC images decompress to.
constexpr uint8_t kUndecodedPlaceholderRGBA[4] = {255, 0, 255, 255};

// Decodes one image of width x height in `format` into `destination`, RGBA32
// rows of paddedWidth pixels, paddedHeight rows; pixels of blocks beyond the
// padded size are dropped. `source` holds CalculateImageSize(width, height,
// format) bytes. False, with a logged error, for a format without a decoder
// (the destination then holds the placeholder) or not compressed.
bool DecompressTextureImage(int format, int width, int height, const uint8_t* source, int paddedWidth,
                            int paddedHeight, uint8_t* destination);
