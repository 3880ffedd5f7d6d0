// The builder's per-patch tables of a heightmap: no error where a level's
// surface meets every sample (a flat grid, a plane), the error of a spike
// that only the finest level holds, and each patch's height range.
#include <gtest/gtest.h>

#include "Runtime/Terrain/Heightmap.h"
#include "Tests/Runtime/Terrain/TerrainFixtures.h"
#include "Tools/DataBuilder/TerrainPatchTables.h"

namespace
{
constexpr float kPatchTolerance = 1e-5f;
constexpr int kLevels = 2;
const Vector3f kScale(1.0f, 10.0f, 1.0f);

TEST(TerrainPatchTables, EveryLevelOfAPlaneMeetsItsSamples)
{
    const struct
    {
        const char* what;
        SampleFunction sample;
    } cases[] = {
        {"flat", [](int, int) { return int16_t{700}; }},
        {"plane", [](int x, int y) { return static_cast<int16_t>(100 * x + 37 * y); }},
    };
    for (const auto& c : cases)
    {
        Heightmap heightmap(nullptr);
        FillHeightmap(heightmap, kLevels, c.sample, kScale);
        ComputePatchTables(heightmap);
        ASSERT_EQ(21u, heightmap.m_PrecomputedError.size()) << c.what;
        ASSERT_EQ(42u, heightmap.m_MinMaxPatchHeights.size()) << c.what;
        for (float error : heightmap.m_PrecomputedError)
            EXPECT_NEAR(0.0f, error, 1e-3f) << c.what;
        const char* reason = nullptr;
        EXPECT_TRUE(heightmap.CheckStoredData(reason)) << c.what;
    }
}

TEST(TerrainPatchTables, ASpikeOnlyTheFinestLevelHoldsIsTheCoarserLevelsError)
{
    Heightmap heightmap(nullptr);
    // Sample (1, 1) lies on no coarser level's grid.
    FillHeightmap(
        heightmap, kLevels, [](int x, int y) { return static_cast<int16_t>(x == 1 && y == 1 ? 32766 : 0); }, kScale);
    ComputePatchTables(heightmap);
    EXPECT_EQ(0.0f, heightmap.GetPatchError(0, 0, 0));
    EXPECT_NEAR(10.0f, heightmap.GetPatchError(0, 0, 1), kPatchTolerance);
    EXPECT_NEAR(10.0f, heightmap.GetPatchError(0, 0, 2), kPatchTolerance);
    // Patches away from the spike lose nothing.
    EXPECT_EQ(0.0f, heightmap.GetPatchError(1, 1, 1));
    const AABB spiked = heightmap.GetPatchBounds(0, 0, 0);
    EXPECT_NEAR(5.0f, spiked.center.y, kPatchTolerance);
    EXPECT_NEAR(5.0f, spiked.extents.y, kPatchTolerance);
    EXPECT_FLOAT_EQ(Heightmap::kLeastPatchExtent, heightmap.GetPatchBounds(3, 3, 0).extents.y);
}

TEST(TerrainPatchTables, EachPatchSpansItsLeastAndGreatestSample)
{
    Heightmap heightmap(nullptr);
    FillHeightmap(
        heightmap, kLevels, [](int x, int) { return static_cast<int16_t>(x * 100); }, kScale);
    ComputePatchTables(heightmap);
    // Patch (1, 0) of level 0 spans samples 16 to 32 along X.
    const size_t index = static_cast<size_t>(heightmap.GetPatchIndex(1, 0, 0));
    EXPECT_NEAR(1600.0f / Heightmap::kMaxSample, heightmap.m_MinMaxPatchHeights[2 * index], kPatchTolerance);
    EXPECT_NEAR(3200.0f / Heightmap::kMaxSample, heightmap.m_MinMaxPatchHeights[2 * index + 1], kPatchTolerance);
    const size_t root = static_cast<size_t>(heightmap.GetPatchIndex(0, 0, kLevels));
    EXPECT_NEAR(0.0f, heightmap.m_MinMaxPatchHeights[2 * root], kPatchTolerance);
    EXPECT_NEAR(6400.0f / Heightmap::kMaxSample, heightmap.m_MinMaxPatchHeights[2 * root + 1], kPatchTolerance);
}
}  // namespace
