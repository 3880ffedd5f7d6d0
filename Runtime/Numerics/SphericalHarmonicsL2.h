// SphericalHarmonicsL2: incident RGB light as spherical harmonics of order 3
// (bands 0-2), nine coefficients per channel, red first. Light probes and
// the ambient probe are built and combined with it; the light-probe
// interpolation converts it to gamma space when rendering in gamma.
#pragma once

#include "Runtime/Numerics/Vector3.h"

struct SphericalHarmonicsL2
{
    static constexpr int kCoefficientCount = 9;
    static constexpr int kChannelCount = 3;
    static constexpr int kFloatCount = kCoefficientCount * kChannelCount;
    static constexpr int kL1FloatCount = 12;

    // Coefficient k of channel c at c * 9 + k.
    float coefficients[kFloatCount];

    float& At(int channel, int k) { return coefficients[channel * kCoefficientCount + k]; }
    float At(int channel, int k) const { return coefficients[channel * kCoefficientCount + k]; }

    void SetZero();
    SphericalHarmonicsL2& operator+=(const SphericalHarmonicsL2& other);
    void AddWeighted(const SphericalHarmonicsL2& other, float weight);
    // Adds to coefficient 0 of each channel, unscaled.
    void AddAmbient(float red, float green, float blue);
    // The direction is used as given: callers pass a unit vector.
    void AddDirectionalLight(const Vector3f& direction, float red, float green, float blue);
    // Per channel: constant, x, y, z at 4c .. 4c+3; band 2 is zero.
    void FromL1(const float l1[kL1FloatCount]);
    void AddWeightedL1(const float l1[kL1FloatCount], float weight);
    void ConvertLinearToGamma();
};

// The basis functions at a unit direction, k = 0..8.
void EvaluateSphericalHarmonicsBasis(const Vector3f& direction, float basis[SphericalHarmonicsL2::kCoefficientCount]);
