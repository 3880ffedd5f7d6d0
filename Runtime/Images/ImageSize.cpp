/*
 * Turns a format number and pixel dimensions into byte counts, mip counts and block sizes from one
 * table and a few switches, with no state. CalculateImageSize tries the block families in turn (4
 * x 4 blocks, ASTC, PVRTC) and ends at bytes per pixel, so a format that none of them knows yields
 * 0 bytes. Its products go through Multiply, which turns an overflow into the same 0.
 */
#include "Runtime/Images/ImageSize.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Images/TextureFormat.h"

namespace
{
constexpr int kBlockEdge = 4;
constexpr size_t kASTCBlockBytes = 16;

// Entry 23 is not a valid format, yet holds 12.
constexpr uint8_t kBytesPerPixel[] = {
    0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0, 2, 4, 2, 4, 8, 4, 8, 16, 2, 0, 12, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0,  0, 0, 0, 0, 0, 0,
};
// Ties the table's length to kTexFormatASTC_RGBA_12x12, so a changed enumeration or a missing
// entry stops the build instead of shifting the lookups in GetBytesPerPixel.
static_assert(sizeof(kBytesPerPixel) == kTexFormatASTC_RGBA_12x12 + 1);

size_t FourByFourBlockBytes(int format)
{
    switch (format)
    {
        case kTexFormatDXT1: case kTexFormatETC_RGB4: case kTexFormatATC_RGB4: case kTexFormatEAC_R:
        case kTexFormatEAC_R_SIGNED: case kTexFormatETC2_RGB: case kTexFormatETC2_RGBA1: return 8;
        case kTexFormatDXT3: case kTexFormatDXT5: case kTexFormatATC_RGBA8: case kTexFormatEAC_RG:
        case kTexFormatEAC_RG_SIGNED: case kTexFormatETC2_RGBA8: return 16;
        default: return 0;
    }
}

size_t Multiply(size_t a, size_t b, size_t c)
{
    size_t ab = 0;
    size_t abc = 0;
    if (__builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(ab, c, &abc))
        return 0;
    return abc;
}

// Rounds up, so a partly covered block counts whole: 5 pixels at edge 4 give (5 + 3) / 4 = 2
// blocks, and 0 pixels give 0.
size_t BlockCount(size_t size, size_t edge) { return (size + edge - 1) / edge; }

// __builtin_clz is undefined for 0, hence the separate case; its -1 makes both callers' "+ 1" come
// out as 0.
int HighestBit(uint32_t value) { return value == 0 ? -1 : 31 - __builtin_clz(value); }

int CeilLog2(int value)
{
    const uint32_t v = static_cast<uint32_t>(std::max(value, 1));
    // Subtracting 1 first keeps exact powers from rounding up: 4 becomes 3, highest bit 1, result
    // 2, while 5 becomes 4, highest bit 2, result 3.
    return HighestBit(v - 1) + 1;
}
}  // namespace

int CalculateMipMapCount3D(int width, int height, int depth)
{
    const int largest = std::max({width, height, depth, 0});
    return HighestBit(static_cast<uint32_t>(largest)) + 1;
}

int CalculateMipLevelForSize(int width, int height, int wantedWidth, int wantedHeight)
{
    // The axis that must shrink more decides: 1024 x 512 wanted at 256 x 256 gives max(10 - 8, 9 -
    // 8) = 2, a level of 256 x 128. An image smaller than wanted gives a negative level, raised to
    // 0 below.
    const int level = std::max(CeilLog2(width) - CeilLog2(wantedWidth), CeilLog2(height) - CeilLog2(wantedHeight));
    return std::max(level, 0);
}

size_t CalculateImageSize(int width, int height, int format)
{
    const size_t w = static_cast<size_t>(std::max(width, 0));
    const size_t h = static_cast<size_t>(std::max(height, 0));
    if (const size_t blockBytes = FourByFourBlockBytes(format); blockBytes != 0)
        return Multiply(BlockCount(w, kBlockEdge), BlockCount(h, kBlockEdge), blockBytes);
    if (const int edge = GetASTCBlockEdge(format); edge != 0)
        return Multiply(BlockCount(w, edge), BlockCount(h, edge), kASTCBlockBytes);
    // Multiply counts bits here, and + 7 rounds up to bytes. The minimum sizes equal the 2 x 2
    // words that the decoder reads: 16 x 8 x 2 bits, like 8 x 8 x 4 bits below, is 32 bytes, or
    // four 8-byte words.
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return (Multiply(std::max<size_t>(w, 16), std::max<size_t>(h, 8), 2) + 7) / 8;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return (Multiply(std::max<size_t>(w, 8), std::max<size_t>(h, 8), 4) + 7) / 8;
    return Multiply(w, h, static_cast<size_t>(GetBytesPerPixel(format)));
}

size_t GetTextureFormatBlockBytes(int format)
{
    return IsASTCFormat(format) ? kASTCBlockBytes : FourByFourBlockBytes(format);
}

int GetTextureFormatBlockSize(int format)
{
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return 8;
    return FourByFourBlockBytes(format) != 0 ? kBlockEdge : 1;
}

int GetBytesPerPixel(int format)
{
    return format >= 0 && format < static_cast<int>(sizeof(kBytesPerPixel)) ? kBytesPerPixel[format] : 0;
}

int GetRowBytesFromWidthAndFormat(int width, int format)
{
    // The product needs 64 bits: 200,000,000 pixels of 16 bytes are 3.2 billion bytes, beyond an
    // int, and become 0.
    const int64_t rowBytes = static_cast<int64_t>(std::max(width, 0)) * GetBytesPerPixel(format);
    return rowBytes <= INT32_MAX ? static_cast<int>(rowBytes) : 0;
}

int GetTextureFormatExtraBytes(int format) { return IsCompressedTextureFormat(format) ? 0 : GetBytesPerPixel(format); }
