// Quaternions: product order, vector rotation, interpolation and distance.
#include "Runtime/Numerics/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Numerics/QuaternionMatrix.h"
#include "Tests/Runtime/Numerics/NumericsTestSupport.h"

namespace
{

// Checks quaternion operations against simpler routes to the same answer: products against two
// rotations in turn, vector rotation against the matrix, and the bounded comparison against plain
// dot products. Interpolation, normalising and angular distance are compared with known angles and
// values. Since q and -q are one rotation, several tables include a negated input, to show that
// the sign does not change which rotation is meant.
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
        // Applying b and then a by hand must agree with the single product a * b, which pins the
        // order independently of the table.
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
    // Not of unit length, so a rotation that rescaled its vector would show.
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
    // Normalising keeps the sign: (0, 3, 0, -4) has length 5 and becomes (0, 0.6, 0, -0.8), not
    // its negation. The NaN entry must give the whole identity, even though its w is a usable 1.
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

// The side-by-side sums give the answer of the two dot products term by
// term, also where the sum lands exactly on the bound and one rounding
// in another order would flip it.
TEST(Quaternion, SameRotationWithinABoundAnswersAsTheDotProducts)
{
    // The bound limits the squared distance from a to b or to -b, and a distance equal to it still
    // counts. With a NaN both comparisons are false, so the answer is false.
    auto reference = [](const Quaternionf& a, const Quaternionf& b, float bound) {
        const Quaternionf difference = a - b;
        const Quaternionf opposite = a + b;
        return Dot(difference, difference) <= bound || Dot(opposite, opposite) <= bound;
    };
    const float nan = std::nanf("");
    const Quaternionf turned(0.0f, 0.7071068f, 0.0f, 0.7071068f);
    struct Case
    {
        Quaternionf a, b;
        // A squared length: the third case differs by about 9.3e-5 in y, whose square of 8.7e-9 is
        // above 1e-10.
        float bound;
        bool same;
    } cases[] = {
        {turned, turned, 1e-10f, true},
        {-turned, turned, 1e-10f, true},
        {Quaternionf(0, 0.7072f, 0, 0.7071068f), turned, 1e-10f, false},
        {Quaternionf(nan, 0, 0, 1), Quaternionf::Identity(), 1e-10f, false},
        {Quaternionf::Identity(), Quaternionf(0, 0, 0, nan), 1e-10f, false},
        {Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, 1), 0.0f, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.same, IsSameRotationWithin(c.a, c.b, c.bound)) << c.a.x << " " << c.a.y << " " << c.a.w;
        // Checks the reference itself against the table before the random loop below relies on it.
        EXPECT_EQ(c.same, reference(c.a, c.b, c.bound));
    }

    uint32_t seed = 12345u;
    // The fixed seed makes each run use the same numbers, and unsigned overflow wraps by
    // definition. The upper 24 bits divided by 2^24 fit a float exactly, giving values from 0 up
    // to but not including 1.
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 4000; ++i)
    {
        const Quaternionf b(next() * 2 - 1, next() * 2 - 1, next() * 2 - 1, next() * 2 - 1);
        // Terms of unlike sizes, so that the order of the sums matters.
        Quaternionf delta;
        // The exponent runs from -3 down to nearly -9, so one component can be up to a million
        // times larger in scale than another.
        for (float* component : {&delta.x, &delta.y, &delta.z, &delta.w})
            *component = (next() - 0.5f) * std::pow(10.0f, -3.0f - 6.0f * next());
        // Even rounds put a near b and odd rounds near -b, so both halves of the comparison get to
        // decide.
        const Quaternionf a = (i % 2 == 0 ? b : -b) + delta;
        const Quaternionf difference = a - b;
        const Quaternionf opposite = a + b;
        const float nearest = std::min(Dot(difference, difference), Dot(opposite, opposite));
        // The bound nearest lies exactly on the edge and must give true. One float step lower must
        // give false, unless nearest is already 0. A sum rounded differently from the reference
        // would fail here.
        for (float bound : {1e-10f, nearest, std::nextafter(nearest, 0.0f)})
            ASSERT_EQ(reference(a, b, bound), IsSameRotationWithin(a, b, bound)) << i << " " << bound;
    }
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
        // Compares component by component, so the sign counts too: the negated target must give
        // +45° about Y and not the negated quaternion.
        ExpectQuaternionNear(c.expected, result, 1e-4f);
        // A linear blend needs renormalising: half way between identity and 10° it has length
        // cos(2.5°) ≈ 0.99905, far outside this tolerance.
        EXPECT_NEAR(1.0f, Magnitude(result), 1e-5f);
    }
}

// The angle is twice the arc cosine of the dot product without its sign. Identity and yaw90 have
// the dot product cos 45°, which gives 2·45° = 90°, and a negated quaternion gives 0.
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
        // The tolerance is wide because acos is steep near 1: a dot product just 6e-8 below 1
        // already gives an angle of about 7e-4.
        EXPECT_NEAR(c.expected, QuaternionAngularDistance(c.q1, c.q2), 1e-3f);
    }
}
} // namespace
