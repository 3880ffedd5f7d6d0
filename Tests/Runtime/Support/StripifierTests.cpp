// The stripifier: pinned strips of small meshes, every triangle kept with its
// winding on larger meshes, meshes that cannot be stripified, the radix
// sorter's ranks, the joining of strips, and the expansion of strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Runtime/Support/GrowableIntArray.h"
#include "Runtime/Support/RadixSorter.h"
#include "Runtime/Support/Stripifier.h"

namespace
{
using Indices = std::vector<uint32_t>;

// Each triangle rotated to start at its smallest index (keeping its winding), sorted.
std::vector<Indices> CanonicalTriangles(const Indices& list)
{
    std::vector<Indices> triangles;
    // Written as i + 2 < size because size() - 2 would wrap around for an empty list. One or two
    // left-over indices are ignored.
    for (size_t i = 0; i + 2 < list.size(); i += 3)
    {
        Indices t(list.begin() + i, list.begin() + i + 3);
        // Rotating keeps the cyclic order: {2, 0, 1} becomes {0, 1, 2}, but the mirrored {2, 1, 0}
        // becomes {0, 2, 1} and stays different. Duplicates are kept, so a triangle emitted twice
        // fails the comparison.
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        triangles.push_back(t);
    }
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

Indices ExpandStrip(const Indices& strip)
{
    // Narrowing to 16 bits limits the test meshes to indices below 65536. The largest one, the 9x7
    // grid, has 10 * 8 = 80 vertices.
    std::vector<uint16_t> strip16(strip.begin(), strip.end());
    Indices list;
    DestripifyTriangleStrip(strip16.data(), static_cast<int>(strip16.size()), list);
    return list;
}

// A grid of quads, each split into two triangles of the same winding.
Indices GridMesh(uint32_t columns, uint32_t rows)
{
    Indices list;
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < columns; ++x)
        {
            // A row has columns + 1 vertices. With 4 columns, the quad at x = 1, y = 1 has a = 6,
            // b = 7, c = 11 and d = 12. Its triangles {6, 7, 11} and {11, 7, 12} run along the
            // shared edge in opposite directions, which is what equal winding means.
            const uint32_t a = y * (columns + 1) + x, b = a + 1, c = a + columns + 1, d = c + 1;
            list.insert(list.end(), {a, b, c, c, b, d});
        }
    return list;
}

TEST(StripifyTriangleList, PinnedStripsOfSmallMeshes)
{
    // The strip {3, 2, 1, 0} holds (3, 2, 1) and, with the first two swapped at the odd position,
    // (1, 2, 0). These are rotations of the input's {2, 1, 3} and {0, 1, 2}, so the winding is
    // kept.
    const struct
    {
        const char* label;
        Indices triangles;
        Indices strip;
    } cases[] = {
        {"single triangle", {0, 1, 2}, {2, 0, 1}},
        {"two triangles sharing an edge", {0, 1, 2, 2, 1, 3}, {3, 2, 1, 0}},
    };
    for (const auto& c : cases)
    {
        Indices strip;
        ASSERT_TRUE(StripifyTriangleList(c.triangles.data(), static_cast<uint32_t>(c.triangles.size()), strip))
            << c.label;
        EXPECT_EQ(c.strip, strip) << c.label;
    }
}

TEST(StripifyTriangleList, EveryTriangleSurvivesWithItsWinding)
{
    const struct
    {
        const char* label;
        Indices triangles;
    } cases[] = {
        {"opposite winding across an edge", {0, 1, 2, 1, 2, 3}},
        {"two separate triangles", {0, 1, 2, 5, 6, 7}},
        {"fan", {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}},
        {"grid 4x3", GridMesh(4, 3)},
        {"grid 9x7", GridMesh(9, 7)},
    };
    for (const auto& c : cases)
    {
        Indices strip;
        ASSERT_TRUE(StripifyTriangleList(c.triangles.data(), static_cast<uint32_t>(c.triangles.size()), strip))
            << c.label;
        // The order of triangles and their starting vertex may change, so both sides are brought
        // to the canonical form. The degenerate triangles of the joins must vanish in the
        // expansion, or the lists would differ in length.
        EXPECT_EQ(CanonicalTriangles(c.triangles), CanonicalTriangles(ExpandStrip(strip))) << c.label;
    }
}

TEST(StripifyTriangleList, OppositeWindingIsNotOneStrip)
{
    // Both triangles run along the edge from 1 to 2 in the same direction, so they cannot follow
    // each other in a strip without turning one of them over.
    const Indices triangles = {0, 1, 2, 1, 2, 3};
    Indices strip;
    ASSERT_TRUE(StripifyTriangleList(triangles.data(), 6, strip));
    // Four indices could only hold both as one strip; the join adds degenerate ones.
    EXPECT_GT(strip.size(), 4u);
}

TEST(StripifyTriangleList, RefusesAnEdgeOfThreeTrianglesAndZeroIndices)
{
    // All three triangles share the edge between 0 and 1, so a triangle there has no single
    // neighbour to continue with.
    const Indices threeOnOneEdge = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    // Filled beforehand to show that a refusal also empties the output.
    Indices strip = {9, 9};
    EXPECT_FALSE(StripifyTriangleList(threeOnOneEdge.data(), 9, strip));
    EXPECT_TRUE(strip.empty());

    Stripifier stripifier;
    Stripifier::CreationRecord creation;
    // The record counts triangles, while StripifyTriangleList is given the number of indices, 9
    // for the same mesh.
    creation.triangleCount = 3;
    creation.indices32 = threeOnOneEdge.data();
    EXPECT_FALSE(stripifier.Init(creation));
    Stripifier::Result result;
    // After a failed Init, Compute has to refuse as well.
    EXPECT_FALSE(stripifier.Compute(result));

    strip = {9, 9};
    EXPECT_FALSE(StripifyTriangleList(threeOnOneEdge.data(), 0, strip));
    EXPECT_TRUE(strip.empty());
}

TEST(Stripifier, SixteenBitIndicesAreUsedWhenGiven)
{
    const uint16_t triangles16[] = {0, 1, 2, 2, 1, 3};
    // Set together with the 16-bit indices to show which of the two wins. Reading these would give
    // no proper triangle, and the strip below would not match.
    const uint32_t ignored[] = {7, 7, 7, 7, 7, 7};
    Stripifier stripifier;
    Stripifier::CreationRecord creation;
    creation.triangleCount = 2;
    creation.indices32 = ignored;
    creation.indices16 = triangles16;
    ASSERT_TRUE(stripifier.Init(creation));
    Stripifier::Result result;
    ASSERT_TRUE(stripifier.Compute(result));
    ASSERT_EQ(1u, result.stripCount);
    EXPECT_EQ((Indices{3, 2, 1, 0}), Indices(result.indices, result.indices + result.stripLengths[0]));
}

TEST(RadixSorter, RanksOfSignedAndUnsignedKeys)
{
    RadixSorter sorter;
    // A rank entry is the index of the key that belongs at that place. Signed, the order is -1, 0,
    // 1 at the indices 1, 2, 0. Unsigned, the bits of -1 are the largest value, so index 1 comes
    // last.
    const uint32_t keys[] = {1u, static_cast<uint32_t>(-1), 0u};
    const uint32_t* ranks = sorter.Sort(keys, 3, true);
    EXPECT_EQ((Indices{1, 2, 0}), Indices(ranks, ranks + 3));

    RadixSorter unsignedSorter;
    ranks = unsignedSorter.Sort(keys, 3, false);
    EXPECT_EQ((Indices{2, 0, 1}), Indices(ranks, ranks + 3));

    RadixSorter wide;
    // The set bits are spread over all four bytes, so a byte left out of the sort would show.
    // 0x80000000 is negative when signed, which puts index 2 first.
    const uint32_t spread[] = {0x01000000u, 0x00000100u, 0x80000000u, 0x00010000u, 0x00000001u};
    ranks = wide.Sort(spread, 5, true);
    EXPECT_EQ((Indices{2, 4, 1, 3, 0}), Indices(ranks, ranks + 5));
}

TEST(RadixSorter, KeysInRankOrderLeaveTheRanksAndLaterSortsAreStable)
{
    RadixSorter sorter;
    const uint32_t first[] = {5, 3, 9};
    // The sorter keeps its ranks, {1, 0, 2} here, and the next sort of as many keys starts from
    // them. Equal keys then leave that order instead of giving {0, 1, 2}.
    sorter.Sort(first, 3, true);
    const uint32_t equal[] = {4, 4, 4};
    const uint32_t* ranks = sorter.Sort(equal, 3, true);
    EXPECT_EQ((Indices{1, 0, 2}), Indices(ranks, ranks + 3));

    // Sorting by minor then major key orders by major, ties by minor.
    RadixSorter twoKeys;
    const uint32_t minor[] = {2, 1, 0, 3};
    const uint32_t major[] = {1, 0, 1, 0};
    // The minor key has to be sorted first. It gives {2, 1, 0, 3}; the major sort then takes 1 and
    // 3 with key 0, followed by 2 and 0 with key 1, each pair in the order it already had.
    twoKeys.Sort(minor, 4, true);
    ranks = twoKeys.Sort(major, 4, true);
    EXPECT_EQ((Indices{1, 3, 2, 0}), Indices(ranks, ranks + 4));

    // Another count starts from fresh ranks.
    const uint32_t two[] = {8, 7};
    ranks = twoKeys.Sort(two, 2, true);
    EXPECT_EQ((Indices{1, 0}), Indices(ranks, ranks + 2));
}

TEST(Stripifier, JoiningAnOddLengthDropsOrRepeatsTheFirstVertexNeverBoth)
{
    // Odd positions in a strip flip the winding, so the second strip must start at an even one.
    // After four indices, the repeated 3 and 4 put it at position 6. After three it would start at
    // 5: one more copy of its first vertex moves it to 6, or, if it already starts with two equal
    // vertices, leaving one out moves it to 4.
    const struct
    {
        const char* label;
        Indices lengths;
        Indices indices;
        Indices joined;
    } cases[] = {
        {"even length", {4, 3}, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 3, 4, 4, 5, 6}},
        {"odd, repeated first vertex dropped", {3, 4}, {0, 1, 2, 3, 3, 4, 5}, {0, 1, 2, 2, 3, 3, 4, 5}},
        {"odd, first vertex repeated", {3, 3}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 2, 3, 3, 3, 4, 5}},
        {"single strip", {3}, {0, 1, 2}, {0, 1, 2}},
    };
    for (const auto& c : cases)
    {
        GrowableIntArray joined;
        uint32_t length = 0;
        Stripifier::ConnectAllStrips(c.lengths.data(), static_cast<uint32_t>(c.lengths.size()), c.indices.data(),
                                     joined, length);
        ASSERT_EQ(c.joined.size(), length) << c.label;
        // The entries may lie in several blocks, so they are collapsed into one array before being
        // read by pointer.
        const uint32_t* values = joined.Collapse();
        EXPECT_EQ(c.joined, Indices(values, values + length)) << c.label;
    }
}

TEST(GrowableIntArray, CollapseKeepsOrderAcrossBlocks)
{
    GrowableIntArray array;
    const uint32_t count = 1024 + 2048 + 5;  // three blocks
    for (uint32_t i = 0; i < count; ++i)
        array.Append(i * 3);
    ASSERT_EQ(count, array.GetCount());
    const uint32_t* values = array.Collapse();
    // ASSERT stops at the first wrong entry, where EXPECT could report thousands.
    for (uint32_t i = 0; i < count; ++i)
        ASSERT_EQ(i * 3, values[i]) << i;
    array.Clear();
    EXPECT_EQ(0u, array.GetCount());
}

template <class Index>
class DestripifyTriangleStripTest : public testing::Test
{
};
using IndexTypes = testing::Types<uint16_t, uint32_t>;
// Runs the test below once for each output index type. The input strip is 16-bit in both runs.
TYPED_TEST_SUITE(DestripifyTriangleStripTest, IndexTypes);

TYPED_TEST(DestripifyTriangleStripTest, AppendsTheTrianglesAfterExistingContent)
{
    const struct
    {
        const char* label;
        std::vector<uint16_t> strip;
        // In the joined row the four triangles with a repeated index are dropped, but they still
        // count for the position: (3, 4, 5) is at position 5, which is odd, and comes out as {4,
        // 3, 5}.
        std::vector<TypeParam> appended;
    } cases[] = {
        {"plain", {0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {"joined", {0, 1, 2, 2, 3, 3, 4, 5}, {0, 1, 2, 4, 3, 5}},
        {"two indices", {0, 1}, {}},
        {"none", {}, {}},
    };
    // Present before the call, so a function that cleared or overwrote the output would fail, also
    // for strips too short to hold a triangle.
    const std::vector<TypeParam> existing = {9, 8, 7, 6, 5, 4};
    for (const auto& c : cases)
    {
        std::vector<TypeParam> output = existing;
        DestripifyTriangleStrip(c.strip.data(), static_cast<int>(c.strip.size()), output);
        std::vector<TypeParam> expected = existing;
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(expected, output) << c.label;
    }
}
}  // namespace
