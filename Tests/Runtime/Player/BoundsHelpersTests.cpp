// The runtime helpers: box overlap and segment bounds, the guarded
// reciprocal, the random state's seeding and the platform code.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Player/BoundsHelpers.h"
#include "Runtime/Player/RuntimeHelpers.h"
#include "Runtime/Player/ScriptingRandomState.h"

namespace
{
// Calls free helper functions with values worked out by hand and compares the answers, with no
// fixture or scene. The random state is the exception, being one global shared by the whole
// program. The seeding test therefore saves and restores it, which leaves the start-up seed intact
// for the test that follows.
TEST(BoxOverlapsAnyBox, TouchingCountsAndTheFirstOverlapAnswers)
{
    const MinMaxBox query{Vector3f(2, 0, 0), Vector3f(0, 2, 2)};  // corners in any order
    struct Case
    {
        CenterExtentsBox box;
        bool overlaps;
    };
    // The query spans 0 to 2 on each axis once its corners are sorted. The third box fits on x and
    // y but ends at z = -1.5 + 0.5 = -1, so a gap on one axis is enough to separate.
    const Case cases[] = {
        {{Vector3f(3, 1, 1), Vector3f(1, 1, 1)}, true},        // touches the face x = 2
        {{Vector3f(3.01f, 1, 1), Vector3f(1, 1, 1)}, false},   // just apart on x
        {{Vector3f(1, 1, -1.5f), Vector3f(0.25f, 0.25f, 0.5f)}, false},
        {{Vector3f(1, 1, 1), Vector3f(0.1f, 0.1f, 0.1f)}, true},  // inside
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.overlaps, BoxOverlapsAnyBox(query, &test.box, 1));

    // The overlapping box comes last: a count of 3 reaches it, a count of 2 stops short.
    const CenterExtentsBox list[] = {cases[1].box, cases[2].box, cases[0].box};
    EXPECT_TRUE(BoxOverlapsAnyBox(query, list, 3));
    EXPECT_FALSE(BoxOverlapsAnyBox(query, list, 2));
    EXPECT_FALSE(BoxOverlapsAnyBox(query, list, 0));
}

TEST(BoundsOfSegments, BothPointsOfEverySegmentExtendTheBox)
{
    // The leading 99 and -99 must not enter the box.
    const SegmentRecord segments[] = {
        {99.0f, Vector3f(1, -2, 3), Vector3f(0, 5, 3)},
        {-99.0f, Vector3f(-4, 0, 0), Vector3f(2, 1, -7)},
    };
    const MinMaxBox box = BoundsOfSegments(segments, 2);
    EXPECT_EQ(Vector3f(-4, -2, -7), box.min);
    EXPECT_EQ(Vector3f(2, 5, 3), box.max);

    // An inverted box, so that the first point added would set both corners.
    const MinMaxBox empty = BoundsOfSegments(nullptr, 0);
    EXPECT_TRUE(std::isinf(empty.min.x) && empty.min.x > 0);
    EXPECT_TRUE(std::isinf(empty.max.z) && empty.max.z < 0);
}

TEST(SafeReciprocal, SmallAndNegativeValuesGiveOne)
{
    EXPECT_EQ(4.0f, SafeReciprocal(0.25f));
    // Below the threshold the answer is 1, not 100000.
    EXPECT_EQ(1.0f, SafeReciprocal(0.00001f));
    EXPECT_EQ(1.0f, SafeReciprocal(0.0f));
    EXPECT_EQ(1.0f, SafeReciprocal(-2.0f));
}

TEST(ScriptingRandomState, SeedFollowsTheWallClockFormula)
{
    const ScriptingRandomState saved = *GetScriptingRandomState();
    SeedScriptingRandomState(1000);
    const ScriptingRandomState& state = *GetScriptingRandomState();
    EXPECT_EQ(1000u, state.x);
    // Each word is the previous one times 1812433253 plus 1, modulo 2^32, written out from the
    // seed.
    EXPECT_EQ(1000u * 1812433253u + 1u, state.y);
    EXPECT_EQ(1000u * 88293849u + 1812433254u, state.z);
    EXPECT_EQ(1000u * 1790253981u + 1900727103u, state.w);
    *GetScriptingRandomState() = saved;
}

TEST(ScriptingRandomState, IsSeededBeforeTheProgramRuns)
{
    const ScriptingRandomState& state = *GetScriptingRandomState();
    EXPECT_NE(0u, state.x);
    // The start-up seed is unknown, so only the relation between words can be checked.
    EXPECT_EQ(state.x * 1812433253u + 1u, state.y);
}

TEST(RuntimePlatform, ThisPlayerIsEight) { EXPECT_EQ(8, GetRuntimePlatform()); }
}  // namespace
