// Euler angles: the Z, X, Y order, round trips with wrapping into [0, 2π),
// and the pole branches at pitch ±90°.
#include "Runtime/Numerics/EulerAngles.h"

#include "Runtime/Numerics/MathConstants.h"
#include "Runtime/Numerics/QuaternionMatrix.h"
#include "Tests/Runtime/Numerics/NumericsTestSupport.h"

namespace
{

Vector3f Degrees(float x, float y, float z)
{
    return Vector3f(Radians(x), Radians(y), Radians(z));
}

TEST(EulerToQuaternion, RotatesAboutZThenXThenY)
{
    struct Case
    {
        const char* name;
        Vector3f angles, v, expected;
    } cases[] = {
        {"z only", Degrees(0, 0, 90), kUnitX, kUnitY},
        {"x only", Degrees(90, 0, 0), kUnitY, kUnitZ},
        {"y only", Degrees(0, 90, 0), kUnitZ, kUnitX},
        // Z takes x to y, then X takes y to z.
        {"z before x", Degrees(90, 0, 90), kUnitX, kUnitZ},
        // X takes y to z, then Y takes z to x.
        {"x before y", Degrees(90, 90, 0), kUnitY, kUnitX},
        // Z takes x to y, which Y leaves alone.
        {"z before y", Degrees(0, 90, 90), kUnitX, kUnitY},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Quaternionf q = EulerToQuaternion(c.angles);
        ExpectVectorNear(c.expected, RotateVectorByQuat(q, c.v), 1e-6f);
        EXPECT_NEAR(1.0f, Magnitude(q), 1e-6f);
    }
}

TEST(QuaternionToEuler, RoundTripsAndWrapsIntoOneTurn)
{
    struct Case
    {
        Vector3f angles, expected;
    } cases[] = {
        {Degrees(10, 20, 30), Degrees(10, 20, 30)},
        {Degrees(-30, -45, -170), Degrees(330, 315, 190)},
        {Degrees(87, 179, -1), Degrees(87, 179, 359)},
        {Degrees(-87, 0, 0), Degrees(273, 0, 0)},
        // Slightly negative values within 0.0001 are kept as they are.
        {Vector3f(-0.00005f, 0.0f, 0.0f), Vector3f(-0.00005f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.angles.x << " " << c.angles.y << " " << c.angles.z);
        const Vector3f result = QuaternionToEuler(EulerToQuaternion(c.angles));
        ExpectVectorNear(c.expected, result, 2e-4f);
        for (float a : {result.x, result.y, result.z})
        {
            EXPECT_GE(a, -0.0001f);
            EXPECT_LT(a, kTwoPI);
        }
    }
}

TEST(MatrixToEuler, PolesPutTheWholeYawIntoY)
{
    struct Case
    {
        const char* name;
        Vector3f angles;
        float expectedX;
    } cases[] = {
        {"pitch down", Degrees(90, 0, 0), kHalfPI},
        {"pitch down with yaw and roll", Degrees(90, 30, 20), kHalfPI},
        {"pitch up", Degrees(-90, 0, 0), kPI + kHalfPI},
        {"pitch up with yaw and roll", Degrees(-90, 50, -15), kPI + kHalfPI},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix3x3f m;
        QuaternionToMatrix3x3(EulerToQuaternion(c.angles), m);
        Vector3f result(9, 9, 9);
        EXPECT_FALSE(MatrixToEuler(m, result));
        EXPECT_EQ(c.expectedX, result.x);
        EXPECT_EQ(0.0f, result.z);
        // The angles found describe the same rotation.
        Matrix3x3f back;
        QuaternionToMatrix3x3(EulerToQuaternion(result), back);
        ExpectMatrixNear(m, back, 1e-5f);
    }

    Matrix3x3f regular;
    QuaternionToMatrix3x3(EulerToQuaternion(Degrees(80, 0, 0)), regular);
    Vector3f angles;
    EXPECT_TRUE(MatrixToEuler(regular, angles));
}
} // namespace
