// Conversions between rotation quaternions and rotation matrices.
#pragma once

struct Quaternionf;
struct Matrix3x3f;
struct Matrix4x4f;

// The quaternion is used as given, not normalised.
void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out);
// The same 3x3 block; column 3 and row 3 are (0, 0, 0, 1).
void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out);
// The unit quaternion of a rotation matrix.
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out);
// MatrixToQuaternion of the upper-left 3x3 block.
void Matrix4x4ToQuaternion(const Matrix4x4f& m, Quaternionf& out);
