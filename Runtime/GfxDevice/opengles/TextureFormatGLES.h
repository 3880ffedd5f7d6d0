// The engine's texture and render-texture formats in their OpenGL ES forms:
// the internal format of each format number (sRGB when asked and
// supported), the pixel format and data type an internal format is uploaded
// with, the reverse lookups, the compressed formats with their image sizes
// and smallest mip levels, and what is uploaded in place of a format the
// device cannot take. Reads the capabilities of the current device.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Images/TextureFormat.h"

// 0 for a format number without a GL form.
uint32_t GetTextureInternalFormat(int format, bool srgb);
uint32_t GetRenderTextureInternalFormat(int rtFormat);
// Engine depth setting: 0 none, 1 16-bit, 2 24-bit with stencil.
uint32_t GetDepthInternalFormat(DepthBufferFormat depthSetting);
uint32_t GetPixelFormatForInternalFormat(uint32_t internalFormat);
uint32_t GetTypeForInternalFormat(uint32_t internalFormat);
// The internal format glTexImage takes: unsized without sized-format support.
uint32_t GetTexImageInternalFormat(uint32_t internalFormat);
// Whether immutable storage may hold the format.
bool IsStorableInternalFormat(uint32_t internalFormat);
bool IsCompressedInternalFormat(uint32_t internalFormat);
// The smallest mip level edge storage is allocated for; dimension 2 is 2D.
int GetMinMipDimension(int dimension, uint32_t internalFormat);
int GetRenderTextureFormatForInternal(uint32_t internalFormat);
int GetTextureFormatForInternal(uint32_t internalFormat);
// Whether a compressed format must be decompressed on the CPU; logs the
// family's warning when it must (once per upload, by the upload).
bool NeedsDecompression(int format);
// The same answer without the warning.
bool IsDecompressedOnUpload(int format);
// The format the device takes the data in: RGBA32 for decompressed data,
// substitutes for formats GL has no form of. Logs nothing.
int GetUploadFormat(int format);
// Bytes of one compressed image of width x height; 0 for other formats.
size_t GetCompressedImageSize(uint32_t internalFormat, int width, int height);
