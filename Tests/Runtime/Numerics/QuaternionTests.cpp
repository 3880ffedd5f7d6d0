// Quaternions: product order, vector rotation, interpolation and distance.
#include "Runtime/Numerics/Quaternion.h"

#include "Runtime/Numerics/QuaternionMatrix.h"
#include "Tests/Runtime/Numerics/NumericsTestSupport.h"

namespace
{

TEST(Quaternion, ProductRotatesByTheRightFactorFirst)
{
    struct Case
    {
        const char* name;
        Quaternionf a, b;
        Vector3f v, expected;
    } cases[] = {
        // Z then X: x → y → z.
        {"X·Z", AxisAngle(kUnitX, Radians(90)), AxisAngle(kUnitZ, Radians(90)), kUnitX, kUnitZ},
        // X then Z: x stays, then → y.
        {"Z·X", AxisAngle(kUnitZ, Radians(90)), AxisAngle(kUnitX, Radians(90)), kUnitX, kUnitY},
        {"Y·Y", AxisAngle(kUnitY, Radians(30)), AxisAngle(kUnitY, Radians(60)), kUnitZ, kUnitX},
        {"identity", Quaternionf::Identity(), Quaternionf::Identity(), Vector3f(1, 2, 3), Vector3f(1, 2, 3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectVectorNear(c.expected, RotateVectorByQuat(c.a * c.b, c.v), 1e-6f);
        ExpectVectorNear(c.expected, RotateVectorByQuat(c.a, RotateVectorByQuat(c.b, c.v)), 1e-6f);
    }
}

TEST(Quaternion, RotatingAVectorMatchesTheRotationMatrix)
{
    const Quaternionf rotations[] = {
        AxisAngle(kUnitX, Radians(37)),
        AxisAngle(Normalize(Vector3f(1, -2, 3)), Radians(-120)),
        Normalize(Quaternionf(0.1f, 0.7f, -0.3f, 0.2f)),
    };
    const Vector3f v(0.5f, -1.5f, 2.0f);
    for (const Quaternionf& q : rotations)
    {
        Matrix3x3f m;
        QuaternionToMatrix3x3(q, m);
        ExpectVectorNear(m.MultiplyVector3(v), RotateVectorByQuat(q, v), 1e-5f);
        // The conjugate undoes the rotation.
        ExpectVectorNear(v, RotateVectorByQuat(Conjugate(q), RotateVectorByQuat(q, v)), 1e-5f);
    }
}

TEST(Quaternion, NormalizeSafeFallsBackToIdentityForTinyInput)
{
    struct Case
    {
        Quaternionf input, expected;
    } cases[] = {
        {Quaternionf(0, 0, 0, 2), Quaternionf(0, 0, 0, 1)},
        {Quaternionf(0, 3, 0, -4), Quaternionf(0, 0.6f, 0, -0.8f)},
        {Quaternionf(0, 0, 0, 0), Quaternionf::Identity()},
        {Quaternionf(1e-6f, 0, 0, 0), Quaternionf::Identity()},
        {Quaternionf(0, std::nanf(""), 0, 1), Quaternionf::Identity()},
    };
    for (const Case& c : cases)
        ExpectQuaternionNear(c.expected, NormalizeSafe(c.input), 1e-6f);
}

TEST(QuaternionSlerp, InterpolatesAlongTheShortestArc)
{
    const Quaternionf identity = Quaternionf::Identity();
    const Quaternionf yaw90 = AxisAngle(kUnitY, Radians(90));
    const Quaternionf yaw10 = AxisAngle(kUnitY, Radians(10));
    struct Case
    {
        const char* name;
        Quaternionf q1, q2;
        float t;
        Quaternionf expected;
    } cases[] = {
        {"start", identity, yaw90, 0.0f, identity},
        {"end", identity, yaw90, 1.0f, yaw90},
        {"half way", identity, yaw90, 0.5f, AxisAngle(kUnitY, Radians(45))},
        {"quarter way", identity, yaw90, 0.25f, AxisAngle(kUnitY, Radians(22.5f))},
        // -yaw90 is the same rotation; the blend must not go the long way round.
        {"negated target", identity, -yaw90, 0.5f, AxisAngle(kUnitY, Radians(45))},
        {"opposite signs of identity", identity, Quaternionf(0, 0, 0, -1), 0.5f, identity},
        // Close rotations blend linearly and come out unit length.
        {"nearly equal", identity, yaw10, 0.5f, AxisAngle(kUnitY, Radians(5))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Quaternionf result = QuaternionSlerp(c.q1, c.q2, c.t);
        ExpectQuaternionNear(c.expected, result, 1e-4f);
        EXPECT_NEAR(1.0f, Magnitude(result), 1e-5f);
    }
}

TEST(QuaternionAngularDistance, IsTheRotationAngleBetweenTwoRotations)
{
    const Quaternionf yaw90 = AxisAngle(kUnitY, Radians(90));
    struct Case
    {
        const char* name;
        Quaternionf q1, q2;
        float expected;
    } cases[] = {
        {"same", yaw90, yaw90, 0.0f},
        {"negated", yaw90, -yaw90, 0.0f},
        {"quarter turn", Quaternionf::Identity(), yaw90, Radians(90)},
        {"half turn", Quaternionf::Identity(), AxisAngle(kUnitX, Radians(180)), Radians(180)},
        // Rounding pushes the dot product past 1; that must not make acos fail.
        {"dot above one", Quaternionf(0, 0, 0, 1.0000001f), Quaternionf(0, 0, 0, 1.0000001f), 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.expected, QuaternionAngularDistance(c.q1, c.q2), 1e-3f);
    }
}
} // namespace
