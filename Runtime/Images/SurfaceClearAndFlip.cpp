/*
 * Clears or flips a surface in place, choosing a row routine by element size once and running it
 * over rows that lie rowBytes apart. ClearSurface first reduces the colour and the selected
 * channels to two masks, a value to write and the bits to keep, so one loop serves every integer
 * layout. FlipSurfaceVertically swaps the outermost rows and works inward, with a single element
 * as its only temporary storage. Surfaces without data are left alone by both.
 */
#include "Runtime/Images/SurfaceClearAndFlip.h"

#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Images/BlitRowRoutines.h"

namespace
{
// Pixel = value | (pixel & keep).
template <int Bytes> void FillRowMasked(uint8_t* row, uint64_t count, uint32_t value, uint32_t keep)
{
    for (uint64_t i = 0; i < count; ++i, row += Bytes)
        StorePixel<Bytes>(row, value | (LoadPixel<Bytes>(row) & keep));
}

// The two rows must not overlap. memcpy keeps the swap valid for rows of any alignment, 3-byte
// pixels included.
template <int Bytes> void SwapRowElements(uint8_t* a, uint8_t* b, uint64_t count)
{
    uint8_t held[Bytes];
    for (uint64_t i = 0; i < count; ++i, a += Bytes, b += Bytes)
    {
        std::memcpy(held, a, Bytes);
        std::memcpy(a, b, Bytes);
        std::memcpy(b, held, Bytes);
    }
}

// The colour's channel C, moved to where mask M wants it.
uint32_t ChannelBits(uint32_t colour, uint32_t mask, uint32_t colourMask)
{
    // A layout without this channel takes no bits, and an empty mask has no top bit to align to.
    if (mask == 0)
        return 0;
    // Aligns the top bits of both masks. The moved colour mask then keeps neighbouring channels
    // out of a wider target: red moved up 6 bits into a 10-bit mask 0x3FF00000 fills 0x3FC00000,
    // and green would otherwise spill into the two bits below.
    const int s = TopBit(mask) - TopBit(colourMask);
    return MoveBits(colour, s) & mask & MoveBits(colourMask, s);
}
}  // namespace

void ClearSurface(const BlitSurface& surface, uint32_t colour, uint32_t channels)
{
    const BlitPixelFormat& format = surface.format;
    if (!format.Has(kPixelInteger))
    {
        LogError("Clearing float images not supported in player");
        return;
    }
    if (surface.height == 0 || surface.data == nullptr)
        return;
    const bool clearColour = (channels & kClearColor) != 0;
    const bool clearAlpha = (channels & kClearAlpha) != 0;
    // Collects the bits that may change. The colour bits are worked out for all channels
    // regardless and cut down to this mask at the end.
    uint32_t write = clearAlpha ? format.alphaMask : 0;
    uint32_t bits = ChannelBits(colour, format.alphaMask, kBlitBGRA32.alphaMask);
    // The gray value sits in the blue mask of these layouts, so a colour clear writes the
    // luminance of the three channels there.
    if (format.Has(kPixelGrayAlpha))
    {
        BuildLuminanceTable();
        if (clearColour)
            write |= format.blueMask;
        const uint32_t gray = Luminance((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
        bits |= ChannelBits(gray, format.blueMask, 0xFF);
    }
    else
    {
        if (clearColour)
            write |= format.redMask | format.greenMask | format.blueMask;
        bits |= ChannelBits(colour, format.redMask, kBlitBGRA32.redMask) |
                ChannelBits(colour, format.greenMask, kBlitBGRA32.greenMask) |
                ChannelBits(colour, format.blueMask, kBlitBGRA32.blueMask);
    }
    // In a 0xAARRGGBB layout, clearing only alpha with 0x80FF0000 gives write 0xFF000000, value
    // 0x80000000 and keep 0x00FFFFFF.
    const uint32_t value = write & bits;
    const uint32_t keep = ~write;
    void (*fill)(uint8_t*, uint64_t, uint32_t, uint32_t) = nullptr;
    switch (format.BytesPerPixel())
    {
    case 1:
        fill = &FillRowMasked<1>;
        break;
    case 2:
        fill = &FillRowMasked<2>;
        break;
    case 3:
        fill = &FillRowMasked<3>;
        break;
    case 4:
        fill = &FillRowMasked<4>;
        break;
    default:
        return;
    }
    for (uint64_t y = 0; y < surface.height; ++y)
        fill(surface.data + y * surface.rowBytes, surface.width, value, keep);
}

void FlipSurfaceVertically(const BlitSurface& surface)
{
    if (surface.width == 0 || surface.height == 0 || surface.data == nullptr)
        return;
    // Half and float rows are swapped by component, not by pixel: 10 pixels of 8 bytes are 80
    // bytes, or 40 swaps of 2 bytes. Integer rows are swapped by whole pixels.
    const uint64_t rowBytes = surface.width * surface.format.BytesPerPixel();
    void (*swap)(uint8_t*, uint8_t*, uint64_t) = nullptr;
    uint64_t count = surface.width;
    if (surface.format.Has(kPixelHalf))
    {
        swap = &SwapRowElements<2>;
        count = rowBytes / 2;
    }
    else if (surface.format.Has(kPixelFloat))
    {
        swap = &SwapRowElements<4>;
        count = rowBytes / 4;
    }
    else if (surface.format.Has(kPixelInteger))
    {
        switch (surface.format.BytesPerPixel())
        {
        case 1:
            swap = &SwapRowElements<1>;
            break;
        case 2:
            swap = &SwapRowElements<2>;
            break;
        case 3:
            swap = &SwapRowElements<3>;
            break;
        case 4:
            swap = &SwapRowElements<4>;
            break;
        default:
            return;
        }
    }
    else
        return;
    uint8_t* top = surface.data;
    // The test for height 0 at the top keeps this unsigned subtraction from wrapping.
    uint8_t* bottom = surface.data + (surface.height - 1) * surface.rowBytes;
    // With 5 rows it swaps 0 with 4 and 1 with 3, then stops where both pointers meet on row 2;
    // with an even count they cross.
    while (top < bottom)
    {
        swap(top, bottom, count);
        top += surface.rowBytes;
        bottom -= surface.rowBytes;
    }
}
