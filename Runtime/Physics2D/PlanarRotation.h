// Rotations as the 2D world sees them: a body's angle is the turn about z of
// its transform's rotation, 2 atan2(q.z, q.w).
#pragma once

#include <cmath>

#include "Runtime/Numerics/Quaternion.h"

// Angles are stored in degrees and handed to the library in radians.
inline constexpr float kDegreesToRadians2D = 0.017453292f;

inline float TurnAboutZ(const Quaternionf& q) { return 2.0f * std::atan2(q.z, q.w); }

inline Quaternionf RotationAboutZ(float angle)
{
    return Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
}
