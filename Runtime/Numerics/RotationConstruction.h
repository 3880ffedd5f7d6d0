// Rotations built from directions: look rotations and from-to rotations.
#pragma once

#include "Runtime/Numerics/Vector3.h"

struct Matrix3x3f;
struct Quaternionf;

// The rotation whose z axis is `view` and whose y axis is nearest `up`.
// A view or up × view shorter than 0.00001 (or not a number) gives the identity
// and false; a basis that does not come out orthonormal gives false and leaves
// `out` unchanged.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out);
// False, leaving `out` unchanged, when LookRotationToMatrix fails.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out);

// The rotation turning unit vector `from` onto unit vector `to`, as a
// row-major 3x3 (out[row][column]).
void FromToRotation(const Vector3f& from, const Vector3f& to, float out[3][3]);
