// ColorRGBAf: a colour of four floats r, g, b, a. Its stored form
// "ColorRGBA" (four "float" members) is defined with the math
// serialization traits (Serialize/MathSerializeTraits.h).
#pragma once

#include <type_traits>

struct ColorRGBA32;

struct ColorRGBAf
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    // Each component clamped to [0, 1] and scaled to a byte, rounding to
    // nearest; a NaN component gives 0.
    ColorRGBA32 ToRGBA32() const;
};

static_assert(sizeof(ColorRGBAf) == 16 && std::is_trivially_copyable_v<ColorRGBAf>, "ColorRGBAf is four floats");
