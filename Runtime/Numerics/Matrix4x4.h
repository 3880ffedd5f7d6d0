// Matrix4x4f: 4x4 float matrix, column-major (row r, column c at index r + 4c).
// Vectors are columns multiplied on the right, so A·B applies B first; column 3
// holds the translation of affine matrices.
#pragma once

#include <type_traits>

#include "Runtime/Numerics/QuaternionMatrix.h"
#include "Runtime/Numerics/Vector3.h"

struct Matrix3x3f;

struct Matrix4x4f
{
    float m_Data[16];

    float Get(int row, int column) const { return m_Data[row + 4 * column]; }
    float& Get(int row, int column) { return m_Data[row + 4 * column]; }

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    // The 3x3 in the upper-left block; column 3 and row 3 become (0, 0, 0, 1).
    Matrix4x4f& FromMatrix3x3(const Matrix3x3f& other);

    // Axes as columns 0-2 (no translation), as columns with a translation, or
    // as rows 0-2 (the inverse of an orthonormal basis). Row 3 is (0, 0, 0, 1).
    Matrix4x4f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetBasisAndTranslation(const Vector3f& translation, const Vector3f& x, const Vector3f& y,
                                       const Vector3f& z);
    Matrix4x4f& SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z);

    Matrix4x4f& SetScale(const Vector3f& scale);
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    // this = this·S and this = this·T: the scale or translation applies first.
    Matrix4x4f& Scale(const Vector3f& scale);
    Matrix4x4f& Translate(const Vector3f& translation);

    // The quaternion is used as given, not normalised.
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // The inverse of SetTR for a unit quaternion.
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);

    // Projections of a view looking down -z into clip space -1..1 on every
    // axis. fovY is in degrees. Frustum takes top before bottom, Ortho bottom
    // before top.
    Matrix4x4f& SetPerspective(float fovY, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    Matrix4x4f& SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);

    // this = this·other.
    Matrix4x4f& operator*=(const Matrix4x4f& other);
    Matrix4x4f& Transpose();

    bool IsIdentity(float tolerance) const;
    double GetDeterminant() const;

    Vector3f MultiplyPoint3(const Vector3f& p) const
    {
        return Vector3f(m_Data[0] * p.x + m_Data[4] * p.y + m_Data[8] * p.z + m_Data[12],
                        m_Data[1] * p.x + m_Data[5] * p.y + m_Data[9] * p.z + m_Data[13],
                        m_Data[2] * p.x + m_Data[6] * p.y + m_Data[10] * p.z + m_Data[14]);
    }
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
};

// Script fields and serialized data copy the 16 floats in place.
static_assert(sizeof(Matrix4x4f) == 64 && std::is_trivially_copyable_v<Matrix4x4f> &&
                  std::is_standard_layout_v<Matrix4x4f>,
              "Matrix4x4f is stored as sixteen floats");

// Inline: world-matrix passes build a local matrix per transform.
inline Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    WriteQuaternionRotation(rotation, m_Data, 4);
    m_Data[3] = m_Data[7] = m_Data[11] = 0.0f;
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    m_Data[15] = 1.0f;
    return *this;
}

inline Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    SetTR(position, rotation);
    const float factors[3] = {scale.x, scale.y, scale.z};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) *= factors[column];
    return *this;
}

Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b);

// Four-lane columns for the affine products below.
namespace Matrix4x4Lanes
{
typedef float Column __attribute__((vector_size(16)));
typedef int Bits __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Column Load(const float* data)
{
    Column column;
    __builtin_memcpy(&column, data, sizeof(column));
    return column;
}

[[gnu::always_inline]] inline Column Broadcast(float value) { return Column{value, value, value, value}; }

// Every lane set to lane kLane of column (a shuffle both compilers know).
template <int kLane>
[[gnu::always_inline]] inline Column BroadcastLane(Column column)
{
    return __builtin_shufflevector(column, column, kLane, kLane, kLane, kLane);
}

// Row 3 set to (0, 0, 0, 1) by masks: writing single lanes goes through
// memory and stalls the next full-width load.
[[gnu::always_inline]] inline void StoreAffine(Column c0, Column c1, Column c2, Column c3, Matrix4x4f& out)
{
    constexpr Bits kUpperRows = {-1, -1, -1, 0};
    constexpr Bits kOneInRow3 = {0, 0, 0, 0x3f800000};
    c0 = reinterpret_cast<Column>(reinterpret_cast<Bits>(c0) & kUpperRows);
    c1 = reinterpret_cast<Column>(reinterpret_cast<Bits>(c1) & kUpperRows);
    c2 = reinterpret_cast<Column>(reinterpret_cast<Bits>(c2) & kUpperRows);
    c3 = reinterpret_cast<Column>((reinterpret_cast<Bits>(c3) & kUpperRows) | kOneInRow3);
    __builtin_memcpy(out.m_Data, &c0, sizeof(c0));
    __builtin_memcpy(out.m_Data + 4, &c1, sizeof(c1));
    __builtin_memcpy(out.m_Data + 8, &c2, sizeof(c2));
    __builtin_memcpy(out.m_Data + 12, &c3, sizeof(c3));
}
}  // namespace Matrix4x4Lanes

// out = a·b over the upper three rows of both (affine product); out's row 3
// becomes (0, 0, 0, 1). out may be a or b. Inline, and a column at a time in
// four lanes, because world-matrix passes over whole hierarchies spend most
// of their time here; each element is summed in the same order as operator*.
// Columns in named values, not arrays: copies into arrays stayed on the stack
// as dead stores in the passes' loops.
[[gnu::always_inline]] inline void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    using namespace Matrix4x4Lanes;
    const Column left0 = Load(a.m_Data), left1 = Load(a.m_Data + 4), left2 = Load(a.m_Data + 8),
                 left3 = Load(a.m_Data + 12);
    const float* f = b.m_Data;
    const Column result0 = left0 * f[0] + left1 * f[1] + left2 * f[2];
    const Column result1 = left0 * f[4] + left1 * f[5] + left2 * f[6];
    const Column result2 = left0 * f[8] + left1 * f[9] + left2 * f[10];
    const Column result3 = left0 * f[12] + left1 * f[13] + left2 * f[14] + left3;
    StoreAffine(result0, result1, result2, result3, out);
}

// out = parent·TRS, bit for bit what MultiplyMatrices3x4 gives of the parent
// and the matrix SetTRS (or, with no scale, SetTR) builds, without building
// it: each element of the local matrix is computed with the same operations
// in all four lanes, so that the product needs no broadcast of it. For the
// passes over whole hierarchies.
[[gnu::always_inline]] inline void MultiplyByTRS3x4(const Matrix4x4f& parent, const Vector3f& position,
                                                    const Quaternionf& rotation, const Vector3f* scale,
                                                    Matrix4x4f& out)
{
    using namespace Matrix4x4Lanes;
    const Column q = Load(&rotation.x);
    const Column x = BroadcastLane<0>(q), y = BroadcastLane<1>(q), z = BroadcastLane<2>(q), w = BroadcastLane<3>(q);
    const Column one = Broadcast(1.0f), two = Broadcast(2.0f);
    // The order of WriteQuaternionRotation's expressions, element by element.
    Column r00 = one - two * (y * y + z * z);
    Column r10 = two * (x * y + w * z);
    Column r20 = two * (x * z - w * y);
    Column r01 = two * (x * y - w * z);
    Column r11 = one - two * (x * x + z * z);
    Column r21 = two * (y * z + w * x);
    Column r02 = two * (x * z + w * y);
    Column r12 = two * (y * z - w * x);
    Column r22 = one - two * (x * x + y * y);
    if (scale != nullptr)
    {
        const Column sx = Broadcast(scale->x), sy = Broadcast(scale->y), sz = Broadcast(scale->z);
        r00 *= sx, r10 *= sx, r20 *= sx;
        r01 *= sy, r11 *= sy, r21 *= sy;
        r02 *= sz, r12 *= sz, r22 *= sz;
    }
    const Column left0 = Load(parent.m_Data), left1 = Load(parent.m_Data + 4), left2 = Load(parent.m_Data + 8),
                 left3 = Load(parent.m_Data + 12);
    const Column result0 = left0 * r00 + left1 * r10 + left2 * r20;
    const Column result1 = left0 * r01 + left1 * r11 + left2 * r21;
    const Column result2 = left0 * r02 + left1 * r12 + left2 * r22;
    const Column result3 =
        left0 * Broadcast(position.x) + left1 * Broadcast(position.y) + left2 * Broadcast(position.z) + left3;
    StoreAffine(result0, result1, result2, result3, out);
}
// All 16 elements differ by at most the tolerance.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance);

// The scale class of a matrix from the lengths of its first three columns:
// 0 (no scale) when all lie within the tolerance of 1, 1 (uniform) when the
// largest over the (non-zero) smallest is below 1 + tolerance, else 2
// (non-uniform). Mirroring is not detected.
int ComputeTransformType(const Matrix4x4f& matrix, float tolerance);
