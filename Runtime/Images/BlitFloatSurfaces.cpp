/*
 * Converts pixels between integer, half and float layouts and scales 128-bit float layouts
 * bilinearly. BlitFloatSurfaces picks the path: an integer source is converted to the destination
 * format before scaling, an integer destination is converted after scaling, and two half or float
 * surfaces are either converted or scaled, not both. The conversions share one scheme: PlacesOf
 * turns the channel masks into offsets or indices, and templates over HalfComponent and
 * FloatComponent read and write through them. Channels absent from the source count as full (255
 * or 1.0), and those absent from the destination are skipped. Failed allocations and refused
 * scaling leave the destination unwritten.
 */
#include "Runtime/Images/BlitFloatSurfaces.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Images/BlitSurfaces.h"
#include "Runtime/Numerics/HalfConversion.h"

namespace
{
const char* const kDifferentFormatsMessage =
    "Bilinear floating-point blitter is not supported for different pixel formats";
const char* const kOnlyRGBAFloatMessage = "Bilinear floating-point blitter is only supported for RGBA float formats";

// 1 / 255 as the single-precision constant with bits 0x3B808081.
constexpr float kByteToUnit = 0.003921569f;
// The three weights add up to 1, so channels within 0 to 1 give a gray within 0 to 1, up to
// rounding.
constexpr float kRedWeight = 0.299f;
constexpr float kGreenWeight = 0.587f;
constexpr float kBlueWeight = 0.114f;
constexpr uint32_t kFloatRGBABits = 128;
constexpr int kAbsent = -1;

// In these layouts each channel fills one whole byte, so a byte offset is enough to reach it.
// RGBA32 and Alpha8 are not listed and therefore take the detour through BGRA32.
const BlitPixelFormat* const kByteLayouts[] = {&kBlitBGRA32, &kBlitARGB32, &kBlitBGR24, &kBlitRGB24, &kBlitGray8};

bool IsByteLayout(const BlitPixelFormat& format)
{
    return std::any_of(std::begin(kByteLayouts), std::end(kByteLayouts),
                       [&](const BlitPixelFormat* layout) { return EqualBlitPixelFormats(format, *layout); });
}

bool IsHalf(const BlitPixelFormat& format) { return format.Has(kPixelHalf); }
bool IsFloatOrHalf(const BlitPixelFormat& format) { return format.Has(kPixelHalf) || format.Has(kPixelFloat); }

// Red, green, blue, alpha: the byte offset (byte layouts) or the component
// index (half and float layouts) of each channel, kAbsent for a mask of 0.
struct ChannelPlaces
{
    int place[4];
};

ChannelPlaces PlacesOf(const BlitPixelFormat& format, bool bytes)
{
    // Masks are listed red first, while the slots run blue first; the slots array bridges the two
    // orders, so both arrays must keep the order of Channel.
    const uint32_t masks[4] = {format.redMask, format.greenMask, format.blueMask, format.alphaMask};
    const int slots[4] = {kBlitSlotRed, kBlitSlotGreen, kBlitSlotBlue, kBlitSlotAlpha};
    ChannelPlaces places{};
    for (int c = 0; c < 4; ++c)
    {
        // The mask decides absence, not the top bit: an absent channel may hold 0xFF there, or 0
        // in the red and green slots of a gray layout, which would pass for a real place. In
        // BGRA32, red has mask 0xFF0000 and top bit 23, so its byte offset is 23 / 8 = 2. In a
        // component layout, mask 4 has top bit 2, which is component 2 itself.
        const int top = format.channelTopBit[slots[c]];
        places.place[c] = masks[c] == 0 ? kAbsent : bytes ? top / 8 : top;
    }
    return places;
}

// Indexes ChannelPlaces::place and the four-byte pixel in BytesToComponents; the order differs
// from BlitChannelSlot.
enum Channel
{
    kRed,
    kGreen,
    kBlue,
    kAlpha
};

struct HalfComponent
{
    using Storage = uint16_t;
    // 1.0 as a half: sign 0, biased exponent 15, mantissa 0.
    static constexpr Storage kOne = 0x3C00;
    static float ToFloat(Storage value) { return HalfToFloat(value); }
    static Storage FromFloat(float value) { return FloatToHalf(value); }
};

struct FloatComponent
{
    using Storage = float;
    static constexpr Storage kOne = 1.0f;
    static float ToFloat(Storage value) { return value; }
    static Storage FromFloat(float value) { return value; }
};

// The index must not be kAbsent: -1 would address memory in front of the pixel, so callers test
// the place first. memcpy lets the pixel sit at any address, whatever the alignment of Storage.
template <class Component> float ReadComponent(const uint8_t* pixel, int index)
{
    typename Component::Storage value;
    std::memcpy(&value, pixel + index * sizeof(value), sizeof(value));
    return Component::ToFloat(value);
}

template <class Component> void WriteComponent(uint8_t* pixel, int index, float value)
{
    const typename Component::Storage stored = Component::FromFloat(value);
    std::memcpy(pixel + index * sizeof(stored), &stored, sizeof(stored));
}

uint8_t UnitToByte(float value)
{
    // Written as a negation so that NaN, which fails every comparison, becomes 0 along with the
    // negative values; converting NaN to an integer type would be undefined.
    if (!(value >= 0.0f))
        return 0;
    if (value > 1.0f)
        return 255;
    // Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, truncated to 255.
    return static_cast<uint8_t>(value * 255.0f + 0.5f);
}

struct Overlap
{
    uint64_t width;
    uint64_t height;
};

// Surfaces of different sizes share their first rows and columns; pixels of the destination beyond
// that area are not written.
Overlap OverlapOf(const BlitSurface& a, const BlitSurface& b)
{
    return {std::min(a.width, b.width), std::min(a.height, b.height)};
}

// Requires a source in one of the byte layouts, since its places are taken as byte offsets, and a
// destination whose components match the template argument.
template <class Component> void BytesToComponents(const BlitSurface& destination, const BlitSurface& source)
{
    const ChannelPlaces from = PlacesOf(source.format, true);
    const ChannelPlaces to = PlacesOf(destination.format, false);
    const bool grayDestination = destination.format.Has(kPixelGrayAlpha);
    // A gray layout keeps its value under blueMask; PlacesOf is not needed for it, but the result
    // is the same as to.place[kBlue].
    const int grayIndex = destination.format.blueMask != 0 ? destination.format.channelTopBit[kBlitSlotBlue] : kAbsent;
    const uint64_t srcStep = source.format.BytesPerPixel();
    const uint64_t destStep = destination.format.BytesPerPixel();
    const Overlap overlap = OverlapOf(destination, source);
    for (uint64_t y = 0; y < overlap.height; ++y)
    {
        const uint8_t* src = source.data + y * source.rowBytes;
        uint8_t* dest = destination.data + y * destination.rowBytes;
        for (uint64_t x = 0; x < overlap.width; ++x, src += srcStep, dest += destStep)
        {
            uint8_t bytes[4];
            for (int c = 0; c < 4; ++c)
                bytes[c] = from.place[c] == kAbsent ? 255 : src[from.place[c]];
            if (grayDestination)
            {
                // Divides by 255 where the colour path below multiplies by kByteToUnit, and adds
                // green and blue before red. Either change could alter the last bit of the result.
                const float gray = static_cast<float>(bytes[kRed]) / 255.0f * kRedWeight +
                                   (static_cast<float>(bytes[kGreen]) / 255.0f * kGreenWeight +
                                    static_cast<float>(bytes[kBlue]) / 255.0f * kBlueWeight);
                if (grayIndex != kAbsent)
                    WriteComponent<Component>(dest, grayIndex, gray);
                if (to.place[kAlpha] != kAbsent)
                    WriteComponent<Component>(dest, to.place[kAlpha], static_cast<float>(bytes[kAlpha]) / 255.0f);
                continue;
            }
            // Multiplying by the rounded constant still maps 255 to exactly 1.0f, so a missing
            // alpha comes out fully opaque. Components without a mask in the destination keep
            // their old content.
            for (int c = 0; c < 4; ++c)
                if (to.place[c] != kAbsent)
                    WriteComponent<Component>(dest, to.place[c], static_cast<float>(bytes[c]) * kByteToUnit);
        }
    }
}

template <class Component> void ComponentsToBytes(const BlitSurface& destination, const BlitSurface& source)
{
    const ChannelPlaces to = PlacesOf(destination.format, true);
    ChannelPlaces from = PlacesOf(source.format, false);
    // Gray sources hold their value in the blue slot, so red and green are pointed at it;
    // otherwise they would count as absent and become 255.
    if (source.format.Has(kPixelGrayAlpha))
        from.place[kRed] = from.place[kGreen] = from.place[kBlue];
    const uint64_t srcStep = source.format.BytesPerPixel();
    const uint64_t destStep = destination.format.BytesPerPixel();
    const Overlap overlap = OverlapOf(destination, source);
    for (uint64_t y = 0; y < overlap.height; ++y)
    {
        const uint8_t* src = source.data + y * source.rowBytes;
        uint8_t* dest = destination.data + y * destination.rowBytes;
        for (uint64_t x = 0; x < overlap.width; ++x, src += srcStep, dest += destStep)
            for (int c = 0; c < 4; ++c)
                if (to.place[c] != kAbsent)
                    dest[to.place[c]] =
                        from.place[c] == kAbsent ? 255 : UnitToByte(ReadComponent<Component>(src, from.place[c]));
    }
}

// One destination channel over a row: copied (or converted) from a source
// component, or 1.0 where the source lacks it.
template <class DestComponent, class SrcComponent>
void CopyChannelRow(uint8_t* dest, uint64_t destStep, int destIndex, const uint8_t* src, uint64_t srcStep, int srcIndex,
                    uint64_t count)
{
    using DestStorage = typename DestComponent::Storage;
    using SrcStorage = typename SrcComponent::Storage;
    // The channel offset is applied once; after that the pointer moves by whole pixels and stays
    // on the same channel.
    dest += destIndex * sizeof(DestStorage);
    if (srcIndex == kAbsent)
    {
        for (uint64_t i = 0; i < count; ++i, dest += destStep)
            std::memcpy(dest, &DestComponent::kOne, sizeof(DestStorage));
        return;
    }
    src += srcIndex * sizeof(SrcStorage);
    for (uint64_t i = 0; i < count; ++i, dest += destStep, src += srcStep)
    {
        SrcStorage value;
        std::memcpy(&value, src, sizeof(value));
        DestStorage converted;
        // Equal component types are copied bit for bit, so half to half takes no detour through
        // float and NaN payloads survive.
        if constexpr (std::is_same_v<DestComponent, SrcComponent>)
            converted = value;
        else
            converted = DestComponent::FromFloat(SrcComponent::ToFloat(value));
        std::memcpy(dest, &converted, sizeof(converted));
    }
}

// Writes the weighted sum of red, green and blue for each pixel. The source must not be gray: its
// red and green places would be absent and count as 1.0.
template <class DestComponent, class SrcComponent>
void LuminanceRow(uint8_t* dest, uint64_t destStep, int grayIndex, const uint8_t* src, uint64_t srcStep,
                  const ChannelPlaces& from, uint64_t count)
{
    const auto read = [&](const uint8_t* pixel, int c) {
        return from.place[c] == kAbsent ? 1.0f : ReadComponent<SrcComponent>(pixel, from.place[c]);
    };
    for (uint64_t i = 0; i < count; ++i, dest += destStep, src += srcStep)
    {
        const float gray =
            read(src, kRed) * kRedWeight + (read(src, kGreen) * kGreenWeight + read(src, kBlue) * kBlueWeight);
        WriteComponent<DestComponent>(dest, grayIndex, gray);
    }
}

// Every row starts at data + y * rowBytes, so an aligned first row and an aligned stride together
// make all rows aligned. The cast pointers in ConvertComponentRows depend on this.
bool RowsAligned(const BlitSurface& surface, uint64_t alignment)
{
    return reinterpret_cast<uintptr_t>(surface.data) % alignment == 0 && surface.rowBytes % alignment == 0;
}

// Whether both layouts hold their channels as components 0 .. count-1 in
// the same order, so that rows convert as plain arrays.
bool ComponentsInOrder(const ChannelPlaces& from, const ChannelPlaces& to, uint64_t count)
{
    // Collects the used component indices as bits. For red and green in components 0 and 1 with
    // count 2, present is 0b11, equal to (1 << 2) - 1. A component that no mask names leaves a gap
    // and fails the test, which keeps the array path from overwriting it.
    uint32_t present = 0;
    for (int c = 0; c < 4; ++c)
    {
        if (from.place[c] != to.place[c])
            return false;
        if (to.place[c] != kAbsent)
            present |= 1u << to.place[c];
    }
    return present == (1u << count) - 1;
}

// Expects two different component types: a half destination implies a float source and the
// reverse. perRow counts components, not pixels, and bytes behind them in a row are left alone.
template <class DestComponent, class SrcComponent>
void ConvertComponentRows(const BlitSurface& destination, const BlitSurface& source, uint64_t perRow, uint64_t rows)
{
    for (uint64_t y = 0; y < rows; ++y)
    {
        const uint8_t* src = source.data + y * source.rowBytes;
        uint8_t* dest = destination.data + y * destination.rowBytes;
        if constexpr (std::is_same_v<DestComponent, HalfComponent>)
            FloatToHalfRow(reinterpret_cast<const float*>(src), reinterpret_cast<uint16_t*>(dest), perRow);
        else
            HalfToFloatRow(reinterpret_cast<const uint16_t*>(src), reinterpret_cast<float*>(dest), perRow);
    }
}

template <class DestComponent, class SrcComponent>
void ConvertChannelsOfPair(const BlitSurface& destination, const BlitSurface& source)
{
    const bool srcGray = source.format.Has(kPixelGrayAlpha);
    const bool destGray = destination.format.Has(kPixelGrayAlpha);
    ChannelPlaces from = PlacesOf(source.format, false);
    const ChannelPlaces to = PlacesOf(destination.format, false);
    // A gray source feeds red, green and blue (ExpandGrayRow).
    if (srcGray && !destGray)
        from.place[kRed] = from.place[kGreen] = from.place[kBlue];
    const uint64_t srcStep = source.format.BytesPerPixel();
    const uint64_t destStep = destination.format.BytesPerPixel();
    const Overlap overlap = OverlapOf(destination, source);
    if constexpr (!std::is_same_v<DestComponent, SrcComponent>)
    {
        // Components per pixel, named by a mask or not. RGBA half to RGBA float gives 16 / 4 = 4
        // against 8 / 2 = 4, so a row of 100 pixels converts as 400 numbers in one call. If any
        // condition fails, the channel loops below do the work without needing alignment.
        const uint64_t components = destStep / sizeof(typename DestComponent::Storage);
        if (!srcGray && !destGray && components == srcStep / sizeof(typename SrcComponent::Storage) &&
            ComponentsInOrder(from, to, components) &&
            RowsAligned(destination, sizeof(typename DestComponent::Storage)) &&
            RowsAligned(source, sizeof(typename SrcComponent::Storage)))
        {
            ConvertComponentRows<DestComponent, SrcComponent>(destination, source, overlap.width * components,
                                                              overlap.height);
            return;
        }
    }
    for (uint64_t y = 0; y < overlap.height; ++y)
    {
        const uint8_t* src = source.data + y * source.rowBytes;
        uint8_t* dest = destination.data + y * destination.rowBytes;
        // Colour to gray needs a weighted sum instead of a copy. Gray to gray goes to the loop
        // below, where blue and alpha are copied as they are.
        if (destGray && !srcGray)
        {
            if (to.place[kBlue] != kAbsent)
                LuminanceRow<DestComponent, SrcComponent>(dest, destStep, to.place[kBlue], src, srcStep, from,
                                                          overlap.width);
            // Alpha does not enter the luminance; a source without alpha yields 1.0.
            if (to.place[kAlpha] != kAbsent)
                CopyChannelRow<DestComponent, SrcComponent>(dest, destStep, to.place[kAlpha], src, srcStep,
                                                            from.place[kAlpha], overlap.width);
            continue;
        }
        for (int c = 0; c < 4; ++c)
            if (to.place[c] != kAbsent)
                CopyChannelRow<DestComponent, SrcComponent>(dest, destStep, to.place[c], src, srcStep, from.place[c],
                                                            overlap.width);
    }
}

// Equal sizes never scale, whatever the mode, and different sizes in another mode convert just the
// overlap. BlitScale and BlitBilinearScale are treated alike here, so both end up at the bilinear
// scaler.
bool Scaling(const BlitSurface& destination, const BlitSurface& source, int mode)
{
    const bool sizeDiffers = destination.width != source.width || destination.height != source.height;
    return sizeDiffers && (mode == BlitScale || mode == BlitBilinearScale);
}
}  // namespace

void ConvertBytesToFloat(const BlitSurface& destination, const BlitSurface& source)
{
    BytesToComponents<FloatComponent>(destination, source);
}

void ConvertBytesToHalf(const BlitSurface& destination, const BlitSurface& source)
{
    BytesToComponents<HalfComponent>(destination, source);
}

void ConvertFloatToBytes(const BlitSurface& destination, const BlitSurface& source)
{
    ComponentsToBytes<FloatComponent>(destination, source);
}

void ConvertHalfToBytes(const BlitSurface& destination, const BlitSurface& source)
{
    ComponentsToBytes<HalfComponent>(destination, source);
}

// A format without the half flag is taken to be float without a check, so callers must rule out
// integer layouts first.
void ConvertFloatChannels(const BlitSurface& destination, const BlitSurface& source)
{
    const bool destHalf = IsHalf(destination.format);
    if (IsHalf(source.format))
        destHalf ? ConvertChannelsOfPair<HalfComponent, HalfComponent>(destination, source)
                 : ConvertChannelsOfPair<FloatComponent, HalfComponent>(destination, source);
    else
        destHalf ? ConvertChannelsOfPair<HalfComponent, FloatComponent>(destination, source)
                 : ConvertChannelsOfPair<FloatComponent, FloatComponent>(destination, source);
}

void ConvertIntegerToFloatSurface(const BlitSurface& destination, const BlitSurface& source)
{
    const auto convert = [&](const BlitSurface& bytes) {
        IsHalf(destination.format) ? ConvertBytesToHalf(destination, bytes) : ConvertBytesToFloat(destination, bytes);
    };
    if (IsByteLayout(source.format))
    {
        convert(source);
        return;
    }
    // Layouts such as RGB565 have channels that share bytes, so BlitSurfaces unpacks them into
    // whole bytes first. The intermediate has the source's size, which makes BlitCopy a plain
    // format change.
    TempBlitSurface intermediate(source.width, source.height, kBlitBGRA32);
    if (intermediate.data == nullptr)
        return;
    BlitSurfaces(intermediate, source, BlitCopy);
    convert(intermediate);
}

void ConvertFloatToIntegerSurface(const BlitSurface& destination, const BlitSurface& source)
{
    const auto convert = [&](const BlitSurface& bytes) {
        IsHalf(source.format) ? ConvertHalfToBytes(bytes, source) : ConvertFloatToBytes(bytes, source);
    };
    if (IsByteLayout(destination.format))
    {
        convert(destination);
        return;
    }
    // The reverse detour: floats are reduced to BGRA32 bytes, then BlitSurfaces packs those into
    // the destination's own layout.
    TempBlitSurface intermediate(destination.width, destination.height, kBlitBGRA32);
    if (intermediate.data == nullptr)
        return;
    convert(intermediate);
    BlitSurfaces(destination, intermediate, BlitCopy);
}

bool BilinearScaleFloatSurface(const BlitSurface& destination, const BlitSurface& source)
{
    if (!EqualBlitPixelFormats(destination.format, source.format))
    {
        LogError(kDifferentFormatsMessage);
        return false;
    }
    // Only the pixel size matters, because all four floats are blended alike; a layout with alpha
    // in component 0 works as well as RGBA.
    if (source.format.BitsPerPixel() != kFloatRGBABits)
    {
        LogError(kOnlyRGBAFloatMessage);
        return false;
    }
    constexpr float kFraction = 1.0f / 65536.0f;
    constexpr uint64_t kPixelBytes = 4 * sizeof(float);
    const BlitStepping horizontal = ComputeBlitStepping(source.width, destination.width, true);
    const BlitStepping vertical = ComputeBlitStepping(source.height, destination.height, true);
    for (uint64_t i = 0; i < destination.height; ++i)
    {
        // Positions are fixed point with 16 fraction bits: y = 0x18000 means row 1 and fy = 32768
        // / 65536 = 0.5. The row itself is not clamped, so the stepping has to stay below the
        // source height; the same holds for columns.
        const uint64_t y = vertical.start + i * vertical.step;
        const uint64_t row = y >> 16;
        const uint8_t* row0 = source.data + row * source.rowBytes;
        // The last row has no successor and is blended with itself, which repeats the edge and
        // avoids reading past the source; next does the same for columns.
        const uint8_t* row1 = row + 1 < source.height ? row0 + source.rowBytes : row0;
        const float fy = static_cast<float>(y & 0xFFFF) * kFraction;
        uint8_t* dest = destination.data + i * destination.rowBytes;
        for (uint64_t j = 0; j < destination.width; ++j, dest += kPixelBytes)
        {
            const uint64_t x = horizontal.start + j * horizontal.step;
            const uint64_t c = x >> 16;
            const uint64_t next = c + 1 < source.width ? c + 1 : c;
            const float fx = static_cast<float>(x & 0xFFFF) * kFraction;
            float a[4], b[4], d[4], e[4], out[4];
            std::memcpy(a, row0 + c * kPixelBytes, sizeof(a));
            std::memcpy(b, row0 + next * kPixelBytes, sizeof(b));
            std::memcpy(d, row1 + c * kPixelBytes, sizeof(d));
            std::memcpy(e, row1 + next * kPixelBytes, sizeof(e));
            for (int k = 0; k < 4; ++k)
            {
                // Blends along x in both rows, then along y. With fx = 0.25 and fy = 0.5, a = 0
                // and b = 4 give top 1, d = e = 8 give bottom 8, and the result is 4.5.
                const float top = a[k] * (1.0f - fx) + b[k] * fx;
                const float bottom = d[k] * (1.0f - fx) + e[k] * fx;
                out[k] = (1.0f - fy) * top + fy * bottom;
            }
            std::memcpy(dest, out, sizeof(out));
        }
    }
    return true;
}

// Writes no pixels; the formats only decide which message is logged.
bool BilinearScaleHalfSurface(const BlitSurface& destination, const BlitSurface& source)
{
    LogError(EqualBlitPixelFormats(destination.format, source.format) ? kOnlyRGBAFloatMessage
                                                                      : kDifferentFormatsMessage);
    return false;
}

void BlitFloatSurfaces(const BlitSurface& destination, const BlitSurface& source, int mode)
{
    // Placed ahead of every branch, so any half conversion started from here runs after it.
    InitHalfTables();
    if (destination.format.flags == 0 || source.format.flags == 0)
        return;
    const bool scaling = Scaling(destination, source, mode);
    const auto scaler = [](const BlitPixelFormat& format) {
        return IsHalf(format) ? &BilinearScaleHalfSurface : &BilinearScaleFloatSurface;
    };
    // Assumes a half or float destination without testing for it; the caller guarantees that one
    // of the two surfaces is.
    if (source.format.Has(kPixelInteger))
    {
        if (!scaling)
        {
            ConvertIntegerToFloatSurface(destination, source);
            return;
        }
        // Source size with destination format: the scaler then sees equal formats, and the
        // blending happens on floats instead of bytes.
        TempBlitSurface converted(source.width, source.height, destination.format);
        if (converted.data == nullptr)
            return;
        ConvertIntegerToFloatSurface(converted, source);
        // The result can be ignored because nothing follows: a refusal has already been logged and
        // the destination is untouched.
        scaler(destination.format)(destination, converted);
        return;
    }
    if (destination.format.Has(kPixelInteger))
    {
        if (!scaling)
        {
            ConvertFloatToIntegerSurface(destination, source);
            return;
        }
        // Scaling comes first because the scaler cannot write integer layouts. Its result must be
        // checked here: after a refusal the temporary still holds uninitialised pixels, which must
        // not reach the destination.
        TempBlitSurface scaled(destination.width, destination.height, source.format);
        if (scaled.data == nullptr || !scaler(source.format)(scaled, source))
            return;
        ConvertFloatToIntegerSurface(destination, scaled);
        return;
    }
    if (!IsFloatOrHalf(destination.format) || !IsFloatOrHalf(source.format))
        return;
    if (!scaling)
    {
        ConvertFloatChannels(destination, source);
        return;
    }
    // Unscaled blits convert between half and float, but scaling needs one common format. Two
    // float layouts that differ otherwise, such as RG and RGBA, pass this test and are refused
    // inside the scaler.
    if (IsHalf(source.format) != IsHalf(destination.format))
    {
        LogError(kDifferentFormatsMessage);
        return;
    }
    scaler(source.format)(destination, source);
}
