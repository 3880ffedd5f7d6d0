// Helpers for the math tests: matrices written row by row, and tolerance
// comparisons that report which element differs.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "Runtime/Numerics/Matrix3x3.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"

inline const Vector3f kUnitX(1.0f, 0.0f, 0.0f), kUnitY(0.0f, 1.0f, 0.0f), kUnitZ(0.0f, 0.0f, 1.0f);

// A matrix from its 16 elements listed row by row, as they read on paper.
inline Matrix4x4f MatrixFromRows(std::initializer_list<float> rowMajor)
{
    Matrix4x4f m;
    int i = 0;
    for (float value : rowMajor)
    {
        m.Get(i / 4, i % 4) = value;
        ++i;
    }
    return m;
}

inline Matrix3x3f Matrix3x3FromRows(std::initializer_list<float> rowMajor)
{
    Matrix3x3f m;
    int i = 0;
    for (float value : rowMajor)
    {
        m.Get(i / 3, i % 3) = value;
        ++i;
    }
    return m;
}

inline Matrix4x4f Identity4x4()
{
    Matrix4x4f m;
    return m.SetIdentity();
}

inline void ExpectMatrixNear(const Matrix4x4f& expected, const Matrix4x4f& actual, float tolerance)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(expected.Get(r, c), actual.Get(r, c), tolerance) << "row " << r << " column " << c;
}

inline void ExpectMatrixNear(const Matrix3x3f& expected, const Matrix3x3f& actual, float tolerance)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(expected.Get(r, c), actual.Get(r, c), tolerance) << "row " << r << " column " << c;
}

inline void ExpectVectorNear(const Vector3f& expected, const Vector3f& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

inline void ExpectQuaternionNear(const Quaternionf& expected, const Quaternionf& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    EXPECT_NEAR(expected.w, actual.w, tolerance);
}

// q and -q are the same rotation.
inline void ExpectSameRotation(const Quaternionf& expected, const Quaternionf& actual, float tolerance)
{
    ExpectQuaternionNear(Dot(expected, actual) < 0.0f ? -expected : expected, actual, tolerance);
}

// The unit quaternion of a turn by `radians` about a unit axis.
inline Quaternionf AxisAngle(const Vector3f& axis, float radians)
{
    const float s = std::sin(radians * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f));
}

inline float Radians(float degrees)
{
    return degrees * 3.14159265358979323846f / 180.0f;
}
