// Stored and set audio values that are no finite number take their
// default, so one bad value cannot poison every sample of the output.
#pragma once

#include <algorithm>
#include <cmath>

inline float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

inline float ClampFinite(float value, float minimum, float maximum, float fallback)
{
    return std::clamp(FiniteOr(value, fallback), minimum, maximum);
}

// The stored value kept in the range in place; one that is no number takes the fallback.
inline void KeepInRange(float& value, float minimum, float maximum, float fallback)
{
    value = ClampFinite(value, minimum, maximum, fallback);
}
