// Conversions between rotation quaternions and rotation matrices.
#pragma once

#include "Runtime/Numerics/Quaternion.h"

struct Matrix3x3f;
struct Matrix4x4f;

// Writes the rotation into the upper-left 3x3 of any column-major matrix whose
// columns are `stride` floats apart. Inline so that passes composing many
// matrices keep it in their loop.
[[gnu::always_inline]] inline void WriteQuaternionRotation(const Quaternionf& q, float* data, int stride)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    data[0] = 1.0f - 2.0f * (y * y + z * z);
    data[1] = 2.0f * (x * y + w * z);
    data[2] = 2.0f * (x * z - w * y);
    data[stride] = 2.0f * (x * y - w * z);
    data[stride + 1] = 1.0f - 2.0f * (x * x + z * z);
    data[stride + 2] = 2.0f * (y * z + w * x);
    data[2 * stride] = 2.0f * (x * z + w * y);
    data[2 * stride + 1] = 2.0f * (y * z - w * x);
    data[2 * stride + 2] = 1.0f - 2.0f * (x * x + y * y);
}

// The quaternion is used as given, not normalised.
void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out);
// The same 3x3 block; column 3 and row 3 are (0, 0, 0, 1).
void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out);
// The unit quaternion of a rotation matrix.
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out);
// MatrixToQuaternion of the upper-left 3x3 block.
void Matrix4x4ToQuaternion(const Matrix4x4f& m, Quaternionf& out);
