/*
 * Unpacks 4x4 DXT blocks into RGBA bytes by building small palettes and looking up an index per
 * pixel. The three formats share one colour decoder, which writes all four channels; DXT3 and DXT5
 * then replace its alpha from the first 8 bytes of their 16-byte block.
 */
#include "Runtime/Images/BlockDecodersDXT.h"

namespace
{
// The high bits are repeated below to fill 8 bits, so 31 becomes 255 and 16 becomes 132.
void Expand565(uint16_t word, uint8_t rgba[4])
{
    const uint32_t r = (word >> 11) & 31;
    const uint32_t g = (word >> 5) & 63;
    const uint32_t b = word & 31;
    rgba[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgba[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    rgba[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
    rgba[3] = 255;
}

// The weights must add up to total. The division truncates: 255 and 0 weighted 2 to 1 give 170.
uint8_t Mix(uint8_t a, uint8_t b, int weightA, int weightB, int total)
{
    return static_cast<uint8_t>((a * weightA + b * weightB) / total);
}

// The colour half of every DXT block; DXT3 and DXT5 always use four colours.
// DXT1 is an RGB format: its fourth colour in three-colour mode is opaque
// black, as a GPU sampling the RGB form shows it.
void DecodeColorBlock(const uint8_t* block, bool threeColorMode, uint8_t pixels[16][4])
{
    const uint16_t c0 = static_cast<uint16_t>(block[0] | (block[1] << 8));
    const uint16_t c1 = static_cast<uint16_t>(block[2] | (block[3] << 8));
    uint8_t palette[4][4];
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    // The order of the raw 16-bit words selects the palette; equal words count as three-colour
    // mode.
    const bool fourColors = c0 > c1 || !threeColorMode;
    for (int ch = 0; ch < 3; ++ch)
    {
        if (fourColors)
        {
            palette[2][ch] = Mix(palette[0][ch], palette[1][ch], 2, 1, 3);
            palette[3][ch] = Mix(palette[0][ch], palette[1][ch], 1, 2, 3);
        }
        else
        {
            palette[2][ch] = Mix(palette[0][ch], palette[1][ch], 1, 1, 2);
            palette[3][ch] = 0;
        }
    }
    palette[2][3] = 255;
    palette[3][3] = 255;
    const uint32_t indices = static_cast<uint32_t>(block[4]) | (static_cast<uint32_t>(block[5]) << 8) |
                             (static_cast<uint32_t>(block[6]) << 16) | (static_cast<uint32_t>(block[7]) << 24);
    for (int i = 0; i < 16; ++i)
    {
        const uint8_t* color = palette[(indices >> (2 * i)) & 3];
        for (int ch = 0; ch < 4; ++ch)
            pixels[i][ch] = color[ch];
    }
}
}  // namespace

void DecodeDXT1Block(const uint8_t* block, uint8_t pixels[16][4]) { DecodeColorBlock(block, true, pixels); }

void DecodeDXT3Block(const uint8_t* block, uint8_t pixels[16][4])
{
    // Colour has to come first, since it sets every alpha to 255 and would erase the values
    // written below.
    DecodeColorBlock(block + 8, false, pixels);
    for (int i = 0; i < 16; ++i)
    {
        // The low nibble belongs to the even pixel; times 17 spreads 0..15 over 0..255.
        const uint32_t nibble = (block[i / 2] >> ((i & 1) * 4)) & 15;
        pixels[i][3] = static_cast<uint8_t>(nibble * 17);
    }
}

void DecodeDXT5Block(const uint8_t* block, uint8_t pixels[16][4])
{
    DecodeColorBlock(block + 8, false, pixels);
    const int a0 = block[0];
    const int a1 = block[1];
    uint8_t alphas[8] = {static_cast<uint8_t>(a0), static_cast<uint8_t>(a1)};
    // A larger first endpoint gives six blends: 255 and 0 yield 218 for entry 2. Otherwise there
    // are four blends, plus fixed 0 and 255.
    if (a0 > a1)
    {
        for (int i = 1; i < 7; ++i)
            alphas[i + 1] = static_cast<uint8_t>(((7 - i) * a0 + i * a1) / 7);
    }
    else
    {
        for (int i = 1; i < 5; ++i)
            alphas[i + 1] = static_cast<uint8_t>(((5 - i) * a0 + i * a1) / 5);
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // Sixteen 3-bit indices take 48 bits, lowest first, hence the 64-bit accumulator.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        pixels[i][3] = alphas[(bits >> (3 * i)) & 7];
}
