// Mip chains on the CPU: their byte sizes, filling levels 1 and on from
// level 0, and padding an image's border out from its used rectangle.
// Sizes are 64-bit.
#pragma once

#include <cstddef>
#include <cstdint>

class ImageReference;

// Sum of the level sizes of levels 0 .. levelCount-1; 0 for a zero size or
// a count of 0 or less.
size_t CalculateMipMapsSize(int width, int height, int format, int levelCount);
// The full chain down to 1 x 1.
size_t CalculateImageSizeWithMipMaps(int width, int height, int format);
// Levels follow each other without gaps from data, level 0 already filled;
// each 2D level is a bilinear downscale of the one before, and each slice
// of a 3D level the byte-wise average of two downscaled slices (the last
// slice of an odd depth is not read). Needs an image format.
void CreateMipMap(uint8_t* data, int width, int height, int depth, int format);
// Fills the view outside its top-left usedWidth x usedHeight rectangle by
// repeating the rectangle's last column and row. Needs 1 <= used size <=
// size; anything else is a broken contract and changes nothing.
void PadImageBorder(const ImageReference& image, int usedWidth, int usedHeight);
