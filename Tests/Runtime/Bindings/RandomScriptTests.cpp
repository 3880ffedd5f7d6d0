// Random as scripts see it: the generator's first values after a fixed
// seed, both float bounds reachable, equal bounds (the float form advances,
// the integer form does not), reversed and full-width integer bounds.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "Managed/Engine/Random.h"
#include "Runtime/Player/ScriptingRandomState.h"

namespace
{
using MoxelEngine::Random;

// Seeded with 1000: the generator's next outputs w are 1151466683,
// 1010690652, 3221853284, 1900209778.
constexpr uint32_t kSeed = 1000;

// A state whose next step yields w = 0x7FFFFF in its low 23 bits (x = 0
// makes t = 0, and w ^ (w >> 19) of this w sets them all).
constexpr ScriptingRandomState kNextDrawIsOne = {0, 0, 0, 0x007FFFF0u};
// A state whose next step yields 0.
constexpr ScriptingRandomState kNextDrawIsZero = {0, 0, 0, 0};

bool operator==(const ScriptingRandomState& a, const ScriptingRandomState& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

class RandomScriptTest : public testing::Test
{
protected:
    RandomScriptTest() : m_Saved(*GetScriptingRandomState()) { SeedScriptingRandomState(kSeed); }
    ~RandomScriptTest() override { *GetScriptingRandomState() = m_Saved; }

    static ScriptingRandomState& State() { return *GetScriptingRandomState(); }

private:
    ScriptingRandomState m_Saved;
};

TEST_F(RandomScriptTest, FirstValuesAfterAFixedSeed)
{
    const float floats[] = {7.87579823f, 6.13028288f, 9.40127182f, 5.81873846f};
    for (float expected : floats)
        EXPECT_FLOAT_EQ(expected, Random::Range(2.0f, 10.0f));

    SeedScriptingRandomState(kSeed);
    for (int32_t expected : {83, 52, 84, 78})
        EXPECT_EQ(expected, Random::Range(0, 100));

    SeedScriptingRandomState(kSeed);
    for (int32_t expected : {7, 8, 6, 2})
        EXPECT_EQ(expected, Random::Range(10, 0)) << "reversed bounds count down from min";
}

TEST_F(RandomScriptTest, FloatRangeReachesBothBoundsExactly)
{
    struct Case
    {
        ScriptingRandomState state;
        float min, max, expected;
    };
    const Case cases[] = {
        {kNextDrawIsOne, 2.5f, 7.5f, 2.5f},
        {kNextDrawIsZero, 2.5f, 7.5f, 7.5f},
        {kNextDrawIsOne, 7.5f, 2.5f, 7.5f},
        {kNextDrawIsZero, -1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        State() = c.state;
        EXPECT_EQ(c.expected, Random::Range(c.min, c.max)) << c.min << ".." << c.max;
    }
}

TEST_F(RandomScriptTest, EqualBoundsAdvanceTheFloatFormButNotTheIntegerForm)
{
    const ScriptingRandomState before = State();
    EXPECT_EQ(5, Random::RandomRangeInt(5, 5));
    EXPECT_EQ(5, Random::Range(5, 5));
    EXPECT_TRUE(before == State()) << "integer form with equal bounds takes no step";

    EXPECT_EQ(1.0f, Random::Range(1.0f, 1.0f));
    EXPECT_FALSE(before == State()) << "float form always takes a step";
}

TEST_F(RandomScriptTest, IntegerRangesStayWithinTheirHalfOpenInterval)
{
    struct Case
    {
        int32_t min, max, lowest, highest;
    };
    const Case cases[] = {
        {0, 3, 0, 2},
        {3, 0, 1, 3},
        {10, 0, 1, 10},
        {-5, 5, -5, 4},
    };
    constexpr int kDraws = 400;
    for (const Case& c : cases)
    {
        std::set<int32_t> seen;
        for (int i = 0; i < kDraws; ++i)
            seen.insert(Random::Range(c.min, c.max));
        EXPECT_EQ(c.lowest, *seen.begin()) << c.min << ".." << c.max;
        EXPECT_EQ(c.highest, *seen.rbegin()) << c.min << ".." << c.max;
        EXPECT_EQ(static_cast<size_t>(c.highest - c.lowest + 1), seen.size()) << c.min << ".." << c.max;
    }
}

TEST_F(RandomScriptTest, TheWidestRangesHaveDefinedResults)
{
    // The differences do not fit a signed int; taken unsigned they give these.
    for (int32_t expected : {-996016965, -1136792996, 1074369636})
        EXPECT_EQ(expected, Random::RandomRangeInt(INT_MIN, INT_MAX));
    const int32_t reversed = Random::RandomRangeInt(INT_MAX, INT_MIN);
    EXPECT_GT(reversed, INT_MIN);
}
}  // namespace
