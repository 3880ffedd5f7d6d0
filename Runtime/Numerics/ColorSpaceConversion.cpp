// The sRGB curve and its inverse, with the single-precision constants the
// shaders' colour values are converted with.
#include "Runtime/Numerics/ColorSpaceConversion.h"

#include <cmath>

#include "Runtime/Numerics/ColorRGBAf.h"

// Converts colour components between gamma and linear space, using the sRGB curve below 1 and a
// plain power from 1 upwards.
float GammaToLinearSpace(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return powf((value + 0.055f) / 1.055f, 2.4f);
    return powf(value, 2.2f);
}

float LinearToGammaSpace(float value)
{
    // Handled first, because powf of a negative base with a fractional exponent is NaN.
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value < 1.0f)
        return 1.055f * powf(value, 0.41666f) - 0.055f;
    return powf(value, 0.45454547f);
}

ColorRGBA32 GammaToLinearSpace(const ColorRGBA32& color)
{
    constexpr float kByte = 1.0f / 255.0f;
    // Byte 128 becomes about 0.216 and is stored as 55; alpha rounds back to its own byte.
    return ColorRGBAf{GammaToLinearSpace(color.r * kByte), GammaToLinearSpace(color.g * kByte),
                      GammaToLinearSpace(color.b * kByte), color.a * kByte}
        .ToRGBA32();
}
