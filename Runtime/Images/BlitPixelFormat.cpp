/*
 * Maps texture format numbers to blitter layouts and allocates the blitter's temporary surfaces.
 * Integer formats mostly use the named layouts, while half and float ones are built from component
 * masks. A temporary surface that cannot be sized or allocated keeps null data, which callers test
 * before use.
 */
#include "Runtime/Images/BlitPixelFormat.h"

#include <new>

#include "Runtime/Images/TextureFormat.h"

namespace
{
// Component(2) is mask 4, whose top bit is 2 again, so channelTopBit directly holds the component
// index.
constexpr uint32_t Component(int index) { return 1u << index; }
}  // namespace

BlitPixelFormat GetBlitPixelFormat(int textureFormat)
{
    switch (textureFormat)
    {
    case kTexFormatAlpha8:
        return kBlitAlpha8;
    case kTexFormatARGB4444:
        return kBlitARGB4444;
    case kTexFormatRGB24:
        return kBlitRGB24;
    case kTexFormatRGBA32:
        return kBlitRGBA32;
    case kTexFormatARGB32:
        return kBlitARGB32;
    case kTexFormatRGBAFloatUnnamed:
        // Alpha comes first here, in component 0, followed by red, green and blue.
        return MakeBlitPixelFormat(128, Component(1), Component(2), Component(3), Component(0), kPixelFloat);
    case kTexFormatRGB565:
        return kBlitRGB565;
    case kTexFormatRGB24Unnamed:
        return kBlitBGR24;
    case kTexFormatRGBA4444:
        return kBlitRGBA4444;
    case kTexFormatBGRA32:
        return kBlitBGRA32;
    case kTexFormatRHalf:
        return MakeBlitPixelFormat(16, Component(0), 0, 0, 0, kPixelHalf);
    case kTexFormatRGHalf:
        return MakeBlitPixelFormat(32, Component(0), Component(1), 0, 0, kPixelHalf);
    case kTexFormatRGBAHalf:
        return MakeBlitPixelFormat(64, Component(0), Component(1), Component(2), Component(3), kPixelHalf);
    case kTexFormatRFloat:
        return MakeBlitPixelFormat(32, Component(0), 0, 0, 0, kPixelFloat);
    case kTexFormatRGFloat:
        return MakeBlitPixelFormat(64, Component(0), Component(1), 0, 0, kPixelFloat);
    case kTexFormatRGBAFloat:
        return MakeBlitPixelFormat(128, Component(0), Component(1), Component(2), Component(3), kPixelFloat);
    // Two 8-bit channels, no colour-space conversion.
    case kTexFormatYUY2:
        return MakeBlitPixelFormat(16, 0xFF00, 0x00FF, 0, 0, kPixelInteger);
    case kTexFormatABGR32Frame:
        return MakeBlitPixelFormat(32, 0xFF000000u, 0xFF0000, 0xFF00, 0xFF, kPixelInteger);
    default:
        return BlitPixelFormat();
    }
}

TempBlitSurface::TempBlitSurface(uint64_t width, uint64_t height, const BlitPixelFormat& format)
    : BlitSurface(width, height, 0, format, nullptr)
{
    const uint64_t bytesPerPixel = format.BytesPerPixel();
    uint64_t pixels = 0;
    uint64_t bytes = 0;
    // For 4 x 2 pixels of BGRA32, rowBytes is 16 and the buffer (8 + 1) * 4 = 36 bytes. Because of
    // the extra pixel, bytes is 0 only for a format with less than 8 bits per pixel, not for an
    // empty size.
    if (__builtin_mul_overflow(width, bytesPerPixel, &rowBytes) || __builtin_mul_overflow(width, height, &pixels) ||
        __builtin_add_overflow(pixels, 1, &pixels) || __builtin_mul_overflow(pixels, bytesPerPixel, &bytes) ||
        bytes == 0)
    {
        // The first multiplication may already have stored a value.
        rowBytes = 0;
        return;
    }
    data = new (std::nothrow) uint8_t[bytes];
    m_AllocatedBytes = data != nullptr ? bytes : 0;
}

TempBlitSurface::~TempBlitSurface() { delete[] data; }
