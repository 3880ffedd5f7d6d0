/*
 * Builds and hands out the inner loops of a pixel blit, each of which turns one row of source
 * pixels into one row of destination pixels. The Get functions at the end pick a loop by pixel
 * size, by layout pair and by kind, and return a function pointer with one common signature, or
 * null when no loop fits. Behind them stand templates: the conversion template takes its channel
 * shifts either from the plan passed at run time or from a plan computed at compile time for two
 * named layouts, while the bilinear ones split into whole-byte, window and per-lane variants.
 * Loops keep no state between calls and work from the plan and row arguments alone. The one
 * mutable global is the luminance table, which BuildLuminanceTable has to fill before anything
 * reads it.
 */
#include "Runtime/Images/BlitRowRoutines.h"

#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <mutex>

// Row i holds the weighted shares of channel value i: blue in column 0, green in 1, red in 2, and
// 0 in column 3. It is all zero until BuildLuminanceTable has run.
uint8_t gLuminanceTable[256][4];

// May be called repeatedly and from several threads: call_once runs the fill a single time, and a
// caller that arrives during the fill waits for it to finish.
void BuildLuminanceTable()
{
    static std::once_flag built;
    std::call_once(built, [] {
        constexpr float kRedWeight = 0.299f;
        constexpr float kGreenWeight = 0.587f;
        constexpr float kBlueWeight = 0.114f;
        for (int i = 0; i < 256; ++i)
        {
            const float value = static_cast<float>(i);
            // Each share is truncated on its own, so a sum of three can fall short of the exact
            // value. For white, 255 gives 29 for blue, 149 for green and 76 for red, which add up
            // to 254.
            gLuminanceTable[i][0] = static_cast<uint8_t>(value * kBlueWeight);
            gLuminanceTable[i][1] = static_cast<uint8_t>(value * kGreenWeight);
            gLuminanceTable[i][2] = static_cast<uint8_t>(value * kRedWeight);
            gLuminanceTable[i][3] = 0;
        }
    });
}

namespace
{
// The position in this array is the layout's index: FindNamedBlitFormat returns it, and NamedPlan
// and the routine table look layouts up with the kNamed constants. The order therefore has to
// match those constants; the assert below compares only the count.
constexpr BlitPixelFormat kNamedBlitFormats[] = {
    kBlitGray8, kBlitRGB565, kBlitBGR24, kBlitARGB4444, kBlitBGRA32, kBlitRGB24, kBlitRGBA32, kBlitRGBA4444,
};
static_assert(std::size(kNamedBlitFormats) == kNamedBlitFormatCount);

// Bit sets over the channel slots, tested as 1u << kBlitSlot... in the row loops. kAlphaChannel
// has to be the same bit as 1u << kBlitSlotAlpha, because NamedReplication returns values of both
// forms.
constexpr uint32_t kAllChannels = 0xF;
constexpr uint32_t kAlphaChannel = 0x8;

// A channel's fields as locals of a row loop.
struct RowChannel
{
    explicit constexpr RowChannel(const BlitChannel& c)
        : rightShift(static_cast<uint32_t>(c.rightShift)), leftShift(static_cast<uint32_t>(c.leftShift)),
          replicateShift(static_cast<uint32_t>(c.replicateShift)), mask(c.mask), destMask(c.destMask)
    {}

    // Moves the channel to its destination place and cuts off the rest. With rightShift 8,
    // leftShift 0 and mask 0xF800, pixel 0x00FF0000 becomes 0xFF00 and then 0xF800. The shifts are
    // done in 32 bits, so both must be below 32 here.
    uint32_t Apply(uint32_t pixel) const { return ((pixel >> rightShift) << leftShift) & mask; }
    // Fills the low bits of a widened channel by repeating its high ones, so that full intensity
    // stays full. A 5-bit maximum placed as 0xF8 with replicateShift 5 becomes 0xF8 | 0x07 = 0xFF;
    // destMask drops whatever the shift pushes below the channel.
    uint32_t Replicated(uint32_t pixel) const
    {
        const uint32_t v = Apply(pixel);
        return destMask & (v | (v >> replicateShift));
    }
    // Bilinear channels may shift by 32 (an absent channel).
    uint32_t WindowByte(uint32_t pixel) const
    {
        // In 64 bits a shift by 32 is defined and leaves 0 in the low byte, whereas on a 32-bit
        // value it would be undefined. The channel's mask is not applied, so bits of a
        // neighbouring channel may sit below a narrow one until FromWindow removes them.
        return static_cast<uint32_t>(((static_cast<uint64_t>(pixel) >> rightShift) << leftShift) & 0xFF);
    }
    // Undoes WindowByte by reversing the shifts in the opposite order. The mask then keeps only
    // the channel's own bits: with rightShift 3, leftShift 0 and mask 0x07E0, byte 0xFF becomes
    // 0x7F8 and then 0x7E0.
    uint32_t FromWindow(uint32_t byte) const
    {
        return static_cast<uint32_t>(((static_cast<uint64_t>(byte) >> leftShift) << rightShift) & mask);
    }

    uint32_t rightShift;
    uint32_t leftShift;
    uint32_t replicateShift;
    // Applied after the shifts, so it lies in destination position for Apply; FromWindow shifts
    // back first, so for bilinear rows it lies in the pixel's own position.
    uint32_t mask;
    uint32_t destMask;
};

// Channels from the plan the routine is called with.
struct PlanChannels
{
    // Keeps ConvertRowTemplate away from NarrowWordPixels, which needs Channels::kPlan as a
    // constant.
    static constexpr bool kKnown = false;
    static const BlitPlan& Get(const BlitPlan& plan) { return plan; }
};

// Channels of a pair of named layouts, known when compiling. Two point
// conversions differ from the rule: ARGB4444 to BGRA32 repeats the alpha
// nibble, BGRA32 to ARGB4444 writes opaque alpha.
constexpr BlitPlan NamedPlan(int src, int dest, uint32_t kind)
{
    BlitPlan plan;
    // The destination layout is passed before the source one, the reverse of this function's own
    // parameters.
    FillPlanChannels(plan, kNamedBlitFormats[dest], kNamedBlitFormats[src], kind);
    if (kind == (kPlanConvert | kPlanScale) && src == kNamedBGRA32 && dest == kNamedARGB4444)
    {
        plan.alpha = BlitChannel();
        // This value is ORed into every output pixel, so the alpha bits end up set whatever alpha
        // was sampled.
        plan.opaqueAlpha = kBlitARGB4444.alphaMask;
    }
    return plan;
}

// Replication changes a channel only when the source is narrower than the
// destination; the others skip it.
constexpr uint32_t NamedReplication(int src, int dest, uint32_t kind)
{
    // Point conversions shift and mask the colours without repeating bits; the ARGB4444 alpha is
    // the single exception.
    if (kind != kPlanConvert)
        return src == kNamedARGB4444 && dest == kNamedBGRA32 ? kAlphaChannel : 0;
    const BlitPlan plan = NamedPlan(src, dest, kind);
    const auto widens = [](const BlitChannel& channel, uint32_t slotBit) {
        // Once replicateShift reaches the destination width, the repeated bits fall wholly below
        // the channel and destMask clears them, so skipping the step changes nothing. For example
        // 0xF800 >> 8 is 0xF8, which has no bit in common with 0xF800.
        return channel.replicateShift < ComputeChannelWidthAndTopBit(channel.destMask).width ? slotBit : 0u;
    };
    return widens(plan.red, 1u << kBlitSlotRed) | widens(plan.green, 1u << kBlitSlotGreen) |
           widens(plan.blue, 1u << kBlitSlotBlue) | widens(plan.alpha, 1u << kBlitSlotAlpha);
}

template <int Src, int Dest, uint32_t Kind> struct NamedChannels
{
    static constexpr bool kKnown = true;
    // A static member, because KnownShare takes references to its channels as template arguments
    // and those need static storage.
    static constexpr BlitPlan kPlan = NamedPlan(Src, Dest, Kind);
    // The plan passed at run time is ignored, so the caller's plan has no influence on a named
    // routine.
    static const BlitPlan& Get(const BlitPlan&) { return kPlan; }
};

#if defined(__SSE2__)
// One known channel of four 32-bit pixels, its shifts as immediates.
template <const BlitChannel& C, bool Replicate> inline __m128i KnownShare(__m128i pixels)
{
    // The same steps as RowChannel::Apply and Replicated, on four pixels at once. Both versions
    // must stay in agreement, since the last pixels of a row go through the scalar one.
    __m128i v = pixels;
    if constexpr (C.rightShift != 0)
        v = _mm_srli_epi32(v, C.rightShift);
    if constexpr (C.leftShift != 0)
        v = _mm_slli_epi32(v, C.leftShift);
    v = _mm_and_si128(v, _mm_set1_epi32(static_cast<int32_t>(C.mask)));
    if constexpr (Replicate)
        v = _mm_and_si128(_mm_set1_epi32(static_cast<int32_t>(C.destMask)),
                          _mm_or_si128(v, _mm_srli_epi32(v, C.replicateShift)));
    return v;
}

// Eight 32-bit pixels to 16-bit ones at a time; returns how many it wrote.
template <class Channels, uint32_t Replication>
uint64_t NarrowWordPixels(const uint8_t* src, uint8_t* dest, uint64_t count)
{
    const auto convert = [](__m128i p) {
        // The channels fill disjoint bits of the 16-bit destination, so adding
        // them ORs them; the bias into the signed range of the saturating pack
        // rides on the first term.
        __m128i out = _mm_set1_epi32(static_cast<int32_t>(Channels::kPlan.opaqueAlpha) - 0x8000);
        // A channel with an empty mask adds nothing, and as the test is settled at compile time it
        // costs nothing either.
        if constexpr (Channels::kPlan.red.mask != 0)
            out = _mm_add_epi32(out, KnownShare<Channels::kPlan.red, (Replication & (1u << kBlitSlotRed)) != 0>(p));
        if constexpr (Channels::kPlan.green.mask != 0)
            out = _mm_add_epi32(out, KnownShare<Channels::kPlan.green, (Replication & (1u << kBlitSlotGreen)) != 0>(p));
        if constexpr (Channels::kPlan.blue.mask != 0)
            out = _mm_add_epi32(out, KnownShare<Channels::kPlan.blue, (Replication & (1u << kBlitSlotBlue)) != 0>(p));
        if constexpr (Channels::kPlan.alpha.mask != 0)
            out = _mm_add_epi32(out, KnownShare<Channels::kPlan.alpha, (Replication & (1u << kBlitSlotAlpha)) != 0>(p));
        return out;
    };
    uint64_t i = 0;
    // Each turn reads 32 bytes and writes 16, with no demand on alignment. The test adds to i
    // instead of subtracting from count, which is unsigned and would wrap for rows under eight
    // pixels. With a count of 19 it stops at 16 and leaves three pixels to the caller.
    for (; i + 8 <= count; i += 8)
    {
        const __m128i low = convert(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4)));
        const __m128i high = convert(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4 + 16)));
        // The pack saturates to the signed 16-bit range, so an unbiased 0xF800 would be clamped to
        // 0x7FFF. With the bias it arrives as 0x7800, passes unchanged, and adding 0x8000 modulo
        // 65536 gives 0xF800 again.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i * 2),
                         _mm_add_epi16(_mm_packs_epi32(low, high), _mm_set1_epi16(static_cast<int16_t>(0x8000))));
    }
    return i;
}
#endif

// Conversion (with bit replication where a channel widens), point
// conversion (without), and conversion to gray: each destination pixel
// from one source pixel, the i-th or the sampled one.
template <class Channels, int SrcBytes, int DestBytes, bool Point, bool GrayDest, uint32_t Replication>
void ConvertRowTemplate(const BlitPlan& runtimePlan, const BlitRowArgs& args)
{
    const BlitPlan& plan = Channels::Get(runtimePlan);
    const RowChannel red(plan.red);
    const RowChannel green(plan.green);
    const RowChannel blue(plan.blue);
    const RowChannel alpha(plan.alpha);
    const RowChannel gray(plan.gray);
    const uint32_t opaque = plan.opaqueAlpha;
    // Replication is a template argument, so for each channel the choice between the two methods
    // is fixed at compile time.
    const auto share = [](const RowChannel& channel, uint32_t pixel, uint32_t slotBit) {
        return (Replication & slotBit) != 0 ? channel.Replicated(pixel) : channel.Apply(pixel);
    };
    const uint8_t* src = args.srcRow0;
    uint8_t* dest = args.dest;
    uint32_t x = args.xStart;
    const uint32_t step = args.xStep;
    // Locals, so that stores through dest cannot be taken to change them.
    const uint64_t count = args.count;
    uint64_t i = 0;
#if defined(__SSE2__)
    // The vector loop reads adjacent source pixels, which rules out point sampling, and it has no
    // luminance step, which rules out gray. It returns the index where the scalar loop below takes
    // over.
    if constexpr (Channels::kKnown && SrcBytes == 4 && DestBytes == 2 && !Point && !GrayDest)
        i = NarrowWordPixels<Channels, Replication>(src, dest, count);
#endif
    for (; i < count; ++i)
    {
        const uint8_t* at = src + i * SrcBytes;
        if constexpr (Point)
        {
            // x is a 16.16 fixed-point column whose fraction is dropped. Starting at 0x8000 with a
            // step of 0x18000, x runs 0x8000, 0x20000, 0x38000 and picks columns 0, 2 and 3.
            at = src + static_cast<uint64_t>(x >> 16) * SrcBytes;
            x += step;
        }
        const uint32_t p = LoadPixel<SrcBytes>(at);
        uint32_t out = opaque;
        // For gray, the three colour channels only prepare the arguments of Luminance; the gray
        // channel then places its result in the destination pixel. Bits are not repeated on this
        // path, so Replication has no effect.
        if constexpr (GrayDest)
            out |= gray.Apply(Luminance(red.Apply(p), green.Apply(p), blue.Apply(p))) | alpha.Apply(p);
        else
            out |= share(red, p, 1u << kBlitSlotRed) | share(green, p, 1u << kBlitSlotGreen) |
                   share(blue, p, 1u << kBlitSlotBlue) | share(alpha, p, 1u << kBlitSlotAlpha);
        StorePixel<DestBytes>(dest + i * DestBytes, out);
    }
}

// Source and destination share one layout here, so whole pixels are copied and the plan is not
// needed. The copy is exactly Bytes long, which lets 3-byte pixels work at any address without
// touching the neighbouring pixel.
template <int Bytes> void PointScaleRow(const BlitPlan&, const BlitRowArgs& args)
{
    uint32_t x = args.xStart;
    const uint32_t step = args.xStep;
    const uint64_t count = args.count;
    const uint8_t* src = args.srcRow0;
    uint8_t* dest = args.dest;
    for (uint64_t i = 0; i < count; ++i, x += step)
        std::memcpy(dest + i * Bytes, src + static_cast<uint64_t>(x >> 16) * Bytes, Bytes);
}

#if defined(__SSE2__)
// a + floor((b - a) * f / 65536) in each 16-bit lane, for the lane's
// weight f of 16 bits: the same value as (a * (65536 - f) + b * f) >> 16. The signed
// high multiply reads f >= 0x8000 as f - 65536, which adding b - a undoes.
inline __m128i LerpLanes(__m128i a, __m128i b, __m128i weight)
{
    // The lanes have to hold byte values, 0 to 255, so that the difference fits a signed 16-bit
    // lane. With a = 10, b = 20 and f = 0x8000, the high multiply gives -5, the correction adds
    // 10, and the result is 10 - 5 + 10 = 15.
    const __m128i difference = _mm_sub_epi16(b, a);
    const __m128i step = _mm_mulhi_epi16(difference, weight);
    // The arithmetic shift spreads the weight's top bit over the lane, so the difference is added
    // back only where the multiply took the weight as negative.
    const __m128i correction = _mm_and_si128(difference, _mm_srai_epi16(weight, 15));
    return _mm_add_epi16(a, _mm_add_epi16(step, correction));
}

// Tries three ways, fastest first: four pixels at a time for exact halving, then two at a time,
// then one at a time. They have to give identical bytes, because one row can pass through all of
// them.
void BilinearWholeByteRowFourBytes(uint32_t presentBytes, const BlitRowArgs& args)
{
    // A local copy: stores through dest cannot change it.
    const auto [dest, row0, row1, count, xStart, xStep, fy] = args;
    uint32_t keep = 0;
    // Spreads each presence bit over its byte: presentBytes 0b0111 gives 0x00FFFFFF, which zeroes
    // the top byte of the output pixels.
    for (int k = 0; k < 4; ++k)
        keep |= (presentBytes >> k & 1) != 0 ? 0xFFu << (8 * k) : 0;
    const __m128i keepTwo = _mm_set_epi32(0, 0, static_cast<int32_t>(keep), static_cast<int32_t>(keep));
    const __m128i zero = _mm_setzero_si128();
    const auto load4 = [](const uint8_t* p) {
        int32_t v;
        std::memcpy(&v, p, sizeof(v));
        return _mm_cvtsi32_si128(v);
    };
    // A pixel and the one after it, as 16-bit lanes 0-3 and 4-7.
    const auto load8 = [&](const uint8_t* p) {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    };
    // The cast keeps the low 16 bits, so fy has to be below 0x10000. Weights from 0x8000 up turn
    // negative, which LerpLanes allows for.
    const __m128i verticalWeight = _mm_set1_epi16(static_cast<int16_t>(static_cast<uint16_t>(fy)));
    const auto single = [&](uint64_t i, uint32_t x) {
        const uint64_t c = (x >> 16) * 4;
        // With a zero fraction the right pixel is the left one read again, so the blend returns it
        // unchanged and the column after it is not touched.
        const uint64_t next = (x & 0xFFFF) != 0 ? 4 : 0;
        // Lanes 0-3 the upper row's bytes, lanes 4-7 the lower row's.
        const __m128i left = _mm_unpacklo_epi8(_mm_unpacklo_epi32(load4(row0 + c), load4(row1 + c)), zero);
        const __m128i right =
            _mm_unpacklo_epi8(_mm_unpacklo_epi32(load4(row0 + c + next), load4(row1 + c + next)), zero);
        const __m128i rows =
            LerpLanes(left, right, _mm_set1_epi16(static_cast<int16_t>(static_cast<uint16_t>(x & 0xFFFF))));
        // Columns are blended first and rows second, the order of the scalar loop. As each step
        // truncates, swapping them could change the result. The unpack brings the lower row down
        // to lanes 0-3 beside the upper one.
        const __m128i blended = LerpLanes(rows, _mm_unpackhi_epi64(rows, rows), verticalWeight);
        const uint32_t pixel = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(blended, blended))) & keep;
        std::memcpy(dest + i * 4, &pixel, sizeof(pixel));
    };
    uint64_t i = 0;
    // Halving (the steps of a mip chain): every weight is one half, and
    // a + floor((b - a) / 2) is the floor of the average, so each output
    // byte is the floored average of floored averages, sixteen at a time.
    if (xStep == 0x20000 && (xStart & 0xFFFF) == 0x8000 && fy == 0x8000)
    {
        const __m128i ones = _mm_set1_epi8(1);
        const __m128i keepFour = _mm_set1_epi32(static_cast<int32_t>(keep));
        const auto floorAverage = [&](__m128i a, __m128i b) {
            // The average instruction rounds up, so 1 is taken off wherever the sum is odd, which
            // is where the lowest bits differ. For 3 and 4 it yields 4, and the correction makes
            // that 3.
            return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), ones));
        };
        const auto columnPairs = [&](const uint8_t* row) {
            // The float casts only relabel the bits, to gain a shuffle that draws from two
            // registers. It gathers pixels 0, 2, 4, 6 and 1, 3, 5, 7, so that each even column is
            // averaged with the odd one after it.
            const __m128 first = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
            const __m128 second = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16)));
            return floorAverage(_mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0))),
                                _mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1))));
        };
        const uint64_t first = static_cast<uint64_t>(xStart >> 16) * 4;
        for (; i + 4 <= count; i += 4)
        {
            // Each output pixel uses up two source pixels, or 8 bytes. A turn of four reads 32
            // bytes from each row, exactly the columns those four outputs weigh and none beyond.
            const uint64_t at = first + i * 8;
            const __m128i blended = floorAverage(columnPairs(row0 + at), columnPairs(row1 + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i * 4), _mm_and_si128(blended, keepFour));
        }
    }
    while (i < count)
    {
        // The position is computed from i and not accumulated, so the loop can take over wherever
        // the halving path stopped.
        const uint32_t x0 = xStart + static_cast<uint32_t>(i) * xStep;
        const uint32_t x1 = x0 + xStep;
        const uint32_t fx0 = x0 & 0xFFFF;
        const uint32_t fx1 = x1 & 0xFFFF;
        // Two pixels at once when both weigh their next column, which may
        // then be read with their own.
        if (i + 1 >= count || fx0 == 0 || fx1 == 0)
        {
            single(i, x0);
            ++i;
            continue;
        }
        const uint64_t c0 = (x0 >> 16) * 4;
        const uint64_t c1 = (x1 >> 16) * 4;
        const __m128i upper0 = load8(row0 + c0);
        const __m128i upper1 = load8(row0 + c1);
        const __m128i lower0 = load8(row1 + c0);
        const __m128i lower1 = load8(row1 + c1);
        // The first pixel's weight fills lanes 0-3 and the second's lanes 4-7, matching the
        // unpacks below, which put both left pixels in one register and both right pixels in
        // another.
        const __m128i weight = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<int16_t>(static_cast<uint16_t>(fx0))),
                                                  _mm_set1_epi16(static_cast<int16_t>(static_cast<uint16_t>(fx1))));
        const __m128i top = LerpLanes(_mm_unpacklo_epi64(upper0, upper1), _mm_unpackhi_epi64(upper0, upper1), weight);
        const __m128i bottom =
            LerpLanes(_mm_unpacklo_epi64(lower0, lower1), _mm_unpackhi_epi64(lower0, lower1), weight);
        const __m128i blended = LerpLanes(top, bottom, verticalWeight);
        // Stores only the low 8 bytes, the two finished pixels, so nothing is written past the end
        // of dest.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + i * 4),
                         _mm_and_si128(_mm_packus_epi16(blended, blended), keepTwo));
        i += 2;
    }
}
#endif

// The bilinear rule over layouts whose channels are whole bytes: each
// channel's window is its own byte, so the bytes interpolate in place;
// bytes without a channel are 0.
template <int Bytes> void BilinearWholeByteRow(uint32_t presentBytes, const BlitRowArgs& args)
{
#if defined(__SSE2__)
    // Must give the same bytes as the loop below, which serves the other pixel sizes and builds
    // without SSE2.
    if constexpr (Bytes == 4)
    {
        BilinearWholeByteRowFourBytes(presentBytes, args);
        return;
    }
#endif
    // A local copy: stores through dest cannot change it.
    const auto [dest, row0, row1, count, xStart, xStep, fy] = args;
    for (uint64_t i = 0; i < count; ++i)
    {
        const uint32_t x = xStart + static_cast<uint32_t>(i) * xStep;
        const uint64_t c = x >> 16;
        const uint32_t fx = x & 0xFFFF;
        const uint8_t* a = row0 + c * Bytes;
        const uint8_t* b = row1 + c * Bytes;
        // With no weight on the next column it is never read: it may lie
        // past the last one.
        const uint64_t next = fx != 0 ? Bytes : 0;
        for (int k = 0; k < Bytes; ++k)
        {
            // The two weights add up to 0x10000, so the sum is at most 255 * 65536 and fits 32
            // bits. With bytes 10 and 20 and fx = 0x4000 it is 819200, and the shift truncates
            // 12.5 to 12.
            const uint32_t top = (a[k] * (0x10000 - fx) + a[next + k] * fx) >> 16;
            const uint32_t bottom = (b[k] * (0x10000 - fx) + b[next + k] * fx) >> 16;
            const uint32_t v = (top * (0x10000 - fy) + bottom * fy) >> 16;
            dest[i * Bytes + k] = (presentBytes >> k) & 1 ? static_cast<uint8_t>(v) : 0;
        }
    }
}

// Which bytes of the pixel carry a whole channel, or -1 when a channel is
// not a whole byte.
int WholeByteChannels(const BlitPlan& plan, int bytes)
{
    // Bit k stands for byte k of the pixel. A plan in which none of the four channels has a mask
    // returns 0, not -1, and the row is then filled with zeros.
    int present = 0;
    for (const BlitChannel* channel : {&plan.red, &plan.green, &plan.blue, &plan.alpha})
    {
        if (channel->mask == 0)
            continue;
        const int shift = channel->rightShift;
        // The order of the tests matters: a shift that lies beyond the pixel is rejected before
        // 0xFFu is shifted by it, so a shift of 32 does not reach that expression. Mask 0x00FF0000
        // with rightShift 16 passes and sets bit 2.
        if (channel->leftShift != 0 || shift % 8 != 0 || shift / 8 >= bytes || channel->mask != 0xFFu << shift)
            return -1;
        present |= 1 << (shift / 8);
    }
    return present;
}

// Bilinear: each channel's 8-bit window interpolated with 16-bit weights.
template <int Bytes, bool GrayAlpha> void BilinearRowTemplate(const BlitPlan& plan, const BlitRowArgs& args)
{
    // WholeByteChannels does not look at the gray channel, so rows with gray and alpha must stay
    // on the window path.
    if constexpr (!GrayAlpha)
    {
        if (const int present = WholeByteChannels(plan, Bytes); present >= 0)
        {
            BilinearWholeByteRow<Bytes>(static_cast<uint32_t>(present), args);
            return;
        }
    }
    // A local copy: stores through dest cannot change it.
    const auto [dest, row0, row1, count, xStart, xStep, fy] = args;
    constexpr int kChannels = GrayAlpha ? 2 : 4;
    // Gray or red comes first and alpha second because the gray case stops after two entries;
    // moving alpha back would drop it there.
    const RowChannel channels[4] = {RowChannel(GrayAlpha ? plan.gray : plan.red), RowChannel(plan.alpha),
                                    RowChannel(plan.green), RowChannel(plan.blue)};
    for (uint64_t i = 0; i < count; ++i)
    {
        const uint32_t x = xStart + static_cast<uint32_t>(i) * xStep;
        const uint64_t c = x >> 16;
        const uint32_t fx = x & 0xFFFF;
        const uint32_t p00 = LoadPixel<Bytes>(row0 + c * Bytes);
        const uint32_t p10 = LoadPixel<Bytes>(row1 + c * Bytes);
        // With no weight on the next column it is never read: it may lie
        // past the last one.
        const uint32_t p01 = fx != 0 ? LoadPixel<Bytes>(row0 + (c + 1) * Bytes) : p00;
        const uint32_t p11 = fx != 0 ? LoadPixel<Bytes>(row1 + (c + 1) * Bytes) : p10;
        uint32_t out = 0;
        for (int k = 0; k < kChannels; ++k)
        {
            const RowChannel& ch = channels[k];
            const uint32_t top = (ch.WindowByte(p00) * (0x10000 - fx) + ch.WindowByte(p01) * fx) >> 16;
            const uint32_t bottom = (ch.WindowByte(p10) * (0x10000 - fx) + ch.WindowByte(p11) * fx) >> 16;
            // The blend ran on the full 8-bit window, and FromWindow now cuts it to the channel's
            // width. The results can be ORed as long as the channel masks do not overlap.
            out |= ch.FromWindow((top * (0x10000 - fy) + bottom * fy) >> 16);
        }
        StorePixel<Bytes>(dest + i * Bytes, out);
    }
}

template <int Bytes> void BilinearRow(const BlitPlan& plan, const BlitRowArgs& args)
{
    BilinearRowTemplate<Bytes, false>(plan, args);
}

// Only the gray and alpha channels.
template <int Bytes> void BilinearRowGrayAlpha(const BlitPlan& plan, const BlitRowArgs& args)
{
    BilinearRowTemplate<Bytes, true>(plan, args);
}

// The named layouts' bilinear: each lane in its own width, with weights of
// WeightBits bits, truncated after each step.
struct Lane
{
    // The lane's lowest bit; {5, 6} therefore covers the mask 0x07E0.
    int shift;
    int width;
};

template <int Bytes, int WeightBits, int LaneCount, const Lane (&Lanes)[LaneCount]>
void SpecialisedBilinearRow(const BlitPlan&, const BlitRowArgs& args)
{
    // A local copy: stores through dest cannot change it.
    const auto [dest, row0, row1, count, xStart, xStep, fy] = args;
    constexpr uint32_t kOne = 1u << WeightBits;
    constexpr uint32_t kWeightMask = kOne - 1;
    // Keeps the top WeightBits bits of the 16-bit fraction: with 5 bits, 0xC000 becomes 24 out of
    // 32.
    const uint32_t wy = fy >> (16 - WeightBits);
    for (uint64_t i = 0; i < count; ++i)
    {
        const uint32_t x = xStart + static_cast<uint32_t>(i) * xStep;
        const uint64_t c = x >> 16;
        const uint32_t wx = (x >> (16 - WeightBits)) & kWeightMask;
        const uint32_t p00 = LoadPixel<Bytes>(row0 + c * Bytes);
        const uint32_t p10 = LoadPixel<Bytes>(row1 + c * Bytes);
        // A sample that falls exactly on the last column has a zero fraction, so the column after
        // it is not read.
        const bool next = (x & 0xFFFF) != 0;
        const uint32_t p01 = next ? LoadPixel<Bytes>(row0 + (c + 1) * Bytes) : p00;
        const uint32_t p11 = next ? LoadPixel<Bytes>(row1 + (c + 1) * Bytes) : p10;
        uint32_t out = 0;
        for (const Lane& lane : Lanes)
        {
            const uint32_t laneMask = (1u << lane.width) - 1;
            const auto value = [&](uint32_t p) {
                return (p >> lane.shift) & laneMask;
            };
            // Truncates like the 16-bit version but in coarser steps: halfway between 31 and 0
            // with 5-bit weights gives (31 * 16) >> 5 = 15.
            const uint32_t h0 = (value(p00) * (kOne - wx) + value(p01) * wx) >> WeightBits;
            const uint32_t h1 = (value(p10) * (kOne - wx) + value(p11) * wx) >> WeightBits;
            // The weights add up to kOne, so a blend cannot exceed the larger input and stays
            // within its lane when shifted back.
            out |= ((h0 * (kOne - wy) + h1 * wy) >> WeightBits) << lane.shift;
        }
        StorePixel<Bytes>(dest + i * Bytes, out);
    }
}

// Each list covers every bit of its pixel without overlap; bits outside the lanes would be written
// as 0. Which colour a lane holds does not matter, since all lanes are blended by the same
// formula.
constexpr Lane kGray8Lanes[] = {{0, 8}};
constexpr Lane kBGR24Lanes[] = {{0, 8}, {8, 8}, {16, 8}};
constexpr Lane kBGRA32Lanes[] = {{0, 8}, {8, 8}, {16, 8}, {24, 8}};
constexpr Lane kRGB565Lanes[] = {{0, 5}, {5, 6}, {11, 5}};
constexpr Lane kARGB4444Lanes[] = {{0, 4}, {4, 4}, {8, 4}, {12, 4}};

// RGB565 and ARGB4444 by the conversion rule on one pixel (Lanes 1) or on the two
// pixels of a 32-bit word (Lanes 0x00010001): no bit crosses a lane.
template <uint32_t Lanes> uint32_t RGB565ToARGB4444(uint32_t w)
{
    // Keeps the top four bits of each colour and sets alpha to 0xF, so 0xF800 becomes 0xFF00. In
    // the two-pixel form, the bits that slide down out of the upper pixel land above the lower
    // pixel's fields and the masks remove them.
    return (0xF000u * Lanes) | ((w >> 4) & (0x0F00u * Lanes)) | ((w >> 3) & (0x00F0u * Lanes)) |
           ((w >> 1) & (0x000Fu * Lanes));
}

template <uint32_t Lanes> uint32_t ARGB4444ToRGB565(uint32_t w)
{
    // Moves each nibble to the top of its RGB565 field and drops alpha; the low bits of the field
    // are filled in below.
    uint32_t r = (w << 4) & (0xF000u * Lanes);
    uint32_t g = (w << 3) & (0x0780u * Lanes);
    uint32_t b = (w << 1) & (0x001Eu * Lanes);
    // Repeats the nibble's top bits: red nibble 8 goes from 0x8000 to 0x8800, which is 17 of 31.
    // The masks also part the two pixels, since the upper pixel's blue, shifted by 4, reaches into
    // bits 13-15 of the lower one.
    r = (r | (r >> 4)) & (0xF800u * Lanes);
    g = (g | (g >> 4)) & (0x07E0u * Lanes);
    b = (b | (b >> 4)) & (0x001Fu * Lanes);
    return r | g | b;
}

constexpr uint32_t kTwoLanes = 0x00010001u;

// One converts a single pixel and Two a pair packed in a 32-bit word. Both must follow the same
// rule, because alignment and row length decide which of them handles a given pixel.
template <uint32_t (*One)(uint32_t), uint32_t (*Two)(uint32_t)>
void SixteenBitPairRow(const BlitPlan&, const BlitRowArgs& args)
{
    const uint8_t* src = args.srcRow0;
    uint8_t* dest = args.dest;
    uint64_t count = args.count;
    const auto single = [&] {
        StorePixel<2>(dest, One(LoadPixel<2>(src)));
        src += 2;
        dest += 2;
        --count;
    };
    // Words are used only when both pointers have the same offset from a 4-byte boundary. For
    // 2-byte aligned rows that offset is 0 or 2, so converting one pixel first aligns both
    // pointers.
    const uintptr_t srcPhase = reinterpret_cast<uintptr_t>(src) & 3;
    if (srcPhase == (reinterpret_cast<uintptr_t>(dest) & 3))
    {
        // The count test protects an empty row, where the decrement in single would wrap the
        // unsigned count.
        if (srcPhase != 0 && count != 0)
            single();
        for (; count >= 2; count -= 2, src += 4, dest += 4)
            StorePixel<4>(dest, Two(LoadPixel<4>(src)));
    }
    // Finishes an odd last pixel, or converts the whole row when the two offsets differ.
    while (count != 0)
        single();
}

// The generic families, one member per pair of pixel sizes.
template <int SrcBytes, int DestBytes> void ConvertRow(const BlitPlan& plan, const BlitRowArgs& args)
{
    // Widths are known only at run time here, so the repeat step is applied to every channel and
    // destMask cancels it where nothing widens.
    ConvertRowTemplate<PlanChannels, SrcBytes, DestBytes, false, false, kAllChannels>(plan, args);
}

template <int SrcBytes, int DestBytes> void ConvertPointRow(const BlitPlan& plan, const BlitRowArgs& args)
{
    // Replication is 0, so widened channels are not filled in, as with most named point
    // conversions.
    ConvertRowTemplate<PlanChannels, SrcBytes, DestBytes, true, false, 0>(plan, args);
}

template <int SrcBytes, int DestBytes> void ConvertRowToGray(const BlitPlan& plan, const BlitRowArgs& args)
{
    ConvertRowTemplate<PlanChannels, SrcBytes, DestBytes, false, true, 0>(plan, args);
}

template <int SrcBytes, int DestBytes> void ConvertPointRowToGray(const BlitPlan& plan, const BlitRowArgs& args)
{
    ConvertRowTemplate<PlanChannels, SrcBytes, DestBytes, true, true, 0>(plan, args);
}

using RowFamily = std::array<std::array<BlitRowRoutine, 4>, 4>;

// The first index is the source pixel size minus 1 and the second the destination size minus 1;
// GetGenericConversionRow relies on this order.
#define MOXEL_ROW_FAMILY(routine)                                                                                      \
    constexpr RowFamily k##routine##Family = {{                                                                        \
        {&routine<1, 1>, &routine<1, 2>, &routine<1, 3>, &routine<1, 4>},                                              \
        {&routine<2, 1>, &routine<2, 2>, &routine<2, 3>, &routine<2, 4>},                                              \
        {&routine<3, 1>, &routine<3, 2>, &routine<3, 3>, &routine<3, 4>},                                              \
        {&routine<4, 1>, &routine<4, 2>, &routine<4, 3>, &routine<4, 4>},                                              \
    }}

MOXEL_ROW_FAMILY(ConvertRow);
MOXEL_ROW_FAMILY(ConvertPointRow);
MOXEL_ROW_FAMILY(ConvertRowToGray);
MOXEL_ROW_FAMILY(ConvertPointRowToGray);
#undef MOXEL_ROW_FAMILY

template <int Src, int Dest, uint32_t Kind> constexpr BlitRowRoutine Named()
{
    constexpr const BlitPixelFormat& src = kNamedBlitFormats[Src];
    constexpr const BlitPixelFormat& dest = kNamedBlitFormats[Dest];
    // Pixel sizes, gray handling and replication all follow from the two layouts and the kind, so
    // a table entry cannot disagree with its formats.
    return &ConvertRowTemplate<NamedChannels<Src, Dest, Kind>, src.BytesPerPixel(), dest.BytesPerPixel(),
                               (Kind & kPlanScale) != 0, dest.Has(kPixelGrayAlpha), NamedReplication(Src, Dest, Kind)>;
}

// Specialised routines for both conversion kinds.
template <int Src, int Dest> constexpr std::array<BlitRowRoutine, 2> Both()
{
    // Index 0 is plain conversion and index 1 point conversion, the order in which
    // GetSpecialisedConversionRow selects.
    return {Named<Src, Dest, kPlanConvert>(), Named<Src, Dest, kPlanConvert | kPlanScale>()};
}

template <int Src, int Dest> constexpr std::array<BlitRowRoutine, 2> ConvertOnly()
{
    // The null entry makes GetSpecialisedConversionRow report that the pair has no specialised
    // point conversion.
    return {Named<Src, Dest, kPlanConvert>(), nullptr};
}

using NamedRoutines =
    std::array<std::array<std::array<BlitRowRoutine, 2>, kNamedBlitFormatCount>, kNamedBlitFormatCount>;

constexpr NamedRoutines BuildNamedRoutines()
{
    // The braces set every entry to null, so a pair that is not assigned below, including a layout
    // paired with itself, has no specialised routine.
    NamedRoutines table{};
    table[kNamedGray8][kNamedRGB565] = Both<kNamedGray8, kNamedRGB565>();
    table[kNamedGray8][kNamedBGR24] = Both<kNamedGray8, kNamedBGR24>();
    table[kNamedGray8][kNamedARGB4444] = Both<kNamedGray8, kNamedARGB4444>();
    table[kNamedGray8][kNamedBGRA32] = Both<kNamedGray8, kNamedBGRA32>();
    table[kNamedRGB565][kNamedGray8] = Both<kNamedRGB565, kNamedGray8>();
    table[kNamedRGB565][kNamedBGR24] = Both<kNamedRGB565, kNamedBGR24>();
    // The two-pixel word loop serves only plain conversion; point sampling picks source pixels
    // that need not be adjacent, so it uses the template.
    table[kNamedRGB565][kNamedARGB4444] = {&SixteenBitPairRow<RGB565ToARGB4444<1>, RGB565ToARGB4444<kTwoLanes>>,
                                           Named<kNamedRGB565, kNamedARGB4444, kPlanConvert | kPlanScale>()};
    table[kNamedRGB565][kNamedBGRA32] = Both<kNamedRGB565, kNamedBGRA32>();
    table[kNamedRGB565][kNamedRGB24] = ConvertOnly<kNamedRGB565, kNamedRGB24>();
    table[kNamedBGR24][kNamedGray8] = Both<kNamedBGR24, kNamedGray8>();
    table[kNamedBGR24][kNamedRGB565] = Both<kNamedBGR24, kNamedRGB565>();
    table[kNamedBGR24][kNamedARGB4444] = Both<kNamedBGR24, kNamedARGB4444>();
    table[kNamedBGR24][kNamedBGRA32] = Both<kNamedBGR24, kNamedBGRA32>();
    table[kNamedARGB4444][kNamedGray8] = Both<kNamedARGB4444, kNamedGray8>();
    table[kNamedARGB4444][kNamedRGB565] = {&SixteenBitPairRow<ARGB4444ToRGB565<1>, ARGB4444ToRGB565<kTwoLanes>>,
                                           Named<kNamedARGB4444, kNamedRGB565, kPlanConvert | kPlanScale>()};
    table[kNamedARGB4444][kNamedBGR24] = Both<kNamedARGB4444, kNamedBGR24>();
    table[kNamedARGB4444][kNamedBGRA32] = Both<kNamedARGB4444, kNamedBGRA32>();
    table[kNamedARGB4444][kNamedRGBA32] = ConvertOnly<kNamedARGB4444, kNamedRGBA32>();
    table[kNamedBGRA32][kNamedGray8] = Both<kNamedBGRA32, kNamedGray8>();
    table[kNamedBGRA32][kNamedRGB565] = Both<kNamedBGRA32, kNamedRGB565>();
    table[kNamedBGRA32][kNamedBGR24] = Both<kNamedBGRA32, kNamedBGR24>();
    table[kNamedBGRA32][kNamedARGB4444] = Both<kNamedBGRA32, kNamedARGB4444>();
    table[kNamedRGBA4444][kNamedBGRA32] = ConvertOnly<kNamedRGBA4444, kNamedBGRA32>();
    table[kNamedRGBA4444][kNamedRGBA32] = ConvertOnly<kNamedRGBA4444, kNamedRGBA32>();
    return table;
}

constexpr NamedRoutines kNamedRoutines = BuildNamedRoutines();

// Guards the lookups that index with bytes - 1, where 0 would wrap to a huge index.
bool IsPixelSize(uint32_t bytes) { return bytes >= 1 && bytes <= 4; }
}  // namespace

// Returns the first layout that compares equal, as an index usable in the routine tables, or
// kNotNamed.
int FindNamedBlitFormat(const BlitPixelFormat& format)
{
    for (int named = 0; named < kNamedBlitFormatCount; ++named)
        if (EqualBlitPixelFormats(format, kNamedBlitFormats[named]))
            return named;
    return kNotNamed;
}

// Both indices should come from FindNamedBlitFormat: kNotNamed is turned away, but other values go
// into the table unchecked. Null means that the pair has no routine of this kind.
BlitRowRoutine GetSpecialisedConversionRow(int srcNamed, int destNamed, uint32_t kind)
{
    if (srcNamed == kNotNamed || destNamed == kNotNamed)
        return nullptr;
    return kNamedRoutines[srcNamed][destNamed][(kind & kPlanScale) != 0 ? 1 : 0];
}

// Covers every combination of 1 to 4 byte pixels, so null comes back only for a size outside that
// range. The routines take their channels from the plan they are called with.
BlitRowRoutine GetGenericConversionRow(uint32_t srcBytes, uint32_t destBytes, uint32_t kind, bool grayDest)
{
    if (!IsPixelSize(srcBytes) || !IsPixelSize(destBytes))
        return nullptr;
    const bool point = (kind & kPlanScale) != 0;
    const RowFamily& table = point ? (grayDest ? kConvertPointRowToGrayFamily : kConvertPointRowFamily)
                                   : (grayDest ? kConvertRowToGrayFamily : kConvertRowFamily);
    return table[srcBytes - 1][destBytes - 1];
}

BlitRowRoutine GetPointScaleRow(uint32_t bytes)
{
    constexpr BlitRowRoutine kRoutines[] = {&PointScaleRow<1>, &PointScaleRow<2>, &PointScaleRow<3>, &PointScaleRow<4>};
    return IsPixelSize(bytes) ? kRoutines[bytes - 1] : nullptr;
}

// The weights have 8 bits for byte-wide lanes, 5 for RGB565 and 4 for ARGB4444, so results can
// differ slightly from those of GetBilinearRow, which uses 16. The remaining named layouts and
// kNotNamed give null.
BlitRowRoutine GetSpecialisedBilinearRow(int named)
{
    switch (named)
    {
    case kNamedGray8:
        return &SpecialisedBilinearRow<1, 8, 1, kGray8Lanes>;
    case kNamedRGB565:
        return &SpecialisedBilinearRow<2, 5, 3, kRGB565Lanes>;
    case kNamedBGR24:
        return &SpecialisedBilinearRow<3, 8, 3, kBGR24Lanes>;
    case kNamedARGB4444:
        return &SpecialisedBilinearRow<2, 4, 4, kARGB4444Lanes>;
    case kNamedBGRA32:
        return &SpecialisedBilinearRow<4, 8, 4, kBGRA32Lanes>;
    default:
        return nullptr;
    }
}

BlitRowRoutine GetBilinearRow(uint32_t bytes, bool grayAlpha)
{
    // The first row blends red, green, blue and alpha, the second gray and alpha; the column is
    // the pixel size minus 1.
    constexpr BlitRowRoutine kRoutines[2][4] = {
        {&BilinearRow<1>, &BilinearRow<2>, &BilinearRow<3>, &BilinearRow<4>},
        {&BilinearRowGrayAlpha<1>, &BilinearRowGrayAlpha<2>, &BilinearRowGrayAlpha<3>, &BilinearRowGrayAlpha<4>}};
    return IsPixelSize(bytes) ? kRoutines[grayAlpha ? 1 : 0][bytes - 1] : nullptr;
}
