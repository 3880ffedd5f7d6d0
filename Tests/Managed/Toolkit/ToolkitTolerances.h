// How near the toolkit tests hold a float to the value they expect: what a
// widget computes in one step (vertices, normals, fill and tween factors)
// to 1e-5, and what a tween carries over frames (positions, scales,
// colours) to 1e-3.
#pragma once

#include <gtest/gtest.h>

#include "Managed/Engine/Vector3.h"

inline constexpr float kComputedTolerance = 1e-5f;
inline constexpr float kTweenedTolerance = 1e-3f;

// Each axis within the tolerance.
inline void ExpectNear(const MoxelEngine::Vector3& expected, const MoxelEngine::Vector3& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}
