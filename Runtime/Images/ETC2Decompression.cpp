/*
 * Binds each ETC2 variant to the shared grid walker. A variant is a block decoder of the type
 * DecodeBlockGrid expects plus the byte size of its blocks, and the two must agree, since the
 * walker steps through the source by that size. The length check, the cutting at the output edges
 * and the result all come from DecodeBlockGrid.
 */
#include "Runtime/Images/ETC2Decompression.h"

#include "Runtime/Images/BlockDecodersETC.h"
#include "Runtime/Images/BlockGrid.h"

namespace
{
constexpr size_t kColorBlockBytes = 8;
constexpr size_t kAlphaColorBlockBytes = 16;

void DecodeOpaque(const uint8_t* block, uint8_t pixels[16][4]) { DecodeETC2PixelBlock(block, false, pixels); }
void DecodePunchThrough(const uint8_t* block, uint8_t pixels[16][4]) { DecodeETC2PixelBlock(block, true, pixels); }

void DecodeWithAlpha(const uint8_t* block, uint8_t pixels[16][4])
{
    // Colour comes first because it fills whole RGBA pixels, alpha included; the loop below then
    // replaces that alpha. In the other order the decoded alpha would be lost.
    DecodeETC2PixelBlock(block + kColorBlockBytes, false, pixels);
    uint8_t alphas[16];
    DecodeETC2AlphaBlock(block, alphas);
    for (int i = 0; i < 16; ++i)
        pixels[i][3] = alphas[i];
}
}  // namespace

bool DecompressETC2RGB(uint8_t* output, const uint8_t* source, size_t sourceLength, int width, int height,
                       int outputWidth, int outputHeight)
{
    return DecodeBlockGrid(DecodeOpaque, kColorBlockBytes, source, sourceLength, width, height, outputWidth,
                           outputHeight, output);
}

bool DecompressETC2RGBA1(uint8_t* output, const uint8_t* source, size_t sourceLength, int width, int height,
                         int outputWidth, int outputHeight)
{
    return DecodeBlockGrid(DecodePunchThrough, kColorBlockBytes, source, sourceLength, width, height, outputWidth,
                           outputHeight, output);
}

bool DecompressETC2RGBA8(uint8_t* output, const uint8_t* source, size_t sourceLength, int width, int height,
                         int outputWidth, int outputHeight)
{
    return DecodeBlockGrid(DecodeWithAlpha, kAlphaColorBlockBytes, source, sourceLength, width, height, outputWidth,
                           outputHeight, output);
}
