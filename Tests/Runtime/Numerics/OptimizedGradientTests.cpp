// The precomputed gradient table: distinct key times in order, the colours
// there and the segment reciprocals.
#include "Runtime/Numerics/OptimizedGradient.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Numerics/Gradient.h"

namespace
{
// Builds gradients from lists of key times and compares the table made by BuildOptimized with
// values worked out here. The expected times are the sorted union of colour and alpha times, and
// the expected colours come from evaluating the source gradient at those times. All kMaxKeys keys
// get differing colours, whatever the counts, so a mixed-up key shows. Neither list may be longer
// than kMaxKeys, since both are copied into fixed arrays.
Gradient WithTimes(const std::vector<uint16_t>& colorTimes, const std::vector<uint16_t>& alphaTimes)
{
    Gradient gradient;
    for (size_t i = 0; i < Gradient::kMaxKeys; ++i)
        gradient.m_Keys[i] = ColorRGBA32(uint8_t(i * 30), uint8_t(255 - i * 30), uint8_t(i * 7), uint8_t(i * 31));
    std::copy(colorTimes.begin(), colorTimes.end(), gradient.m_ColorTimes);
    std::copy(alphaTimes.begin(), alphaTimes.end(), gradient.m_AlphaTimes);
    gradient.m_NumColorKeys = static_cast<uint8_t>(colorTimes.size());
    gradient.m_NumAlphaKeys = static_cast<uint8_t>(alphaTimes.size());
    return gradient;
}

TEST(OptimizedGradient, HoldsTheColourAtEveryDistinctKeyTimeInOrder)
{
    struct Case
    {
        const char* name;
        Gradient gradient;
        std::vector<uint32_t> times;
    } cases[] = {
        {"alpha key between colour keys", WithTimes({0, 65535}, {0, 32768, 65535}), {0, 32768, 65535}},
        {"shared times once, sorted", WithTimes({40000, 0, 65535}, {65535, 20000, 40000, 0}), {0, 20000, 40000, 65535}},
        {"sixteen distinct times",
         WithTimes({0, 2000, 4000, 6000, 8000, 10000, 12000, 14000}, {1000, 3000, 5000, 7000, 9000, 11000, 13000, 65535}),
         {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000, 13000, 14000, 65535}},
        {"every key at one time", WithTimes({500, 500}, {500, 500}), {500}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OptimizedGradient table;
        // A stale value in the last slot shows whether building also clears the entries past
        // m_Count.
        table.m_Times[15] = 99;
        c.gradient.BuildOptimized(table);
        ASSERT_EQ(c.times.size(), table.m_Count);
        for (uint32_t i = 0; i < OptimizedGradient::kMaxEntries; ++i)
        {
            const bool used = i < table.m_Count;
            EXPECT_EQ(used ? c.times[i] : 0u, table.m_Times[i]) << i;
            EXPECT_EQ(used ? c.gradient.Evaluate(c.times[i]) : ColorRGBA32(), table.m_Colors[i]) << i;
            // Entry i describes the segment that ends at time i, so entry 0 has none. For 0 to
            // 20000 it is 16777216 / 20000 = 838, plus 1 = 839. Distinct times keep the divisor
            // above zero.
            const uint32_t reciprocal = used && i > 0 ? (1u << 24) / (c.times[i] - c.times[i - 1]) + 1 : 0;
            EXPECT_EQ(reciprocal, table.m_Reciprocals[i]) << i;
        }
    }
}

// Adding 1 after the truncating division puts the entry just above the true quotient, so length
// times entry exceeds 2^24: 32767·513 = 16809471 against 16777216.
TEST(OptimizedGradient, ReciprocalsAreFixedPointSegmentLengths)
{
    OptimizedGradient table;
    WithTimes({0, 65535}, {0, 32768, 65535}).BuildOptimized(table);
    EXPECT_EQ(0u, table.m_Reciprocals[0]);
    EXPECT_EQ(513u, table.m_Reciprocals[1]);  // 2^24 / 32768 + 1
    EXPECT_EQ(513u, table.m_Reciprocals[2]);  // 2^24 / 32767 rounds down to 512
}
} // namespace
