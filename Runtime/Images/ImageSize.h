// Sizes of images in the engine's texture formats: mip counts, bytes of one
// image, block sizes and row bytes. Sizes that do not fit a size_t, and
// images of non-positive size, are 0.
#pragma once

#include <cstddef>

// Levels down to 1 x 1 x 1.
int CalculateMipMapCount3D(int width, int height, int depth);
// Bytes of one image; compressed formats by whole blocks (PVRTC with its
// minimum sizes); 0 for a format without a size.
size_t CalculateImageSize(int width, int height, int format);
// The smallest dimension a decompressed image is padded to: 16 for PVRTC
// 2-bpp, 8 for PVRTC 4-bpp, 4 for DXT, ETC, ATC, EAC and ETC2, 1 otherwise.
int GetTextureFormatBlockSize(int format);
// Bytes per pixel of an uncompressed format; 0 for compressed or unknown ones.
int GetBytesPerPixel(int format);
int GetRowBytesFromWidthAndFormat(int width, int format);
