// Float constants shared by the rotation, projection and curve code.
#pragma once

#include <limits>

constexpr float kPI = 3.14159265358979323846f;
constexpr float kHalfPI = kPI * 0.5f;
// The single-precision value of 2π, used to bring angles into [0, 2π).
constexpr float kTwoPI = 6.2831855f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
