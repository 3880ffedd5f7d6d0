// The blit entry: which path and plan each mode and pair of layouts takes,
// the 16.16 stepping of point and bilinear scaling, the plan rules
// (opaque alpha, gray destinations) and copies into a clipped rectangle.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Images/BlitRowRoutines.h"
#include "Runtime/Images/BlitSurfaces.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Runtime/Images/BlitTestSurface.h"

namespace
{
// The bytes run 11, 48, 85 and so on, wrapping at 256. Because 37 is odd, no value repeats within
// 256 neighbouring bytes, so a swapped channel, a shifted pixel or a wrong row shows up in a
// comparison.
BlitTestSurface Ramp(uint64_t width, uint64_t height, const BlitPixelFormat& format)
{
    BlitTestSurface surface(width, height, format);
    for (size_t i = 0; i < surface.Bytes().size(); ++i)
        surface.Bytes()[i] = static_cast<uint8_t>(i * 37 + 11);
    // Moving the vector keeps its buffer, so the pixel pointer held by the surface stays valid in
    // the returned object.
    return surface;
}
}  // namespace

TEST(BlitSurfaces, EmptyOrPixellessSurfacesAreLeftAlone)
{
    BlitTestSurface destination(2, 2, kBlitBGRA32, 0xAB);
    const BlitTestSurface source = Ramp(2, 2, kBlitRGB565);
    // This empty surface points at the real destination buffer, so a write made through it would
    // spoil the 0xAB bytes checked at the end.
    const BlitSurface zeroWidth(0, 2, 8, kBlitBGRA32, destination.Bytes().data());
    const BlitSurface noData(2, 2, 4, kBlitRGB565, nullptr);
    for (int mode : {BlitCopy, BlitScale, BlitBilinearScale})
    {
        BlitSurfaces(zeroWidth, source, mode);
        BlitSurfaces(destination, noData, mode);
    }
    EXPECT_EQ(std::vector<uint8_t>(16, 0xAB), destination.Bytes());
}

TEST(BlitSurfaces, EqualLayoutsAndSizesCopyBytesInEveryMode)
{
    for (int textureFormat : {kTexFormatRGBA32, kTexFormatRGB24, kTexFormatRGBAHalf, kTexFormatRGBAFloat,
                              kTexFormatRFloat, kTexFormatAlpha8})
    {
        const BlitPixelFormat format = GetBlitPixelFormat(textureFormat);
        const BlitTestSurface source = Ramp(3, 2, format);
        for (int mode : {0, 1, 2, 7})
        {
            BlitTestSurface destination(3, 2, format);
            BlitSurfaces(destination, source, mode);
            EXPECT_EQ(source.Surface().width * 2 * format.BytesPerPixel(), destination.Bytes().size());
            // Bytes() is not const, so the const source is copied just to read its bytes; the
            // surface inside that copy is not used.
            EXPECT_EQ(BlitTestSurface(source).Bytes(), destination.Bytes()) << textureFormat << " mode " << mode;
        }
    }
}

TEST(BlitSurfaces, CopyModeCopiesTheTopLeftOverlapUnscaled)
{
    const BlitTestSurface source = Ramp(2, 2, kBlitBGRA32);
    BlitTestSurface destination(3, 3, kBlitBGRA32, 0x55);
    BlitSurfaces(destination, source, BlitCopy);
    // Pixels outside the 2x2 overlap must keep the 0x55 fill: a copy neither stretches the source
    // nor clears what it does not cover.
    for (uint64_t y = 0; y < 3; ++y)
        for (uint64_t x = 0; x < 3; ++x)
            EXPECT_EQ(x < 2 && y < 2 ? source.Pixel(x, y) : 0x55555555u, destination.Pixel(x, y)) << x << "," << y;

    // An unknown mode is a copy.
    BlitTestSurface other(3, 3, kBlitBGRA32, 0x55);
    BlitSurfaces(other, source, 9);
    EXPECT_EQ(destination.Bytes(), other.Bytes());
}

// When both layout and size differ, a bilinear request gives the same bytes as a point one. A
// filter would have put greys between the white and the black pixel.
TEST(BlitSurfaces, ConversionWithBilinearModeSamplesPoints)
{
    BlitTestSurface source(2, 1, kBlitRGB565);
    source.SetPixel(0, 0, 0xFFFF);
    source.SetPixel(1, 0, 0x0000);
    BlitTestSurface bilinear(4, 1, kBlitBGRA32);
    BlitTestSurface point(4, 1, kBlitBGRA32);
    BlitSurfaces(bilinear, source, BlitBilinearScale);
    BlitSurfaces(point, source, BlitScale);
    EXPECT_EQ(point.Bytes(), bilinear.Bytes());
    // Point conversion does not replicate: 31 becomes 0xF8.
    EXPECT_EQ(0xFFF8FCF8u, point.Pixel(0, 0));
    // Column 3 samples at 0x4000 + 3 * 0x8000 = 0x1C000, which is source column 1. The source
    // pixel is 0, yet alpha comes out as 0xFF because RGB565 has none.
    EXPECT_EQ(0xFF000000u, point.Pixel(3, 0));

    // At equal sizes every mode converts with replication.
    BlitTestSurface converted(2, 1, kBlitBGRA32);
    BlitSurfaces(converted, source, BlitBilinearScale);
    // Replication fills the low bits from the high ones: 31 becomes (31 << 3) | (31 >> 2) = 0xFF,
    // where the point path stops at 0xF8.
    EXPECT_EQ(0xFFFFFFFFu, converted.Pixel(0, 0));
}

// Point sampling steps by source / destination and starts half a step in. For 3 to 2 that is a
// step of 1.5 (0x18000) and a start of 0.75 (0xC000).
TEST(BlitSurfaces, PointAndBilinearStepping)
{
    struct Case
    {
        uint64_t source;
        uint64_t destination;
        // Enlarging with the filter maps end to end: 2 to 4 steps by (2 - 1) / (4 - 1) = 0x5555,
        // so the last sample, 3 * 0x5555 = 0xFFFF, stays short of column 1. Shrinking steps by the
        // plain ratio and starts at (step - 1.0) / 2: 4 to 2 gives 0x8000 and 5 to 1 gives
        // 0x20000. One source pixel stretched over several needs no step at all.
        bool bilinear;
        uint32_t start;
        uint32_t step;
    } cases[] = {
        {4, 2, false, 0x10000, 0x20000}, {2, 4, false, 0x4000, 0x8000}, {3, 2, false, 0xC000, 0x18000},
        {2, 4, true, 0, 0x5555},         {4, 2, true, 0x8000, 0x20000}, {1, 3, true, 0, 0},
        {5, 1, true, 0x20000, 0x50000},  {3, 3, true, 0, 0x10000},      {1, 1, true, 0, 0},
    };
    for (const Case& c : cases)
    {
        const BlitStepping stepping = ComputeBlitStepping(c.source, c.destination, c.bilinear);
        EXPECT_EQ(c.start, stepping.start) << c.source << " to " << c.destination << " bilinear " << c.bilinear;
        EXPECT_EQ(c.step, stepping.step) << c.source << " to " << c.destination << " bilinear " << c.bilinear;
    }
}

TEST(BlitSurfaces, PointSamplingPicksTheStatedColumns)
{
    struct Case
    {
        uint64_t source;
        uint64_t destination;
        // Each column is the integer part of start + x * step. For 3 to 2 the positions 0xC000 and
        // 0x24000 give columns 0 and 2, so column 1 is skipped.
        std::vector<uint32_t> columns;
    } cases[] = {{4, 2, {1, 3}}, {2, 4, {0, 0, 1, 1}}, {3, 2, {0, 2}}};
    for (const Case& c : cases)
    {
        BlitTestSurface source(c.source, 1, kBlitBGRA32);
        // Each source pixel holds its own column number, so a destination pixel tells directly
        // which column it was read from.
        for (uint64_t x = 0; x < c.source; ++x)
            source.SetPixel(x, 0, static_cast<uint32_t>(x));
        BlitTestSurface destination(c.destination, 1, kBlitBGRA32);
        BlitSurfaces(destination, source, BlitScale);
        for (uint64_t x = 0; x < c.destination; ++x)
            EXPECT_EQ(c.columns[x], destination.Pixel(x, 0)) << c.source << " to " << c.destination << " at " << x;
    }
}

// With 2 rows to 3 the step is 0x8000, so row 2 lands on 0x10000: source row 1 with a fraction of
// 0. The row after it does not exist and must not be touched, even with a weight of 0.
TEST(BlitSurfaces, BilinearUpscaleReadsNoRowOrColumnPastTheSource)
{
    // 2 rows to 3: the last destination row samples the last source row
    // alone; the buffers hold exactly their pixels.
    for (const BlitPixelFormat* format : {&kBlitBGRA32, &kBlitRGBA32, &kBlitGray8, &kBlitRGB565})
    {
        BlitTestSurface source(2, 2, *format);
        source.SetPixel(0, 0, 0);
        source.SetPixel(1, 0, 0);
        // The mask cuts the value to the pixel size, for example 0x1010 for RGB565. The shift
        // needs 64 bits because a 4-byte pixel shifts by 32. Row 0 is black, so any share of it in
        // the last row would change the result.
        source.SetPixel(0, 1, 0x10101010u & ((1ull << (8 * format->BytesPerPixel())) - 1));
        source.SetPixel(1, 1, source.Pixel(0, 1));
        BlitTestSurface destination(3, 3, *format);
        BlitSurfaces(destination, source, BlitBilinearScale);
        for (uint64_t x = 0; x < 3; ++x)
            EXPECT_EQ(source.Pixel(0, 1), destination.Pixel(x, 2)) << "bits " << format->BitsPerPixel();
    }
}

TEST(BlitSurfaces, OpaqueAlphaAndMissingChannels)
{
    struct Case
    {
        const char* what;
        const BlitPixelFormat& source;
        uint32_t sourcePixel;
        const BlitPixelFormat& destination;
        // Expected values are little-endian pixels. RGBA4444 0x1234 widens its digits to 0x11,
        // 0x22 and 0x33 and drops alpha; red is the lowest byte of RGB24, hence 0x332211. The
        // single alpha bit of 0x8000 becomes 0x80 | 0x40 = 0xC0.
        uint32_t expected;
    } cases[] = {
        {"RGB565 gains opaque alpha", kBlitRGB565, 0x0000, kBlitBGRA32, 0xFF000000u},
        {"Alpha8 gives black with its alpha", kBlitAlpha8, 0x7F, kBlitBGRA32, 0x7F000000u},
        {"RGB565 to Alpha8 is opaque", kBlitRGB565, 0x1234, kBlitAlpha8, 0xFF},
        {"Alpha8 to RGB565 has no colour", kBlitAlpha8, 0x99, kBlitRGB565, 0x0000},
        {"Gray8 feeds red, green and blue", kBlitGray8, 0xC3, kBlitRGBA32, 0xFFC3C3C3u},
        {"one-bit alpha replicates once", kBlitARGB1555, 0x8000, kBlitBGRA32, 0xC0000000u},
        {"RGBA4444 to RGB24", kBlitRGBA4444, 0x1234, kBlitRGB24, 0x332211},
    };
    for (const Case& c : cases)
    {
        BlitTestSurface source(3, 1, c.source);
        for (uint64_t x = 0; x < 3; ++x)
            source.SetPixel(x, 0, c.sourcePixel);
        // The fill 0x5A occurs in no expected value, so a result of 0x0000 cannot pass merely
        // because nothing was written.
        BlitTestSurface destination(3, 1, c.destination, 0x5A);
        BlitSurfaces(destination, source, BlitCopy);
        for (uint64_t x = 0; x < 3; ++x)
            EXPECT_EQ(c.expected, destination.Pixel(x, 0)) << c.what;
    }
}

TEST(BlitSurfaces, CompileChoosesRoutinesByKindAndLayouts)
{
    struct Case
    {
        const char* what;
        // The table and Compile take the destination first, while the routine lookups take the
        // source first: kBlitBGRA32, kBlitRGB565 here pairs with kNamedRGB565, kNamedBGRA32 there.
        const BlitPixelFormat& destination;
        const BlitPixelFormat& source;
        uint32_t kind;
        BlitRowRoutine expected;
    } cases[] = {
        {"point scale", kBlitRGB565, kBlitRGB565, kPlanScale, GetPointScaleRow(2)},
        {"named conversion", kBlitBGRA32, kBlitRGB565, kPlanConvert,
         GetSpecialisedConversionRow(kNamedRGB565, kNamedBGRA32, kPlanConvert)},
        {"named point conversion", kBlitGray8, kBlitBGR24, kPlanConvert | kPlanScale,
         GetSpecialisedConversionRow(kNamedBGR24, kNamedGray8, kPlanConvert | kPlanScale)},
        {"convert-only pair with point sampling", kBlitRGB24, kBlitRGB565, kPlanConvert | kPlanScale,
         GetGenericConversionRow(2, 3, kPlanConvert | kPlanScale, false)},
        {"generic conversion", kBlitRGB565, kBlitRGBA32, kPlanConvert,
         GetGenericConversionRow(4, 2, kPlanConvert, false)},
        {"generic to gray", kBlitAlpha8, kBlitRGBA32, kPlanConvert, GetGenericConversionRow(4, 1, kPlanConvert, true)},
        {"named bilinear", kBlitBGRA32, kBlitBGRA32, kPlanScale | kPlanFilter, GetSpecialisedBilinearRow(kNamedBGRA32)},
        {"generic bilinear", kBlitRGBA32, kBlitRGBA32, kPlanScale | kPlanFilter, GetBilinearRow(4, false)},
        {"gray/alpha bilinear", kBlitAlpha8, kBlitAlpha8, kPlanScale | kPlanFilter, GetBilinearRow(1, true)},
        {"wider than 32 bits", kBlitBGRA32, GetBlitPixelFormat(kTexFormatRGBAHalf), kPlanConvert, nullptr},
    };
    for (const Case& c : cases)
    {
        BlitPlan plan;
        BlitPlan::Compile(plan, c.destination, c.source, c.kind);
        // Routines are compared by address, so this pins which one is chosen and not what it
        // computes. A null routine is the expected answer for a source pixel wider than 32 bits.
        EXPECT_EQ(c.expected, plan.rowRoutine) << c.what;
    }
    for (int named = 0; named < kNamedBlitFormatCount; ++named)
        EXPECT_EQ(nullptr, GetSpecialisedConversionRow(named, named, kPlanConvert)) << named;
}

TEST(BlitSurfaces, BlitAtClipsToTheDestination)
{
    BlitTestSurface source(4, 2, kBlitBGRA32);
    for (uint64_t y = 0; y < 2; ++y)
        for (uint64_t x = 0; x < 4; ++x)
            source.SetPixel(x, y, static_cast<uint32_t>(0x100 * y + x + 1));
    BlitTestSurface destination(3, 3, kBlitRGBA32, 0xEE);
    // At x = -2 source columns 2 and 3 land in columns 0 and 1, and at y = 1 both source rows fit.
    // Source pixel (2, 1) is 0x103 in BGRA, so blue 3 and green 1 become 0x00030100 in RGBA.
    BlitSurfaceAt(destination, -2, 1, source);
    const uint32_t untouched = 0xEEEEEEEEu;
    const uint32_t expected[3][3] = {{untouched, untouched, untouched},
                                     {0x00030000u, 0x00040000u, untouched},
                                     {0x00030100u, 0x00040100u, untouched}};
    for (uint64_t y = 0; y < 3; ++y)
        for (uint64_t x = 0; x < 3; ++x)
            EXPECT_EQ(expected[y][x], destination.Pixel(x, y)) << x << "," << y;

    BlitTestSurface outside(3, 3, kBlitRGBA32, 0x77);
    // Each position only touches an edge: x = 3 starts where the destination ends, and x = -4 with
    // a width of 4 ends at 0.
    for (const auto& at : {std::pair{3, 0}, std::pair{0, 3}, std::pair{-4, 0}, std::pair{0, -2}})
        BlitSurfaceAt(outside, at.first, at.second, source);
    EXPECT_EQ(std::vector<uint8_t>(36, 0x77), outside.Bytes());
}

TEST(BlitSurfaces, IntersectRects)
{
    BlitRect out;
    // The second rectangle spans x from -2 to 2 and y from 5 to 25; clipped to 10x10 that leaves 2
    // by 5 at (0, 5).
    EXPECT_TRUE(IntersectBlitRects(out, {0, 0, 10, 10}, {-2, 5, 4, 20}));
    EXPECT_EQ(0, out.x);
    EXPECT_EQ(5, out.y);
    EXPECT_EQ(2, out.width);
    EXPECT_EQ(5, out.height);
    EXPECT_FALSE(IntersectBlitRects(out, {0, 0, 10, 10}, {10, 0, 1, 1}));
    EXPECT_FALSE(IntersectBlitRects(out, {0, 0, 10, 10}, {-1, 0, 1, 1}));
    EXPECT_FALSE(IntersectBlitRects(out, {0, 0, 10, 10}, {2, 2, 0, 3}));
    // The second rectangle's right edge, INT32_MAX + INT32_MAX, does not fit in 32 bits. The
    // rectangles only share an edge, so the answer must still be false.
    EXPECT_FALSE(IntersectBlitRects(out, {0, 0, INT32_MAX, 10}, {INT32_MAX, 0, INT32_MAX, 1}));
}

TEST(BlitSurfaces, LuminanceWeights)
{
    BuildLuminanceTable();
    // White gives 254 and not 255, so code that compares a luminance with full white must allow
    // for it.
    EXPECT_EQ(254u, Luminance(255, 255, 255));
    EXPECT_EQ(127u, Luminance(128, 128, 128));
    EXPECT_EQ(76u, Luminance(255, 0, 0));
    EXPECT_EQ(0u, Luminance(0, 0, 0));
}
