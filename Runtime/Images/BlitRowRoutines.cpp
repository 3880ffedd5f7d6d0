#include "Runtime/Images/BlitRowRoutines.h"

#include <array>
#include <mutex>

uint8_t gLuminanceTable[256][4];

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
            gLuminanceTable[i][0] = static_cast<uint8_t>(value * kBlueWeight);
            gLuminanceTable[i][1] = static_cast<uint8_t>(value * kGreenWeight);
            gLuminanceTable[i][2] = static_cast<uint8_t>(value * kRedWeight);
            gLuminanceTable[i][3] = 0;
        }
    });
}

namespace
{
constexpr BlitPixelFormat kNamedBlitFormats[] = {
    kBlitGray8, kBlitRGB565, kBlitBGR24, kBlitARGB4444, kBlitBGRA32, kBlitRGB24, kBlitRGBA32, kBlitRGBA4444,
};
static_assert(std::size(kNamedBlitFormats) == kNamedBlitFormatCount);

constexpr uint32_t kAllChannels = 0xF;
constexpr uint32_t kAlphaChannel = 0x8;

// A channel's fields as locals of a row loop.
struct RowChannel
{
    explicit constexpr RowChannel(const BlitChannel& c)
        : rightShift(static_cast<uint32_t>(c.rightShift)), leftShift(static_cast<uint32_t>(c.leftShift)),
          replicateShift(static_cast<uint32_t>(c.replicateShift)), mask(c.mask), destMask(c.destMask)
    {}

    uint32_t Apply(uint32_t pixel) const { return ((pixel >> rightShift) << leftShift) & mask; }
    uint32_t Replicated(uint32_t pixel) const
    {
        const uint32_t v = Apply(pixel);
        return destMask & (v | (v >> replicateShift));
    }
    // Bilinear channels may shift by 32 (an absent channel).
    uint32_t WindowByte(uint32_t pixel) const
    {
        return static_cast<uint32_t>(((static_cast<uint64_t>(pixel) >> rightShift) << leftShift) & 0xFF);
    }
    uint32_t FromWindow(uint32_t byte) const
    {
        return static_cast<uint32_t>(((static_cast<uint64_t>(byte) >> leftShift) << rightShift) & mask);
    }

    uint32_t rightShift;
    uint32_t leftShift;
    uint32_t replicateShift;
    uint32_t mask;
    uint32_t destMask;
};

// Channels from the plan the routine is called with.
struct PlanChannels
{
    static const BlitPlan& Get(const BlitPlan& plan) { return plan; }
};

// Channels of a pair of named layouts, known when compiling. Two point
// conversions differ from the rule: ARGB4444 to BGRA32 repeats the alpha
// nibble, BGRA32 to ARGB4444 writes opaque alpha.
constexpr BlitPlan NamedPlan(int src, int dest, uint32_t kind)
{
    BlitPlan plan;
    FillPlanChannels(plan, kNamedBlitFormats[dest], kNamedBlitFormats[src], kind);
    if (kind == (kPlanConvert | kPlanScale) && src == kNamedBGRA32 && dest == kNamedARGB4444)
    {
        plan.alpha = BlitChannel();
        plan.opaqueAlpha = kBlitARGB4444.alphaMask;
    }
    return plan;
}

constexpr uint32_t NamedReplication(int src, int dest, uint32_t kind)
{
    if (kind == kPlanConvert)
        return kAllChannels;
    return src == kNamedARGB4444 && dest == kNamedBGRA32 ? kAlphaChannel : 0;
}

template <int Src, int Dest, uint32_t Kind> struct NamedChannels
{
    static constexpr BlitPlan kPlan = NamedPlan(Src, Dest, Kind);
    static const BlitPlan& Get(const BlitPlan&) { return kPlan; }
};

// Rules A and B (and C for a gray destination): each destination pixel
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
    const auto share = [](const RowChannel& channel, uint32_t pixel, uint32_t slotBit) {
        return (Replication & slotBit) != 0 ? channel.Replicated(pixel) : channel.Apply(pixel);
    };
    const uint8_t* src = args.srcRow0;
    uint8_t* dest = args.dest;
    uint32_t x = args.xStart;
    const uint32_t step = args.xStep;
    for (uint64_t i = 0; i < args.count; ++i)
    {
        const uint8_t* at = src + i * SrcBytes;
        if constexpr (Point)
        {
            at = src + static_cast<uint64_t>(x >> 16) * SrcBytes;
            x += step;
        }
        const uint32_t p = LoadPixel<SrcBytes>(at);
        uint32_t out = opaque;
        if constexpr (GrayDest)
            out |= gray.Apply(Luminance(red.Apply(p), green.Apply(p), blue.Apply(p))) | alpha.Apply(p);
        else
            out |= share(red, p, 1u << kBlitSlotRed) | share(green, p, 1u << kBlitSlotGreen) |
                   share(blue, p, 1u << kBlitSlotBlue) | share(alpha, p, 1u << kBlitSlotAlpha);
        StorePixel<DestBytes>(dest + i * DestBytes, out);
    }
}

template <int Bytes> void PointScaleRow(const BlitPlan&, const BlitRowArgs& args)
{
    uint32_t x = args.xStart;
    for (uint64_t i = 0; i < args.count; ++i, x += args.xStep)
        std::memcpy(args.dest + i * Bytes, args.srcRow0 + static_cast<uint64_t>(x >> 16) * Bytes, Bytes);
}

// Rule E: each channel's 8-bit window interpolated with 16-bit weights.
template <int Bytes, bool GrayAlpha> void BilinearRow(const BlitPlan& plan, const BlitRowArgs& args)
{
    constexpr int kChannels = GrayAlpha ? 2 : 4;
    const RowChannel channels[4] = {RowChannel(GrayAlpha ? plan.gray : plan.red), RowChannel(plan.alpha),
                                    RowChannel(plan.green), RowChannel(plan.blue)};
    const uint32_t fy = args.yFraction;
    for (uint64_t i = 0; i < args.count; ++i)
    {
        const uint32_t x = args.xStart + static_cast<uint32_t>(i) * args.xStep;
        const uint64_t c = x >> 16;
        const uint32_t fx = x & 0xFFFF;
        const uint32_t p00 = LoadPixel<Bytes>(args.srcRow0 + c * Bytes);
        const uint32_t p10 = LoadPixel<Bytes>(args.srcRow1 + c * Bytes);
        // With no weight on the next column it is never read: it may lie
        // past the last one.
        const uint32_t p01 = fx != 0 ? LoadPixel<Bytes>(args.srcRow0 + (c + 1) * Bytes) : p00;
        const uint32_t p11 = fx != 0 ? LoadPixel<Bytes>(args.srcRow1 + (c + 1) * Bytes) : p10;
        uint32_t out = 0;
        for (int k = 0; k < kChannels; ++k)
        {
            const RowChannel& ch = channels[k];
            const uint32_t top = (ch.WindowByte(p00) * (0x10000 - fx) + ch.WindowByte(p01) * fx) >> 16;
            const uint32_t bottom = (ch.WindowByte(p10) * (0x10000 - fx) + ch.WindowByte(p11) * fx) >> 16;
            out |= ch.FromWindow((top * (0x10000 - fy) + bottom * fy) >> 16);
        }
        StorePixel<Bytes>(args.dest + i * Bytes, out);
    }
}

// Rule G: each lane in its own width, with weights of WeightBits bits.
struct Lane
{
    int shift;
    int width;
};

template <int Bytes, int WeightBits, int LaneCount, const Lane (&Lanes)[LaneCount]>
void SpecialisedBilinearRow(const BlitPlan&, const BlitRowArgs& args)
{
    constexpr uint32_t kOne = 1u << WeightBits;
    constexpr uint32_t kWeightMask = kOne - 1;
    const uint32_t wy = args.yFraction >> (16 - WeightBits);
    for (uint64_t i = 0; i < args.count; ++i)
    {
        const uint32_t x = args.xStart + static_cast<uint32_t>(i) * args.xStep;
        const uint64_t c = x >> 16;
        const uint32_t wx = (x >> (16 - WeightBits)) & kWeightMask;
        const uint32_t p00 = LoadPixel<Bytes>(args.srcRow0 + c * Bytes);
        const uint32_t p10 = LoadPixel<Bytes>(args.srcRow1 + c * Bytes);
        const bool next = (x & 0xFFFF) != 0;
        const uint32_t p01 = next ? LoadPixel<Bytes>(args.srcRow0 + (c + 1) * Bytes) : p00;
        const uint32_t p11 = next ? LoadPixel<Bytes>(args.srcRow1 + (c + 1) * Bytes) : p10;
        uint32_t out = 0;
        for (const Lane& lane : Lanes)
        {
            const uint32_t laneMask = (1u << lane.width) - 1;
            const auto value = [&](uint32_t p) {
                return (p >> lane.shift) & laneMask;
            };
            const uint32_t h0 = (value(p00) * (kOne - wx) + value(p01) * wx) >> WeightBits;
            const uint32_t h1 = (value(p10) * (kOne - wx) + value(p11) * wx) >> WeightBits;
            out |= ((h0 * (kOne - wy) + h1 * wy) >> WeightBits) << lane.shift;
        }
        StorePixel<Bytes>(args.dest + i * Bytes, out);
    }
}

constexpr Lane kGray8Lanes[] = {{0, 8}};
constexpr Lane kBGR24Lanes[] = {{0, 8}, {8, 8}, {16, 8}};
constexpr Lane kBGRA32Lanes[] = {{0, 8}, {8, 8}, {16, 8}, {24, 8}};
constexpr Lane kRGB565Lanes[] = {{0, 5}, {5, 6}, {11, 5}};
constexpr Lane kARGB4444Lanes[] = {{0, 4}, {4, 4}, {8, 4}, {12, 4}};

// RGB565 and ARGB4444 by rule A on one pixel (Lanes 1) or on the two
// pixels of a 32-bit word (Lanes 0x00010001): no bit crosses a lane.
template <uint32_t Lanes> uint32_t RGB565ToARGB4444(uint32_t w)
{
    return (0xF000u * Lanes) | ((w >> 4) & (0x0F00u * Lanes)) | ((w >> 3) & (0x00F0u * Lanes)) |
           ((w >> 1) & (0x000Fu * Lanes));
}

template <uint32_t Lanes> uint32_t ARGB4444ToRGB565(uint32_t w)
{
    uint32_t r = (w << 4) & (0xF000u * Lanes);
    uint32_t g = (w << 3) & (0x0780u * Lanes);
    uint32_t b = (w << 1) & (0x001Eu * Lanes);
    r = (r | (r >> 4)) & (0xF800u * Lanes);
    g = (g | (g >> 4)) & (0x07E0u * Lanes);
    b = (b | (b >> 4)) & (0x001Fu * Lanes);
    return r | g | b;
}

constexpr uint32_t kTwoLanes = 0x00010001u;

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
    const uintptr_t srcPhase = reinterpret_cast<uintptr_t>(src) & 3;
    if (srcPhase == (reinterpret_cast<uintptr_t>(dest) & 3))
    {
        if (srcPhase != 0 && count != 0)
            single();
        for (; count >= 2; count -= 2, src += 4, dest += 4)
            StorePixel<4>(dest, Two(LoadPixel<4>(src)));
    }
    while (count != 0)
        single();
}

template <bool Point, bool GrayDest> struct GenericRows
{
    template <int SrcBytes, int DestBytes>
    static constexpr BlitRowRoutine kRoutine =
        &ConvertRowTemplate<PlanChannels, SrcBytes, DestBytes, Point, GrayDest, Point ? 0 : kAllChannels>;

    template <int SrcBytes>
    static constexpr std::array<BlitRowRoutine, 4> kBySource = {kRoutine<SrcBytes, 1>, kRoutine<SrcBytes, 2>,
                                                                kRoutine<SrcBytes, 3>, kRoutine<SrcBytes, 4>};

    static constexpr std::array<std::array<BlitRowRoutine, 4>, 4> kTable = {kBySource<1>, kBySource<2>, kBySource<3>,
                                                                            kBySource<4>};
};

template <int Src, int Dest, uint32_t Kind> constexpr BlitRowRoutine Named()
{
    constexpr const BlitPixelFormat& src = kNamedBlitFormats[Src];
    constexpr const BlitPixelFormat& dest = kNamedBlitFormats[Dest];
    return &ConvertRowTemplate<NamedChannels<Src, Dest, Kind>, src.BytesPerPixel(), dest.BytesPerPixel(),
                               (Kind & kPlanScale) != 0, dest.Has(kPixelGrayAlpha), NamedReplication(Src, Dest, Kind)>;
}

// Specialised routines for both conversion kinds.
template <int Src, int Dest> constexpr std::array<BlitRowRoutine, 2> Both()
{
    return {Named<Src, Dest, kPlanConvert>(), Named<Src, Dest, kPlanConvert | kPlanScale>()};
}

template <int Src, int Dest> constexpr std::array<BlitRowRoutine, 2> ConvertOnly()
{
    return {Named<Src, Dest, kPlanConvert>(), nullptr};
}

using NamedRoutines =
    std::array<std::array<std::array<BlitRowRoutine, 2>, kNamedBlitFormatCount>, kNamedBlitFormatCount>;

constexpr NamedRoutines BuildNamedRoutines()
{
    NamedRoutines table{};
    table[kNamedGray8][kNamedRGB565] = Both<kNamedGray8, kNamedRGB565>();
    table[kNamedGray8][kNamedBGR24] = Both<kNamedGray8, kNamedBGR24>();
    table[kNamedGray8][kNamedARGB4444] = Both<kNamedGray8, kNamedARGB4444>();
    table[kNamedGray8][kNamedBGRA32] = Both<kNamedGray8, kNamedBGRA32>();
    table[kNamedRGB565][kNamedGray8] = Both<kNamedRGB565, kNamedGray8>();
    table[kNamedRGB565][kNamedBGR24] = Both<kNamedRGB565, kNamedBGR24>();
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

bool IsPixelSize(uint32_t bytes) { return bytes >= 1 && bytes <= 4; }
}  // namespace

int FindNamedBlitFormat(const BlitPixelFormat& format)
{
    for (int named = 0; named < kNamedBlitFormatCount; ++named)
        if (EqualBlitPixelFormats(format, kNamedBlitFormats[named]))
            return named;
    return kNotNamed;
}

BlitRowRoutine GetSpecialisedConversionRow(int srcNamed, int destNamed, uint32_t kind)
{
    if (srcNamed == kNotNamed || destNamed == kNotNamed)
        return nullptr;
    return kNamedRoutines[srcNamed][destNamed][(kind & kPlanScale) != 0 ? 1 : 0];
}

BlitRowRoutine GetGenericConversionRow(uint32_t srcBytes, uint32_t destBytes, uint32_t kind, bool grayDest)
{
    if (!IsPixelSize(srcBytes) || !IsPixelSize(destBytes))
        return nullptr;
    const bool point = (kind & kPlanScale) != 0;
    const auto& table = point ? (grayDest ? GenericRows<true, true>::kTable : GenericRows<true, false>::kTable)
                              : (grayDest ? GenericRows<false, true>::kTable : GenericRows<false, false>::kTable);
    return table[srcBytes - 1][destBytes - 1];
}

BlitRowRoutine GetPointScaleRow(uint32_t bytes)
{
    constexpr BlitRowRoutine kRoutines[] = {&PointScaleRow<1>, &PointScaleRow<2>, &PointScaleRow<3>, &PointScaleRow<4>};
    return IsPixelSize(bytes) ? kRoutines[bytes - 1] : nullptr;
}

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
    constexpr BlitRowRoutine kRoutines[2][4] = {
        {&BilinearRow<1, false>, &BilinearRow<2, false>, &BilinearRow<3, false>, &BilinearRow<4, false>},
        {&BilinearRow<1, true>, &BilinearRow<2, true>, &BilinearRow<3, true>, &BilinearRow<4, true>}};
    return IsPixelSize(bytes) ? kRoutines[grayAlpha ? 1 : 0][bytes - 1] : nullptr;
}
