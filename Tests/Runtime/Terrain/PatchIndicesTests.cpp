// The patch index lists of every stitch mask: their triangle counts, one
// winding, the whole patch covered once (area and shared edges), stitched
// sides using only their even vertices, and the cache's strips expanding to
// the same triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Support/Stripifier.h"
#include "Runtime/Terrain/PatchIndices.h"

namespace
{
constexpr int kSide = kPatchVerticesPerSide;

std::pair<int, int> GridOf(uint32_t vertex)
{
    return {static_cast<int>(vertex) / kSide, static_cast<int>(vertex) % kSide};
}

// Twice the signed area in (i, j): the interior's winding is negative.
int Turn(uint32_t a, uint32_t b, uint32_t c)
{
    const auto [ai, aj] = GridOf(a);
    const auto [bi, bj] = GridOf(b);
    const auto [ci, cj] = GridOf(c);
    return (bi - ai) * (cj - aj) - (bj - aj) * (ci - ai);
}

bool OnBorder(uint32_t vertex)
{
    const auto [i, j] = GridOf(vertex);
    return i == 0 || i == kSide - 1 || j == 0 || j == kSide - 1;
}

int StitchedSides(uint32_t mask) { return 4 - __builtin_popcount(mask & kPatchFullResolutionMask); }

// Whether the vertex lies on the side at an odd place along it.
bool OddOnSide(uint32_t vertex, int side)
{
    const auto [i, j] = GridOf(vertex);
    switch (side)
    {
        case 0:
            return i == 0 && j % 2 == 1;
        case 1:
            return i == kSide - 1 && j % 2 == 1;
        case 2:
            return j == kSide - 1 && i % 2 == 1;
        default:
            return j == 0 && i % 2 == 1;
    }
}

// Every triangle one winding, the areas adding up to the 256 quads, each
// edge shared by at most two triangles and those of one triangle only on
// the patch's border: the patch is covered once, without gaps or overlaps.
void ExpectCoversThePatchOnce(const std::vector<uint32_t>& list, uint32_t mask)
{
    ASSERT_EQ(0u, list.size() % 3) << mask;
    int doubledArea = 0;
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t < list.size(); t += 3)
    {
        const int turn = Turn(list[t], list[t + 1], list[t + 2]);
        EXPECT_LT(turn, 0) << "mask " << mask << " triangle " << t / 3;
        doubledArea -= turn;
        for (int e = 0; e < 3; ++e)
        {
            const uint32_t a = list[t + e], b = list[t + (e + 1) % 3];
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
    }
    EXPECT_EQ(2 * 256, doubledArea) << mask;
    for (const auto& [edge, uses] : edges)
    {
        EXPECT_LE(uses, 2) << "mask " << mask << " edge " << edge.first << "-" << edge.second;
        if (uses == 1)
        {
            EXPECT_TRUE(OnBorder(edge.first) && OnBorder(edge.second))
                << "mask " << mask << " open edge " << edge.first << "-" << edge.second;
        }
    }
}

TEST(PatchIndices, EveryMaskCoversThePatchOnceWithOneWinding)
{
    for (uint32_t mask = 0; mask < kPatchStitchMasks; ++mask)
    {
        const std::vector<uint32_t> list = BuildPatchIndices(mask);
        EXPECT_EQ(static_cast<size_t>(3 * (512 - 8 * StitchedSides(mask))), list.size()) << mask;
        ExpectCoversThePatchOnce(list, mask);
    }
}

TEST(PatchIndices, FullResolutionIsTheInteriorAlone)
{
    const std::vector<uint32_t> list = BuildPatchIndices(kPatchFullResolutionMask);
    ASSERT_EQ(1536u, list.size());
    // The first quad's two triangles lead, in the interior's order.
    const std::array<uint32_t, 6> first = {0, 1, 18, 0, 18, 17};
    EXPECT_TRUE(std::equal(first.begin(), first.end(), list.begin()));
}

TEST(PatchIndices, StitchedSidesUseOnlyTheirEvenVertices)
{
    for (uint32_t mask = 0; mask < kPatchStitchMasks; ++mask)
    {
        const std::vector<uint32_t> list = BuildPatchIndices(mask);
        const std::set<uint32_t> used(list.begin(), list.end());
        for (int side = 0; side < 4; ++side)
        {
            const bool stitched = (mask & (1u << side)) == 0;
            const bool usesOdd =
                std::any_of(used.begin(), used.end(), [side](uint32_t v) { return OddOnSide(v, side); });
            EXPECT_EQ(!stitched, usesOdd) << "mask " << mask << " side " << side;
        }
    }
    EXPECT_EQ(1440u, BuildPatchIndices(0).size());
}

TEST(PatchIndices, TheCacheHoldsEachMasksTrianglesAndReadsTheLowBits)
{
    for (uint32_t mask = 0; mask < kPatchStitchMasks; ++mask)
    {
        const PatchIndices cached = GetPatchIndices(mask);
        ASSERT_NE(nullptr, cached.indices) << mask;
        std::vector<uint32_t> triangles;
        if (cached.isStrip)
            DestripifyTriangleStrip(cached.indices, static_cast<int>(cached.count), triangles);
        else
            triangles.assign(cached.indices, cached.indices + cached.count);
        const std::vector<uint32_t> built = BuildPatchIndices(mask);
        EXPECT_EQ(built.size(), triangles.size()) << mask;
        ExpectCoversThePatchOnce(triangles, mask);
        // The same triangles up to the rotation of their corners.
        auto canonical = [](const std::vector<uint32_t>& list) {
            std::multiset<std::array<uint32_t, 3>> set;
            for (size_t t = 0; t + 2 < list.size(); t += 3)
            {
                std::array<uint32_t, 3> tri = {list[t], list[t + 1], list[t + 2]};
                std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end()), tri.end());
                set.insert(tri);
            }
            return set;
        };
        EXPECT_TRUE(canonical(built) == canonical(triangles)) << mask;
        // Built once: a second request and a mask past four bits return the same list.
        EXPECT_EQ(cached.indices, GetPatchIndices(mask).indices);
        EXPECT_EQ(cached.indices, GetPatchIndices(mask + kPatchStitchMasks).indices);
        EXPECT_EQ(cached.count, GetPatchIndices(mask | 0xF0u).count);
    }
}
}  // namespace
