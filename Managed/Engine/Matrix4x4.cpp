// Matrix4x4's members, its internal calls and registration.
#include "Managed/Engine/Matrix4x4.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/ValueEquality.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/Matrix4x4Calls.h"

namespace MoxelEngine
{
namespace
{
// Implements indexing, products, comparison and text for a 4x4 matrix, and hands inversion,
// transposition and the projection and transform builders to the engine. Elements are stored
// column by column, so row R, column C is index R + 4 * C, and the row-wise code here has to
// convert. The indexers share one bounds check, while Elements reads the fields directly as an
// array. The public wrappers copy their const inputs into locals, pass those by address to the
// internal calls and return the local result the engine filled.
constexpr int32_t kElementCount = 16;
constexpr char kRowsText[] = "{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n"
                             "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n";
// No format specifiers here: the arguments are already formatted strings by the time they reach
// these placeholders.
constexpr char kFormattedRowsText[] = "{0}\t{1}\t{2}\t{3}\n{4}\t{5}\t{6}\t{7}\n"
                                      "{8}\t{9}\t{10}\t{11}\n{12}\t{13}\t{14}\t{15}\n";

// Treats the 16 fields as one array starting at m00. This depends on their declaration order and
// on there being no padding; the size assertion in the header would not notice two swapped fields.
const float* Elements(const Matrix4x4& m) { return &m.m00; }
float* Elements(Matrix4x4& m) { return &m.m00; }

// The 16 elements row by row, each already turned to text by `text`.
template <class Text>
ostrac::Ref<ostrac::String> RowsToString(const Matrix4x4& m, const char* format, Text text)
{
    MoxelString::Arguments args = MoxelString::Arguments::Create(kElementCount);
    // Text runs by row although storage runs by column: m01 goes to argument 1 but is element 4 in
    // memory.
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t column = 0; column < 4; ++column)
            args[row * 4 + column] = text(m(row, column));
    return MoxelString::Format(ostrac::String::Create(format).Get(), args);
}
}  // namespace

float Matrix4x4::operator[](int32_t index) const { return const_cast<Matrix4x4&>(*this)[index]; }

float& Matrix4x4::operator[](int32_t index)
{
    // The row and column accessors arrive here with one combined index, so only that sum is
    // checked: (5, 0) becomes 5 and reads m11.
    if (index < 0 || index >= kElementCount)
        ostrac::Raise<ostrac::IndexOutOfRangeException>("Invalid matrix index!");
    return Elements(*this)[index];
}

// A column is four neighbouring elements: column 1 is indices 4 to 7. Any i outside 0..3 raises
// through the indexer.
Vector4 Matrix4x4::GetColumn(int32_t i) const
{
    return Vector4((*this)[4 * i], (*this)[4 * i + 1], (*this)[4 * i + 2], (*this)[4 * i + 3]);
}

// A row takes every fourth element: row 1 is indices 1, 5, 9 and 13.
Vector4 Matrix4x4::GetRow(int32_t i) const
{
    return Vector4((*this)[i], (*this)[i + 4], (*this)[i + 8], (*this)[i + 12]);
}

void Matrix4x4::SetColumn(int32_t i, const Vector4& v)
{
    (*this)[4 * i] = v.x;
    (*this)[4 * i + 1] = v.y;
    (*this)[4 * i + 2] = v.z;
    (*this)[4 * i + 3] = v.w;
}

void Matrix4x4::SetRow(int32_t i, const Vector4& v)
{
    (*this)[i] = v.x;
    (*this)[i + 4] = v.y;
    (*this)[i + 8] = v.z;
    (*this)[i + 12] = v.w;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& v) const
{
    const Vector3 p = MultiplyPoint3x4(v);
    // The bottom row supplies w. When it is (0, 0, 0, 1), w is 1 and the result is that of
    // MultiplyPoint3x4; when w is 0, the components become infinite or NaN.
    const float w = m30 * v.x + m31 * v.y + m32 * v.z + m33;
    const float reciprocal = 1.0f / w;
    return Vector3(p.x * reciprocal, p.y * reciprocal, p.z * reciprocal);
}

// Adds the translation column but ignores the bottom row, so it suits matrices whose bottom row is
// (0, 0, 0, 1).
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& v) const
{
    return Vector3(m00 * v.x + m01 * v.y + m02 * v.z + m03, m10 * v.x + m11 * v.y + m12 * v.z + m13,
                   m20 * v.x + m21 * v.y + m22 * v.z + m23);
}

// Leaves out the translation column, so directions are rotated and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const
{
    return Vector3(m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
                   m20 * v.x + m21 * v.y + m22 * v.z);
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v)
{
    Matrix4x4 m = zero();
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    // Keeps w at 1 for points, so MultiplyPoint does not divide by zero.
    m.m33 = 1.0f;
    return m;
}

// The empty braces matter: they set every element to zero, while a plain local declaration would
// leave them indeterminate.
Matrix4x4 Matrix4x4::zero() { return Matrix4x4{}; }

Matrix4x4 Matrix4x4::identity()
{
    Matrix4x4 m = zero();
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::INTERNAL_CALL_Inverse(Matrix4x4& m)
{
    Matrix4x4 result{};
    Calls::Matrix4x4::INTERNAL_CALL_Inverse(&m, &result);
    return result;
}

Matrix4x4 Matrix4x4::INTERNAL_CALL_Transpose(Matrix4x4& m)
{
    Matrix4x4 result{};
    Calls::Matrix4x4::INTERNAL_CALL_Transpose(&m, &result);
    return result;
}

bool Matrix4x4::INTERNAL_CALL_Invert(Matrix4x4& inMatrix, Matrix4x4& dest)
{
    return Calls::Matrix4x4::INTERNAL_CALL_Invert(&inMatrix, &dest);
}

Matrix4x4 Matrix4x4::INTERNAL_CALL_TRS(Vector3& pos, Quaternion& q, Vector3& s)
{
    Matrix4x4 result{};
    Calls::Matrix4x4::INTERNAL_CALL_TRS(&pos, &q, &s, &result);
    return result;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& q, const Vector3& s)
{
    // The internal call takes non-const references, so it gets copies and the caller's values stay
    // out of its reach.
    Vector3 position = pos;
    Quaternion rotation = q;
    Vector3 scale = s;
    return INTERNAL_CALL_TRS(position, rotation, scale);
}

Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& m)
{
    Matrix4x4 copy = m;
    return INTERNAL_CALL_Inverse(copy);
}

Matrix4x4 Matrix4x4::Transpose(const Matrix4x4& m)
{
    Matrix4x4 copy = m;
    return INTERNAL_CALL_Transpose(copy);
}

bool Matrix4x4::Invert(const Matrix4x4& inMatrix, Matrix4x4& dest)
{
    // The copy also allows inMatrix and dest to be the same matrix: the engine reads the copy
    // while it writes dest.
    Matrix4x4 copy = inMatrix;
    return INTERNAL_CALL_Invert(copy, dest);
}

bool Matrix4x4::isIdentity() const
{
    Matrix4x4 self = *this;
    return Calls::Matrix4x4::get_isIdentity(&self);
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4 result{};
    Calls::Matrix4x4::Ortho(left, right, bottom, top, zNear, zFar, &result);
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar)
{
    Matrix4x4 result{};
    Calls::Matrix4x4::Perspective(fov, aspect, zNear, zFar, &result);
    return result;
}

bool Matrix4x4::Equals(const ostrac::Object* other) const
{
    const Matrix4x4* m = UnboxExactly<Matrix4x4>(other);
    if (m == nullptr)
        return false;
    // Compares with FloatEquals, not with the tolerant Vector4 comparison behind operator==, so
    // the two are not interchangeable.
    for (int32_t i = 0; i < kElementCount; ++i)
        if (!FloatEquals(Elements(*this)[i], Elements(*m)[i]))
            return false;
    return true;
}

int32_t Matrix4x4::GetHashCode() const
{
    return CombineHashes(GetColumn(0).GetHashCode(), GetColumn(1).GetHashCode(), GetColumn(2).GetHashCode(),
                         GetColumn(3).GetHashCode());
}

ostrac::Ref<ostrac::String> Matrix4x4::ToString() const
{
    // Each float is boxed as a number so that the F5 specifiers in kRowsText can apply to it.
    return RowsToString(*this, kRowsText, [](float value) -> ostrac::Ref<ostrac::Object> {
        return ostrac::BoxValue(ostrac::ClassOf<float>(), &value);
    });
}

ostrac::Ref<ostrac::String> Matrix4x4::ToString(const ostrac::Ref<ostrac::String>& format) const
{
    return RowsToString(*this, kFormattedRowsText,
                        [format](float value) -> ostrac::Ref<ostrac::Object> { return MoxelString::FormatSingle(value, format); });
}

Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs)
{
    // May start uninitialized because the loops write all 16 elements. Being separate from the
    // operands, it also keeps a = a * b correct.
    Matrix4x4 result;
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t column = 0; column < 4; ++column)
            result(row, column) = lhs(row, 0) * rhs(0, column) + lhs(row, 1) * rhs(1, column) +
                                  lhs(row, 2) * rhs(2, column) + lhs(row, 3) * rhs(3, column);
    return result;
}

Vector4 operator*(const Matrix4x4& lhs, const Vector4& v)
{
    // Uses v.w as given and does not divide by the resulting w, unlike MultiplyPoint: w = 1
    // includes the translation, w = 0 drops it.
    return Vector4(lhs.m00 * v.x + lhs.m01 * v.y + lhs.m02 * v.z + lhs.m03 * v.w,
                   lhs.m10 * v.x + lhs.m11 * v.y + lhs.m12 * v.z + lhs.m13 * v.w,
                   lhs.m20 * v.x + lhs.m21 * v.y + lhs.m22 * v.z + lhs.m23 * v.w,
                   lhs.m30 * v.x + lhs.m31 * v.y + lhs.m32 * v.z + lhs.m33 * v.w);
}

bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs)
{
    for (int32_t i = 0; i < 4; ++i)
        if (!(lhs.GetColumn(i) == rhs.GetColumn(i)))
            return false;
    return true;
}

bool operator!=(const Matrix4x4& lhs, const Matrix4x4& rhs) { return !(lhs == rhs); }
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::Matrix4x4)
{
    // Listed in storage order, the same as the declaration in the header; keep the two lists in
    // step.
    OSTRAC_FIELDS(m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32, m03, m13, m23, m33);
}
