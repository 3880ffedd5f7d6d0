// The heightmap's sampling, interpolation, Sobel normals (also across a
// neighbour's border), patch addressing and bounds, the size rules that empty
// a damaged heightmap, and its stored form in both byte orders.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Numerics/Vector2.h"
#include "TerrainFixtures.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Fills heightmaps with simple sample functions and compares the queries with values worked out by
// hand, then damages single fields and reloads. A grid of level n has 16 x 2^n + 1 samples a side,
// so level 0 is one patch of 17 and level 4 has 257. The query tests read the grid straight after
// filling it; the damage tests go through AwakeFromLoad, where the size rules are applied. Many
// checks set the vertical scale to kMaxSample, which makes heights equal the raw samples.
constexpr float kTolerance = 1e-5f;

// Depends on both coordinates with different weights, so swapped axes give another value. On the
// widest grid used here the largest sample is 256 x 100 + 256 = 25856, which still fits 16 bits.
int16_t Ramp(int x, int y) { return static_cast<int16_t>(x * 100 + y); }

void ExpectUp(const Vector3f& normal)
{
    EXPECT_NEAR(0.0f, normal.x, kTolerance);
    EXPECT_NEAR(1.0f, normal.y, kTolerance);
    EXPECT_NEAR(0.0f, normal.z, kTolerance);
}

class HeightmapQueries : public TerrainDataTest
{
};

TEST_F(HeightmapQueries, GetHeightClampsToTheGrid)
{
    FillHeightmap(GetHeightmap(), 4, Ramp);
    ASSERT_EQ(257, GetHeightmap().GetWidth());
    // x = -5 is pulled to 0 and y = 10000 to 256, which is the sample Ramp(0, 256) = 256.
    EXPECT_EQ(GetHeightmap().GetHeight(0, 256), GetHeightmap().GetHeight(-5, 10000));
    EXPECT_FLOAT_EQ(256.0f / Heightmap::kMaxSample, GetHeightmap().GetHeight(-5, 10000));
}

TEST_F(HeightmapQueries, ASampleStandsForItsShareOf32766)
{
    const struct
    {
        int16_t sample;
        float height;
    } cases[] = {{32766, 600.0f}, {16383, 300.0f}, {0, 0.0f}};
    for (const auto& c : cases)
    {
        // The grid is constant, so the cell that is read does not matter. Half the full sample
        // gives half the height: 16383 / 32766 x 600 = 300.
        FillHeightmap(
            GetHeightmap(), 0, [&](int, int) { return c.sample; }, Vector3f(1.0f, 600.0f, 1.0f));
        EXPECT_FLOAT_EQ(c.height, GetHeightmap().GetHeight(3, 4)) << c.sample;
    }
}

TEST_F(HeightmapQueries, InterpolationLiesOnTheCellsTriangles)
{
    // With this scale the corners of cell (2, 3) are h00 = 203, h10 = 303, h01 = 204 and h11 =
    // 304.
    FillHeightmap(GetHeightmap(), 0, Ramp, Vector3f(1.0f, Heightmap::kMaxSample, 1.0f));
    Heightmap& heightmap = GetHeightmap();
    // (1, 1): the last sample, its +1 neighbours clamped.
    EXPECT_FLOAT_EQ(heightmap.GetHeight(16, 16), heightmap.GetInterpolatedHeight(1.0f, 1.0f));
    // Cell (2, 3) from (x, y) to (x + 1, y + 1): below the diagonal h00, h10, h11; above it h00, h01, h11.
    const float h00 = heightmap.GetHeight(2, 3), h10 = heightmap.GetHeight(3, 3), h01 = heightmap.GetHeight(2, 4),
                h11 = heightmap.GetHeight(3, 4);
    // Turns a cell and a fraction into the 0 to 1 range of the query; level 0 has 16 cells a side.
    const auto at = [](float cell, float fraction) { return (cell + fraction) / 16.0f; };
    // In numbers: 203 + 0.75 x 100 + 0.25 x 1 = 278.25.
    EXPECT_NEAR(h00 + 0.75f * (h10 - h00) + 0.25f * (h11 - h10),
                heightmap.GetInterpolatedHeight(at(2, 0.75f), at(3, 0.25f)), 1e-3f);
    // Here the path runs through h01: 203 + 0.25 x 100 + 0.75 x 1 = 228.75.
    EXPECT_NEAR(h00 + 0.25f * (h11 - h01) + 0.75f * (h01 - h00),
                heightmap.GetInterpolatedHeight(at(2, 0.25f), at(3, 0.75f)), 1e-3f);
    // A point that is no number reads as the first corner.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(heightmap.GetHeight(0, 0), heightmap.GetInterpolatedHeight(nan, nan));
    EXPECT_TRUE(std::isfinite(heightmap.GetInterpolatedNormal(nan, 0.5f).y));
    // A tie takes the second formula, through h01.
    EXPECT_NEAR(h00 + 0.5f * (h11 - h01) + 0.5f * (h01 - h00),
                heightmap.GetInterpolatedHeight(at(2, 0.5f), at(3, 0.5f)), 1e-3f);
}

TEST_F(HeightmapQueries, AFlatGridIsUpEverywhereAlsoAtItsBorders)
{
    FillHeightmap(GetHeightmap(), 0, [](int, int) { return int16_t{500}; });
    // The four corners and one inner point. At a corner the normal needs samples from outside the
    // grid, and these must not bring in a slope.
    for (const Vector2f at : {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(0.5f, 0.3f)})
        ExpectUp(GetHeightmap().GetInterpolatedNormal(at.x, at.y));
    // The four corners and the middle of two borders, where the kernel reaches past one or two
    // sides.
    for (int x : {0, 8, 16})
        for (int y : {0, 16})
            ExpectUp(GetHeightmap().CalculateNormalSobel(x, y));
}

TEST_F(HeightmapQueries, ASlopeAlongXTiltsTheNormalAgainstIt)
{
    FillHeightmap(
        GetHeightmap(), 0, [](int x, int) { return static_cast<int16_t>(x * 10); },
        Vector3f(1.0f, Heightmap::kMaxSample, 1.0f));
    // dx = 8 × 10 / 2 steps... the Sobel sum over the two columns: 4 × 20 = 80.
    const Vector3f normal = GetHeightmap().CalculateNormalSobel(5, 5);
    // The upward part is 8, the kernel's weight of 4 times the two samples it spans, so 64 is its
    // square. The normal before scaling is (-80, 8, 0), the direction of (-10, 1, 0) for a slope
    // of 10 per sample.
    const float length = std::sqrt(80.0f * 80.0f + 64.0f);
    EXPECT_NEAR(-80.0f / length, normal.x, kTolerance);
    EXPECT_NEAR(8.0f / length, normal.y, kTolerance);
    EXPECT_NEAR(0.0f, normal.z, kTolerance);
}

TEST_F(HeightmapQueries, PatchesAreAddressedFinestLevelFirst)
{
    FillHeightmap(GetHeightmap(), 4, FlatSample);
    // Level 0 has 16 x 16 patches, so level 1 starts at 256, level 2 at 320, level 3 at 336 and
    // the root is 340. Within a level rows follow y: (0, 1) at level 1 is 256 + 8 = 264, and (1,
    // 1) at level 3 is 336 + 2 + 1 = 339.
    const struct
    {
        int x, y, level, index;
    } cases[] = {{0, 0, 4, 340}, {1, 0, 1, 257}, {0, 0, 0, 0}, {15, 15, 0, 255}, {0, 1, 1, 264}, {1, 1, 3, 339}};
    for (const auto& c : cases)
        EXPECT_EQ(c.index, GetHeightmap().GetPatchIndex(c.x, c.y, c.level)) << c.x << "," << c.y << "@" << c.level;
    EXPECT_EQ(341, Heightmap::PatchCountForLevels(4));
}

TEST_F(HeightmapQueries, PatchBoundsSpanThePatchAndItsHeights)
{
    // The last two arguments are the lowest and highest patch height as shares of the vertical
    // scale: 0.25 and 0.75 of 600 are 150 and 450, so the centre is 300 and the extent 150.
    FillHeightmap(GetHeightmap(), 4, FlatSample, Vector3f(2.0f, 600.0f, 3.0f), 0.25f, 0.75f);
    // 257 is the table index of patch (1, 0) at level 1, the one queried next.
    GetHeightmap().m_PrecomputedError[257] = 4.5f;
    EXPECT_EQ(4.5f, GetHeightmap().GetPatchError(1, 0, 1));
    const AABB patch = GetHeightmap().GetPatchBounds(1, 0, 1);
    // A level 1 patch spans 32 samples, here 64 units along x, and the second one has its centre
    // at 1.5 x 64 = 96.
    EXPECT_FLOAT_EQ(1.5f * 32.0f * 2.0f, patch.center.x);
    EXPECT_FLOAT_EQ(300.0f, patch.center.y);
    EXPECT_FLOAT_EQ(16.0f * 3.0f, patch.center.z);
    EXPECT_FLOAT_EQ(150.0f, patch.extents.y);
    // The root's box is the terrain's.
    const AABB root = GetHeightmap().GetPatchBounds(0, 0, 4);
    EXPECT_FLOAT_EQ(GetHeightmap().GetSize().x / 2.0f, root.extents.x);
    EXPECT_FLOAT_EQ(GetHeightmap().GetSize().z / 2.0f, root.center.z);
    // Equal heights still give a box 0.0002 high.
    FillHeightmap(GetHeightmap(), 4, FlatSample, Vector3f(1.0f, 600.0f, 1.0f), 0.5f, 0.5f);
    // An extent is half a side, hence the doubling on both sides.
    EXPECT_FLOAT_EQ(2.0f * Heightmap::kLeastPatchExtent, 2.0f * GetHeightmap().GetPatchBounds(3, 2, 0).extents.y);
    // Outside the patches: no table read.
    EXPECT_EQ(0.0f, GetHeightmap().GetPatchError(16, 0, 0));
}

TEST_F(HeightmapQueries, PatchVerticesStepBySampleAndCarryUVs)
{
    FillHeightmap(GetHeightmap(), 1, Ramp, Vector3f(2.0f, Heightmap::kMaxSample, 3.0f));
    // The arrays get their full size first, because the fill receives just a start pointer and a
    // stride for each.
    std::vector<Vector3f> positions(Heightmap::kPatchVertices), normals(Heightmap::kPatchVertices);
    std::vector<Vector2f> uvs(Heightmap::kPatchVertices);
    GetHeightmap().FillPatchVertices(1, 0, 0, {positions.data(), sizeof(Vector3f)}, {normals.data(), sizeof(Vector3f)},
                                     {uvs.data(), sizeof(Vector2f)}, nullptr);
    // Vertex i × 17 + j: i along X. Patch (1, 0) starts at sample 16.
    const Vector3f& last = positions[16 * 17 + 16];
    // The last vertex is sample 16 + 16 = 32 along x and 16 along z, so with the scale it lies at
    // (64, 3216, 48).
    EXPECT_FLOAT_EQ(2.0f * 32.0f, last.x);
    EXPECT_FLOAT_EQ(static_cast<float>(Ramp(32, 16)), last.y);
    EXPECT_FLOAT_EQ(3.0f * 16.0f, last.z);
    // UVs run over the whole terrain, not the patch: the 33 samples have 32 steps, so sample 16 is
    // 0.5 and sample 32 is 1.
    EXPECT_NEAR(0.5f, uvs[0].x, kTolerance);
    EXPECT_NEAR(1.0f, uvs[16 * 17].x, kTolerance);
    EXPECT_NEAR(0.5f, uvs[16].y, kTolerance);
    // Vertex (4, 3) of this patch is sample (16 + 4, 3) of the grid, so both normals must agree.
    const Vector3f sobel = GetHeightmap().CalculateNormalSobel(20, 3);
    EXPECT_FLOAT_EQ(sobel.x, normals[4 * 17 + 3].x);
}

TEST_F(HeightmapQueries, ARightNeighboursSecondColumnFollowsTheSharedBorder)
{
    FillHeightmap(GetHeightmap(), 0, FlatSample);
    TerrainData* right = ProduceObject<TerrainData>();
    // Column 1 alone is raised, so reading another column gives 0, and adding y shows whether the
    // right row was read.
    FillHeightmap(right->GetHeightmap(), 0, [](int x, int y) { return static_cast<int16_t>(x == 1 ? 1000 + y : 0); });
    HeightmapNeighbors links;
    links.right = &right->GetHeightmap();
    const Heightmap& heightmap = GetHeightmap();
    // Neighbours share their border samples: this grid's last column, 16, is the other's column 0.
    // One step further, x = 17, therefore has to read column 1 there.
    EXPECT_EQ(right->GetHeightmap().GetHeight(1, 5),
              heightmap.GetHeightRespectingNeighbors(heightmap.GetWidth(), 5, &links));
    // Without the link the border sample is repeated.
    EXPECT_EQ(0.0f, heightmap.GetHeightRespectingNeighbors(heightmap.GetWidth(), 5, nullptr));
    // So the border's normal leans away from the neighbour's raised column.
    EXPECT_LT(heightmap.CalculateNormalSobel(16, 5, &links).x, 0.0f);
    ExpectUp(heightmap.CalculateNormalSobel(16, 5));
    // The links hold a plain pointer into this object, so it is destroyed after the last query
    // that uses them.
    DestroySingleObject(right);
}

class HeightmapDamage : public TerrainDataTest
{
};

TEST_F(HeightmapDamage, EachBrokenSizeRuleEmptiesTheHeightmapWithItsReason)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // The reason is the text that must follow the message's colon, and breakIt spoils one field of
    // an otherwise good level 0 heightmap. One change can break several rules: m_Levels = 9 also
    // contradicts the width, yet the level range is the reason expected. Setting m_Levels to 1
    // asks for 33 samples a side where the grid has 17.
    const struct
    {
        const char* reason;
        std::function<void(Heightmap&)> breakIt;
    } cases[] = {
        {"m_Levels lies outside 0 to 8", [](Heightmap& h) { h.m_Levels = 9; }},
        {"m_Levels lies outside 0 to 8", [](Heightmap& h) { h.m_Levels = -1; }},
        {"m_Width and m_Height are not 16 x 2^m_Levels + 1", [](Heightmap& h) { h.m_Width = 18; }},
        {"m_Width and m_Height are not 16 x 2^m_Levels + 1", [](Heightmap& h) { h.m_Levels = 1; }},
        {"m_Heights does not hold m_Width x m_Height samples", [](Heightmap& h) { h.m_Heights.pop_back(); }},
        {"m_PrecomputedError does not hold one value per patch",
         [](Heightmap& h) { h.m_PrecomputedError.push_back(0); }},
        {"m_MinMaxPatchHeights does not hold two values per patch",
         [](Heightmap& h) { h.m_MinMaxPatchHeights.pop_back(); }},
        {"m_Scale.x and m_Scale.z are not finite and above 0", [](Heightmap& h) { h.m_Scale.x = 0.0f; }},
        {"m_Scale.x and m_Scale.z are not finite and above 0", [nan](Heightmap& h) { h.m_Scale.z = nan; }},
        {"m_Scale.y is not finite", [infinity](Heightmap& h) { h.m_Scale.y = infinity; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason);
        // Filled anew in each round, since the round before left the heightmap empty.
        FillHeightmap(GetHeightmap(), 0, Ramp);
        c.breakIt(GetHeightmap());
        LogCapture log;
        // Loading applies the size rules, logs the reason and clears the arrays.
        m_Data->AwakeFromLoad(0);
        EXPECT_TRUE(log.Contains(std::string("Terrain data 'Hills' has a damaged heightmap: ") + c.reason));
        EXPECT_EQ(0, GetHeightmap().GetWidth());
        EXPECT_TRUE(GetHeightmap().m_Heights.empty());
        EXPECT_TRUE(GetHeightmap().m_PrecomputedError.empty());
        EXPECT_EQ(nullptr, GetHeightmap().GetPhysicsHeightField());
        // An emptied heightmap still answers its queries, with height 0, an upright normal and
        // error 0, so callers need no check of their own.
        EXPECT_EQ(0.0f, GetHeightmap().GetHeight(3, 3));
        EXPECT_EQ(0.0f, GetHeightmap().GetInterpolatedHeight(0.5f, 0.5f));
        ExpectUp(GetHeightmap().GetInterpolatedNormal(0.5f, 0.5f));
        EXPECT_EQ(0.0f, GetHeightmap().GetPatchError(0, 0, 0));
    }
}

TEST_F(HeightmapDamage, AHeightmapThatKeepsTheRulesIsKeptWithoutAMessage)
{
    for (int levels : {0, 3})
    {
        FillHeightmap(GetHeightmap(), levels, Ramp);
        LogCapture log;
        m_Data->AwakeFromLoad(0);
        EXPECT_EQ(0u, log.Count("damaged heightmap")) << levels;
        // The width tells a kept heightmap, 17 or 129, from an emptied one, which has 0.
        EXPECT_EQ(16 * (1 << levels) + 1, GetHeightmap().GetWidth());
    }
}

TEST_F(HeightmapDamage, TheStoredFormReadsBackInBothByteOrders)
{
    // The samples run from -412 to 15700, so both signs occur, and unequal bytes reveal a missing
    // swap: -300 is 0xFED4, which would read as 0xD4FE.
    FillHeightmap(
        GetHeightmap(), 0, [](int x, int y) { return static_cast<int16_t>(x * 1000 - y * 7 - 300); },
        Vector3f(2.0f, 40.0f, 3.0f));
    GetHeightmap().m_Thickness = 2.5f;
    GetHeightmap().m_PrecomputedError[0] = 0.125f;
    ReadBackInBothByteOrders(*m_Data, TerrainData::kClassID, [&](TerrainData& read) {
        EXPECT_EQ(read.GetName(), std::string("Hills"));
        const Heightmap& heightmap = read.GetHeightmap();
        // Guards the loop below against arrays of different length. Inside the lambda a failed
        // ASSERT leaves just the lambda, not the test.
        ASSERT_EQ(GetHeightmap().m_Heights.size(), heightmap.m_Heights.size());
        for (size_t i = 0; i < heightmap.m_Heights.size(); ++i)
            ASSERT_EQ(GetHeightmap().m_Heights[i], heightmap.m_Heights[i]) << i;
        EXPECT_EQ(17, heightmap.GetWidth());
        EXPECT_EQ(2.5f, heightmap.GetThickness());
        EXPECT_EQ(0.125f, heightmap.m_PrecomputedError[0]);
        EXPECT_EQ(40.0f, heightmap.GetScale().y);
    });
}

TEST_F(HeightmapDamage, TheDatabasesAndTheThicknessAreStoredInTheirOrder)
{
    TypeTree tree;
    GenerateTypeTree(*m_Data, tree, 0);
    // All lines go into one text so that the order of fields becomes a comparison of positions.
    std::string all;
    for (const std::string& line : TypeTreeLines(tree))
        all += line + "\n";
    // The leading number is the depth in the tree, which keeps the match to direct fields of the
    // asset.
    const size_t splat = all.find("1 SplatDatabase m_SplatDatabase ");
    const size_t detail = all.find("1 DetailDatabase m_DetailDatabase ");
    const size_t heightmap = all.find("1 Heightmap m_Heightmap ");
    ASSERT_NE(std::string::npos, splat);
    EXPECT_LT(splat, detail);
    EXPECT_LT(detail, heightmap);
    // The search begins at the heightmap's own line, so a field of the same name in an earlier
    // database cannot match.
    EXPECT_LT(all.find("2 int m_Height ", heightmap), all.find("2 float m_Thickness ", heightmap));
    EXPECT_LT(all.find("2 float m_Thickness ", heightmap), all.find("2 int m_Levels ", heightmap));
    EXPECT_LT(all.find("m_TreeInstances", detail), all.find("m_TreePrototypes", detail));
    EXPECT_LT(all.find("m_TreePrototypes", detail), all.find("m_PreloadTextureAtlasData", detail));
}
}  // namespace
