// Half-float tables and the conversions that use them.
#include "Runtime/Numerics/HalfConversion.h"

#include <cstring>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Converts between floats and 16-bit halves by two independent routes. FloatToHalfTruncated
// assembles a half from a base and a shift per float exponent, held in a struct the caller owns
// and filled on first use. The rounding pair depends on process-wide tables filled by
// InitHalfTables: until then gHalfToFloat is all zeros and HalfToFloat gives 0 for every half,
// while a zero entry in gHalfExponentTable sends FloatToHalf to FloatToHalfSlow. The row functions
// compute blocks of eight with SSE2 and pass blocks holding special values, and the tail, to the
// one-value conversions.
void BuildFloatToHalfTables(FloatToHalfTables& tables)
{
    for (int biased = 0; biased < 256; ++biased)
    {
        const int e = biased - 127;
        uint16_t base;
        uint8_t shift;
        if (e < -24)
        {
            // Too small even for the lowest half denormal: a shift of 24 pushes out all 23
            // mantissa bits, so only the sign survives.
            base = 0;
            shift = 24;
        }
        else if (e < -14)
        {
            // Half denormals: the implicit leading 1 lands inside the mantissa.
            base = static_cast<uint16_t>(0x400 >> (-e - 14));
            // The mantissa moves down along with the leading 1: e = -15 gives base 0x200 and shift
            // 14, e = -24 gives base 1 and shift 23, which leaves no mantissa bits.
            shift = static_cast<uint8_t>(-e - 1);
        }
        else if (e <= 15)
        {
            base = static_cast<uint16_t>((e + 15) << 10);
            shift = 13;
        }
        else
        {
            base = 0x7C00;
            // Overflow drops the mantissa; infinity and NaN keep its top bits.
            shift = (e < 128) ? 24 : 13;
        }
        tables.base[biased] = base;
        tables.shift[biased] = shift;
    }
    tables.initialised.store(1, std::memory_order_release);
}

uint16_t FloatToHalfTruncated(FloatToHalfTables& tables, float value)
{
    // The flag must be 0 before the first call; a non-zero flag on unfilled tables would skip the
    // build.
    if (tables.initialised.load(std::memory_order_acquire) == 0)
        BuildFloatToHalfTables(tables);

    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint32_t exponent = (bits >> 23) & 0xFF;
    const uint32_t mantissa = bits & 0x7FFFFF;
    // The three fields share no bits, so OR joins them: -1.5 has exponent 127 and mantissa
    // 0x400000, giving 0x3C00 | 0x8000 | 0x200 = 0xBE00.
    uint16_t half = static_cast<uint16_t>(tables.base[exponent] | ((bits >> 16) & 0x8000) |
                                          (mantissa >> tables.shift[exponent]));
    // A NaN whose payload lies only in the dropped bits would read as an
    // infinity; it stays a NaN.
    if (exponent == 0xFF && mantissa != 0 && (half & 0x3FF) == 0)
        half |= 0x200;
    return half;
}

uint32_t gHalfToFloat[65536];
uint16_t gHalfExponentTable[512];

namespace
{
constexpr int kFloatExponentBias = 127;
constexpr int kHalfExponentBias = 15;
constexpr int kRebias = kFloatExponentBias - kHalfExponentBias;  // 112
constexpr uint32_t kFloatInfinity = 0x7F800000u;
constexpr uint16_t kHalfInfinity = 0x7C00u;

uint32_t ExactHalfToFloatBits(uint32_t half)
{
    const uint32_t sign = (half & 0x8000u) << 16;
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    const uint32_t mantissa = half & 0x3FFu;
    if (exponent == 31)
        return sign | kFloatInfinity | (mantissa << 13);
    if (exponent != 0)
        return sign | ((exponent + kRebias) << 23) | (mantissa << 13);
    if (mantissa == 0)
        return sign;
    // A subnormal half is mantissa · 2^-24, so its highest set bit becomes the float's implicit 1
    // and the bits below it move up to the top of the mantissa. Half 0x0003 has top = 1 and below
    // = 1: exponent 104, mantissa 1 << 22, which is 1.5 · 2^-23. Zero has already returned, since
    // __builtin_clz(0) is undefined.
    const int top = 31 - __builtin_clz(mantissa);
    const uint32_t below = mantissa & ~(1u << top);
    return sign | (static_cast<uint32_t>(103 + top) << 23) | (below << (23 - top));
}

void BuildHalfTables()
{
    for (uint32_t half = 0; half < 65536; ++half)
        gHalfToFloat[half] = ExactHalfToFloatBits(half);
    // Exponents whose results are normal halves even after a rounding carry.
    constexpr int kFirstNormal = 113;
    // Exponent 142 is left out because a carry there can reach infinity, which FloatToHalfSlow
    // must handle to raise the flag. Entries not written here stay 0, the mark for the slow path.
    constexpr int kLastNormal = 141;
    for (int exponent = kFirstNormal; exponent <= kLastNormal; ++exponent)
    {
        const uint16_t bits = static_cast<uint16_t>((exponent - kRebias) << 10);
        gHalfExponentTable[exponent] = bits;
        gHalfExponentTable[256 + exponent] = static_cast<uint16_t>(bits | 0x8000u);
    }
}

void RaiseOverflow()
{
    // volatile makes the multiplications happen at run time; the second one, 1e20 squared, already
    // exceeds the float range and sets the flag.
    volatile float huge = 1e10f;
    for (int i = 0; i < 10; ++i)
        huge = huge * huge;
}
}  // namespace

float ConvertHalfToFloat(uint16_t half)
{
    const uint32_t bits = ExactHalfToFloatBits(half);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void InitHalfTables()
{
    static std::once_flag built;
    std::call_once(built, BuildHalfTables);
}

uint16_t FloatToHalfSlow(uint32_t bits)
{
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const int biased = static_cast<int>((bits >> 23) & 0xFFu);
    int exponent = biased - kRebias;
    uint32_t mantissa = bits & 0x7FFFFFu;
    if (exponent <= 0)
    {
        if (exponent < -10)
            return 0;
        // The implicit 1 is made explicit and shifted to the subnormal scale, leaving the rounding
        // bit at bit 12. For 2^-25 (biased 102) the shift is 11, giving 0x1000, which rounds up to
        // the smallest half, 0x0001. A carry out of the largest subnormal yields 0x0400, the
        // smallest normal half, without special handling.
        uint32_t shifted = (mantissa | 0x800000u) >> (113 - biased);
        if (shifted & 0x1000u)
            shifted += 0x2000u;
        return static_cast<uint16_t>(sign | (shifted >> 13));
    }
    if (biased == 0xFF)
        return static_cast<uint16_t>(sign | kHalfInfinity | (mantissa >> 13));
    if (mantissa & 0x1000u)
    {
        mantissa += 0x2000u;
        // The carry left the mantissa: 65520 has mantissa 0x7FF000 and exponent 30, so it becomes
        // mantissa 0 with exponent 31 and overflows below.
        if (mantissa & 0x800000u)
        {
            mantissa = 0;
            ++exponent;
        }
    }
    if (exponent >= 31)
    {
        RaiseOverflow();
        return static_cast<uint16_t>(sign | kHalfInfinity);
    }
    return static_cast<uint16_t>(sign | (static_cast<uint32_t>(exponent) << 10) | (mantissa >> 13));
}

// Four or eight values at a time while all are normal in both forms: the
// table entries of those are (sign, exponent - 112 or + 112, mantissa)
// rearranged, which the lanes compute; the rest go one by one.
void HalfToFloatRow(const uint16_t* halves, float* floats, size_t count)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i exponentBits = _mm_set1_epi16(static_cast<int16_t>(0x7C00));
    const __m128i zero = _mm_setzero_si128();
    const __m128i magnitudeBits = _mm_set1_epi32(0x7FFF);
    const __m128i signBit = _mm_set1_epi32(0x8000);
    const __m128i rebias = _mm_set1_epi32(kRebias << 23);
    const auto widen = [&](__m128i lanes) {
        // Shifting by 13 aligns the half's exponent with the float's, and adding 112 there
        // rebiases it: 0x3C00 becomes 0x07800000 + 0x38000000 = 0x3F800000, which is 1.0.
        const __m128i magnitude = _mm_add_epi32(_mm_slli_epi32(_mm_and_si128(lanes, magnitudeBits), 13), rebias);
        return _mm_castsi128_ps(_mm_or_si128(magnitude, _mm_slli_epi32(_mm_and_si128(lanes, signBit), 16)));
    };
    for (; i + 8 <= count; i += 8)
    {
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(halves + i));
        const __m128i exponent = _mm_and_si128(h, exponentBits);
        const __m128i special = _mm_or_si128(_mm_cmpeq_epi16(exponent, zero), _mm_cmpeq_epi16(exponent, exponentBits));
        // Exponents 0 and 31 need more than a rebias, so a single such lane sends its whole block
        // through the table; the next block tries the lanes again.
        if (_mm_movemask_epi8(special) != 0)
        {
            for (size_t k = 0; k < 8; ++k)
                floats[i + k] = HalfToFloat(halves[i + k]);
            continue;
        }
        _mm_storeu_ps(floats + i, widen(_mm_unpacklo_epi16(h, zero)));
        _mm_storeu_ps(floats + i + 4, widen(_mm_unpackhi_epi16(h, zero)));
    }
#endif
    for (; i < count; ++i)
        floats[i] = HalfToFloat(halves[i]);
}

void FloatToHalfRow(const float* floats, uint16_t* halves, size_t count)
{
    size_t i = 0;
#if defined(__SSE2__)
    // Every value whose result is a normal half: exponents 113 to 142, up to
    // the largest that does not round to infinity (65520 does).
    const __m128i lowest = _mm_set1_epi32(113 << 23);
    const __m128i highest = _mm_set1_epi32(0x477FEFFF);
    const __m128i magnitudeBits = _mm_set1_epi32(0x7FFFFFFF);
    // One subtraction both removes the rebias and adds the rounding 0x1000, letting a carry run
    // into the exponent.
    const __m128i rebiasAndRound = _mm_set1_epi32((kRebias << 23) - 0x1000);
    const __m128i signBit = _mm_set1_epi32(0x8000);
    const __m128i packBias = _mm_set1_epi32(0x8000);
    const auto convert = [&](const float* four, __m128i& half) {
        const __m128i bits = _mm_castps_si128(_mm_loadu_ps(four));
        const __m128i magnitude = _mm_and_si128(bits, magnitudeBits);
        // Signed compares work because the sign bit is masked off. Zeros fall below lowest, and
        // infinities and NaNs lie above highest, so they all take the one-value path.
        const __m128i outside = _mm_or_si128(_mm_cmplt_epi32(magnitude, lowest), _mm_cmpgt_epi32(magnitude, highest));
        half = _mm_or_si128(_mm_srli_epi32(_mm_sub_epi32(magnitude, rebiasAndRound), 13),
                            _mm_and_si128(_mm_srli_epi32(bits, 16), signBit));
        // Biased into the signed range for the saturating pack.
        half = _mm_sub_epi32(half, packBias);
        return outside;
    };
    for (; i + 8 <= count; i += 8)
    {
        __m128i low;
        __m128i high;
        const __m128i outside = _mm_or_si128(convert(floats + i, low), convert(floats + i + 4, high));
        if (_mm_movemask_epi8(outside) != 0)
        {
            for (size_t k = 0; k < 8; ++k)
                halves[i + k] = FloatToHalf(floats[i + k]);
            continue;
        }
        // SSE2 packs 32-bit lanes only with signed saturation, which would clamp halves above
        // 0x7FFF. Half 0xBC00 goes in as 0x3C00, and adding 0x8000 restores it.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(halves + i),
                         _mm_add_epi16(_mm_packs_epi32(low, high), _mm_set1_epi16(static_cast<int16_t>(0x8000))));
    }
#endif
    for (; i < count; ++i)
        halves[i] = FloatToHalf(floats[i]);
}
