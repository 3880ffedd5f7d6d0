// The engine's texture formats in their OpenGL ES forms: the internal format
// of each format number (sRGB when asked and supported), the pixel format and
// data type an internal format is uploaded with, and the compressed formats'
// image sizes. Reads the capabilities of the current device.
#pragma once

#include <cstddef>
#include <cstdint>

// 0 for a format number without a GL form.
uint32_t GetTextureInternalFormat(int format, bool srgb);
uint32_t GetPixelFormatForInternalFormat(uint32_t internalFormat);
uint32_t GetTypeForInternalFormat(uint32_t internalFormat);
// The internal format glTexImage takes: unsized without sized-format support.
uint32_t GetTexImageInternalFormat(uint32_t internalFormat);
bool IsCompressedTextureFormat(int format);
// Bytes of one compressed image of width x height; 0 for other formats.
size_t GetCompressedImageSize(uint32_t internalFormat, int width, int height);
