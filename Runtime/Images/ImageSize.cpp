#include "Runtime/Images/ImageSize.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Images/TextureFormat.h"

namespace
{
constexpr int kASTCBlockEdges[] = {4, 5, 6, 8, 10, 12};
constexpr int kASTCEdgeCount = 6;
constexpr size_t kASTCBlockBytes = 16;
constexpr int kBlockEdge = 4;

// Bytes of one 4x4 block; 0 for formats not made of 4x4 blocks.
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

size_t BlockCount(int size, int edge) { return (static_cast<size_t>(size) + static_cast<size_t>(edge) - 1) / edge; }
}  // namespace

int CalculateMipMapCount3D(int width, int height, int depth)
{
    int largest = std::max({width, height, depth, 1});
    int levels = 1;
    while (largest > 1)
    {
        largest >>= 1;
        ++levels;
    }
    return levels;
}

size_t CalculateImageSize(int width, int height, int format)
{
    if (width <= 0 || height <= 0)
        return 0;
    if (const size_t blockBytes = FourByFourBlockBytes(format); blockBytes != 0)
        return Multiply(BlockCount(width, kBlockEdge), BlockCount(height, kBlockEdge), blockBytes);
    if (IsASTCFormat(format))
    {
        const int edge = kASTCBlockEdges[(format - kTexFormatASTC_RGB_4x4) % kASTCEdgeCount];
        return Multiply(BlockCount(width, edge), BlockCount(height, edge), kASTCBlockBytes);
    }
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return Multiply(static_cast<size_t>(std::max(width, 16)), static_cast<size_t>(std::max(height, 8)), 2) / 8;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return Multiply(static_cast<size_t>(std::max(width, 8)), static_cast<size_t>(std::max(height, 8)), 4) / 8;
    return Multiply(static_cast<size_t>(width), static_cast<size_t>(height), static_cast<size_t>(GetBytesPerPixel(format)));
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
    switch (format)
    {
        case kTexFormatAlpha8: return 1;
        case kTexFormatARGB4444: case kTexFormatRGB565: case kTexFormatR16: case kTexFormatRGBA4444:
        case kTexFormatRHalf: case kTexFormatYUY2: return 2;
        case kTexFormatRGB24: case kTexFormatRGB24Unnamed: return 3;
        case kTexFormatRGBA32: case kTexFormatARGB32: case kTexFormatBGRA32: case kTexFormatRGHalf:
        case kTexFormatRFloat: return 4;
        case kTexFormatRGBAHalf: case kTexFormatRGFloat: return 8;
        case kTexFormatRGBAFloatUnnamed: case kTexFormatRGBAFloat: return 16;
        default: return 0;
    }
}

int GetRowBytesFromWidthAndFormat(int width, int format) { return std::max(width, 0) * GetBytesPerPixel(format); }
