// Decoders of one 4x4 ETC1, ETC2 or EAC block, row by row (pixel (x, y) at
// index y * 4 + x; the formats store their pixels down the columns). EAC
// channels land in red (and green); missing channels read 0 and a missing
// alpha 255. Signed EAC maps -1..1 to 0..255.
#pragma once

#include <cstdint>

// One ETC2 colour block, read as a big-endian 64-bit word: individual,
// differential, T, H and planar modes. With punchThrough (ETC2_RGBA1), a
// block whose bit 33 is clear has transparent black pixels at index 2.
// `alphas` may be null.
void DecodeETC2Block(uint64_t block, uint8_t rgb[48], uint8_t* alphas, bool punchThrough);
// The EAC alpha half of an ETC2_RGBA8 block, 8-bit.
void DecodeETC2AlphaBlock(const uint8_t* block, uint8_t alphas[16]);
// DecodeETC2Block of the 8 bytes at `block`, as RGBA32 pixels.
void DecodeETC2PixelBlock(const uint8_t* block, bool punchThrough, uint8_t pixels[16][4]);

void DecodeETC1Block(const uint8_t* block, uint8_t pixels[16][4]);
void DecodeEACRBlock(const uint8_t* block, bool isSigned, uint8_t pixels[16][4]);
void DecodeEACRGBlock(const uint8_t* block, bool isSigned, uint8_t pixels[16][4]);
