// The sRGB curve pair: its segments, the exact exponents of the inverse,
// values of 1 and above, and negative values.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Numerics/ColorSpaceConversion.h"

namespace
{
TEST(ColorSpaceConversion, SegmentsAndRoundTrip)
{
    struct Case
    {
        float gamma;
        float linear;
    };
    const Case cases[] = {
        {0.0f, 0.0f},
        {0.04045f, 0.04045f / 12.92f},
        {0.5f, powf((0.5f + 0.055f) / 1.055f, 2.4f)},
        {2.0f, powf(2.0f, 2.2f)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.linear, GammaToLinearSpace(c.gamma)) << c.gamma;
        EXPECT_NEAR(c.gamma, LinearToGammaSpace(c.linear), 1e-4f) << c.gamma;
    }
    EXPECT_NEAR(0.214f, GammaToLinearSpace(0.5f), 1e-3f);
}

TEST(ColorSpaceConversion, InverseUsesItsExactConstants)
{
    EXPECT_EQ(1.055f * powf(0.25f, 0.41666f) - 0.055f, LinearToGammaSpace(0.25f));
    EXPECT_EQ(powf(4.0f, 0.45454547f), LinearToGammaSpace(4.0f));
    EXPECT_EQ(0.002f * 12.92f, LinearToGammaSpace(0.002f));
    // Negative values convert forward but read back as 0.
    EXPECT_EQ(-0.5f / 12.92f, GammaToLinearSpace(-0.5f));
    EXPECT_EQ(0.0f, LinearToGammaSpace(-0.5f / 12.92f));
}
}  // namespace
