// Euler angles in radians (x, y, z) applied in the engine's fixed order:
// about Z first, then X, then Y.
#pragma once

#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"

struct Matrix3x3f;

Quaternionf EulerToQuaternion(const Vector3f& radians);
// Angles in [0, 2π). False at the poles (pitch ±90°), where z is set to 0 and
// y carries the whole turn about the vertical.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& outRadians);
Vector3f QuaternionToEuler(const Quaternionf& q);
