// Float-to-half conversion: table contents, special values, truncation, and
// an exact round trip of every half value.
#include "Runtime/Numerics/HalfConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
float FromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Exact value of a half, computed independently of the tables.
float HalfToFloatReference(uint16_t half)
{
    const float sign = (half & 0x8000) ? -1.0f : 1.0f;
    const int exponent = (half >> 10) & 0x1F;
    const int mantissa = half & 0x3FF;
    if (exponent == 0)
        return sign * std::ldexp(static_cast<float>(mantissa), -24);
    if (exponent == 31)
        return FromBits((half & 0x8000u) << 16 | 0x7F800000u | static_cast<uint32_t>(mantissa) << 13);
    return sign * std::ldexp(static_cast<float>(mantissa + 1024), exponent - 25);
}

class HalfConversion : public testing::Test
{
protected:
    FloatToHalfTables m_Tables{};
};

TEST_F(HalfConversion, TablesAreBuiltOnFirstUse)
{
    ASSERT_EQ(0, m_Tables.initialised.load());
    EXPECT_EQ(0x3C00, FloatToHalf(m_Tables, 1.0f));
    EXPECT_EQ(1, m_Tables.initialised.load());
}

TEST_F(HalfConversion, TableEntriesFollowTheExponentRanges)
{
    BuildFloatToHalfTables(m_Tables);
    struct Case
    {
        int biasedExponent;
        uint16_t base;
        uint8_t shift;
    } cases[] = {
        {0, 0, 24},        // zero and float denormals
        {102, 0, 24},      // 2^-25: below the half range
        {103, 0x001, 23},  // 2^-24: smallest half denormal
        {112, 0x200, 14},  // 2^-15: largest half denormal exponent
        {113, 0x400, 13},  // 2^-14: smallest normal half
        {127, 0x3C00, 13}, // 1
        {142, 0x7800, 13}, // 2^15: largest finite half exponent
        {143, 0x7C00, 24}, // 2^16: overflow
        {254, 0x7C00, 24},
        {255, 0x7C00, 13}, // infinity and NaN
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.biasedExponent);
        EXPECT_EQ(c.base, m_Tables.base[c.biasedExponent]);
        EXPECT_EQ(c.shift, m_Tables.shift[c.biasedExponent]);
    }
}

TEST_F(HalfConversion, ConvertsSpecialAndBoundaryValues)
{
    struct Case
    {
        const char* name;
        float value;
        uint16_t expected;
    } cases[] = {
        {"zero", 0.0f, 0x0000},
        {"negative zero keeps its sign", -0.0f, 0x8000},
        {"one", 1.0f, 0x3C00},
        {"minus two", -2.0f, 0xC000},
        {"largest half", 65504.0f, 0x7BFF},
        {"truncated below infinity", 65535.0f, 0x7BFF},
        {"2^16 overflows", 65536.0f, 0x7C00},
        {"huge negative overflows", -1e30f, 0xFC00},
        {"infinity", INFINITY, 0x7C00},
        {"negative infinity", -INFINITY, 0xFC00},
        {"quiet NaN", FromBits(0x7FC00000), 0x7E00},
        {"NaN payload kept", FromBits(0xFF802000), 0xFC01},
        // Only dropped payload bits: still a NaN, never an infinity.
        {"NaN with low payload", FromBits(0x7F800001), 0x7E00},
        {"smallest normal", std::ldexp(1.0f, -14), 0x0400},
        {"largest denormal exponent", std::ldexp(1.0f, -15), 0x0200},
        {"smallest denormal", std::ldexp(1.0f, -24), 0x0001},
        {"negative smallest denormal", -std::ldexp(1.0f, -24), 0x8001},
        {"below the smallest denormal", std::ldexp(1.0f, -25), 0x0000},
        {"just below the smallest denormal", std::ldexp(1.99f, -25), 0x0000},
        {"float denormal", 1e-40f, 0x0000},
        {"negative float denormal", -1e-40f, 0x8000},
        {"half way rounds down", 1.0f + std::ldexp(1.0f, -11), 0x3C00},
        {"almost next rounds down", 1.0f + std::ldexp(1.99f, -11), 0x3C00},
        {"denormal truncates", std::ldexp(1.75f, -24), 0x0001},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, FloatToHalf(m_Tables, c.value));
    }
}

TEST_F(HalfConversion, EveryHalfSurvivesARoundTrip)
{
    for (uint32_t half = 0; half <= 0xFFFF; ++half)
    {
        const uint16_t converted = FloatToHalf(m_Tables, HalfToFloatReference(static_cast<uint16_t>(half)));
        if (converted != half)
        {
            ADD_FAILURE() << std::hex << "half 0x" << half << " came back as 0x" << converted;
            return;
        }
    }
}
} // namespace
