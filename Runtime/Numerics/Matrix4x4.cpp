// Matrix4x4f construction, composition, comparison and scale classification.
#include "Runtime/Numerics/Matrix4x4.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Numerics/Matrix3x3.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/QuaternionMatrix.h"

namespace
{
// Builds, composes, compares and classifies 4x4 matrices. The Set functions overwrite all 16
// elements, whereas Scale, Translate and operator*= multiply onto the right of what is already
// there and so need a filled matrix. SetTRInverse joins the two kinds, writing a rotation and then
// translating it. The comparisons and ComputeTransformType only read, and leave the choice of
// tolerance to the caller.
void SetColumn(Matrix4x4f& m, int column, const Vector3f& v, float last)
{
    m.Get(0, column) = v.x;
    m.Get(1, column) = v.y;
    m.Get(2, column) = v.z;
    m.Get(3, column) = last;
}

void SetRow(Matrix4x4f& m, int row, const Vector3f& v, float last)
{
    m.Get(row, 0) = v.x;
    m.Get(row, 1) = v.y;
    m.Get(row, 2) = v.z;
    m.Get(row, 3) = last;
}
} // namespace

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    // The diagonal of a column-major 4x4 lies at indices 0, 5, 10 and 15.
    for (int i = 0; i < 16; ++i)
        m_Data[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    for (float& element : m_Data)
        element = 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::FromMatrix3x3(const Matrix3x3f& other)
{
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            Get(row, column) = other.Get(row, column);
        Get(3, column) = 0.0f;
    }
    SetColumn(*this, 3, Vector3f(0.0f, 0.0f, 0.0f), 1.0f);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    return SetBasisAndTranslation(Vector3f(0.0f, 0.0f, 0.0f), x, y, z);
}

Matrix4x4f& Matrix4x4f::SetBasisAndTranslation(const Vector3f& translation, const Vector3f& x, const Vector3f& y,
                                               const Vector3f& z)
{
    SetColumn(*this, 0, x, 0.0f);
    SetColumn(*this, 1, y, 0.0f);
    SetColumn(*this, 2, z, 0.0f);
    SetColumn(*this, 3, translation, 1.0f);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetRow(*this, 0, x, 0.0f);
    SetRow(*this, 1, y, 0.0f);
    SetRow(*this, 2, z, 0.0f);
    SetRow(*this, 3, Vector3f(0.0f, 0.0f, 0.0f), 1.0f);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale)
{
    SetIdentity();
    m_Data[0] = scale.x;
    m_Data[5] = scale.y;
    m_Data[10] = scale.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& translation)
{
    SetIdentity();
    SetColumn(*this, 3, translation, 1.0f);
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& scale)
{
    const float factors[3] = {scale.x, scale.y, scale.z};
    // Row 3 is scaled as well, which keeps this equal to the full product with a scale matrix when
    // row 3 is not (0, 0, 0, 1). Column 3 stays, so an existing translation is not scaled.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            Get(row, column) *= factors[column];
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& translation)
{
    // Column 3 gains the translation as seen through columns 0-2, which are only read, so no
    // temporary is needed. After SetScale(2, 2, 2), Translate(1, 0, 0) puts 2, not 1, into the x
    // translation.
    for (int row = 0; row < 4; ++row)
        Get(row, 3) += translation.x * Get(row, 0) + translation.y * Get(row, 1) + translation.z * Get(row, 2);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    // The inverse of T·R is R⁻¹·T⁻¹, so the rotation must be written first and the negated
    // position applied on its right. For 90 degrees about z and position (1, 0, 0), column 3
    // becomes (0, 1, 0).
    QuaternionToMatrix4x4(Conjugate(rotation), *this);
    return Translate(-position);
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& other)
{
    *this = *this * other;
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    for (int row = 0; row < 4; ++row)
        for (int column = row + 1; column < 4; ++column)
        {
            const float upper = Get(row, column);
            Get(row, column) = Get(column, row);
            Get(column, row) = upper;
        }
    return *this;
}

bool Matrix4x4f::IsIdentity(float tolerance) const
{
    for (int i = 0; i < 16; ++i)
    {
        const float expected = (i % 5 == 0) ? 1.0f : 0.0f;
        // Written as a negated <= so that a NaN element, which fails every comparison, makes the
        // result false.
        if (!(std::fabs(m_Data[i] - expected) <= tolerance))
            return false;
    }
    return true;
}

double Matrix4x4f::GetDeterminant() const
{
    // Laplace expansion over the 2x2 minors of rows 0-1 and rows 2-3.
    auto e = [this](int row, int column) { return static_cast<double>(Get(row, column)); };
    // Each product of two floats is exact in double, which limits the loss when the minors cancel.
    // Each minor of rows 0-1 is multiplied by the minor of rows 2-3 over the other two columns,
    // with a minus sign when c0 + c1 is even. For scale (2, 3, 4) only the first term remains: 6 ·
    // 4 = 24.
    auto lower = [&](int c0, int c1) { return e(0, c0) * e(1, c1) - e(0, c1) * e(1, c0); };
    auto upper = [&](int c0, int c1) { return e(2, c0) * e(3, c1) - e(2, c1) * e(3, c0); };
    return lower(0, 1) * upper(2, 3) - lower(0, 2) * upper(1, 3) + lower(0, 3) * upper(1, 2) +
           lower(1, 2) * upper(0, 3) - lower(1, 3) * upper(0, 2) + lower(2, 3) * upper(0, 1);
}

Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // A separate result keeps both operands intact while they are read, which is what lets
    // operator*= assign the product to its own left operand.
    Matrix4x4f result;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            result.Get(row, column) = a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) +
                                      a.Get(row, 2) * b.Get(2, column) + a.Get(row, 3) * b.Get(3, column);
    return result;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    // Equal infinities subtract to NaN and so count as different, even when a matrix is compared
    // with itself.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) <= tolerance))
            return false;
    return true;
}

int ComputeTransformType(const Matrix4x4f& matrix, float tolerance)
{
    const float lengths[3] = {
        Magnitude(Vector3f(matrix.Get(0, 0), matrix.Get(1, 0), matrix.Get(2, 0))),
        Magnitude(Vector3f(matrix.Get(0, 1), matrix.Get(1, 1), matrix.Get(2, 1))),
        Magnitude(Vector3f(matrix.Get(0, 2), matrix.Get(1, 2), matrix.Get(2, 2))),
    };
    const double smallest = *std::min_element(lengths, lengths + 3);
    const double largest = *std::max_element(lengths, lengths + 3);
    const double t = tolerance;
    if (smallest >= 1.0 - t && largest <= 1.0 + t)
        return 0;
    // The zero test guards the division, so a matrix with a collapsed column is class 2. With
    // tolerance 0.001, lengths (2, 2, 2) give ratio 1 and class 1, and (2, 2, 3) give 1.5 and
    // class 2. The comparison is strict: at tolerance 0 even equal lengths other than 1 end up in
    // class 2.
    if (smallest != 0.0 && largest / smallest < 1.0 + t)
        return 1;
    return 2;
}
