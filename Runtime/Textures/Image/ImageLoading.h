// PNG and JPEG images into RGBA32 pixels (rows top to bottom). The first
// byte decides the decoder: 0x89 PNG, 0xFF JPEG. On any failure the image
// becomes the 8 x 8 placeholder and the reason is logged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Textures/Image/ImageReference.h"

constexpr int kPlaceholderImageSize = 8;
// Larger images are refused: no texture of the engine can hold them.
constexpr int kMaxLoadedImageDimension = 16384;

bool LoadImageFromMemory(const uint8_t* data, size_t size, ImageBuffer& image);
ImageBuffer MakePlaceholderImage();

// The decoders behind it; false (nothing logged) when the bytes do not decode.
bool DecodePNGImage(const uint8_t* data, size_t size, ImageBuffer& image);
bool DecodeJPEGImage(const uint8_t* data, size_t size, ImageBuffer& image);
