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

// Encodes the image and writes the bytes to the path through the file
// system; false when encoding or writing fails.
bool ConvertImageToPNGFile(const ImageReference& image, const char* path);
