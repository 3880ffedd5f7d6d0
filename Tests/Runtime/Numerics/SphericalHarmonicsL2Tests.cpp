// Spherical harmonics probes: arithmetic, directional lights, conversion from
// order 2, and the linear-to-gamma conversion against the function it stands for.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Numerics/SphericalHarmonicsL2.h"

namespace
{
constexpr float kTolerance = 1e-5f;
constexpr float kDirectionalScale = 2.956793f;

SphericalHarmonicsL2 Zero()
{
    SphericalHarmonicsL2 probe;
    probe.SetZero();
    return probe;
}

SphericalHarmonicsL2 Counting()
{
    SphericalHarmonicsL2 probe;
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        probe.coefficients[i] = 0.5f + static_cast<float>(i);
    return probe;
}

TEST(SphericalHarmonicsL2, SumWeightedSumAndAmbient)
{
    SphericalHarmonicsL2 probe = Counting();
    probe += Counting();
    probe.AddWeighted(Counting(), -0.5f);
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_FLOAT_EQ(1.5f * Counting().coefficients[i], probe.coefficients[i]) << i;

    SphericalHarmonicsL2 ambient = Zero();
    ambient.AddAmbient(0.25f, 0.5f, 2.0f);
    for (int channel = 0; channel < 3; ++channel)
        for (int k = 0; k < 9; ++k)
        {
            const float expected = k != 0 ? 0.0f : (channel == 0 ? 0.25f : channel == 1 ? 0.5f : 2.0f);
            EXPECT_EQ(expected, ambient.At(channel, k)) << channel << " " << k;
        }
}

TEST(SphericalHarmonicsL2, DirectionalLightAlongY)
{
    SphericalHarmonicsL2 probe = Zero();
    probe.AddDirectionalLight(Vector3f(0, 1, 0), 1, 1, 1);
    const float expected[9] = {
        kDirectionalScale * 0.2820948f * 0.2820948f,
        kDirectionalScale * -0.48860252f * -0.32573497f,
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        kDirectionalScale * 0.9461747f * (-1.0f / 3.0f) * 0.07884789f,
        0.0f,
        kDirectionalScale * 0.54627424f * -1.0f * 0.13656854f,
    };
    for (int channel = 0; channel < 3; ++channel)
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(expected[k], probe.At(channel, k), kTolerance) << channel << " " << k;
}

TEST(SphericalHarmonicsL2, DirectionalLightScalesPerChannel)
{
    SphericalHarmonicsL2 white = Zero();
    white.AddDirectionalLight(Vector3f(0.6f, 0.0f, 0.8f), 1, 1, 1);
    SphericalHarmonicsL2 tinted = Zero();
    tinted.AddDirectionalLight(Vector3f(0.6f, 0.0f, 0.8f), 2, 0, 0.5f);
    for (int k = 0; k < 9; ++k)
    {
        EXPECT_FLOAT_EQ(2.0f * white.At(0, k), tinted.At(0, k)) << k;
        EXPECT_EQ(0.0f, tinted.At(1, k)) << k;
        EXPECT_FLOAT_EQ(0.5f * white.At(2, k), tinted.At(2, k)) << k;
    }
}

TEST(SphericalHarmonicsL2, FromL1ReordersToConstantYZX)
{
    const float l1[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    SphericalHarmonicsL2 probe = Counting();
    probe.FromL1(l1);
    for (int channel = 0; channel < 3; ++channel)
    {
        const float* source = l1 + 4 * channel;
        EXPECT_EQ(source[0], probe.At(channel, 0));
        EXPECT_EQ(source[2], probe.At(channel, 1));
        EXPECT_EQ(source[3], probe.At(channel, 2));
        EXPECT_EQ(source[1], probe.At(channel, 3));
        for (int k = 4; k < 9; ++k)
            EXPECT_EQ(0.0f, probe.At(channel, k));
    }

    SphericalHarmonicsL2 target = Counting();
    target.AddWeightedL1(l1, 0.0f);
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_EQ(Counting().coefficients[i], target.coefficients[i]) << i;
    target.AddWeightedL1(l1, 2.0f);
    EXPECT_EQ(Counting().At(1, 1) + 2.0f * l1[6], target.At(1, 1));
}

TEST(SphericalHarmonicsL2, LinearToGammaOfZeroAndConstantProbes)
{
    SphericalHarmonicsL2 zero = Zero();
    zero.ConvertLinearToGamma();
    for (float coefficient : zero.coefficients)
        EXPECT_EQ(0.0f, coefficient);

    const float constants[3] = {0.3f, 1.0f, 2.5f};
    SphericalHarmonicsL2 constant = Zero();
    constant.AddAmbient(constants[0], constants[1], constants[2]);
    constant.ConvertLinearToGamma();
    for (int channel = 0; channel < 3; ++channel)
    {
        // f stays constant: f2_0 = Y0 f0^2 and f3_0 = Y0^2 f0^3.
        const float a = constants[channel];
        const float y0 = 0.2820948f;
        const float g = 2.3f * a - 2.05455f * y0 * a * a + 0.754545f * y0 * y0 * a * a * a;
        EXPECT_NEAR(g * 3.5449078f * y0, constant.At(channel, 0), 1e-4f) << channel;
        for (int k = 1; k < 9; ++k)
            EXPECT_NEAR(0.0f, constant.At(channel, k), kTolerance) << channel << " " << k;
    }
}

// The converted probe's lighting function is the polynomial of the
// original's; checked at the light's own direction, where the order-3
// truncation of a directional light is still smooth.
TEST(SphericalHarmonicsL2, LinearToGammaProductsMatchSquaringTheFunction)
{
    // A probe whose function is a + b*y: its square's band-0 and band-1
    // projections are known in closed form.
    const float a = 0.4f, b = 0.2f;
    SphericalHarmonicsL2 probe = Zero();
    // Function coefficients f0 = a / Y0, f1 = -b / 0.48860252 give F = a + b*y.
    const float f0 = a / 0.2820948f, f1 = -b / 0.48860252f;
    probe.At(0, 0) = f0 / 0.2820948f * 0.2820948f;
    probe.At(0, 1) = f1 / 0.33820426f * -0.32573497f;
    SphericalHarmonicsL2 converted = probe;
    converted.ConvertLinearToGamma();

    // F^2 = a^2 + 2ab y + b^2 y^2; F^3 = a^3 + 3a^2 b y + 3ab^2 y^2 + b^3 y^3.
    // Band 0 of y^2 is 1/3, of y and y^3 is 0, so the projected constant is:
    const float constantOfSquare = a * a + b * b / 3.0f;
    const float constantOfCube = a * a * a + a * b * b;
    const float g0 = 2.3f * a - 2.05455f * constantOfSquare + 0.754545f * constantOfCube;
    // Band-0 coefficient of the function g0 is g0 / Y0, scaled back into a probe.
    EXPECT_NEAR(g0 / 0.2820948f * 3.5449078f * 0.2820948f, converted.At(0, 0), 1e-4f);
    // Other channels hold zero and stay zero.
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(0.0f, converted.At(1, k), kTolerance);
}
}  // namespace
