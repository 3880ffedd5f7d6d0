// Mathf's functions and registration.
#include "Managed/Engine/Mathf.h"

#include <cmath>
#include <limits>

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
// The already rounded value truncated toward zero, saturating at the 32-bit limits.
int32_t ToInt(float rounded)
{
    // NaN is the one value unequal to itself. It has to be caught first: both range tests below
    // are false for it, and casting it to an integer is undefined.
    if (rounded != rounded)
        return 0;
    // The limit is 2^31 because that is exact as a float, while 2147483647 is not. The largest
    // float below it, 2147483520, still casts without overflow.
    if (rounded >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (rounded <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

// The class library's logarithm to a base, with its special cases.
double LogToBase(double a, double newBase)
{
    if (a != a)
        return a;
    if (newBase != newBase)
        return newBase;
    // log(1) is 0, so the division below would give an infinity for most values of a.
    if (newBase == 1.0)
        return std::numeric_limits<double>::quiet_NaN();
    // Without this test, a = 8 with base 0 would divide by minus infinity and come out as a zero.
    // a = 1 is let through, and its zero logarithm over an infinite one gives a zero.
    if (a != 1.0 && (newBase == 0.0 || std::isinf(newBase)))
        return std::numeric_limits<double>::quiet_NaN();
    return std::log(a) / std::log(newBase);
}
// 0 for an empty array; otherwise the first element, replaced by each later
// one that beats it.
template <class Beats>
float Extreme(const ostrac::Array<float>& values, Beats beats)
{
    const int32_t count = values.Length();
    if (count == 0)
        return 0.0f;
    float result = values[0];
    // A comparison with NaN is false, so a NaN after the first element is skipped, while one in
    // first place stays the result.
    for (int32_t i = 1; i < count; ++i)
        if (beats(values[i], result))
            result = values[i];
    return result;
}

// The minimum is tested first, so min wins when min > max.
template <class T>
T ClampBetween(T value, T min, T max)
{
    // Clamping 5 between 10 and 0 therefore gives 10. A float NaN fails both tests and is returned
    // as it is.
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}
}  // namespace

// Computed in double and narrowed once at the end, as in the other functions here that cast both
// ways.
float Mathf::Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
float Mathf::Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
float Mathf::Sqrt(float f) { return static_cast<float>(std::sqrt(static_cast<double>(f))); }
float Mathf::Abs(float f) { return std::fabs(f); }

float Mathf::Min(const ostrac::Array<float>& values)
{
    return Extreme(values, [](float candidate, float best) { return candidate < best; });
}

float Mathf::Max(const ostrac::Array<float>& values)
{
    return Extreme(values, [](float candidate, float best) { return candidate > best; });
}

float Mathf::Pow(float f, float p) { return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p))); }
float Mathf::Log(float f, float p) { return static_cast<float>(LogToBase(f, p)); }
float Mathf::Ceil(float f) { return static_cast<float>(std::ceil(static_cast<double>(f))); }
float Mathf::Floor(float f) { return static_cast<float>(std::floor(static_cast<double>(f))); }
float Mathf::Round(float f) { return std::round(f); }
// Rounding comes before the cast because the cast alone truncates toward zero: FloorToInt(-1.5)
// gives -2, where a bare cast would give -1.
int32_t Mathf::CeilToInt(float f) { return ToInt(Ceil(f)); }
int32_t Mathf::FloorToInt(float f) { return ToInt(Floor(f)); }
int32_t Mathf::RoundToInt(float f) { return ToInt(Round(f)); }

float Mathf::Clamp(float value, float min, float max) { return ClampBetween(value, min, max); }
int32_t Mathf::Clamp(int32_t value, int32_t min, int32_t max) { return ClampBetween(value, min, max); }

float Mathf::Clamp01(float value)
{
    if (value < 0.0f)
        return 0.0f;
    if (value > 1.0f)
        return 1.0f;
    return value;
}

bool Mathf::Approximately(float a, float b)
{
    // The tolerance grows with the larger magnitude: near 1000 it is about 0.001. The Epsilon term
    // keeps it above zero, so that 0 and 0 pass the strict comparison.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime)
{
    // The lower bound keeps the division below finite; omega is at most about 20000.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of e^-x: for x = 1 it is 1 / 2.715, about 0.3683, against 0.3679.
    const float exp = 1.0f / (((x + 1.0f) + x * (x * 0.48f)) + x * (x * (x * 0.235f)));
    const float maxChange = smoothTime * maxSpeed;
    float change = current - target;
    // Limiting the distance handled in one call is what applies maxSpeed. The spring then aims at
    // newTarget, which lies maxChange away from current.
    if (change > maxChange)
        change = maxChange;
    if (change < -maxChange)
        change = -maxChange;
    const float newTarget = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    const float output = newTarget + exp * (change + temp);
    // Equal answers mean the step went past the real target: going from 0 to 10, an output of 10.2
    // makes both sides true. Going down, both are false.
    if ((target - current > 0.0f) == (output > target))
    {
        currentVelocity = (target - target) / deltaTime;
        return target;
    }
    currentVelocity = exp * (currentVelocity - omega * temp);
    return output;
}

// Floor, unlike truncation, wraps negative input upwards: Repeat(-1, 3) is -1 + 3 = 2.
float Mathf::Repeat(float t, float length) { return t - Floor(t / length) * length; }

float Mathf::PingPong(float t, float length)
{
    // One period covers the way up and the way back: for t = 5 and length 3, t2 is 5 and the
    // result is 3 - 2 = 1.
    const float t2 = Repeat(t, length * 2.0f);
    return length - Abs(t2 - length);
}

float Mathf::InverseLerp(float from, float to, float value)
{
    if (from < to)
    {
        if (value < from)
            return 0.0f;
        if (value > to)
            return 1.0f;
        return (value - from) / (to - from);
    }
    if (from > to)
    {
        if (value < to)
            return 1.0f;
        if (value > from)
            return 0.0f;
        // The descending range is measured from its lower end and mirrored: from 10 to 0, the
        // value 8 gives 1 - 0.8 = 0.2.
        return 1.0f - (value - to) / (from - to);
    }
    // Equal ends land here, which avoids dividing by zero.
    return 0.0f;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::Mathf) { OSTRAC_STATIC_FIELD(Epsilon); }
