// Look rotations and from-to rotations, including their degenerate inputs.
#include "Runtime/Numerics/RotationConstruction.h"

#include <cmath>

#include "Runtime/Numerics/QuaternionMatrix.h"
#include "Tests/Runtime/Numerics/NumericsTestSupport.h"

namespace
{

// Builds rotations from directions and checks what they do as well as their elements. Look
// rotations are compared with matrices written by hand, and their quaternion form by where it
// sends the z axis. From-to rotations are checked by the image of the start vector, since opposite
// vectors leave the axis open. Both kinds must also pass ExpectProperRotation, which rules out
// scaling, skew and mirroring.
Matrix3x3f Identity3x3()
{
    Matrix3x3f m;
    return m.SetIdentity();
}

// Orthonormal with determinant +1.
void ExpectProperRotation(const Matrix3x3f& m)
{
    Matrix3x3f transposed = m;
    transposed.Transpose();
    ExpectMatrixNear(Identity3x3(), transposed * m, 1e-5f);
    const Vector3f x(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0));
    const Vector3f y(m.Get(0, 1), m.Get(1, 1), m.Get(2, 1));
    const Vector3f z(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2));
    // The product above also gives the identity for a mirror such as diag(-1, 1, 1); only this
    // triple product, -1 for a mirror, tells them apart.
    EXPECT_NEAR(1.0f, Dot(Cross(x, y), z), 1e-5f);
}

TEST(LookRotation, ZAxisFollowsTheViewAndYAxisTheUpVector)
{
    struct Case
    {
        const char* name;
        Vector3f view, up;
        Matrix3x3f expected; // row by row
    } cases[] = {
        {"forward", kUnitZ, kUnitY, Matrix3x3FromRows({1, 0, 0, 0, 1, 0, 0, 0, 1})},
        {"right", kUnitX, kUnitY, Matrix3x3FromRows({0, 0, 1, 0, 1, 0, -1, 0, 0})},
        {"unnormalised inputs", Vector3f(0, 0, -5), Vector3f(0, 3, 0), Matrix3x3FromRows({-1, 0, 0, 0, 1, 0, 0, 0, -1})},
        // Up need only be roughly up; y becomes the perpendicular nearest to it.
        {"tilted up", kUnitZ, Vector3f(0, 1, 1), Matrix3x3FromRows({1, 0, 0, 0, 1, 0, 0, 0, 1})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix3x3f m;
        ASSERT_TRUE(LookRotationToMatrix(c.view, c.up, m));
        ExpectMatrixNear(c.expected, m, 1e-6f);
        ExpectProperRotation(m);

        Quaternionf q;
        ASSERT_TRUE(LookRotationToQuaternion(c.view, c.up, q));
        // The view is normalised first because the rotated unit axis has length 1, whatever the
        // length of the input.
        ExpectVectorNear(Normalize(c.view), RotateVectorByQuat(q, kUnitZ), 1e-5f);
    }
}

TEST(LookRotation, DegenerateInputGivesIdentityAndFalse)
{
    const float nan = std::nanf("");
    // The parallel entries have two usable vectors, but their cross product is zero, so no x axis
    // can be found.
    struct Case
    {
        const char* name;
        Vector3f view, up;
    } cases[] = {
        {"zero view", Vector3f(0, 0, 0), kUnitY},
        {"tiny view", Vector3f(0, 0, 1e-6f), kUnitY},
        {"up along view", kUnitY, Vector3f(0, 2, 0)},
        {"up against view", kUnitY, Vector3f(0, -1, 0)},
        {"zero up", kUnitZ, Vector3f(0, 0, 0)},
        {"view not a number", Vector3f(nan, 0, 1), kUnitY},
        {"up not a number", kUnitZ, Vector3f(0, nan, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Filled with 9 so that the identity has to be written by the failing call.
        Matrix3x3f m = Matrix3x3FromRows({9, 9, 9, 9, 9, 9, 9, 9, 9});
        EXPECT_FALSE(LookRotationToMatrix(c.view, c.up, m));
        ExpectMatrixNear(Identity3x3(), m, 0.0f);

        // The quaternion form leaves its output alone on failure.
        Quaternionf q(1, 2, 3, 4);
        EXPECT_FALSE(LookRotationToQuaternion(c.view, c.up, q));
        EXPECT_EQ(Quaternionf(1, 2, 3, 4), q);
    }
}

TEST(FromToRotation, TurnsOneUnitVectorOntoAnother)
{
    struct Case
    {
        const char* name;
        Vector3f from, to;
    } cases[] = {
        {"quarter turn", kUnitX, kUnitY},
        {"general", Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(-2, 0.5f, 1))},
        {"same", kUnitZ, kUnitZ},
        {"opposite, general axis", Normalize(Vector3f(1, 2, 3)), -Normalize(Vector3f(1, 2, 3))},
        {"opposite along y", kUnitY, -kUnitY},
        // from × (1, 0, 0) vanishes, so the other helper axis is used.
        {"opposite along x", kUnitX, -kUnitX},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix3x3f m;
        m.SetFromToRotation(c.from, c.to);
        // For opposite vectors from × to is zero and every perpendicular axis gives a valid half
        // turn, so no fixed matrix is expected, only the right image and a proper rotation.
        ExpectVectorNear(c.to, m.MultiplyVector3(c.from), 1e-5f);
        ExpectProperRotation(m);

        // The row-major form holds the same matrix.
        float rows[3][3];
        // The element comparison is exact, so both forms have to reach the same rounded values.
        FromToRotation(c.from, c.to, rows);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(rows[r][col], m.Get(r, col));
    }
}
} // namespace
