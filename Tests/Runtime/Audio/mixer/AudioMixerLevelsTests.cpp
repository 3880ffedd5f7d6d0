// The transition curves at the points that tell them apart, the fast
// decibel conversions against the exact ones, at their floor and at levels
// from files and scripts that would break the exponent, and the vectorising
// base-2 logarithm and power against the library's over the float range.
#include "Runtime/Audio/mixer/AudioMixerLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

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
// Positive floats by their bits: a stride through the whole range, which
// crosses every exponent, plus the edges where the reductions switch.
std::vector<float> PositiveFloats()
{
    std::vector<float> values;
    for (uint32_t bits = 1; bits < 0x7F800000u; bits += 4093u)
        values.push_back(std::bit_cast<float>(bits));
    const uint32_t edges[] = {0x00000001u, 0x00000002u, 0x007FFFFFu, 0x00800000u, 0x00800001u, 0x3F3504F2u, 0x3F3504F3u,
                              0x3F3504F4u, 0x3F7FFFFFu, 0x3F800000u, 0x3F800001u, 0x3FB504F3u, 0x7F7FFFFFu};
    for (uint32_t bits : edges)
        values.push_back(std::bit_cast<float>(bits));
    return values;
}

TEST(AudioMixerLevels, VectorLog2FollowsTheLibraryOverEveryPositiveFloat)
{
    for (float x : PositiveFloats())
    {
        const double exact = std::log2(static_cast<double>(x));
        ASSERT_NEAR(exact, VectorLog2(x), 2e-7 * std::max(1.0, std::fabs(exact))) << std::hexfloat << x;
    }
    EXPECT_EQ(-149.0f, VectorLog2(std::numeric_limits<float>::denorm_min()));
    EXPECT_EQ(0.0f, VectorLog2(1.0f));
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), VectorLog2(0.0f));
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), VectorLog2(-0.0f));
    EXPECT_EQ(std::numeric_limits<float>::infinity(), VectorLog2(std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(std::isnan(VectorLog2(-1.0f)));
    EXPECT_TRUE(std::isnan(VectorLog2(-std::numeric_limits<float>::denorm_min())));
    EXPECT_TRUE(std::isnan(VectorLog2(std::numeric_limits<float>::quiet_NaN())));
}

TEST(AudioMixerLevels, VectorExp2FollowsTheLibraryFromUnderflowToOverflow)
{
    const float smallestNormal = std::numeric_limits<float>::min();
    std::vector<float> arguments;
    // Both signs of every magnitude up to 200, by their bits, and the integers and halves round the ends.
    for (uint32_t bits = 0; bits <= 0x43480000u; bits += 1021u)
    {
        arguments.push_back(std::bit_cast<float>(bits));
        arguments.push_back(-std::bit_cast<float>(bits));
    }
    for (float x = -152.0f; x <= 130.0f; x += 0.5f)
        arguments.push_back(x);
    for (float x : arguments)
    {
        const double exact = std::exp2(static_cast<double>(x));
        const float ours = VectorExp2(x);
        if (exact > std::numeric_limits<float>::max())
            ASSERT_EQ(std::numeric_limits<float>::infinity(), ours) << std::hexfloat << x;
        else if (exact >= smallestNormal)
            ASSERT_NEAR(exact, ours, 3e-7 * exact) << std::hexfloat << x;
        else
            ASSERT_NEAR(exact, ours, 1e-44) << std::hexfloat << x;
    }
    EXPECT_EQ(1.0f, VectorExp2(0.0f));
    EXPECT_EQ(1.0f, VectorExp2(-0.0f));
    EXPECT_EQ(0.5f, VectorExp2(-1.0f));
    EXPECT_EQ(std::numeric_limits<float>::infinity(), VectorExp2(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(0.0f, VectorExp2(-std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(std::isnan(VectorExp2(std::numeric_limits<float>::quiet_NaN())));
}
}  // namespace
