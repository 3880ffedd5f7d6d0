// The mixer's level arithmetic: the curves snapshot transitions follow,
// the fast decibel conversions of its gains and suspend threshold, and the
// base-2 logarithm and power its units take per sample.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace audiomixer
{
// The value a parameter has at progress `p` (0 to 1) of a transition from
// `from` to `to` along curve `type`: 0 linear, 1 smoothstep, 2 squared, 3
// square root, 4 jump at the start, 5 jump at the end; any other type gives 0.
float EvaluateTransitionCurve(uint32_t type, float from, float to, float p);
// The same for count values at once: out[i] from from[i] to to[i].
void EvaluateTransitionCurves(uint32_t type, const float* from, const float* to, float p, float* out, size_t count);

// The linear gain of a level in decibels: 0 at -80 dB and below, and for a
// NaN level.
float DecibelToLinear(float level);

// The power ratio of a level in decibels, without a floor; 0 for NaN.
float DecibelToPowerRatio(float level);

// `condition` ? a : b by masks of the bits. A float select can become a
// branch, which keeps a loop from vectorising; this cannot.
inline float SelectBits(bool condition, float a, float b)
{
    const uint32_t mask = 0u - static_cast<uint32_t>(condition);
    return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & mask) | (std::bit_cast<uint32_t>(b) & ~mask));
}

// log2(x) from arithmetic and SelectBits only, so that a loop over it
// vectorises: within 2e-7 x max(1, |log2(x)|) of std::log2 for every
// positive float, denormals included; -inf for 0, +inf for +inf and NaN for
// NaN and negatives.
inline float VectorLog2(float x)
{
    constexpr float kSmallestNormal = std::numeric_limits<float>::min();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // 2^23 lifts a denormal into the normal range.
    constexpr float kDenormalScale = 8388608.0f;
    constexpr uint32_t kSqrtHalfBits = 0x3F3504F3u;
    constexpr float kLog2OfE = 1.44269504f;
    const bool denormal = x < kSmallestNormal;
    const uint32_t bits = std::bit_cast<uint32_t>(SelectBits(denormal, x * kDenormalScale, x));
    // x = m 2^exponent with m in [sqrt(1/2), sqrt(2)), where the series below converges fastest.
    const int32_t exponent = static_cast<int32_t>(bits - kSqrtHalfBits) >> 23;
    const float m = std::bit_cast<float>(bits - (static_cast<uint32_t>(exponent) << 23));
    // ln(m) = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172.
    const float s = (m - 1.0f) / (m + 1.0f);
    const float s2 = s * s;
    const float ln = s * (2.0f + s2 * (0.666666667f + s2 * (0.4f + s2 * (0.285714286f + s2 * 0.222222222f))));
    float result = static_cast<float>(exponent) - SelectBits(denormal, 23.0f, 0.0f) + ln * kLog2OfE;
    result = SelectBits(x > std::numeric_limits<float>::max(), kInfinity, result);
    result = SelectBits(x == 0.0f, -kInfinity, result);
    return SelectBits(x >= 0.0f, result, std::numeric_limits<float>::quiet_NaN());
}

// 2^x the same way: within 3e-7 of std::exp2, relative, wherever that is a
// normal float, and within 1e-44 below; +inf where it overflows, NaN for
// NaN, and 2^0 exactly 1.
inline float VectorExp2(float x)
{
    // Adding 1.5 x 2^23 rounds to the nearest integer and leaves it in the low mantissa bits.
    constexpr float kRoundingShift = 12582912.0f;
    const float y = SelectBits(x > 129.0f, 129.0f, SelectBits(x < -151.0f, -151.0f, x));
    const float shifted = y + kRoundingShift;
    const float f = y - (shifted - kRoundingShift);
    const int32_t whole =
        static_cast<int32_t>(std::bit_cast<uint32_t>(shifted) - std::bit_cast<uint32_t>(kRoundingShift));
    // 2^whole in two factors, each a normal float over the whole clamped range.
    const int32_t half = whole >> 1;
    const float lower = std::bit_cast<float>(static_cast<uint32_t>(half + 127) << 23);
    const float upper = std::bit_cast<float>(static_cast<uint32_t>(whole - half + 127) << 23);
    // The Taylor series of 2^f on [-1/2, 1/2], to f^6.
    const float p =
        1.0f + f * (0.693147181f +
                    f * (0.240226507f +
                         f * (0.0555041087f + f * (0.00961812911f + f * (0.00133335581f + f * 0.000154035304f)))));
    return p * lower * upper;
}
}  // namespace audiomixer
