// Matrix4x4: a 4x4 float matrix stored column by column (mRC is row R,
// column C), laid out as the engine's Matrix4x4f. Inversion, transposition,
// the identity test and the builders are the engine's, through internal calls.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Managed/Engine/Quaternion.h"
#include "Managed/Engine/Vector4.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct Matrix4x4
{
    float m00, m10, m20, m30;
    float m01, m11, m21, m31;
    float m02, m12, m22, m32;
    float m03, m13, m23, m33;

    // 0..15 in storage order (row + 4 × column); any other index raises
    // System.IndexOutOfRangeException "Invalid matrix index!".
    float operator[](int32_t index) const;
    float& operator[](int32_t index);
    float operator()(int32_t row, int32_t column) const { return (*this)[row + column * 4]; }
    float& operator()(int32_t row, int32_t column) { return (*this)[row + column * 4]; }

    Vector4 GetColumn(int32_t i) const;
    Vector4 GetRow(int32_t i) const;
    void SetColumn(int32_t i, const Vector4& v);
    void SetRow(int32_t i, const Vector4& v);

    // Divided by the resulting w.
    Vector3 MultiplyPoint(const Vector3& v) const;
    Vector3 MultiplyPoint3x4(const Vector3& v) const;
    // The upper-left 3x3 block only.
    Vector3 MultiplyVector(const Vector3& v) const;

    static Matrix4x4 Scale(const Vector3& v);
    static Matrix4x4 zero();
    static Matrix4x4 identity();
    // Translation × rotation × scale.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s);
    void SetTRS(const Vector3& pos, const Quaternion& q, const Vector3& s) { *this = TRS(pos, q, s); }
    // The zero matrix for a singular matrix.
    static Matrix4x4 Inverse(const Matrix4x4& m);
    Matrix4x4 inverse() const { return Inverse(*this); }
    static Matrix4x4 Transpose(const Matrix4x4& m);
    Matrix4x4 transpose() const { return Transpose(*this); }
    // False, with an all-zero dest, for a singular matrix.
    static bool Invert(const Matrix4x4& inMatrix, Matrix4x4& dest);
    // Every element within 1e-5 of the identity's.
    bool isIdentity() const;
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // fov: the vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);

    bool Equals(const ostrac::Object* other) const;
    int32_t GetHashCode() const;
    // Four lines of four tab-separated values with five decimals, row by row.
    ostrac::Ref<ostrac::String> ToString() const;
    ostrac::Ref<ostrac::String> ToString(const ostrac::Ref<ostrac::String>& format) const;

    // The internal calls themselves: value arguments by address, and value
    // results through the address of a zeroed local, as the engine takes them.
    static Matrix4x4 INTERNAL_CALL_Inverse(Matrix4x4& m);
    static Matrix4x4 INTERNAL_CALL_Transpose(Matrix4x4& m);
    static bool INTERNAL_CALL_Invert(Matrix4x4& inMatrix, Matrix4x4& dest);
    static Matrix4x4 INTERNAL_CALL_TRS(Vector3& pos, Quaternion& q, Vector3& s);
};

// Each element a sum of four products taken in the order k = 0..3.
Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);
Vector4 operator*(const Matrix4x4& lhs, const Vector4& v);
// Column by column, Vector4's tolerant ==.
bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs);
bool operator!=(const Matrix4x4& lhs, const Matrix4x4& rhs);

// The engine reads and writes it in place: 64 bytes, fields in declared order.
static_assert(sizeof(Matrix4x4) == 64 && std::is_trivially_copyable_v<Matrix4x4> && std::is_standard_layout_v<Matrix4x4>);
}  // namespace MoxelEngine
