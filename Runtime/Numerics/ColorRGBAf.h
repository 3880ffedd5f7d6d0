// ColorRGBAf: a colour of four floats r, g, b, a. Its stored form
// "ColorRGBA" (four "float" members) is defined with the math
// serialization traits (Serialize/MathSerializeTraits.h).
#pragma once

#include <type_traits>

struct ColorRGBAf
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

static_assert(sizeof(ColorRGBAf) == 16 && std::is_trivially_copyable_v<ColorRGBAf>, "ColorRGBAf is four floats");
