// Matrix3x3f construction, inversion and products.
#include "Runtime/Numerics/Matrix3x3.h"

#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Numerics/RotationConstruction.h"

// Fills, inverts and multiplies 3x3 matrices in place, with the setters returning *this for
// chaining. SetIdentity rests on SetScale, InvertTranspose on Invert followed by Transpose, and
// operator*= on the free product. Inversion and from-to rotation are computed elsewhere and copied
// in element by element.
Matrix3x3f& Matrix3x3f::SetIdentity()
{
    return SetScale(Vector3f(1.0f, 1.0f, 1.0f));
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale)
{
    for (float& element : m_Data)
        element = 0.0f;
    m_Data[0] = scale.x;
    m_Data[4] = scale.y;
    m_Data[8] = scale.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::FromMatrix4x4(const Matrix4x4f& other)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = other.Get(row, column);
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    // Starting at row + 1 swaps each pair once; visiting all nine elements would swap them back.
    for (int row = 0; row < 3; ++row)
        for (int column = row + 1; column < 3; ++column)
        {
            const float upper = Get(row, column);
            Get(row, column) = Get(column, row);
            Get(column, row) = upper;
        }
    return *this;
}

bool Matrix3x3f::Invert()
{
    // With (0, 0, 0, 1) as the extra row and column, the upper-left block of the 4x4 inverse is
    // the 3x3 inverse. The copy back happens on failure too, so the old contents are lost.
    Matrix4x4f extended;
    extended.FromMatrix3x3(*this);
    const bool inverted = InvertMatrix4x4Full(extended, extended);
    FromMatrix4x4(extended);
    return inverted;
}

bool Matrix3x3f::InvertTranspose()
{
    const bool inverted = Invert();
    Transpose();
    return inverted;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    float rows[3][3];
    FromToRotation(from, to, rows);
    // rows is indexed row first but m_Data is column-major; a straight memory copy would give the
    // transpose, the opposite rotation.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Get(row, column) = rows[row][column];
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& other)
{
    *this = *this * other;
    return *this;
}

Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b)
{
    Matrix3x3f result;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result.Get(row, column) =
                a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column);
    return result;
}
