// Transition curves and the mixer's fast base-2 exponential.
#include "Runtime/Audio/mixer/AudioMixerLevels.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace audiomixer
{
namespace
{
constexpr float kJumpAtStartProgress = 1e-9f;
// log2(10) / 1, so that 2^(x * this) is 10^x.
constexpr float kLog2Of10 = 3.3229957f;
constexpr float kSquareCoefficient = 0.31772992f;
constexpr float kLinearCoefficient = 0.6822701f;
constexpr float kExponentLimit = 127.0f;

// 10^(level x factor) by a quadratic fit of 2^f on the fraction of the
// base-2 exponent. The exponent is held within the float's normal range, so
// the bits built for 2^i stay a float; a NaN level gives 0.
float FastDecibelExponent(float level, float factor)
{
    if (std::isnan(level))
        return 0.0f;
    const float y = std::clamp(level * factor * kLog2Of10, -kExponentLimit, kExponentLimit);
    float whole = std::trunc(y);
    if (whole > y)
        whole -= 1.0f;
    const float fraction = y - whole;
    const int32_t exponent = static_cast<int32_t>(whole);
    const float power = std::bit_cast<float>(static_cast<uint32_t>(exponent + 127) << 23);
    return (fraction * fraction * kSquareCoefficient + fraction * kLinearCoefficient + 1.0f) * power;
}
}  // namespace

float EvaluateTransitionCurve(uint32_t type, float from, float to, float p)
{
    if (from == to)
        return to;
    switch (type)
    {
    case 0:
        return from + p * (to - from);
    case 1: {
        const float q = std::max(p, 0.0f);
        return from + (3.0f * q * q - 2.0f * q * q * q) * (to - from);
    }
    case 2:
        return from + p * p * (to - from);
    case 3:
        return from + std::sqrt(p) * (to - from);
    case 4:
        return p > kJumpAtStartProgress ? to : from;
    case 5:
        return p < 1.0f ? from : to;
    default:
        return 0.0f;
    }
}

float DecibelToLinear(float level)
{
    if (level <= -80.0f)
        return 0.0f;
    return FastDecibelExponent(level, 0.05f);
}

float DecibelToPowerRatio(float level) { return FastDecibelExponent(level, 0.1f); }
}  // namespace audiomixer
