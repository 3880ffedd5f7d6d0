// Float constants shared by the vector, rotation, projection and curve code,
// and the reciprocal guarded by the zero tolerance.
#pragma once

#include <limits>

constexpr float kPI = 3.14159265358979323846f;
constexpr float kHalfPI = kPI * 0.5f;
// The single-precision value of 2π, used to bring angles into [0, 2π).
constexpr float kTwoPI = 6.2831855f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A length or component this close to zero is treated as zero: too short to
// normalise, to build a rotation from or to take the reciprocal of.
constexpr float kZeroTolerance = 0.00001f;

// 1 / x when x is greater than kZeroTolerance, else 1.
inline float SafeReciprocal(float x) { return x > kZeroTolerance ? 1.0f / x : 1.0f; }
