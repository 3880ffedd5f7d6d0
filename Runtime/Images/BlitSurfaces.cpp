/*
 * Resolves each blit into one of three routes: a plain row copy, a compiled plan run row by row,
 * or the float path. BlitSurfaces turns formats, sizes and mode into a kind; BlitPlan::Compile
 * turns the kind into channel moves and a row routine, which RunPlan calls once per destination
 * row. Scaled rows and columns are stepped in 16.16 fixed point from ComputeBlitStepping.
 * BlitSurfaceAt clips first and then enters the same route with two views of equal size, so it
 * cannot scale.
 */
#include "Runtime/Images/BlitSurfaces.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Images/BlitFloatSurfaces.h"
#include "Runtime/Images/BlitRowRoutines.h"

namespace
{
// 16.16 positions address columns and rows below 65536.
constexpr uint64_t kLargestScaledSize = 0xFFFF;
constexpr uint32_t kLargestIntegerBits = 32;

// Reached only with equal formats, so the destination's pixel size measures the source rows too.
// Just the pixels are copied: padding between the row's end and rowBytes keeps its old content.
void CopyRows(const BlitSurface& destination, const BlitSurface& source)
{
    const uint64_t rows = std::min(source.height, destination.height);
    const uint64_t bytes = std::min(source.width, destination.width) * destination.format.BytesPerPixel();
    for (uint64_t y = 0; y < rows; ++y)
        std::memmove(destination.data + y * destination.rowBytes, source.data + y * source.rowBytes, bytes);
}

void RunPlan(const BlitPlan& plan, const BlitSurface& destination, const BlitSurface& source)
{
    // Compile leaves the routine null for layouts wider than 32 bits; the destination then stays
    // as it was.
    if (plan.rowRoutine == nullptr)
        return;
    BlitRowArgs args;
    if ((plan.kind & kPlanScale) == 0)
    {
        args.count = std::min(source.width, destination.width);
        const uint64_t rows = std::min(source.height, destination.height);
        for (uint64_t y = 0; y < rows; ++y)
        {
            args.dest = destination.data + y * destination.rowBytes;
            // Without filtering there is no second row to blend, so both pointers name the same
            // one.
            args.srcRow0 = args.srcRow1 = source.data + y * source.rowBytes;
            plan.rowRoutine(plan, args);
        }
        return;
    }
    const bool bilinear = (plan.kind & kPlanFilter) != 0;
    const BlitStepping horizontal = ComputeBlitStepping(source.width, destination.width, bilinear);
    const BlitStepping vertical = ComputeBlitStepping(source.height, destination.height, bilinear);
    args.count = destination.width;
    args.xStart = horizontal.start;
    args.xStep = horizontal.step;
    for (uint64_t i = 0; i < destination.height; ++i)
    {
        // The product is taken in 64 bits, as i is 64-bit, so late rows of a tall destination do
        // not wrap.
        const uint64_t y = vertical.start + i * vertical.step;
        const uint64_t row = y >> 16;
        args.srcRow0 = source.data + row * source.rowBytes;
        // The last source row has no successor and is blended with itself, which keeps the read
        // inside the image.
        args.srcRow1 = row + 1 < source.height ? args.srcRow0 + source.rowBytes : args.srcRow0;
        args.yFraction = static_cast<uint32_t>(y & 0xFFFF);
        args.dest = destination.data + i * destination.rowBytes;
        plan.rowRoutine(plan, args);
    }
}
}  // namespace

// Point sampling takes the middle of each step: 4 to 2 gives step 0x20000 and start 0x10000, hence
// columns 1 and 3. Bilinear enlarging maps first pixel to first and last to last: 2 to 4 gives
// step 0x5555, and the last position is 0xFFFF, just short of column 1.
BlitStepping ComputeBlitStepping(uint64_t sourceSize, uint64_t destinationSize, bool bilinear)
{
    MOXEL_ASSERT_MSG(sourceSize <= kLargestScaledSize && destinationSize != 0,
                     "16.16 stepping needs sizes below 65536");
    // With sizes up to 0xFFFF the shifted value stays below 2^32, so the step fits 32 bits even
    // for a destination of one pixel.
    const uint64_t source = sourceSize << 16;
    if (!bilinear || destinationSize < sourceSize)
    {
        const uint32_t step = static_cast<uint32_t>(source / destinationSize);
        const uint32_t half = step / 2;
        // A bilinear position names the left pixel of a blend, so it lies half a pixel before the
        // sampling centre. This branch is bilinear only when shrinking, where step is at least
        // 0x10000 and half at least 0x8000, so the subtraction cannot wrap. 4 to 2 starts at
        // 0x8000, midway between columns 0 and 1.
        return {bilinear ? half - 0x8000u : half, step};
    }
    // One destination pixel has no interval to divide by; the divisor 1 avoids a division by zero.
    const uint64_t divisor = destinationSize > 1 ? destinationSize - 1 : 1;
    return {0, static_cast<uint32_t>((source - 0x10000) / divisor)};
}

void BlitPlan::Compile(BlitPlan& plan, const BlitPixelFormat& destFormat, const BlitPixelFormat& srcFormat,
                       uint32_t kind)
{
    // Cleared before the width test, so a plan compiled earlier cannot keep a routine for its
    // former formats.
    plan.rowRoutine = nullptr;
    plan.destFormat = BlitPixelFormat();
    plan.srcFormat = BlitPixelFormat();
    if (destFormat.BitsPerPixel() > kLargestIntegerBits || srcFormat.BitsPerPixel() > kLargestIntegerBits)
        return;
    plan.kind = kind;
    plan.destFormat = destFormat;
    plan.srcFormat = srcFormat;
    const int destNamed = FindNamedBlitFormat(destFormat);
    const int srcNamed = FindNamedBlitFormat(srcFormat);
    // Point scaling between equal formats moves whole pixels, so the pixel size suffices and the
    // channels stay unfilled.
    if (kind == kPlanScale)
    {
        plan.rowRoutine = GetPointScaleRow(srcFormat.BytesPerPixel());
        return;
    }
    FillPlanChannels(plan, destFormat, srcFormat, kind);
    if ((kind & kPlanFilter) != 0)
    {
        // Filtering occurs only between equal formats, so the source layout alone selects the
        // routine.
        plan.rowRoutine = GetSpecialisedBilinearRow(srcNamed);
        if (plan.rowRoutine == nullptr)
            plan.rowRoutine = GetBilinearRow(srcFormat.BytesPerPixel(), srcFormat.Has(kPixelGrayAlpha));
        return;
    }
    plan.rowRoutine = GetSpecialisedConversionRow(srcNamed, destNamed, kind);
    if (plan.rowRoutine == nullptr)
        plan.rowRoutine = GetGenericConversionRow(srcFormat.BytesPerPixel(), destFormat.BytesPerPixel(), kind,
                                                  destFormat.Has(kPixelGrayAlpha));
}

void BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, int mode)
{
    BuildLuminanceTable();
    if (destination.width == 0 || destination.height == 0 || destination.data == nullptr || source.width == 0 ||
        source.height == 0 || source.data == nullptr)
        return;
    const bool sameFormat = EqualBlitPixelFormats(destination.format, source.format);
    const bool sizeDiffers = destination.width != source.width || destination.height != source.height;
    // Kinds add up as bits: differing formats and sizes in bilinear mode give 2 + 1 + 4 = 7,
    // reduced to 3 further down. A scaling mode with equal sizes adds nothing.
    uint32_t kind = sameFormat ? 0u : static_cast<uint32_t>(kPlanConvert);
    if (sizeDiffers && mode == BlitBilinearScale)
        kind += kPlanScale | kPlanFilter;
    else if (sizeDiffers && mode == BlitScale)
        kind += kPlanScale;
    if (kind == 0)
    {
        CopyRows(destination, source);
        return;
    }
    // The limit concerns the source alone, because source positions are what the 16.16 numbers
    // hold.
    if ((kind & kPlanScale) != 0 && (source.width > kLargestScaledSize || source.height > kLargestScaledSize))
    {
        LogError("Blit: cannot scale images wider or taller than 65535 pixels; nothing was copied.");
        return;
    }
    if (destination.format.Has(kPixelInteger) && source.format.Has(kPixelInteger))
    {
        // Conversion with bilinear filtering is conversion with point sampling.
        if ((kind & kPlanConvert) != 0)
            kind &= ~static_cast<uint32_t>(kPlanFilter);
        BlitPlan plan;
        BlitPlan::Compile(plan, destination.format, source.format, kind);
        RunPlan(plan, destination, source);
        return;
    }
    // The caller's mode is passed on unchanged, so bilinear filtering is not dropped here for
    // differing formats.
    BlitFloatSurfaces(destination, source, mode);
}

bool IntersectBlitRects(BlitRect& out, const BlitRect& a, const BlitRect& b)
{
    // Sums are 64-bit, as x + width may exceed int32_t. The edges of a are exclusive and those of
    // b inclusive: a from 0 and b from 2, both 4 wide, give 4 and 5, so the overlap runs from 2 to
    // min(5, 3) and is 2 wide.
    const int64_t aRight = static_cast<int64_t>(a.x) + a.width;
    const int64_t aBottom = static_cast<int64_t>(a.y) + a.height;
    const int64_t bRight = static_cast<int64_t>(b.x) + b.width - 1;
    const int64_t bBottom = static_cast<int64_t>(b.y) + b.height - 1;
    if (!(b.x < aRight && b.y < aBottom && bRight >= a.x && bBottom >= a.y))
        return false;
    const int64_t x0 = std::max(a.x, b.x);
    const int64_t y0 = std::max(a.y, b.y);
    const int64_t x1 = std::min(bRight, aRight - 1);
    const int64_t y1 = std::min(bBottom, aBottom - 1);
    // Catches an empty rectangle lying inside the other, which passes the first test. On false,
    // out is not written.
    if (x1 < x0 || y1 < y0)
        return false;
    out = BlitRect{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0 + 1),
                   static_cast<int32_t>(y1 - y0 + 1)};
    return true;
}

void BlitSurfaceAt(const BlitSurface& destination, int32_t x, int32_t y, const BlitSurface& source)
{
    const auto clampedSize = [](uint64_t size) {
        return static_cast<int32_t>(std::min<uint64_t>(size, INT32_MAX));
    };
    const BlitRect whole{0, 0, clampedSize(destination.width), clampedSize(destination.height)};
    const BlitRect placed{x, y, clampedSize(source.width), clampedSize(source.height)};
    BlitRect overlap;
    if (!IntersectBlitRects(overlap, whole, placed))
        return;
    const uint64_t width = static_cast<uint64_t>(overlap.width);
    const uint64_t height = static_cast<uint64_t>(overlap.height);
    const BlitSurface destinationView(
        width, height, destination.rowBytes, destination.format,
        destination.data == nullptr
            ? nullptr
            : destination.PixelAt(static_cast<uint64_t>(overlap.x), static_cast<uint64_t>(overlap.y)));
    // The source offset is the overlap's distance from the placed corner: a 5-wide source at x =
    // -3 overlaps from column 0, so reading starts at its column 3 and 2 columns remain.
    const BlitSurface sourceView(width, height, source.rowBytes, source.format,
                                 source.data == nullptr
                                     ? nullptr
                                     : source.PixelAt(static_cast<uint64_t>(static_cast<int64_t>(overlap.x) - x),
                                                      static_cast<uint64_t>(static_cast<int64_t>(overlap.y) - y)));
    BlitSurfaces(destinationView, sourceView, BlitCopy);
}
