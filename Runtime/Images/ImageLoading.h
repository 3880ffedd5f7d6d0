// PNG and JPEG images into RGBA32 pixels (rows top to bottom). The first
// byte decides the decoder: 0x89 PNG, 0xFF JPEG. On any failure (data that
// does not decode, is cut short or broken, or an image wider or taller than
// the limit) the image becomes the 8 x 8 placeholder and the reason is logged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Images/ImageReference.h"

// The first bytes the loaders tell the formats by.
constexpr uint8_t kPNGFirstByte = 0x89;
constexpr uint8_t kJPEGFirstByte = 0xFF;

constexpr int kPlaceholderImageSize = 8;
// What a texture shows for data that does not load: 8 x 8 RGB24, white with
// a red question mark, row 0 (the bottom of the picture) first.
constexpr int kErrorImageSize = 8;
extern const uint8_t kErrorImageRGB24[kErrorImageSize * kErrorImageSize * 3];
// Larger images are refused: no texture of the engine can hold them.
constexpr int kMaxLoadedImageDimension = 16384;

// maxDimension is the largest side accepted (the device's largest texture),
// checked from the image's header before its pixels are allocated.
bool LoadImageFromMemory(const uint8_t* data, size_t size, Image& image, int maxDimension = kMaxLoadedImageDimension);
Image MakePlaceholderImage();

// Whether an image of that size may be decoded: both sides from 1 to
// maxDimension (itself at most kMaxLoadedImageDimension) and its RGBA32
// pixels countable in a 32-bit size.
bool IsLoadableImageSize(uint64_t width, uint64_t height, int maxDimension);

// The decoders behind it; false (nothing logged) when the bytes do not
// decode or the size is not loadable.
bool DecodePNGImage(const uint8_t* data, size_t size, Image& image, int maxDimension = kMaxLoadedImageDimension);
bool DecodeJPEGImage(const uint8_t* data, size_t size, Image& image, int maxDimension = kMaxLoadedImageDimension);
