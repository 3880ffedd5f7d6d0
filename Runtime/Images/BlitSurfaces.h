// The one entry through which every CPU pixel copy, format conversion and
// software rescale passes. BlitSurfaces picks a row copy (equal formats,
// no scaling), a compiled BlitPlan over integer layouts, or the half and
// float path; BlitSurfaceAt copies into a clipped sub-rectangle.
#pragma once

#include <cstdint>

#include "Runtime/Images/BlitPixelFormat.h"

// How a source maps onto a destination of another size; any other value
// is taken as BlitCopy.
enum ImageBlitMode : int
{
    BlitCopy = 0,   // the top-left overlap, unscaled
    BlitScale = 1,  // nearest sampling
    BlitBilinearScale = 2,
};

// Bits of a plan's kind; the compiler sees 1, 2, 3 and 5.
enum BlitPlanKind : uint32_t
{
    kPlanScale = 1,
    kPlanConvert = 2,
    kPlanFilter = 4,
};

// Applied to a pixel p: ((p >> rightShift) << leftShift) & mask.
struct BlitChannel
{
    int32_t leftShift = 0;
    int32_t rightShift = 0;
    // The source channel's width, for bit replication into wider channels.
    int32_t replicateShift = 0;
    uint32_t mask = 0;
    uint32_t destMask = 0;
};

struct BlitPlan;

// Per destination row: source x positions are 16.16 fixed point, column
// x >> 16; srcRow1 and yFraction serve bilinear filtering.
struct BlitRowArgs
{
    uint8_t* dest = nullptr;
    const uint8_t* srcRow0 = nullptr;
    const uint8_t* srcRow1 = nullptr;
    uint64_t count = 0;
    uint32_t xStart = 0;
    uint32_t xStep = 0;
    uint32_t yFraction = 0;
};

using BlitRowRoutine = void (*)(const BlitPlan& plan, const BlitRowArgs& args);

struct BlitPlan
{
    BlitChannel red;
    BlitChannel green;
    BlitChannel blue;
    BlitChannel alpha;
    // The gray slot of a gray/alpha destination (or bilinear source).
    BlitChannel gray;
    // ORed into every converted pixel: the destination's alpha when the
    // source has none.
    uint32_t opaqueAlpha = 0;
    BlitPixelFormat destFormat;
    BlitPixelFormat srcFormat;
    uint32_t kind = 0;
    // None when no plan can be built (a layout wider than 32 bits).
    BlitRowRoutine rowRoutine = nullptr;

    static void Compile(BlitPlan& plan, const BlitPixelFormat& destFormat, const BlitPixelFormat& srcFormat,
                        uint32_t kind);
};

struct BlitRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Surfaces without pixels, or of zero size, are left untouched. Source and
// destination must not overlap in memory.
void BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, int mode);
// The source with its top-left pixel at (x, y) of the destination, clipped
// to it; converted, never scaled.
void BlitSurfaceAt(const BlitSurface& destination, int32_t x, int32_t y, const BlitSurface& source);
// True, with the overlap in out, when a and b overlap.
bool IntersectBlitRects(BlitRect& out, const BlitRect& a, const BlitRect& b);

// The 16.16 start and step that map a destination size onto a source size,
// for point sampling or bilinear filtering.
struct BlitStepping
{
    uint32_t start;
    uint32_t step;
};
BlitStepping ComputeBlitStepping(uint64_t sourceSize, uint64_t destinationSize, bool bilinear);
