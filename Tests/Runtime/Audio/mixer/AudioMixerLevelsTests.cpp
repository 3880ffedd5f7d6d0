// The transition curves at the points that tell them apart, and the fast
// decibel conversions against the exact ones, at their floor and at levels
// from files and scripts that would break the exponent.
#include "Runtime/Audio/mixer/AudioMixerLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace audiomixer;

TEST(AudioMixerLevels, TransitionCurvesFromMinusTenToTen)
{
    struct Case
    {
        uint32_t type;
        float p;
        float expected;
    } cases[] = {
        {0, 0.25f, -5.0f},
        {0, 1.0f, 10.0f},
        // Smoothstep: halfway at 0.5, 15.625 % of the way at 0.25.
        {1, 0.5f, 0.0f},
        {1, 0.25f, -10.0f + 0.15625f * 20.0f},
        {1, -0.5f, -10.0f},
        {2, 0.5f, -5.0f},
        {3, 0.25f, 0.0f},
        {4, 0.0f, -10.0f},
        {4, 1e-6f, 10.0f},
        {5, 0.999f, -10.0f},
        {5, 1.0f, 10.0f},
        {6, 0.5f, 0.0f},
        {6, 1.0f, 0.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << test.type << " at " << test.p);
        EXPECT_FLOAT_EQ(test.expected, EvaluateTransitionCurve(test.type, -10.0f, 10.0f, test.p));
    }
    // Equal ends give the end whatever the curve.
    EXPECT_EQ(3.0f, EvaluateTransitionCurve(6, 3.0f, 3.0f, 0.5f));
}

TEST(AudioMixerLevels, DecibelToLinearFollowsTheExactGain)
{
    EXPECT_EQ(0.0f, DecibelToLinear(-80.0f));
    EXPECT_EQ(0.0f, DecibelToLinear(-200.0f));
    EXPECT_NEAR(1.0f, DecibelToLinear(0.0f), 1e-6f);
    for (float level = -79.5f; level <= 24.0f; level += 0.5f)
    {
        const float exact = std::pow(10.0f, level / 20.0f);
        // The quadratic fit of 2^f is within about 0.6 %.
        EXPECT_NEAR(exact, DecibelToLinear(level), exact * 0.007f) << level;
    }
    EXPECT_NEAR(std::pow(10.0f, -6.0f), DecibelToPowerRatio(-60.0f), 1e-8f);
    EXPECT_NEAR(1e-8f, DecibelToPowerRatio(-80.0f), 1e-10f);
}

TEST(AudioMixerLevels, LevelsThatWouldBreakTheExponentStayFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(0.0f, DecibelToLinear(nan));
    EXPECT_EQ(0.0f, DecibelToPowerRatio(nan));
    // Above about 765 dB the exponent would spill out of its field.
    for (float level : {800.0f, 5000.0f, infinity})
    {
        SCOPED_TRACE(level);
        const float gain = DecibelToLinear(level);
        EXPECT_TRUE(std::isfinite(gain));
        EXPECT_GT(gain, 1e38f);
    }
    EXPECT_TRUE(std::isfinite(DecibelToPowerRatio(infinity)));
    EXPECT_GE(DecibelToPowerRatio(-infinity), 0.0f);
    EXPECT_LT(DecibelToPowerRatio(-infinity), 1e-37f);
}
}  // namespace
