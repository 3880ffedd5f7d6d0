// The byte form of a float colour: clamped, rounded to nearest, and a NaN
// component read as 0 instead of an undefined conversion.
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/ColorRGBAf.h"

namespace
{
TEST(ColorRGBAfToRGBA32, ClampsRoundsAndMapsNaNToZero)
{
    struct Case
    {
        float component;
        uint8_t expected;
    };
    const Case kCases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {-0.5f, 0},
        {7.0f, 255},
        {0.5f, 128},              // 127.5 + 0.5 truncates to 128
        {0.499f, 127},
        {1.0f / 255.0f, 1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {-std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 255},
        {-std::numeric_limits<float>::infinity(), 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.component);
        const ColorRGBA32 converted = ColorRGBAf{c.component, 0.25f, 1.0f, c.component}.ToRGBA32();
        EXPECT_EQ(c.expected, converted.r);
        EXPECT_EQ(64, converted.g);
        EXPECT_EQ(255, converted.b);
        EXPECT_EQ(c.expected, converted.a);
    }
}
}  // namespace
