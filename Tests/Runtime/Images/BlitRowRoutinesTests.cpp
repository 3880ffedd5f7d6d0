// The row routines: every specialised routine against the generic rule for
// its pair (all 16-bit and gray source values, random 24- and 32-bit ones),
// the two stated differences of the point conversions, the two-pixel words
// at every alignment, and the coarser weights of the specialised bilinear
// routines.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Runtime/Images/BlitRowRoutines.h"
#include "Runtime/Images/BlitSurfaces.h"

namespace
{
// Rows of packed pixels go through the routine a compiled plan selects, and the result is compared
// with a generic routine, with hand-worked values or with the bilinear formula written out in the
// test. The helpers above the tests make source values, pack them into bytes, run one row and read
// pixels back. A generic routine needs a plan filled by FillPlanChannels, whereas Compile chooses
// the routine itself. Positions are 16.16 fixed point, with the pixel index in the high half and
// the weight of the next pixel in the low half. The table below is indexed by the kNamed
// constants, so its order must match theirs.
const BlitPixelFormat* const kNamed[kNamedBlitFormatCount] = {
    &kBlitGray8, &kBlitRGB565, &kBlitBGR24, &kBlitARGB4444, &kBlitBGRA32, &kBlitRGB24, &kBlitRGBA32, &kBlitRGBA4444,
};
// Same order as the table above; the names only label failures.
const char* const kNamedNames[kNamedBlitFormatCount] = {"Gray8",  "RGB565", "BGR24",  "ARGB4444",
                                                        "BGRA32", "RGB24",  "RGBA32", "RGBA4444"};

// Source values to try: every value of 8- and 16-bit layouts, random ones
// of wider layouts.
std::vector<uint32_t> SourceValues(uint32_t bytes)
{
    // One byte gives 256 values and two bytes give 65536, so narrow layouts are covered
    // completely.
    std::vector<uint32_t> values;
    if (bytes <= 2)
    {
        for (uint32_t v = 0; v < (1u << (8 * bytes)); ++v)
            values.push_back(v);
        return values;
    }
    // The fixed seed gives the same sequence on each run, so a failing value can be reproduced.
    std::mt19937 random(1234);
    // Three-byte values are cut to 24 bits, since Pack would drop the top byte and a failure
    // message would then show a value that was never in the row.
    const uint32_t mask = bytes == 4 ? 0xFFFFFFFFu : 0xFFFFFFu;
    for (int i = 0; i < 65536; ++i)
        values.push_back(static_cast<uint32_t>(random()) & mask);
    return values;
}

// Copies the low bytes of each value, which relies on a little-endian machine: 0x12AB34 with 3
// bytes is stored as 34, AB, 12.
std::vector<uint8_t> Pack(const std::vector<uint32_t>& values, uint32_t bytes)
{
    std::vector<uint8_t> packed(values.size() * bytes);
    for (size_t i = 0; i < values.size(); ++i)
        std::memcpy(&packed[i * bytes], &values[i], bytes);
    return packed;
}

// Runs a routine over a row: conversion kinds one to one, point kinds
// with step 1.0 (the same pixels, through the sampling path).
std::vector<uint8_t> RunRow(const BlitPlan& plan, BlitRowRoutine routine, const std::vector<uint8_t>& source,
                            uint64_t count, uint32_t destBytes)
{
    // The fill is neither 0 nor 0xFF, so a pixel the routine skips is unlikely to pass for a
    // converted black or white one.
    std::vector<uint8_t> dest(count * destBytes, 0xEE);
    BlitRowArgs args;
    args.dest = dest.data();
    // Both row pointers get the same row, so a routine may read either one.
    args.srcRow0 = args.srcRow1 = source.data();
    args.count = count;
    // Sampling starts at the centre of pixel 0 and moves one pixel at a time: 0.5, 1.5, 2.5 and so
    // on, whose whole parts are 0, 1, 2. Point sampling therefore picks each source pixel once, in
    // order.
    args.xStart = 0x8000;
    args.xStep = 0x10000;
    routine(plan, args);
    return dest;
}

uint32_t PixelAt(const std::vector<uint8_t>& row, size_t i, uint32_t bytes)
{
    // Starting from 0 keeps the unused high bytes clear, so pixels of 1 to 3 bytes compare
    // correctly as 32-bit values.
    uint32_t value = 0;
    std::memcpy(&value, &row[i * bytes], bytes);
    return value;
}
}  // namespace

TEST(BlitRowRoutines, SpecialisedConversionsEqualTheGenericRule)
{
    // Built before any row is run, since pairs that end in Gray8 need luminance values.
    BuildLuminanceTable();
    int checkedPairs = 0;
    for (int src = 0; src < kNamedBlitFormatCount; ++src)
        for (int dest = 0; dest < kNamedBlitFormatCount; ++dest)
            for (uint32_t kind : {uint32_t{kPlanConvert}, uint32_t{kPlanConvert | kPlanScale}})
            {
                const BlitRowRoutine specialised = GetSpecialisedConversionRow(src, dest, kind);
                // A null result means the pair has only the generic routine. Skipping is
                // acceptable because the total at the end would reveal a specialised routine that
                // had gone missing.
                if (specialised == nullptr)
                    continue;
                ++checkedPairs;
                SCOPED_TRACE(std::string(kNamedNames[src]) + " to " + kNamedNames[dest] + " kind " +
                             std::to_string(kind));
                const BlitPixelFormat& sf = *kNamed[src];
                const BlitPixelFormat& df = *kNamed[dest];
                BlitPlan plan;
                BlitPlan::Compile(plan, df, sf, kind);
                // The lookup and the plan have to agree on the routine, because the plan compiled
                // here is the one handed to it below.
                ASSERT_EQ(specialised, plan.rowRoutine);
                BlitPlan generic;
                generic.kind = kind;
                // Filled by hand because Compile would select the specialised routine again, and
                // the comparison needs the generic one.
                FillPlanChannels(generic, df, sf, kind);
                const BlitRowRoutine genericRoutine =
                    GetGenericConversionRow(sf.BytesPerPixel(), df.BytesPerPixel(), kind, df.Has(kPixelGrayAlpha));
                const std::vector<uint32_t> values = SourceValues(sf.BytesPerPixel());
                const std::vector<uint8_t> source = Pack(values, sf.BytesPerPixel());
                const std::vector<uint8_t> fast = RunRow(plan, specialised, source, values.size(), df.BytesPerPixel());
                // The rule one pixel at a time: no path that works on several.
                std::vector<uint8_t> rule(values.size() * df.BytesPerPixel());
                for (size_t i = 0; i < values.size(); ++i)
                {
                    // Each pixel gets its own arguments with a count of 1. Position 0x8000 has
                    // whole part 0, so the point kind also samples exactly the pixel that srcRow0
                    // refers to.
                    BlitRowArgs one;
                    one.dest = &rule[i * df.BytesPerPixel()];
                    one.srcRow0 = one.srcRow1 = &source[i * sf.BytesPerPixel()];
                    one.count = 1;
                    one.xStart = 0x8000;
                    genericRoutine(generic, one);
                }
                const bool point = kind != kPlanConvert;
                for (size_t i = 0; i < values.size(); ++i)
                {
                    uint32_t expected = PixelAt(rule, i, df.BytesPerPixel());
                    const uint32_t v = values[i];
                    // The specialised point routine widens alpha by repeating its four bits, so
                    // 0x8 becomes 0x88. Only the top byte of the generic result is replaced; the
                    // colours must still match it.
                    if (point && src == kNamedARGB4444 && dest == kNamedBGRA32)
                        expected = (expected & 0x00FFFFFFu) | ((v >> 12) * 0x11u) << 24;
                    // Here the specialised point routine writes opaque alpha whatever the source
                    // holds, so 0x80FFFFFF becomes 0xFFFF where the one-to-one conversion gives
                    // 0x8FFF.
                    if (point && src == kNamedBGRA32 && dest == kNamedARGB4444)
                        expected |= 0xF000u;
                    const uint32_t actual = PixelAt(fast, i, df.BytesPerPixel());
                    if (expected != actual)
                    {
                        ADD_FAILURE() << std::hex << "source 0x" << v << ": expected 0x" << expected << ", got 0x"
                                      << actual;
                        // One mismatch per pair is enough; a faulty routine could otherwise report
                        // up to 65536 of them.
                        break;
                    }
                }
            }
    // Each kind counts separately, so a pair specialised for both adds two. Adding or removing a
    // specialised routine has to change this number.
    EXPECT_EQ(44, checkedPairs);
}

TEST(BlitRowRoutines, WorkedConversionValues)
{
    BuildLuminanceTable();
    // Kind 2 is the one-to-one conversion and kind 3 the point-sampled one. Kind 2 widens 565
    // white to 0xFF in each channel by repeating bits, while kind 3 only shifts, giving 0xF8, 0xFC
    // and 0xF8. Narrowing keeps the high bits: gray 0x84 becomes 16, 33 and 16 in RGB565, which is
    // 0x8430. From 4444, 0x0F8C widens to 31, 34 and 25, or 0xFC59.
    struct Case
    {
        const char* what;
        int src;
        int dest;
        uint32_t kind;
        uint32_t value;
        uint32_t expected;
    } cases[] = {
        {"565 white, kind 2", kNamedRGB565, kNamedBGRA32, kPlanConvert, 0xFFFF, 0xFFFFFFFFu},
        {"565 white, kind 3", kNamedRGB565, kNamedBGRA32, kPlanConvert | kPlanScale, 0xFFFF, 0xFFF8FCF8u},
        {"4444 opaque black, kind 2", kNamedARGB4444, kNamedBGRA32, kPlanConvert, 0xF000, 0xFF000000u},
        {"4444 opaque black, kind 3", kNamedARGB4444, kNamedBGRA32, kPlanConvert | kPlanScale, 0xF000, 0xFF000000u},
        {"4444 half alpha, kind 2", kNamedARGB4444, kNamedBGRA32, kPlanConvert, 0x8000, 0x88000000u},
        {"4444 half alpha, kind 3", kNamedARGB4444, kNamedBGRA32, kPlanConvert | kPlanScale, 0x8000, 0x88000000u},
        {"half-alpha white to 4444, kind 2", kNamedBGRA32, kNamedARGB4444, kPlanConvert, 0x80FFFFFFu, 0x8FFF},
        {"half-alpha white to 4444, kind 3", kNamedBGRA32, kNamedARGB4444, kPlanConvert | kPlanScale, 0x80FFFFFFu,
         0xFFFF},
        {"gray to 565", kNamedGray8, kNamedRGB565, kPlanConvert, 0x84,
         (0x84u >> 3) << 11 | (0x84u >> 2) << 5 | 0x84u >> 3},
        {"gray to 4444", kNamedGray8, kNamedARGB4444, kPlanConvert, 0x84, 0xF000u | (0x84u >> 4) * 0x111u},
        {"gray to BGRA32", kNamedGray8, kNamedBGRA32, kPlanConvert, 0x84, 0xFF848484u},
        {"565 to gray", kNamedRGB565, kNamedGray8, kPlanConvert, 0xFFFF, Luminance(0xF8, 0xFC, 0xF8)},
        {"4444 to 565", kNamedARGB4444, kNamedRGB565, kPlanConvert, 0x0F8C,
         ((0xFu << 1) | (0xFu >> 3)) << 11 | ((0x8u << 2) | (0x8u >> 2)) << 5 | ((0xCu << 1) | (0xCu >> 3))},
        {"565 to 4444", kNamedRGB565, kNamedARGB4444, kPlanConvert, 0xFFFF, 0xFFFF},
        {"BGR24 to 4444", kNamedBGR24, kNamedARGB4444, kPlanConvert, 0x12AB34, 0xF1A3},
    };
    for (const Case& c : cases)
    {
        const BlitPixelFormat& sf = *kNamed[c.src];
        const BlitPixelFormat& df = *kNamed[c.dest];
        BlitPlan plan;
        BlitPlan::Compile(plan, df, sf, c.kind);
        const std::vector<uint8_t> out =
            RunRow(plan, plan.rowRoutine, Pack({c.value}, sf.BytesPerPixel()), 1, df.BytesPerPixel());
        EXPECT_EQ(c.expected, PixelAt(out, 0, df.BytesPerPixel())) << c.what;
    }
    // A count of 0 writes nothing.
    BlitPlan plan;
    BlitPlan::Compile(plan, kBlitBGRA32, kBlitRGB565, kPlanConvert);
    // The source has a pixel but the destination vector is empty, so the routine has to test the
    // count before its first store.
    EXPECT_EQ(std::vector<uint8_t>(), RunRow(plan, plan.rowRoutine, Pack({0xFFFF}, 2), 0, 4));
}

TEST(BlitRowRoutines, TwoPixelWordsEqualThePixelPathAtEveryAlignment)
{
    // Both layouts take 2 bytes, so one 32-bit word holds two pixels and a routine can convert
    // them together.
    for (const auto& pair : {std::pair{kNamedRGB565, kNamedARGB4444}, std::pair{kNamedARGB4444, kNamedRGB565}})
    {
        const BlitPixelFormat& sf = *kNamed[pair.first];
        const BlitPixelFormat& df = *kNamed[pair.second];
        BlitPlan plan;
        BlitPlan::Compile(plan, df, sf, kPlanConvert);
        BlitPlan generic;
        FillPlanChannels(generic, df, sf, kPlanConvert);
        const BlitRowRoutine rule = GetGenericConversionRow(2, 2, kPlanConvert, false);
        std::mt19937 random(99);
        // The furthest read is offset 6 plus 30 pixels of 2 bytes, which ends at byte 66 of these
        // 72.
        std::vector<uint8_t> source(64 + 8);
        for (uint8_t& byte : source)
            byte = static_cast<uint8_t>(random());
        // The buffers are aligned to 4 bytes, so offsets 0 and 4 start on a word and 2 and 6 in
        // the middle of one. The nested loops include rows whose source and destination are not
        // aligned alike, where stepping one pixel cannot align both. The counts include rows
        // shorter than a word and odd ones that leave a single pixel over.
        for (size_t srcOffset : {0, 2, 4, 6})
            for (size_t destOffset : {0, 2, 4, 6})
                for (uint64_t count : {0, 1, 2, 3, 7, 30})
                {
                    alignas(4) uint8_t fast[80];
                    alignas(4) uint8_t slow[80];
                    // Both buffers start with the same fill and are compared over their full 80
                    // bytes, so a write before the destination offset or past the last pixel fails
                    // too.
                    std::memset(fast, 0xEE, sizeof(fast));
                    std::memset(slow, 0xEE, sizeof(slow));
                    alignas(4) uint8_t aligned[72];
                    std::memcpy(aligned, source.data(), sizeof(aligned));
                    BlitRowArgs args;
                    args.srcRow0 = args.srcRow1 = aligned + srcOffset;
                    args.count = count;
                    args.dest = fast + destOffset;
                    plan.rowRoutine(plan, args);
                    args.dest = slow + destOffset;
                    rule(generic, args);
                    ASSERT_EQ(0, std::memcmp(fast, slow, sizeof(fast)))
                        << "source at " << srcOffset << ", destination at " << destOffset << ", " << count << " pixels";
                }
    }
}

TEST(BlitRowRoutines, SpecialisedBilinearUsesCoarserWeights)
{
    // Fractions below 0x0800 carry no weight in 5-bit steps: p00 exactly.
    BlitPlan plan;
    // The weight is the top five bits of the fraction: 0x0400 >> 11 and 0x07FF >> 11 are both 0,
    // so neither the white neighbour nor the second row may contribute.
    BlitPlan::Compile(plan, kBlitRGB565, kBlitRGB565, kPlanScale | kPlanFilter);
    // Red 0 over green bits that fill the low end of red's 8-bit window.
    const std::vector<uint8_t> row0 = Pack({0x0700, 0xFFFF}, 2);
    const std::vector<uint8_t> row1 = Pack({0x0700, 0xFFFF}, 2);
    std::vector<uint8_t> dest(2);
    BlitRowArgs args;
    args.dest = dest.data();
    args.srcRow0 = row0.data();
    args.srcRow1 = row1.data();
    args.count = 1;
    args.xStart = 0x0400;
    args.yFraction = 0x07FF;
    plan.rowRoutine(plan, args);
    EXPECT_EQ(0x0700u, PixelAt(dest, 0, 2));

    // The generic bilinear rule with the same fraction already mixes in the
    // next column.
    BlitPlan generic;
    FillPlanChannels(generic, kBlitRGB565, kBlitRGB565, kPlanScale | kPlanFilter);
    // With no vertical weight only the horizontal mix remains. Red's window goes from 0x07 towards
    // 0xFF by 0x0400 / 0x10000, which gives 10.875, cut to 0x0A. Its top five bits hold red 1,
    // which is 0x0800 in the pixel.
    args.yFraction = 0;
    GetBilinearRow(2, false)(generic, args);
    EXPECT_EQ(0x0800u, PixelAt(dest, 0, 2) & 0xF800u);

    // The 8-bit routines: h = (a * (256 - w) + b * w) >> 8 per byte.
    BlitPlan bgra;
    BlitPlan::Compile(bgra, kBlitBGRA32, kBlitBGRA32, kPlanScale | kPlanFilter);
    const std::vector<uint8_t> top = Pack({0x00000000u, 0xFFFFFFFFu}, 4);
    const std::vector<uint8_t> bottom = Pack({0xFFFFFFFFu, 0xFFFFFFFFu}, 4);
    std::vector<uint8_t> out(4);
    // The arguments are reused, so the count of 1 set earlier still applies.
    args.dest = out.data();
    args.srcRow0 = top.data();
    args.srcRow1 = bottom.data();
    args.xStart = 0x4000;
    args.yFraction = 0x8000;
    bgra.rowRoutine(bgra, args);
    // The 8-bit weight is the high byte of the fraction, 0x40 for 0x4000. The top row gives 16320
    // >> 8 = 63, with the remainder dropped before the vertical step.
    const uint32_t h0 = (0 * (256 - 0x40) + 255 * 0x40) >> 8;
    const uint32_t h1 = 255;
    // (63 * 128 + 255 * 128) >> 8 = 159, or 0x9F.
    const uint32_t v = (h0 * (256 - 0x80) + h1 * 0x80) >> 8;
    // The source pixels are the same in their four bytes, so the multiplication repeats the one
    // expected byte across the pixel.
    EXPECT_EQ(v * 0x01010101u, PixelAt(out, 0, 4));
}

TEST(BlitRowRoutines, GenericBilinearInterpolatesEachChannelWindow)
{
    BlitPlan plan;
    BlitPlan::Compile(plan, kBlitRGBA32, kBlitRGBA32, kPlanScale | kPlanFilter);
    // The left pixel is 0, so the result is just the right pixel's share. Its four bytes differ,
    // which would expose channels that were swapped or leaked into each other.
    const std::vector<uint8_t> top = Pack({0x00000000u, 0xFF804020u}, 4);
    std::vector<uint8_t> out(4);
    BlitRowArgs args;
    args.dest = out.data();
    args.srcRow0 = args.srcRow1 = top.data();
    args.count = 1;
    args.xStart = 0x8000;
    plan.rowRoutine(plan, args);
    // Truncates, so 0xFF gives 0x7F rather than 0x80. The full expected pixel is 0x7F402010.
    const auto half = [](uint32_t b) {
        return (b * 0x8000) >> 16;
    };
    EXPECT_EQ(half(0x20) | half(0x40) << 8 | half(0x80) << 16 | half(0xFF) << 24, PixelAt(out, 0, 4));
}

TEST(BlitRowRoutines, WholeByteLayoutsFollowTheBilinearRule)
{
    std::mt19937 random(7);
    for (const BlitPixelFormat* format : {&kBlitRGBA32, &kBlitARGB32, &kBlitRGB24})
    {
        const uint32_t bytes = format->BytesPerPixel();
        BlitPlan plan;
        BlitPlan::Compile(plan, *format, *format, kPlanScale | kPlanFilter);
        for (int trial = 0; trial < 2000; ++trial)
        {
            // Two pixels per row suffice: the sampled one and its right neighbour, since the whole
            // part of the position stays 0.
            std::vector<uint8_t> row0(bytes * 2);
            std::vector<uint8_t> row1(bytes * 2);
            for (size_t k = 0; k < row0.size(); ++k)
            {
                row0[k] = static_cast<uint8_t>(random());
                row1[k] = static_cast<uint8_t>(random());
            }
            // The first trial forces a fraction of 0, where the next column has no weight; random
            // draws would rarely hit it. The mask keeps fractions below 0x10000, so the left pixel
            // always has some weight.
            const uint32_t fx = trial == 0 ? 0 : random() & 0xFFFF;
            const uint32_t fy = random() & 0xFFFF;
            std::vector<uint8_t> out(bytes);
            BlitRowArgs args;
            args.dest = out.data();
            args.srcRow0 = row0.data();
            args.srcRow1 = row1.data();
            args.count = 1;
            args.xStart = fx;
            args.yFraction = fy;
            plan.rowRoutine(plan, args);
            for (uint32_t k = 0; k < bytes; ++k)
            {
                // Each row is mixed and truncated first, then the two results are mixed and
                // truncated again. The order matters: 0 and 1 above 1 and 2, with both fractions
                // at one half, give 0 and 1 and then 0, whereas a single sum would give 1. The
                // largest product, 255 * 0x10000, fits 32 bits.
                const uint32_t top = (row0[k] * (0x10000 - fx) + row0[bytes + k] * fx) >> 16;
                const uint32_t bottom = (row1[k] * (0x10000 - fx) + row1[bytes + k] * fx) >> 16;
                const uint32_t expected = (top * (0x10000 - fy) + bottom * fy) >> 16;
                ASSERT_EQ(expected, out[k])
                    << "bits " << format->BitsPerPixel() << " byte " << k << " fx " << fx << " fy " << fy;
            }
        }
    }
}

TEST(BlitRowRoutines, WholeByteRowsFollowTheBilinearRuleAcrossARow)
{
    // Rows of several pixels, stepping at every rate, so that pairs and
    // single pixels (no weight on the next column) alternate.
    std::mt19937 random(11);
    // Wide enough for nine outputs even when halving from 0.5, where the last position is 16.5 and
    // its neighbour is column 17.
    constexpr uint64_t kSourcePixels = 20;
    for (const BlitPixelFormat* format : {&kBlitRGBA32, &kBlitARGB32})
    {
        BlitPlan plan;
        BlitPlan::Compile(plan, *format, *format, kPlanScale | kPlanFilter);
        for (int trial = 0; trial < 500; ++trial)
        {
            std::vector<uint8_t> row0(kSourcePixels * 4);
            std::vector<uint8_t> row1(kSourcePixels * 4);
            for (size_t k = 0; k < row0.size(); ++k)
            {
                row0[k] = static_cast<uint8_t>(random());
                row1[k] = static_cast<uint8_t>(random());
            }
            // Every fourth trial halves, as mip chains do.
            const bool halving = trial % 4 == 1;
            // A step of 0x20000 halves the row, 0x8000 doubles it, and the random steps stay below
            // 1.5 pixels. A random step may also be 0, which repeats one position.
            const uint32_t step = halving ? 0x20000 : trial % 5 == 0 ? 0x8000 : random() % 0x18000;
            // Halving starts at 0.5 or 1.5, so each output lies midway between two columns. A
            // start of 0 combined with a step of 0x8000 makes the fraction alternate between 0 and
            // one half, which switches between single pixels and pairs within a row.
            const uint32_t start = halving          ? 0x8000 + (random() % 2) * 0x10000
                                   : trial % 3 == 0 ? 0
                                                    : random() % 0x10000;
            // Positions stay inside the row, the last one with its neighbour.
            const uint64_t count =
                step == 0 ? 9 : std::min<uint64_t>(9, ((kSourcePixels - 1) * 0x10000 - 1 - start) / step);
            // With halving, both fractions are one half, so each output mixes a 2 by 2 block in
            // equal parts.
            const uint32_t fy = halving ? 0x8000 : random() & 0xFFFF;
            // Halving from 1.5 leaves room for 8 pixels, the last at 15.5; the other trials
            // produce 9.
            std::vector<uint8_t> out(count * 4);
            BlitRowArgs args;
            args.dest = out.data();
            args.srcRow0 = row0.data();
            args.srcRow1 = row1.data();
            args.count = count;
            args.xStart = start;
            args.xStep = step;
            args.yFraction = fy;
            plan.rowRoutine(plan, args);
            for (uint64_t i = 0; i < count; ++i)
            {
                // The position is computed afresh from the index, so a routine that accumulates
                // its step must land on the same value. It stays below 20 * 0x10000 and cannot
                // wrap.
                const uint32_t x = start + static_cast<uint32_t>(i) * step;
                const uint64_t c = x >> 16;
                const uint32_t fx = x & 0xFFFF;
                for (uint64_t k = 0; k < 4; ++k)
                {
                    // Column c + 1 is read even when its weight is 0, which is why the count keeps
                    // the neighbour of the last position inside the row.
                    const uint32_t top = (row0[c * 4 + k] * (0x10000 - fx) + row0[(c + 1) * 4 + k] * fx) >> 16;
                    const uint32_t bottom = (row1[c * 4 + k] * (0x10000 - fx) + row1[(c + 1) * 4 + k] * fx) >> 16;
                    ASSERT_EQ((top * (0x10000 - fy) + bottom * fy) >> 16, out[i * 4 + k])
                        << "pixel " << i << " byte " << k << " start " << start << " step " << step;
                }
            }
        }
    }
}
