// Seeding of the global random state: fixed expansion of a seed, and the
// start-up seed taken from the calendar time.
#include "Runtime/Numerics/GlobalRandom.h"

#include <gtest/gtest.h>

#include <ctime>

namespace
{
bool operator==(const GlobalRandomState& a, const GlobalRandomState& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

TEST(SeedRandomState, ExpandsTheSeedIntoFourWords)
{
    // Each word is the one before it times 1812433253 plus 1, so 0 leads to 1 and then to
    // 0x6C078966. The words of seed 1 are therefore those of seed 0 moved along by one. Unsigned
    // arithmetic wraps modulo 2^32, which the large seeds rely on.
    struct Case
    {
        uint32_t seed;
        GlobalRandomState expected;
    } cases[] = {
        {0u, {0u, 1u, 0x6C078966u, 0x714ACB3Fu}},
        {1u, {1u, 0x6C078966u, 0x714ACB3Fu, 0xDBFFE6DCu}},
        // The closed form: y = s·1812433253 + 1, z = s·88293849 + 1812433254,
        // w = s·1790253981 + 1900727103, all modulo 2^32.
        {1700000000u,
         {1700000000u, 1700000000u * 1812433253u + 1u, 1700000000u * 88293849u + 1812433254u,
          1700000000u * 1790253981u + 1900727103u}},
        {0xFFFFFFFFu,
         {0xFFFFFFFFu, 0xFFFFFFFFu * 1812433253u + 1u, 0xFFFFFFFFu * 88293849u + 1812433254u,
          0xFFFFFFFFu * 1790253981u + 1900727103u}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seed);
        // Starts from non-zero words, so one that the seeding fails to write shows up.
        GlobalRandomState state{9u, 9u, 9u, 9u};
        SeedRandomState(state, c.seed);
        EXPECT_TRUE(state == c.expected) << state.x << " " << state.y << " " << state.z << " " << state.w;
    }
}

// The random state is shared by the whole process. Saving it before and restoring it after, even
// when a check fails, keeps these tests from changing what other tests draw.
class SeedGlobalRandomTest : public testing::Test
{
protected:
    void SetUp() override { m_Saved = GetGlobalRandomState(); }
    void TearDown() override { GetGlobalRandomState() = m_Saved; }

    GlobalRandomState m_Saved{};
};

TEST_F(SeedGlobalRandomTest, SeedsFromTheCurrentTimeInSeconds)
{
    // The clock is read on both sides of the call because the second may tick over meanwhile;
    // comparing with a single reading would fail now and then.
    const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    SeedGlobalRandom();
    const uint32_t after = static_cast<uint32_t>(std::time(nullptr));

    const GlobalRandomState seeded = GetGlobalRandomState();
    EXPECT_GE(seeded.x, before);
    EXPECT_LE(seeded.x, after);
    GlobalRandomState expected;
    // The first word is the seed itself, so the other three can be recomputed from it without
    // knowing which second was used.
    SeedRandomState(expected, seeded.x);
    EXPECT_TRUE(seeded == expected);
}
} // namespace
