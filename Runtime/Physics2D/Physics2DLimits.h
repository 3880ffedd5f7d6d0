// The limits every 2D physics component clamps its stored numbers to:
// magnitudes to +-1000000, non-negative quantities to [0, 1000000], ratios to
// [0, 1]. A value that is not a number takes the lower limit, so no NaN
// reaches the library.
#pragma once

#include <cmath>
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Numerics/Vector2.h"

namespace Physics2DLimits
{
constexpr float kLargest = 1000000.0f;

inline float Clamp(float value, float lowest, float highest)
{
    if (!(value >= lowest))
        return lowest;
    return value > highest ? highest : value;
}

inline float ClampMagnitude(float value) { return Clamp(value, -kLargest, kLargest); }
inline float ClampNonNegative(float value) { return Clamp(value, 0.0f, kLargest); }

inline bool IsFinite(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

// The fallback (zero) in place of a value that is not finite (a vector
// with any such part).
inline float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }
inline float FiniteOrZero(float value) { return FiniteOr(value, 0.0f); }
inline Vector2f FiniteOrZero(const Vector2f& value)
{
    return IsFinite(value.x, value.y) ? value : Vector2f(0.0f, 0.0f);
}

// True, with a logged error naming the owner's value, when value is not finite.
inline bool RefuseNonFinite(float value, const char* owner, const char* name, int instanceID = 0)
{
    if (std::isfinite(value))
        return false;
    LogError((std::string(owner) + ": " + name + " must be a finite number").c_str(), 0, instanceID);
    return true;
}
}  // namespace Physics2DLimits
