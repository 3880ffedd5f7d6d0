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
    float value = 0.0f;
    EvaluateTransitionCurves(type, &from, &to, p, &value, 1);
    return value;
}

void EvaluateTransitionCurves(uint32_t type, const float* from, const float* to, float p, float* out, size_t count)
{
    // The curve is evaluated once for the whole array, which leaves loops
    // without branches for the compiler to vectorise.
    float weight = 0.0f;
    switch (type)
    {
    case 0:
        weight = p;
        break;
    case 1: {
        const float q = std::max(p, 0.0f);
        weight = 3.0f * q * q - 2.0f * q * q * q;
        break;
    }
    case 2:
        weight = p * p;
        break;
    case 3:
        weight = std::sqrt(p);
        break;
    case 4:
    case 5: {
        const bool atTarget = type == 4 ? p > kJumpAtStartProgress : !(p < 1.0f);
        for (size_t i = 0; i < count; ++i)
            out[i] = atTarget || from[i] == to[i] ? to[i] : from[i];
        return;
    }
    default:
        for (size_t i = 0; i < count; ++i)
            out[i] = from[i] == to[i] ? to[i] : 0.0f;
        return;
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = from[i] == to[i] ? to[i] : from[i] + weight * (to[i] - from[i]);
}

float DecibelToLinear(float level)
{
    if (level <= -80.0f)
        return 0.0f;
    return FastDecibelExponent(level, 0.05f);
}

float DecibelToPowerRatio(float level) { return FastDecibelExponent(level, 0.1f); }
}  // namespace audiomixer
