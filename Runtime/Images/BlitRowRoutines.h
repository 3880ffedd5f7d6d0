// Inside the blitter: pixel loads and stores, the luminance table, the
// rules that fill a plan's channels, and the row routines a plan points to
// (generic ones for every pair of 1 to 4 bytes per pixel, specialised ones
// for pairs of named layouts).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "Runtime/Images/BlitSurfaces.h"

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian integers");

// Pixels of 1 to 4 bytes as unsigned little-endian integers; fixed-size
// copies, so no access is unaligned or aliased.
template <int Bytes> inline uint32_t LoadPixel(const uint8_t* p)
{
    static_assert(Bytes >= 1 && Bytes <= 4);
    if constexpr (Bytes == 1)
        return p[0];
    else if constexpr (Bytes == 2)
    {
        uint16_t v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    }
    else if constexpr (Bytes == 3)
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
    else
    {
        uint32_t v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    }
}

template <int Bytes> inline void StorePixel(uint8_t* p, uint32_t value)
{
    static_assert(Bytes >= 1 && Bytes <= 4);
    if constexpr (Bytes == 1)
        p[0] = static_cast<uint8_t>(value);
    else if constexpr (Bytes == 2)
    {
        const uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(p, &v, sizeof(v));
    }
    else if constexpr (Bytes == 3)
    {
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
    }
    else
        std::memcpy(p, &value, sizeof(value));
}

// Entry i: bytes trunc(i * 0.114), trunc(i * 0.587), trunc(i * 0.299), 0.
extern uint8_t gLuminanceTable[256][4];
// Builds the table once; safe from several threads.
void BuildLuminanceTable();
// 0 to 254 (white is 76 + 149 + 29).
inline uint32_t Luminance(uint32_t r, uint32_t g, uint32_t b)
{
    return gLuminanceTable[r][2] + gLuminanceTable[g][1] + gLuminanceTable[b][0];
}

constexpr int TopBit(uint32_t mask) { return mask == 0 ? -1 : 31 - __builtin_clz(mask); }

// Shifts left by s when s >= 1, right by -s otherwise.
constexpr uint32_t MoveBits(uint32_t value, int s)
{
    if (s >= 1)
        return s >= 32 ? 0 : value << s;
    return -s >= 32 ? 0 : value >> -s;
}

constexpr BlitChannel MovedChannel(int s)
{
    BlitChannel channel;
    channel.leftShift = s >= 1 ? s : 0;
    channel.rightShift = s >= 1 ? 0 : -s;
    return channel;
}

// Fills the channels and opaqueAlpha of a conversion (kinds 2 and 3) or a
// bilinear scale (kind 5) plan by the layouts' masks.
constexpr void FillPlanChannels(BlitPlan& plan, const BlitPixelFormat& dest, const BlitPixelFormat& src, uint32_t kind)
{
    const bool srcGray = src.Has(kPixelGrayAlpha);
    // A gray value feeds red, green and blue.
    const uint32_t srcRed = srcGray ? src.blueMask : src.redMask;
    const uint32_t srcGreen = srcGray ? src.blueMask : src.greenMask;
    const auto width = [](uint32_t mask) {
        return static_cast<int32_t>(ComputeChannelWidthAndTopBit(mask).width);
    };
    const auto conversion = [&](uint32_t sm, uint32_t dm) {
        if (sm == 0 || dm == 0)
            return BlitChannel();
        const int s = TopBit(dm) - TopBit(sm);
        BlitChannel channel = MovedChannel(s);
        channel.mask = dm & MoveBits(sm, s);
        channel.replicateShift = width(sm);
        channel.destMask = dm;
        return channel;
    };
    const auto bilinear = [&](uint32_t sm) {
        BlitChannel channel;
        if (sm == 0)
        {
            channel.rightShift = 32;
            return channel;
        }
        const int s = 7 - TopBit(sm);
        channel = MovedChannel(s);
        channel.mask = sm & MoveBits(0xFF, -s);
        return channel;
    };
    plan.red = plan.green = plan.blue = plan.alpha = plan.gray = BlitChannel();
    plan.opaqueAlpha = 0;
    if ((kind & kPlanFilter) != 0)
    {
        if (srcGray)
            plan.gray = bilinear(src.blueMask);
        else
        {
            plan.red = bilinear(src.redMask);
            plan.green = bilinear(src.greenMask);
            plan.blue = bilinear(src.blueMask);
        }
        plan.alpha = bilinear(src.alphaMask);
        return;
    }
    plan.opaqueAlpha = src.alphaMask == 0 ? dest.alphaMask : 0;
    plan.alpha = conversion(src.alphaMask, dest.alphaMask);
    if (!dest.Has(kPixelGrayAlpha))
    {
        plan.red = conversion(srcRed, dest.redMask);
        plan.green = conversion(srcGreen, dest.greenMask);
        plan.blue = conversion(src.blueMask, dest.blueMask);
        return;
    }
    // Gray destination: each colour as an 8-bit value with its top bit at 7.
    const auto toByte = [&](uint32_t sm) {
        if (sm == 0)
            return BlitChannel();
        const int s = 7 - TopBit(sm);
        BlitChannel channel = MovedChannel(s);
        channel.mask = 0xFF & MoveBits(sm, s);
        channel.replicateShift = width(sm);
        channel.destMask = 0xFF;
        return channel;
    };
    plan.red = toByte(srcRed);
    plan.green = toByte(srcGreen);
    plan.blue = toByte(src.blueMask);
    if (dest.blueMask != 0)
    {
        const int s = TopBit(dest.blueMask) - 7;
        plan.gray = MovedChannel(s);
        plan.gray.mask = dest.blueMask & MoveBits(0xFF, s);
        plan.gray.replicateShift = 8;
        plan.gray.destMask = dest.blueMask;
    }
}

// The named layouts with specialised routines, in the order of the tables.
enum NamedBlitFormat
{
    kNamedGray8,
    kNamedRGB565,
    kNamedBGR24,
    kNamedARGB4444,
    kNamedBGRA32,
    kNamedRGB24,
    kNamedRGBA32,
    kNamedRGBA4444,
    kNamedBlitFormatCount,
    kNotNamed = -1,
};

// The index of a layout among the named ones, or kNotNamed.
int FindNamedBlitFormat(const BlitPixelFormat& format);

// The specialised conversion (kind 2 or 3) of a pair of named layouts; none
// for pairs without one.
BlitRowRoutine GetSpecialisedConversionRow(int srcNamed, int destNamed, uint32_t kind);
// ConvertRow / ConvertPointRow, or their gray-destination forms.
BlitRowRoutine GetGenericConversionRow(uint32_t srcBytes, uint32_t destBytes, uint32_t kind, bool grayDest);
BlitRowRoutine GetPointScaleRow(uint32_t bytes);
// The specialised bilinear routine of a named layout, none for the rest.
BlitRowRoutine GetSpecialisedBilinearRow(int named);
BlitRowRoutine GetBilinearRow(uint32_t bytes, bool grayAlpha);
