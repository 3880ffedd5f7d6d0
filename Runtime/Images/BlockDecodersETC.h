// Decoders of one 4x4 ETC1, ETC2 or EAC block into 16 RGBA32 pixels, row by
// row. EAC channels land in red (and green); missing channels read 0 and a
// missing alpha 255. Signed EAC maps -1..1 to 0..255.
#pragma once

#include <cstdint>

void DecodeETC1Block(const uint8_t* block, uint8_t pixels[16][4]);
void DecodeETC2RGBBlock(const uint8_t* block, uint8_t pixels[16][4]);
void DecodeETC2RGBA1Block(const uint8_t* block, uint8_t pixels[16][4]);
void DecodeETC2RGBA8Block(const uint8_t* block, uint8_t pixels[16][4]);
void DecodeEACRBlock(const uint8_t* block, bool isSigned, uint8_t pixels[16][4]);
void DecodeEACRGBlock(const uint8_t* block, bool isSigned, uint8_t pixels[16][4]);
