// Quaternion ↔ matrix conversions, through every branch of the matrix-to-
// quaternion extraction.
#include "Runtime/Numerics/QuaternionMatrix.h"

#include "Tests/Runtime/Numerics/NumericsTestSupport.h"

namespace
{

// Converts quaternions to matrices and compares them with matrices written out by hand, then goes
// the other way by turning known rotations into matrices and extracting them again. The return
// trip is compared as a rotation, since q and -q give the same matrix and the original sign cannot
// be recovered. Outputs are mostly prefilled with values no correct result holds.
TEST(QuaternionToMatrix, ColumnsAreTheImagesOfTheAxes)
{
    struct Case
    {
        const char* name;
        Quaternionf q;
        // The diagonal has the form 1 - 2(y² + z²), so x = 2 alone gives 1 - 2·4 = -7 twice. A
        // lone w leaves the identity at any length, because w occurs only in products with x, y or
        // z.
        Matrix3x3f expected; // row by row
    } cases[] = {
        {"identity", Quaternionf::Identity(), Matrix3x3FromRows({1, 0, 0, 0, 1, 0, 0, 0, 1})},
        {"90° about X", AxisAngle(kUnitX, Radians(90)), Matrix3x3FromRows({1, 0, 0, 0, 0, -1, 0, 1, 0})},
        {"90° about Y", AxisAngle(kUnitY, Radians(90)), Matrix3x3FromRows({0, 0, 1, 0, 1, 0, -1, 0, 0})},
        {"90° about Z", AxisAngle(kUnitZ, Radians(90)), Matrix3x3FromRows({0, -1, 0, 1, 0, 0, 0, 0, 1})},
        // Not normalised first: a quaternion of length 2 gives no rotation matrix.
        {"length 2", Quaternionf(0, 0, 0, 2), Matrix3x3FromRows({1, 0, 0, 0, 1, 0, 0, 0, 1})},
        {"length 2 about X", Quaternionf(2, 0, 0, 0), Matrix3x3FromRows({1, 0, 0, 0, -7, 0, 0, 0, -7})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix3x3f m;
        QuaternionToMatrix3x3(c.q, m);
        ExpectMatrixNear(c.expected, m, 1e-6f);

        Matrix4x4f full;
        for (float& element : full.m_Data)
            element = 9.0f;
        // The old 9s must also vanish from row 3 and column 3, outside the rotation block.
        QuaternionToMatrix4x4(c.q, full);
        Matrix4x4f expectedFull;
        ExpectMatrixNear(expectedFull.FromMatrix3x3(c.expected), full, 1e-6f);
    }
}

TEST(MatrixToQuaternion, RoundTripsRotationsThroughEveryBranch)
{
    // The trace is 1 + 2·cos(angle): about 2.53 at 40° but -1 at 180°, where the largest diagonal
    // element decides instead. The half turn about (1, 1, 1) makes all three diagonal elements
    // -1/3, a tie that rounding may break either way.
    struct Case
    {
        const char* name;
        Quaternionf q;
    } cases[] = {
        {"positive trace", AxisAngle(Normalize(Vector3f(1, 2, 3)), Radians(40))},
        {"identity", Quaternionf::Identity()},
        {"largest diagonal x", AxisAngle(kUnitX, Radians(180))},
        {"largest diagonal y", AxisAngle(kUnitY, Radians(180))},
        {"largest diagonal z", AxisAngle(kUnitZ, Radians(180))},
        {"near half turn, tilted", AxisAngle(Normalize(Vector3f(0.2f, -0.9f, 0.4f)), Radians(170))},
        {"half turn about a diagonal", AxisAngle(Normalize(Vector3f(1, 1, 1)), Radians(180))},
        {"negative w", Normalize(Quaternionf(0.3f, -0.2f, 0.5f, -0.6f))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix3x3f m;
        QuaternionToMatrix3x3(c.q, m);
        Quaternionf back(9, 9, 9, 9);
        MatrixToQuaternion(m, back);
        ExpectSameRotation(c.q, back, 1e-5f);
        EXPECT_NEAR(1.0f, Magnitude(back), 1e-6f);
    }
}

TEST(MatrixToQuaternion, FourByFourUsesOnlyTheRotationBlock)
{
    const Quaternionf q = AxisAngle(Normalize(Vector3f(-1, 0.5f, 2)), Radians(75));
    Matrix4x4f m;
    m.SetTR(Vector3f(5, 6, 7), q);
    // Together with the translation, this puts non-zero values outside the 3x3 block that must not
    // affect the result.
    m.Get(3, 0) = 3.0f;
    Quaternionf back;
    Matrix4x4ToQuaternion(m, back);
    ExpectSameRotation(q, back, 1e-5f);
}
} // namespace
