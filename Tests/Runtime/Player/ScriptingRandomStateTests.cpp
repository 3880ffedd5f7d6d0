// The random state's seeding, and this player's platform code.
#include <gtest/gtest.h>

#include "Runtime/Player/RuntimePlatform.h"
#include "Runtime/Player/ScriptingRandomState.h"

namespace
{
// Checks the seeding of the global random state, both from a given number and as found at program
// start, and the platform code. The first test saves the state and puts it back, because the whole
// program shares it.
TEST(ScriptingRandomState, SeedFollowsTheWallClockFormula)
{
    const ScriptingRandomState saved = *GetScriptingRandomState();
    SeedScriptingRandomState(1000);
    const ScriptingRandomState& state = *GetScriptingRandomState();
    EXPECT_EQ(1000u, state.x);
    // The unsigned arithmetic wraps at 32 bits, as the formula expects.
    EXPECT_EQ(1000u * 1812433253u + 1u, state.y);
    EXPECT_EQ(1000u * 88293849u + 1812433254u, state.z);
    EXPECT_EQ(1000u * 1790253981u + 1900727103u, state.w);
    *GetScriptingRandomState() = saved;
}

TEST(ScriptingRandomState, IsSeededBeforeTheProgramRuns)
{
    const ScriptingRandomState& state = *GetScriptingRandomState();
    EXPECT_NE(0u, state.x);
    // The start seed is unknown, so only its relation to the next value can be checked.
    EXPECT_EQ(state.x * 1812433253u + 1u, state.y);
}

TEST(RuntimePlatform, ThisPlayerIsEight) { EXPECT_EQ(8, GetRuntimePlatform()); }
}  // namespace
