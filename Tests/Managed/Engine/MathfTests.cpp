// The scalar math: tolerant comparison, rounding of halves, the sign of
// zero, periodic functions, inverse interpolation, smoothing and the
// limits of the integer conversions.
#include <gtest/gtest.h>

#include <limits>

#include "Managed/Engine/Mathf.h"
#include "Tests/Managed/Engine/ValueTestSupport.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{
using MoxelEngine::Mathf;
using valuetests::Raised;

// The first pair differs by about 5e-7 and passes, the second by about 2e-6 and fails. Near zero
// the relative tolerance vanishes and the floor decides: eight epsilons are about 1.1e-44, so
// 2e-44 is already too far.
TEST(MathfApproximately, ComparesRelativelyWithAFloorOfEightEpsilons)
{
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000005f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.000002f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-45f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 2e-44f));  // about fourteen of the smallest floats
    EXPECT_EQ(1.401298e-45f, Mathf::Epsilon);
}

TEST(MathfRounding, RoundsHalvesAwayFromZeroAndSaturatesIntegers)
{
    struct Case
    {
        float value;
        float round;
        int32_t roundToInt, ceilToInt, floorToInt;
    };
    // Halves go away from zero, so 2.5 gives 3 where rounding to even would give 2. Values beyond
    // the int32 range, such as 1e10, stop at the nearest limit.
    const Case kCases[] = {
        {0.5f, 1, 1, 1, 0},
        {-0.5f, -1, -1, 0, -1},
        {2.5f, 3, 3, 3, 2},
        {-2.5f, -3, -3, -2, -3},
        {1e10f, 1e10f, 2147483647, 2147483647, 2147483647},
        {-1e10f, -1e10f, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.round, Mathf::Round(c.value));
        EXPECT_EQ(c.roundToInt, Mathf::RoundToInt(c.value));
        EXPECT_EQ(c.ceilToInt, Mathf::CeilToInt(c.value));
        EXPECT_EQ(c.floorToInt, Mathf::FloorToInt(c.value));
    }
    // A plain C++ cast of NaN to an integer is undefined, so the conversion has to handle it
    // explicitly.
    EXPECT_EQ(0, Mathf::RoundToInt(kNaN));
}

TEST(MathfSign, IsOneForBothZerosAndMinusOneForNaN)
{
    EXPECT_EQ(1.0f, Mathf::Sign(0.0f));
    EXPECT_EQ(1.0f, Mathf::Sign(-0.0f));
    EXPECT_EQ(-1.0f, Mathf::Sign(-3.0f));
    // NaN fails every ordered comparison, so it ends up on the negative side, while -0.0 compares
    // equal to zero and counts as positive.
    EXPECT_EQ(-1.0f, Mathf::Sign(kNaN));
}

TEST(MathfPeriodic, RepeatsAndPingPongsOverTheLength)
{
    // The result takes the sign of the length: -1 + 3 = 2, where fmod would give -1.
    EXPECT_EQ(2.0f, Mathf::Repeat(-1, 3));
    EXPECT_EQ(1.0f, Mathf::Repeat(7, 3));
    // One full period is 6: 4 is one past the peak at 3, so it comes back to 2, and 7 wraps to 1.
    EXPECT_EQ(2.0f, Mathf::PingPong(4, 3));
    EXPECT_EQ(1.0f, Mathf::PingPong(7, 3));
    EXPECT_NE(Mathf::Repeat(1, 0), Mathf::Repeat(1, 0));  // NaN, not a fault
}

TEST(MathfInverseLerp, HandlesBothDirectionsAndAnEmptyRange)
{
    EXPECT_EQ(0.75f, Mathf::InverseLerp(10, 0, 2.5f));
    EXPECT_EQ(0.25f, Mathf::InverseLerp(0, 10, 2.5f));
    // Equal ends would divide zero by zero, so this case must return 0 by itself.
    EXPECT_EQ(0.0f, Mathf::InverseLerp(5, 5, 5));
    EXPECT_EQ(1.0f, Mathf::InverseLerp(0, 10, 20));
    // (-5 - 10) / (0 - 10) is 1.5, clamped to 1.
    EXPECT_EQ(1.0f, Mathf::InverseLerp(10, 0, -5));
    EXPECT_EQ(0.0f, Mathf::InverseLerp(kNaN, 1, 0.5f));
}

TEST(MathfSmoothDamp, ReturnsExactlyTheTargetAndNoVelocityWhenItWouldOvershoot)
{
    // Moving down towards 0 from 1 with a velocity that carries past it.
    float velocity = -100.0f;
    // velocity is read and written through a reference, so the caller has to keep it between
    // steps.
    EXPECT_EQ(0.0f, Mathf::SmoothDamp(1.0f, 0.0f, velocity, 0.3f, 1000.0f, 0.1f));
    EXPECT_EQ(0.0f, velocity);

    // A gentle step stays short of the target and keeps a velocity.
    velocity = 0.0f;
    const float step = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 1000.0f, 0.02f);
    EXPECT_GT(step, 0.0f);
    EXPECT_LT(step, 10.0f);
    EXPECT_GT(velocity, 0.0f);
}

TEST(MathfLimits, ClampMinMaxAndLerpBehaveOnTheEdges)
{
    EXPECT_EQ(0.0f, Mathf::Clamp01(-1));
    EXPECT_EQ(1.0f, Mathf::Clamp01(2));
    EXPECT_EQ(3, Mathf::Clamp(5, 1, 3));
    EXPECT_EQ(1, Mathf::Clamp(-5, 1, 3));
    // The factor 5 is clamped to 1; unclamped, the result would be 10.
    EXPECT_EQ(2.0f, Mathf::Lerp(0, 2, 5));
    EXPECT_EQ(2.0f, Mathf::Log(4, 2));
    // NaN is the only value unequal to itself. Dividing by the logarithm of 1 would give infinity
    // and fail here, so base 1 needs its own case.
    EXPECT_NE(Mathf::Log(4, 1), Mathf::Log(4, 1));
    EXPECT_EQ(8.0f, Mathf::Pow(2, 3));

    const ostrac::Array<float> empty = ostrac::Array<float>::Create(0);
    EXPECT_EQ(0.0f, Mathf::Min(empty));
    EXPECT_EQ(0.0f, Mathf::Max(empty));
    ostrac::Array<float> values = ostrac::Array<float>::Create(3);
    values[0] = 2;
    values[1] = -1;
    values[2] = 5;
    EXPECT_EQ(-1.0f, Mathf::Min(values));
    EXPECT_EQ(5.0f, Mathf::Max(values));
    // A default-constructed Array is null and raises, unlike the empty array from Create(0), which
    // gives 0.
    EXPECT_EQ("NullReferenceException: ", Raised([] { Mathf::Min(ostrac::Array<float>()); }));
}
}  // namespace
