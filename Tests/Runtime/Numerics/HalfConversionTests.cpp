// Half floats: the truncating converter (table contents, special values,
// truncation) and the rounding pair (exact half-to-float, rounding, the slow
// path), each with an exact round trip of every half value.
#include "Runtime/Numerics/HalfConversion.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Two families of float and half converters are checked against worked bit patterns and against
// HalfToFloatReference, which uses the bit fields alone. FloatToHalfTruncated takes its tables as
// an argument, and each HalfConversion test starts with an unbuilt set. HalfToFloat, FloatToHalf
// and the row functions take no tables, so RoundingHalfConversion calls InitHalfTables before each
// test. The families differ over ties, negative zero and some NaNs, so their expected values can't
// be exchanged.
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
    // An exponent of zero means zero or a denormal, with no implied leading bit: 0x0001 is 1 *
    // 2^-24. Multiplying by the sign keeps 0x8000 as negative zero.
    if (exponent == 0)
        return sign * std::ldexp(static_cast<float>(mantissa), -24);
    // Infinities and NaNs are put together from bits so that the NaN payload is kept. The sign
    // moves from bit 15 to bit 31 and the payload up by 13: 0x7E00 becomes 0x7FC00000.
    if (exponent == 31)
        return FromBits((half & 0x8000u) << 16 | 0x7F800000u | static_cast<uint32_t>(mantissa) << 13);
    // Adding 1024 restores the implied bit. For 0x3C00 the exponent is 15 and the mantissa 0, so
    // the result is 1024 * 2^-10 = 1.
    return sign * std::ldexp(static_cast<float>(mantissa + 1024), exponent - 25);
}

class HalfConversion : public testing::Test
{
protected:
    // The braces zero the tables, and each test gets its own fixture object, so a test starts with
    // initialised at 0.
    FloatToHalfTables m_Tables{};
};

TEST_F(HalfConversion, TablesAreBuiltOnFirstUse)
{
    ASSERT_EQ(0, m_Tables.initialised.load());
    EXPECT_EQ(0x3C00, FloatToHalfTruncated(m_Tables, 1.0f));
    EXPECT_EQ(1, m_Tables.initialised.load());
}

TEST_F(HalfConversion, TableEntriesFollowTheExponentRanges)
{
    BuildFloatToHalfTables(m_Tables);
    // A float mantissa has 23 bits. A shift of 13 leaves the ten that a half can hold, 14 leaves
    // nine for the largest denormal exponent, and 23 or 24 leaves none, so that the base alone
    // decides the result.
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
    // Halves just above 1 are 2^-10 apart, so 1 + 2^-11 is a tie and goes down to 0x3C00. 65535
    // lies between 65504 and 65536 and gives the lower one. The payload of 0xFF802000 has only bit
    // 13 set, which moves down to bit 0 and gives 0xFC01.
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
        EXPECT_EQ(c.expected, FloatToHalfTruncated(m_Tables, c.value));
    }
}

TEST_F(HalfConversion, EveryHalfSurvivesARoundTrip)
{
    // The counter is 32 bits wide because a 16-bit one would wrap at 0xFFFF and the loop wouldn't
    // end.
    for (uint32_t half = 0; half <= 0xFFFF; ++half)
    {
        const uint16_t converted = FloatToHalfTruncated(m_Tables, HalfToFloatReference(static_cast<uint16_t>(half)));
        if (converted != half)
        {
            ADD_FAILURE() << std::hex << "half 0x" << half << " came back as 0x" << converted;
            return;
        }
    }
}

class RoundingHalfConversion : public testing::Test
{
protected:
    void SetUp() override { InitHalfTables(); }
};

// Comparing bits tells negative zero from zero and lets identical NaNs match, which == on floats
// does not.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

TEST_F(RoundingHalfConversion, HalfToFloatIsExact)
{
    EXPECT_EQ(1.0f, HalfToFloat(0x3C00));
    EXPECT_EQ(0x80000000u, Bits(HalfToFloat(0x8000)));
    EXPECT_EQ(std::ldexp(1.0f, -24), HalfToFloat(0x0001));
    EXPECT_EQ(INFINITY, HalfToFloat(0x7C00));
    EXPECT_EQ(0x7FC00000u, Bits(HalfToFloat(0x7E00)));
    for (uint32_t half = 0; half <= 0xFFFF; ++half)
        ASSERT_EQ(Bits(HalfToFloatReference(static_cast<uint16_t>(half))),
                  Bits(HalfToFloat(static_cast<uint16_t>(half))))
            << std::hex << half;
}

TEST_F(RoundingHalfConversion, FloatToHalfRoundsTiesAwayFromZero)
{
    // 65520 is half way between 65504 and the next step, 65536, so it becomes infinity. 2047 *
    // 2^-25 is 1023.5 denormal steps and goes up to 1024, which is 0x0400. The sign is lost when
    // the result is zero. A NaN whose payload sits wholly in the low 13 bits ends as an infinity,
    // unlike with FloatToHalfTruncated.
    struct Case
    {
        const char* name;
        float value;
        uint16_t expected;
    } cases[] = {
        {"one", 1.0f, 0x3C00},
        {"negative zero becomes positive", -0.0f, 0x0000},
        {"largest half", 65504.0f, 0x7BFF},
        {"rounds up past the largest half", 65520.0f, 0x7C00},
        {"negative overflow", -65520.0f, 0xFC00},
        {"half way rounds up", 1.0f + std::ldexp(1.0f, -11), 0x3C01},
        {"just below half way rounds down", 1.0f + std::ldexp(0.99f, -11), 0x3C00},
        {"negative half way rounds away from zero", -(1.0f + std::ldexp(1.0f, -11)), 0xBC01},
        {"carry into the exponent", 2.0f - std::ldexp(1.0f, -12), 0x4000},
        {"half a subnormal step rounds up", std::ldexp(1.0f, -25), 0x0001},
        {"a quarter step is zero", std::ldexp(1.0f, -26), 0x0000},
        {"negative below the subnormals is +0", -std::ldexp(1.0f, -30), 0x0000},
        {"negative subnormal", -std::ldexp(3.0f, -24), 0x8003},
        {"largest subnormal rounds to the smallest normal", std::ldexp(2047.0f, -25), 0x0400},
        {"infinity", INFINITY, 0x7C00},
        {"negative infinity", -INFINITY, 0xFC00},
        {"quiet NaN", FromBits(0x7FC00000), 0x7E00},
        {"NaN with only low payload is an infinity", FromBits(0x7F800001), 0x7C00},
        {"negative NaN with only low payload", FromBits(0xFF801FFF), 0xFC00},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, FloatToHalf(c.value));
        // Both zeros are kept from the slow path. NaN compares unequal to zero, so the NaN cases
        // do reach it.
        if (c.value != 0.0f)
        {
            EXPECT_EQ(c.expected, FloatToHalfSlow(Bits(c.value)));
        }
    }
    // The truncating converter keeps its own answers.
    FloatToHalfTables tables{};
    EXPECT_EQ(0x7BFF, FloatToHalfTruncated(tables, 65535.0f));
    EXPECT_EQ(0x7C00, FloatToHalf(65520.0f));
}

TEST_F(RoundingHalfConversion, OverflowRaisesTheFlagAndGivesInfinity)
{
    // Floating-point flags stay set until cleared, so an overflow from earlier work would
    // otherwise satisfy the check below.
    std::feclearexcept(FE_OVERFLOW);
    EXPECT_EQ(0x7C00, FloatToHalf(1e10f));
    EXPECT_NE(0, std::fetestexcept(FE_OVERFLOW));
    EXPECT_EQ(0xFC00, FloatToHalf(-1e10f));
}

TEST_F(RoundingHalfConversion, EveryFiniteHalfSurvivesARoundTrip)
{
    for (uint32_t half = 0; half <= 0xFFFF; ++half)
    {
        const bool isNaN = (half & 0x7C00) == 0x7C00 && (half & 0x3FF) != 0;
        // Negative zero comes back as positive zero.
        const uint16_t expected = half == 0x8000 ? 0 : static_cast<uint16_t>(half);
        if (!isNaN)
        {
            ASSERT_EQ(expected, FloatToHalf(HalfToFloat(static_cast<uint16_t>(half)))) << std::hex << half;
        }
    }
}

TEST_F(RoundingHalfConversion, FastPathAgreesWithTheSlowPath)
{
    uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i)
    {
        // The fixed seed and wrapping arithmetic give the same bit patterns in each run. NaNs and
        // infinities among them are compared too; only the two zeros are skipped.
        state = state * 1664525u + 1013904223u;
        if (FromBits(state) == 0.0f)
            continue;
        ASSERT_EQ(FloatToHalfSlow(state), FloatToHalf(FromBits(state))) << std::hex << state;
    }
}

TEST_F(RoundingHalfConversion, RowsMatchTheOneValueConversions)
{
    // Every half, in rows that start anywhere and mix specials with normals.
    std::vector<uint16_t> halves(65536);
    // 40503 is odd, so multiplying by it modulo 65536 yields every half exactly once but in
    // scattered order: 0, 40503, 15470 and so on.
    for (uint32_t h = 0; h < 65536; ++h)
        halves[h] = static_cast<uint16_t>((h * 40503u) & 0xFFFF);
    // The offsets move the start and also change the length to 65535 and 65533, so the ends of the
    // rows differ too.
    for (size_t offset : {0, 1, 3})
    {
        std::vector<float> floats(halves.size() - offset);
        HalfToFloatRow(halves.data() + offset, floats.data(), floats.size());
        for (size_t i = 0; i < floats.size(); ++i)
            ASSERT_EQ(Bits(HalfToFloat(halves[offset + i])), Bits(floats[i])) << std::hex << halves[offset + i];
    }

    std::vector<float> floats;
    uint32_t state = 777;
    for (int i = 0; i < 100000; ++i)
    {
        state = state * 1664525u + 1013904223u;
        // Mostly values inside the half range, with every kind of float mixed in.
        floats.push_back(i % 7 == 0 ? FromBits(state) : static_cast<float>(static_cast<int32_t>(state) >> 12) / 7.0f);
    }
    for (float special : {0.0f, -0.0f, 65504.0f, 65520.0f, 1e10f, INFINITY, -INFINITY, NAN, 1e-40f,
                          std::ldexp(1.0f, -14), std::ldexp(1.0f, -15), std::ldexp(1.0f, 15), 32768.0f, 65519.0f})
        floats.push_back(special);
    for (size_t offset : {0, 2})
    {
        std::vector<uint16_t> converted(floats.size() - offset);
        FloatToHalfRow(floats.data() + offset, converted.data(), converted.size());
        for (size_t i = 0; i < converted.size(); ++i)
            ASSERT_EQ(FloatToHalf(floats[offset + i]), converted[i]) << std::hex << Bits(floats[offset + i]);
    }
}
} // namespace
