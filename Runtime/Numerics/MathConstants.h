// Float constants shared by the rotation and projection code.
#pragma once

constexpr float kPI = 3.14159265358979323846f;
constexpr float kHalfPI = kPI * 0.5f;
// The single-precision value of 2π, used to bring angles into [0, 2π).
constexpr float kTwoPI = 6.2831855f;
