// In-place operations on a blitter surface: clearing the colour channels,
// the alpha channel or both to one colour, and turning the rows upside down.
#pragma once

#include <cstdint>

#include "Runtime/Images/BlitPixelFormat.h"

enum ClearChannels : uint32_t
{
    // Red, green and blue, or the gray slot of a gray/alpha layout.
    kClearColor = 1,
    kClearAlpha = 2,
};

// colour is 0xAARRGGBB (the kBlitBGRA32 layout), converted into the
// surface's layout; narrower channels keep its top bits. Channels outside
// the selection keep their bits. Half and float surfaces are refused with a
// logged error.
void ClearSurface(const BlitSurface& surface, uint32_t colour, uint32_t channels);
// Bytes of a row beyond width pixels are not touched.
void FlipSurfaceVertically(const BlitSurface& surface);
