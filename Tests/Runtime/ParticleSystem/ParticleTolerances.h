// The tolerances the particle tests compare computed floats with, and the
// vector check that uses them.
#pragma once

#include <gtest/gtest.h>

#include "Runtime/Numerics/Vector3.h"

// A few steps of single-precision rounding in a module's arithmetic.
inline constexpr float kTolerance = 1e-5f;
// Points sampled on emitter shapes pass through sines, square roots and
// mesh interpolation, so they round further.
inline constexpr float kShapeTolerance = 1e-4f;

inline void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, kTolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, kTolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, kTolerance) << what;
}
