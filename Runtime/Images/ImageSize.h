// Sizes of images in the engine's texture formats: bytes per pixel, bytes of
// one image and of mip chains, mip counts and block sizes. Byte sizes are
// 64-bit; a size that does not fit is 0, and negative sizes count as 0.
#pragma once

#include <cstddef>

// Levels of a full chain down to 1 x 1 x 1: floor(log2(largest)) + 1, and 0
// when all three are 0 or less.
int CalculateMipMapCount3D(int width, int height, int depth);
// The mip level whose size best matches the wanted one; a wanted size of 0
// counts as 1. Callers clamp it to their last level.
int CalculateMipLevelForSize(int width, int height, int wantedWidth, int wantedHeight);
// Bytes of one image: compressed formats by whole blocks (PVRTC with its
// minimum sizes), YUY2 at two bytes a pixel, the rest by rows.
size_t CalculateImageSize(int width, int height, int format);
// The edge a region is enlarged to when compressed data is decompressed: 16
// for PVRTC 2-bpp, 8 for PVRTC 4-bpp, 4 for the formats of 4 x 4 blocks, 1
// otherwise (ASTC included).
int GetTextureFormatBlockSize(int format);
// Bytes of one block of a 4 x 4 block format or of ASTC; 0 for the rest
// (PVRTC included).
size_t GetTextureFormatBlockBytes(int format);
// Bytes per pixel of the table of formats 0-59; 0 for compressed formats and
// for values outside it.
int GetBytesPerPixel(int format);
// 0 when the row would not fit an int.
int GetRowBytesFromWidthAndFormat(int width, int format);
// Slack behind a texture's pixels: one pixel, none for compressed formats.
int GetTextureFormatExtraBytes(int format);
