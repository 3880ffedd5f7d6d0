// The neighbour grid's cells and spiral query, and the velocity sampler's
// costs and candidate patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Navigation/Crowd/NeighbourHashGrid.h"
#include "Runtime/Navigation/Crowd/VelocitySampler.h"

namespace
{
AvoidanceQuality Quality(uint8_t divisions, uint8_t rings, uint8_t depth)
{
    return AvoidanceQuality{0.7f, 0.2f, 0.1f, 2.0f, divisions, rings, depth, 0};
}

std::vector<uint16_t> Query(const NeighbourHashGrid& grid, float minX, float minZ, float maxX, float maxZ)
{
    uint16_t ids[64];
    const int count = grid.QueryItems(minX, minZ, maxX, maxZ, ids, 64);
    return std::vector<uint16_t>(ids, ids + count);
}
}  // namespace

TEST(NeighbourHashGrid, CreationSizesBucketsAndClearsToUnitCells)
{
    NeighbourHashGrid grid;
    ASSERT_TRUE(grid.Init(100));
    EXPECT_EQ(100, grid.GetItemCapacity());
    EXPECT_EQ(128, grid.GetBucketCount());
    EXPECT_FLOAT_EQ(1.0f, grid.GetInverseCellSizeX());
    ASSERT_TRUE(grid.Init(70000));
    EXPECT_EQ(65535, grid.GetItemCapacity());
    grid.Clear(2.0f, 4.0f);
    EXPECT_FLOAT_EQ(0.5f, grid.GetInverseCellSizeX());
    EXPECT_FLOAT_EQ(0.25f, grid.GetInverseCellSizeZ());
    EXPECT_TRUE(Query(grid, -10.0f, -10.0f, 10.0f, 10.0f).empty());
}

TEST(NeighbourHashGrid, QueriesReportEachItemOnceNearerCellsFirst)
{
    NeighbourHashGrid grid;
    ASSERT_TRUE(grid.Init(64));
    grid.Clear(1.0f, 1.0f);
    grid.AddItem(1, 0.2f, 0.2f, 0.4f, 0.4f);   // cell (0, 0)
    grid.AddItem(2, 0.5f, 0.5f, 0.6f, 0.6f);   // cell (0, 0)
    grid.AddItem(3, -0.5f, 0.2f, 1.5f, 0.4f);  // cells (-1, 0) to (1, 0)
    grid.AddItem(4, 2.2f, 2.2f, 2.4f, 2.4f);   // cell (2, 2)
    grid.AddItem(5, 1.2f, 0.2f, 1.4f, 0.4f);   // cell (1, 0)

    // One cell: its items in bucket order, each once.
    std::vector<uint16_t> one = Query(grid, 0.1f, 0.1f, 0.9f, 0.9f);
    std::sort(one.begin(), one.end());
    EXPECT_EQ((std::vector<uint16_t>{1, 2, 3}), one);

    // Several cells around (0, 0): the middle cell's items come first, the
    // item over three cells once, the far corner last.
    const std::vector<uint16_t> several = Query(grid, -1.5f, -1.5f, 2.5f, 2.5f);
    ASSERT_EQ(5u, several.size());
    EXPECT_EQ(3, std::count(several.begin(), several.end(), 3) + 2);
    EXPECT_EQ(4, several.back());
    const auto at = [&](uint16_t id) {
        return std::find(several.begin(), several.end(), id) - several.begin();
    };
    EXPECT_LT(at(1), at(5));
    EXPECT_LT(at(2), at(5));

    // A box beyond everything inserted finds nothing.
    EXPECT_TRUE(Query(grid, 10.0f, 10.0f, 12.0f, 12.0f).empty());
}

TEST(NeighbourHashGrid, ItemsOverSeveralCellsAreReportedOnceWhateverTheRoom)
{
    // 200 items over 3 x 3 cells each, and one with the largest ID.
    NeighbourHashGrid grid;
    ASSERT_TRUE(grid.Init(4096));
    grid.Clear(1.0f, 1.0f);
    std::vector<uint16_t> added;
    for (uint16_t id = 0; id < 200; ++id)
    {
        const float x = static_cast<float>(id % 20), z = static_cast<float>(id / 20);
        grid.AddItem(id, x + 0.5f, z + 0.5f, x + 2.5f, z + 2.5f);
        added.push_back(id);
    }
    // In the middle cell of the query below (x cells 0 to 21, z 0 to 11),
    // met first.
    grid.AddItem(0xFFFF, 10.2f, 5.2f, 10.8f, 5.8f);
    added.push_back(0xFFFF);
    struct Case
    {
        const char* name;
        int room;
    };
    // Small rooms check the reported IDs in a table, large ones scan them.
    const Case cases[] = {{"a neighbour list's room", 64}, {"room for all", 512}};
    for (const Case& c : cases)
    {
        std::vector<uint16_t> ids(static_cast<size_t>(c.room));
        const int count = grid.QueryItems(-1.0f, -1.0f, 30.0f, 30.0f, ids.data(), c.room);
        ids.resize(static_cast<size_t>(count));
        EXPECT_EQ(std::min<size_t>(static_cast<size_t>(c.room), added.size()), ids.size()) << c.name;
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end())) << c.name;
        for (uint16_t id : ids)
            EXPECT_TRUE(std::binary_search(added.begin(), added.end(), id)) << c.name << " " << id;
        EXPECT_EQ(0xFFFF, ids.back()) << c.name;
    }
}

TEST(NeighbourHashGrid, AFullPoolStopsAddingCells)
{
    NeighbourHashGrid grid;
    ASSERT_TRUE(grid.Init(2));
    grid.Clear(1.0f, 1.0f);
    grid.AddItem(7, 0.0f, 0.0f, 2.5f, 0.5f);  // three cells, two fit
    EXPECT_EQ(2, grid.GetItemCount());
    EXPECT_EQ((std::vector<uint16_t>{}), Query(grid, 2.1f, 0.1f, 2.9f, 0.9f));
    EXPECT_EQ((std::vector<uint16_t>{7}), Query(grid, 1.1f, 0.1f, 1.9f, 0.9f));
}

TEST(VelocitySampler, NothingAroundKeepsTheDesiredVelocity)
{
    VelocitySampler sampler;
    sampler.Reset(Vector3f(0.0f, 0.0f, 0.0f), 0.5f, 2.0f);
    Vector3f chosen;
    const Vector3f desired(1.0f, 0.0f, 2.0f);
    EXPECT_EQ(0, sampler.SampleAdaptive(Vector3f(0.0f, 0.0f, 0.0f), desired, chosen, Quality(7, 3, 3), 3.5f, 2.0f));
    EXPECT_EQ(desired.x, chosen.x);
    EXPECT_EQ(desired.z, chosen.z);
}

TEST(VelocitySampler, QualityLevelsScoreTheirPatterns)
{
    struct Case
    {
        AvoidanceQuality quality;
        float desiredSpeed;
        int scoredAtMost;
        int scoredAtLeast;
    };
    const Case cases[] = {
        // One level of 1 + 2 x 5 points: all lie inside the speed.
        {Quality(5, 2, 1), 1.0f, 11, 11},
        // The largest pattern: at most 3 levels of 22 points.
        {Quality(7, 3, 3), 1.0f, 66, 23},
        // A desired velocity beyond the speed: its first candidate still counts.
        {Quality(5, 2, 1), 10.0f, 11, 1},
    };
    for (const Case& c : cases)
    {
        VelocitySampler sampler;
        sampler.Reset(Vector3f(0.0f, 0.0f, 0.0f), 0.5f, 2.0f);
        sampler.AddCircle(Vector3f(3.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 0.5f, 0.5f);
        Vector3f chosen;
        const int scored = sampler.SampleAdaptive(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(c.desiredSpeed, 0.0f, 0.0f),
                                                  chosen, c.quality, 1.0f, 2.0f);
        EXPECT_LE(scored, c.scoredAtMost);
        EXPECT_GE(scored, c.scoredAtLeast);
        // Only the desired velocity itself may exceed the speed.
        if (c.desiredSpeed <= 1.0f)
        {
            EXPECT_LE(chosen.x * chosen.x + chosen.z * chosen.z, 1.001f * 1.001f + 1e-4f);
        }
    }
}

TEST(VelocitySampler, ATouchedWallGivesCandidatesIntoItNoTime)
{
    VelocitySampler sampler;
    const Vector3f position(0.0f, 0.0f, 0.0f);
    sampler.Reset(position, 0.5f, 2.0f);
    // A wall along x just below the member (0.01 away), the member on its
    // walkable side: touched.
    sampler.AddWall(Vector3f(2.0f, 0.0f, -0.01f), Vector3f(-2.0f, 0.0f, -0.01f));
    ASSERT_EQ(1, sampler.GetWallCount());
    const AvoidanceQuality quality = Quality(7, 3, 3);
    sampler.Prepare(quality, 1.0f, 2.0f);
    const Vector3f zero(0.0f, 0.0f, 0.0f);
    const Vector3f into(0.0f, 0.0f, -1.0f), away(0.0f, 0.0f, 1.0f);
    // With tmin 0 the impact term is its weight over 0.1; away from the
    // wall nothing is hit within the horizon.
    const float intoCost = sampler.SampleCost(into, position, zero, into);
    const float awayCost = sampler.SampleCost(away, position, zero, away);
    EXPECT_FLOAT_EQ(0.1f * 1.0f + 2.0f / 0.1f, intoCost);
    EXPECT_FLOAT_EQ(0.1f * 1.0f + 2.0f / 1.1f, awayCost);
    // A wall behind a member that does not touch it is left out.
    sampler.Reset(position, 0.5f, 2.0f);
    sampler.AddWall(Vector3f(-2.0f, 0.0f, -1.0f), Vector3f(2.0f, 0.0f, -1.0f));
    EXPECT_EQ(0, sampler.GetWallCount());
    sampler.AddWall(Vector3f(2.0f, 0.0f, -1.0f), Vector3f(-2.0f, 0.0f, -1.0f));
    EXPECT_EQ(1, sampler.GetWallCount());
}

TEST(VelocitySampler, ObstaclesBecomeCirclesAndSegments)
{
    // The member's band starts just above the capsule's inner segment.
    VelocitySampler sampler;
    sampler.Reset(Vector3f(0.0f, 1.6f, 0.0f), 0.5f, 2.0f);
    CrowdObstacle capsule;
    capsule.kind = CrowdObstacle::kCapsule;
    capsule.position = Vector3f(2.0f, 1.0f, 0.0f);
    capsule.extents = Vector3f(0.5f, 1.0f, 0.5f);
    capsule.axisX = Vector3f(1.0f, 0.0f, 0.0f);
    capsule.axisY = Vector3f(0.0f, 1.0f, 0.0f);
    capsule.axisZ = Vector3f(0.0f, 0.0f, 1.0f);
    // Upright, its cap in the band: one circle.
    sampler.AddCapsuleObstacle(capsule);
    EXPECT_EQ(1, sampler.GetCircleCount());
    EXPECT_EQ(0, sampler.GetSegmentCount());
    // Across the band: a circle at each end and the segment between.
    sampler.Reset(Vector3f(0.0f, 0.0f, 0.0f), 0.5f, 2.0f);
    sampler.AddCapsuleObstacle(capsule);
    EXPECT_EQ(2, sampler.GetCircleCount());
    EXPECT_EQ(1, sampler.GetSegmentCount());
    // A box to the member's side: only the edge facing it becomes a
    // segment, its two corners circles.
    sampler.Reset(Vector3f(0.0f, 0.0f, 0.0f), 0.5f, 2.0f);
    CrowdObstacle box = capsule;
    box.kind = CrowdObstacle::kBox;
    box.extents = Vector3f(0.5f, 1.5f, 0.5f);
    sampler.AddBoxObstacle(box);
    EXPECT_EQ(1, sampler.GetSegmentCount());
    EXPECT_EQ(2, sampler.GetCircleCount());
    // A box above the member's band adds nothing.
    VelocitySampler above;
    above.Reset(Vector3f(0.0f, 0.0f, 0.0f), 0.5f, 2.0f);
    box.position.y = 10.0f;
    above.AddBoxObstacle(box);
    EXPECT_EQ(0, above.GetSegmentCount());
    EXPECT_EQ(0, above.GetCircleCount());
}
