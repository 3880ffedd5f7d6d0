// Box overlap and segment bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Numerics/BoundsHelpers.h"

namespace
{
TEST(BoxOverlapsAnyBox, TouchingCountsAndTheFirstOverlapAnswers)
{
    // Sorted per axis, the corners are (0, 0, 0) and (2, 2, 2). Using them unsorted would give an
    // x range from 2 down to 0.
    const MinMaxBox query{Vector3f(2, 0, 0), Vector3f(0, 2, 2)};  // corners in any order
    struct Case
    {
        CenterExtentsBox box;
        bool overlaps;
    };
    // Each box is a centre and half sizes: the first spans x from 2 to 4, the second from 2.01 to
    // 4.01, the third z from −2 to −1. The list below picks entries by index, so their order
    // matters.
    const Case cases[] = {
        {{Vector3f(3, 1, 1), Vector3f(1, 1, 1)}, true},        // touches the face x = 2
        {{Vector3f(3.01f, 1, 1), Vector3f(1, 1, 1)}, false},   // just apart on x
        {{Vector3f(1, 1, -1.5f), Vector3f(0.25f, 0.25f, 0.5f)}, false},
        {{Vector3f(1, 1, 1), Vector3f(0.1f, 0.1f, 0.1f)}, true},  // inside
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.overlaps, BoxOverlapsAnyBox(query, &test.box, 1));

    // The only overlapping box comes last, so a count of 3 must search past two misses and a count
    // of 2 must not reach it.
    const CenterExtentsBox list[] = {cases[1].box, cases[2].box, cases[0].box};
    EXPECT_TRUE(BoxOverlapsAnyBox(query, list, 3));
    EXPECT_FALSE(BoxOverlapsAnyBox(query, list, 2));
    EXPECT_FALSE(BoxOverlapsAnyBox(query, list, 0));
}

TEST(BoundsOfSegments, BothPointsOfEverySegmentExtendTheBox)
{
    // The leading ±99 is not a coordinate; reading it as one would push the box far out. The
    // extremes come from both points of both segments.
    const SegmentRecord segments[] = {
        {99.0f, Vector3f(1, -2, 3), Vector3f(0, 5, 3)},
        {-99.0f, Vector3f(-4, 0, 0), Vector3f(2, 1, -7)},
    };
    const MinMaxBox box = BoundsOfSegments(segments, 2);
    EXPECT_EQ(Vector3f(-4, -2, -7), box.min);
    EXPECT_EQ(Vector3f(2, 5, 3), box.max);

    // The inverted infinities are the neutral start: the first point added would become both min
    // and max.
    const MinMaxBox empty = BoundsOfSegments(nullptr, 0);
    EXPECT_TRUE(std::isinf(empty.min.x) && empty.min.x > 0);
    EXPECT_TRUE(std::isinf(empty.max.z) && empty.max.z < 0);
}
}  // namespace
