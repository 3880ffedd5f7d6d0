// Matrix3x3f: 3x3 float matrix, column-major (row r, column c at index r + 3c),
// used for rotations, scales and normal matrices.
#pragma once

#include <type_traits>

#include "Runtime/Numerics/Vector3.h"

struct Matrix4x4f;

struct Matrix3x3f
{
    float m_Data[9];

    float Get(int row, int column) const { return m_Data[row + 3 * column]; }
    float& Get(int row, int column) { return m_Data[row + 3 * column]; }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetScale(const Vector3f& scale);
    // The upper-left block of a 4x4 matrix.
    Matrix3x3f& FromMatrix4x4(const Matrix4x4f& other);
    Matrix3x3f& Transpose();

    // False for a singular matrix, which is then all zeros.
    bool Invert();
    // The normal matrix: the inverse, transposed. Returns the inversion result.
    bool InvertTranspose();

    // The rotation turning unit vector `from` onto unit vector `to`.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    // this = this·other.
    Matrix3x3f& operator*=(const Matrix3x3f& other);

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
};

static_assert(sizeof(Matrix3x3f) == 36 && std::is_trivially_copyable_v<Matrix3x3f>,
              "Matrix3x3f is stored as nine floats");

Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b);
