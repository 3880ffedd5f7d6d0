// Colours: the byte conversion's clamping and rounding, Lerp's clamped
// factor, the default alpha, hash codes, Equals and texts.
#include <gtest/gtest.h>

#include <limits>

#include "Managed/Engine/Color.h"
#include "Managed/Engine/Color32.h"
#include "Tests/Managed/Engine/ValueTestSupport.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{
using MoxelEngine::Color;
using MoxelEngine::Color32;
using valuetests::Box;
using valuetests::Text;

// Pins the exact numbers of Color and Color32: conversion in both directions, interpolation,
// equality, hash codes and printed text. Comparisons of whole colours box the expected value and
// use Equals, which needs the same type as well as the same components.
TEST(Color32Conversion, ClampsEachChannelAndTruncatesTheProduct)
{
    struct Case
    {
        float channel;
        uint8_t expected;
    };
    // The product with 255 is cut, not rounded: 0.999 gives 254.745 and so 254, and 0.5 gives
    // 127.5 and so 127. NaN must end as 0.
    const Case kCases[] = {{-0.5f, 0}, {0.999f, 254}, {1.0f, 255}, {7.0f, 255}, {0.5f, 127}, {kNaN, 0}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.channel);
        const Color32 converted = Color(c.channel, 0, 0, c.channel);
        EXPECT_EQ(c.expected, converted.r);
        EXPECT_EQ(c.expected, converted.a);
    }
}

TEST(Color32Conversion, EveryByteSurvivesTheRoundTripThroughColor)
{
    for (int byte = 0; byte < 256; ++byte)
    {
        const Color32 original(static_cast<uint8_t>(byte), static_cast<uint8_t>(255 - byte), 0, 255);
        // Truncation makes this trip delicate: a product falling just below the whole number would
        // lose one.
        const Color32 back = static_cast<Color>(original);
        ASSERT_EQ(original.r, back.r) << byte;
        ASSERT_EQ(original.g, back.g) << byte;
    }
}

TEST(ColorLerp, ClampsTheFactor)
{
    const Color a(0.1f, 0.2f, 0.3f, 0.4f), b(0.9f, 0.8f, 0.7f, 0.6f);
    // Without the clamp a factor of 2 would carry red to 1.7.
    EXPECT_TRUE(Color::Lerp(a, b, 2).Equals(Box(Color::Lerp(a, b, 1)).Get()));
    EXPECT_TRUE(Color::Lerp(a, b, -1).Equals(Box(a).Get()));
    EXPECT_TRUE(Color::Lerp(a, b, 1).Equals(Box(b).Get()));
}

TEST(ColorValues, KeepTheirNamedComponentsAndDefaultAlpha)
{
    EXPECT_EQ(1.0f, Color(0.2f, 0.4f, 0.6f).a);
    EXPECT_EQ(235.0f / 255.0f, Color::yellow().g);
    EXPECT_EQ(4.0f / 255.0f, Color::yellow().b);
    const Color scaled = Color(0.5f, 0.5f, 0.5f, 0.5f) * 2;
    EXPECT_TRUE(scaled.Equals(Box(Color::white()).Get()));
    // The same four numbers in a Vector4 are not an equal colour.
    EXPECT_FALSE(Color::red().Equals(Box(MoxelEngine::Vector4(1, 0, 0, 1)).Get()));
    // Equals treats NaN as equal to NaN, unlike the float operator ==.
    EXPECT_TRUE(Color(kNaN, 0, 0, 1).Equals(Box(Color(kNaN, 0, 0, 1)).Get()));
}

TEST(ColorHashCodes, AreThoseOfTheColourAsAVector)
{
    EXPECT_EQ(1065353216, Color(1, 0, 0, 0).GetHashCode());
    EXPECT_EQ(MoxelEngine::Vector4(0.1f, 0.2f, 0.3f, 0.4f).GetHashCode(), Color(0.1f, 0.2f, 0.3f, 0.4f).GetHashCode());
}

TEST(ColorText, PrintsThreeDecimalsForFloatsAndIntegersForBytes)
{
    EXPECT_EQ("RGBA(1.000, 0.922, 0.016, 1.000)", Text(Color::yellow().ToString()));
    EXPECT_EQ("RGBA(255, 0, 7, 128)", Text(Color32(255, 0, 7, 128).ToString()));
}
}  // namespace
