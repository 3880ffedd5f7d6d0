// Decoders of one 4x4 DXT block into 16 RGBA32 pixels, row by row.
#pragma once

#include <cstdint>

void DecodeDXT1Block(const uint8_t* block, uint8_t pixels[16][4]);
void DecodeDXT3Block(const uint8_t* block, uint8_t pixels[16][4]);
void DecodeDXT5Block(const uint8_t* block, uint8_t pixels[16][4]);
