// Mathf: the scalar math of the scripting API, all in single precision and
// evaluated in the order written, so results match bit for bit.
#pragma once

#include <cstdint>

#include "Managed/Engine/MathfInternal.h"
#include "Platform/ScriptRuntime/Array.h"

namespace MoxelEngine
{
struct Mathf
{
    // The smallest float above zero the comparisons use as their floor.
    static constexpr float Epsilon = MoxelEngineInternal::MathfInternal::IsFlushToZeroEnabled
                                         ? MoxelEngineInternal::MathfInternal::FloatMinNormal
                                         : MoxelEngineInternal::MathfInternal::FloatMinDenormal;

    static float Sin(float f);
    static float Cos(float f);
    static float Sqrt(float f);
    static float Abs(float f);
    static float Min(float a, float b) { return a < b ? a : b; }
    static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
    // 0 for an empty array; a null array raises System.NullReferenceException.
    static float Min(const ostrac::Array<float>& values);
    static float Max(const ostrac::Array<float>& values);
    static float Pow(float f, float p);
    // The logarithm of f to base p, in double precision.
    static float Log(float f, float p);
    static float Ceil(float f);
    static float Floor(float f);
    // Halves round away from zero.
    static float Round(float f);
    // Beyond the 32-bit range the nearest limit; NaN gives 0.
    static int32_t CeilToInt(float f);
    static int32_t FloorToInt(float f);
    static int32_t RoundToInt(float f);
    // 1 for zero and negative zero; -1 for NaN.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static float Clamp(float value, float min, float max);
    static int32_t Clamp(int32_t value, int32_t min, int32_t max);
    // A NaN passes through unchanged.
    static float Clamp01(float value);
    static float Lerp(float a, float b, float t) { return (b - a) * Clamp01(t) + a; }
    static bool Approximately(float a, float b);
    // A critically damped spring towards target; never overshoots it.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    static float InverseLerp(float from, float to, float value);
};
}  // namespace MoxelEngine
