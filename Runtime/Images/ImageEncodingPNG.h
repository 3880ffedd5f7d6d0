// PNG encoding of images: 8 bits a channel, RGB for images without alpha and
// RGBA otherwise, rows written from the image's last row to its first (the
// engine's images hold the bottom row first; a PNG starts at the top).
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Images/ImageReference.h"

// The PNG bytes of the image into `png`. Formats other than RGB24 and
// RGBA32 are converted to RGBA32 first. False, logged, when the image is
// empty or cannot be converted or encoded.
bool EncodeImageToPNG(const ImageReference& image, DynamicArray<uint8_t>& png);

// Appends to the end of a PNG byte array; `bytes` is the array.
using PNGAppendFunction = void (*)(DynamicArray<uint8_t>& bytes, const uint8_t* data, size_t count);
// Appends, growing the capacity to the larger of the need and 1.5 times itself.
void AppendToByteBuffer(DynamicArray<uint8_t>& bytes, const uint8_t* data, size_t count);

// The rows of RGB24 (PNG colour type 2) or, for any other format, 4-byte
// RGBA (colour type 6) pixels, the last row first, through `append` at zlib
// level 1. False on a libpng error, with what was appended left in place.
bool EncodeImageToPNG(const uint8_t* pixels, int width, int height, int rowBytes, int format,
                      DynamicArray<uint8_t>& bytes, PNGAppendFunction append);

// The image as an RGBA PNG when its format has alpha, else RGB, into
// `bytes`. False, with `bytes` emptied, when it cannot be encoded.
bool ConvertImageToPNG(const ImageReference& image, DynamicArray<uint8_t>& bytes);

// ConvertImageToPNG, then the bytes written to the path through the file
// system; false when encoding or writing fails.
bool SaveImageToPNGFile(const ImageReference& image, const char* path);
