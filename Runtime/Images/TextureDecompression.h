// The one entry that decompresses texture data on the CPU into RGBA32, for
// devices that cannot sample a format and for pixel reads: DXT1/3/5, ETC1,
// EAC (R11, RG11, signed or not), ETC2 (RGB, punch-through alpha, RGBA8) and
// PVRTC (2 and 4 bits per pixel). ATC and ASTC have no decoder.
#pragma once

#include <cstddef>
#include <cstdint>

// The colour of placeholder images.
constexpr uint8_t kUndecodedPlaceholderRGBA[4] = {255, 0, 255, 255};

// Decodes one image of width x height in `format` into `destination`, RGBA32
// rows of paddedWidth pixels, paddedHeight rows; pixels of blocks beyond the
// padded size are dropped. `source` holds sourceLength bytes, at least
// CalculateImageSize(width, height, format); `destination` holds
// destinationLength bytes. False, with a logged error and the destination
// unchanged, for a format without a decoder or not compressed, and for
// buffers the image does not fit (AreDecodeBuffersValid).
bool DecompressTextureImage(int format, int width, int height, const uint8_t* source, size_t sourceLength,
                            int paddedWidth, int paddedHeight, uint8_t* destination, size_t destinationLength);
