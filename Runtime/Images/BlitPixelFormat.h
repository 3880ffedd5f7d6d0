// The blitter's description of a pixel layout (BlitPixelFormat), the named
// layouts it has fast paths for, the layout of each texture format, and its
// views of pixels: BlitSurface (borrowed) and TempBlitSurface (owned).
//
// Integer layouts read a pixel as a little-endian integer of 1 to 4 bytes
// and find each channel under its mask. Half and float layouts are arrays
// of components: mask bit k means component k. A flags word of 0 is the
// unsupported description, with which the blitter does nothing.
#pragma once

#include <cstdint>

enum BlitPixelFlags : uint32_t
{
    kPixelBitsMask = 0x0000FFFFu,
    kPixelGrayAlpha = 0x08000000u,
    kPixelRGBA = 0x10000000u,
    kPixelFloat = 0x20000000u,
    kPixelHalf = 0x40000000u,
    kPixelInteger = 0x80000000u,
};

// Slots of channelWidth and channelTopBit: the byte order of a 0xAARRGGBB
// integer in memory.
enum BlitChannelSlot
{
    kBlitSlotBlue = 0,
    kBlitSlotGreen = 1,
    kBlitSlotRed = 2,
    kBlitSlotAlpha = 3,
};

constexpr uint8_t kNoChannelTopBit = 0xFF;

struct BlitPixelFormat
{
    uint32_t flags = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    // The gray value of a gray/alpha layout.
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    uint8_t channelWidth[4] = {};
    uint8_t channelTopBit[4] = {};

    constexpr uint32_t BitsPerPixel() const { return flags & kPixelBitsMask; }
    constexpr uint32_t BytesPerPixel() const { return BitsPerPixel() >> 3; }
    constexpr bool Has(uint32_t flag) const { return (flags & flag) != 0; }
};

struct ChannelWidthAndTopBit
{
    uint8_t width;
    uint8_t topBit;
};

// The bit span from the lowest to the highest set bit (gaps counted) and
// the highest set bit's index; (0, 0xFF) for an empty mask.
constexpr ChannelWidthAndTopBit ComputeChannelWidthAndTopBit(uint32_t mask)
{
    if (mask == 0)
        return {0, kNoChannelTopBit};
    const int top = 31 - __builtin_clz(mask);
    const int bottom = __builtin_ctz(mask);
    return {static_cast<uint8_t>(top - bottom + 1), static_cast<uint8_t>(top)};
}

// flags = bits per pixel | type | kPixelRGBA, widths and top bits filled.
constexpr BlitPixelFormat MakeBlitPixelFormat(uint32_t bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue,
                                              uint32_t alpha, uint32_t typeFlag)
{
    BlitPixelFormat format;
    format.flags = bitsPerPixel | typeFlag | kPixelRGBA;
    format.redMask = red;
    format.greenMask = green;
    format.blueMask = blue;
    format.alphaMask = alpha;
    const uint32_t slotMasks[4] = {blue, green, red, alpha};
    for (int slot = 0; slot < 4; ++slot)
    {
        const ChannelWidthAndTopBit channel = ComputeChannelWidthAndTopBit(slotMasks[slot]);
        format.channelWidth[slot] = channel.width;
        format.channelTopBit[slot] = channel.topBit;
    }
    return format;
}

// A single 8-bit channel in the blue (gray) or alpha slot; the red and green
// slots stay 0.
constexpr BlitPixelFormat MakeGrayAlphaBlitPixelFormat(uint32_t gray, uint32_t alpha)
{
    BlitPixelFormat format;
    format.flags = kPixelInteger | kPixelGrayAlpha | 8;
    format.blueMask = gray;
    format.alphaMask = alpha;
    const ChannelWidthAndTopBit grayChannel = ComputeChannelWidthAndTopBit(gray);
    const ChannelWidthAndTopBit alphaChannel = ComputeChannelWidthAndTopBit(alpha);
    format.channelWidth[kBlitSlotBlue] = grayChannel.width;
    format.channelTopBit[kBlitSlotBlue] = grayChannel.topBit;
    format.channelWidth[kBlitSlotAlpha] = alphaChannel.width;
    format.channelTopBit[kBlitSlotAlpha] = alphaChannel.topBit;
    return format;
}

// Flags and masks; widths and top bits follow from the masks.
constexpr bool EqualBlitPixelFormats(const BlitPixelFormat& a, const BlitPixelFormat& b)
{
    return a.flags == b.flags && a.redMask == b.redMask && a.greenMask == b.greenMask && a.blueMask == b.blueMask &&
           a.alphaMask == b.alphaMask;
}

inline constexpr BlitPixelFormat kBlitGray8 = MakeGrayAlphaBlitPixelFormat(0xFF, 0);
inline constexpr BlitPixelFormat kBlitAlpha8 = MakeGrayAlphaBlitPixelFormat(0, 0xFF);
inline constexpr BlitPixelFormat kBlitRGB332 = MakeBlitPixelFormat(8, 0xE0, 0x1C, 0x03, 0, kPixelInteger);
inline constexpr BlitPixelFormat kBlitRGB565 = MakeBlitPixelFormat(16, 0xF800, 0x07E0, 0x001F, 0, kPixelInteger);
inline constexpr BlitPixelFormat kBlitBGR24 = MakeBlitPixelFormat(24, 0xFF0000, 0xFF00, 0xFF, 0, kPixelInteger);
inline constexpr BlitPixelFormat kBlitARGB1555 = MakeBlitPixelFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000, kPixelInteger);
inline constexpr BlitPixelFormat kBlitARGB4444 = MakeBlitPixelFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000, kPixelInteger);
inline constexpr BlitPixelFormat kBlitBGRA32 =
    MakeBlitPixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, kPixelInteger);
inline constexpr BlitPixelFormat kBlitRGB24 = MakeBlitPixelFormat(24, 0xFF, 0xFF00, 0xFF0000, 0, kPixelInteger);
inline constexpr BlitPixelFormat kBlitRGBA32 =
    MakeBlitPixelFormat(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u, kPixelInteger);
inline constexpr BlitPixelFormat kBlitRGBA4444 = MakeBlitPixelFormat(16, 0xF000, 0x0F00, 0x00F0, 0x000F, kPixelInteger);
inline constexpr BlitPixelFormat kBlitARGB32 =
    MakeBlitPixelFormat(32, 0xFF00, 0xFF0000, 0xFF000000u, 0xFF, kPixelInteger);

// The layout of a texture format (and of 1000, the video frame layout); the
// unsupported description for every other value.
BlitPixelFormat GetBlitPixelFormat(int textureFormat);

// The blitter's view of pixels; pixel (x, y) starts at data + y * rowBytes +
// x * bytes per pixel.
struct BlitSurface
{
    BlitSurface() = default;
    BlitSurface(uint64_t width, uint64_t height, uint64_t rowBytes, const BlitPixelFormat& format, uint8_t* data)
        : width(width), height(height), rowBytes(rowBytes), format(format), data(data)
    {}

    uint8_t* PixelAt(uint64_t x, uint64_t y) const { return data + y * rowBytes + x * format.BytesPerPixel(); }

    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t rowBytes = 0;
    BlitPixelFormat format;
    uint8_t* data = nullptr;
};

// Owns its pixels: tightly packed rows and one pixel of slack behind the
// last row, uninitialised. A size whose bytes do not fit, or a failed
// allocation, leaves it without data, so blits into it do nothing.
class TempBlitSurface : public BlitSurface
{
public:
    TempBlitSurface(uint64_t width, uint64_t height, const BlitPixelFormat& format);
    ~TempBlitSurface();
    TempBlitSurface(const TempBlitSurface&) = delete;
    TempBlitSurface& operator=(const TempBlitSurface&) = delete;

    // Bytes of the buffer, 0 when it has none.
    uint64_t GetAllocatedBytes() const { return m_AllocatedBytes; }

private:
    uint64_t m_AllocatedBytes = 0;
};
