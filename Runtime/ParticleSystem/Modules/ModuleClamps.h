// The clamps the modules' consistency steps share: a NaN reads as the
// lower end, so a stored value is always in range afterwards.
#pragma once

#include <algorithm>
#include <cmath>

#include "Runtime/ParticleSystem/MinMaxCurve.h"

inline float ClampFinite(float value, float low, float high)
{
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

inline float AtLeast(float value, float low) { return value >= low ? value : low; }

// A stored value that is NaN or infinite reads as the field's default.
inline float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// A curve's scalar made non-negative, and the curve baked again with it.
inline void ClampCurveScalarNonNegative(MinMaxCurve& curve)
{
    curve.scalar = AtLeast(curve.scalar, 0.0f);
    curve.baked = curve.Bake(curve.scalar);
}
