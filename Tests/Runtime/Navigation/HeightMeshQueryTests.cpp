// The exact ground under a point: the lift by the agents' climb, the higher
// of two floors, the sample column, terrains against height meshes, and
// height meshes the query refuses to walk.
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A square floor at height y over [0, 4] x [0, 4], two triangles.
HeightMeshData SquareFloor(float y, bool withNodes)
{
    // Both triangles share the diagonal from (0, 0) to (4, 4), and the floor is flat, so the
    // height a test expects is simply the y it passed in here.
    HeightMeshData mesh;
    mesh.m_Vertices = {Vector3f(0, y, 0), Vector3f(4, y, 0), Vector3f(4, y, 4), Vector3f(0, y, 4)};
    mesh.m_Indices = {0, 1, 2, 0, 2, 3};
    // Centre and half size, not two corners: centre 2 with extent 2 spans 0 to 4 in x and z.
    mesh.m_Bounds = AABB{Vector3f(2, y, 2), Vector3f(2, 0, 2)};
    // The last two values of a node are i and n. A leaf names its first triangle and how many
    // follow; in the inner node i = -3 skips three nodes on, from 0 to 3, which is exactly the end
    // of the array.
    if (withNodes)
    {
        // An inner node over both leaves, then one leaf per triangle.
        mesh.m_Nodes = {{Vector3f(0, y, 0), Vector3f(4, y, 4), -3, 0},
                        {Vector3f(0, y, 0), Vector3f(4, y, 4), 0, 1},
                        {Vector3f(0, y, 0), Vector3f(4, y, 4), 1, 1}};
    }
    return mesh;
}

class TerrainAt : public ITerrainManager
{
public:
    explicit TerrainAt(float height) : m_Height(height) {}
    physx::PxHeightField* GetPhysicsHeightField(Heightmap&) override { return nullptr; }
    Vector3f GetHeightmapSize(const Heightmap&) override { return Vector3f(0.0f, 0.0f, 0.0f); }
    void CollectTreeLODGroupManagers(Camera*, LODGroupManager**, int) override {}
    bool GetTerrainHeight(Object*, const Vector3f& position, const Vector3f& point, float& height) override
    {
        // Only the lower edges are tested, so this terrain has no end towards positive x and z. On
        // false, height stays unwritten.
        if (point.x < position.x || point.z < position.z)
            return false;
        height = position.y + m_Height;
        return true;
    }

private:
    float m_Height;
};

class HeightMeshQueryTest : public testing::Test
{
protected:
    // A lift of 0.42 and a sample radius of 0.1; the heights and edge distances in the tests are
    // picked around these two.
    HeightMeshQueryTest() { m_Query.Init(0.4f * 1.05f, 0.1f); }

    void Register(std::vector<HeightMeshData> meshes, std::vector<HeightmapData> heightmaps = {})
    {
        // The lists move into the fixture first, so what SetSurface receives lives as long as the
        // test. The surface id is fixed at 1, so registering again in a loop replaces the earlier
        // ground.
        m_Meshes = std::move(meshes);
        m_Heightmaps = std::move(heightmaps);
        m_Query.SetSurface(1, m_Meshes, m_Heightmaps, "Entrance");
    }

    HeightMeshQuery m_Query;
    std::vector<HeightMeshData> m_Meshes;
    std::vector<HeightmapData> m_Heightmaps;
};

TEST_F(HeightMeshQueryTest, WithoutSurfacesNothingIsFoundAndTheHeightStays)
{
    Vector3f point(1, 5, 1);
    EXPECT_FALSE(m_Query.AdjustHeight(point));
    EXPECT_EQ(5.0f, point.y);
    Register({}, {});
    EXPECT_FALSE(m_Query.HasSurface(1)) << "two empty lists make no surface";
}

TEST_F(HeightMeshQueryTest, TheLiftReachesAFloorWithinTheClimbOnly)
{
    for (const bool withNodes : {false, true})
    {
        Register({SquareFloor(0.0f, withNodes)});
        const struct
        {
            // Distance of the point under the floor at 0. From -0.3 the lift reaches 0.12, above
            // the floor; from -0.5 it ends at -0.08, still under it. A negative value starts above
            // the floor and drops onto it.
            float below;
            bool found;
        } cases[] = {{0.3f, true}, {0.5f, false}, {-0.2f, true}};
        for (const auto& c : cases)
        {
            Vector3f point(1, -c.below, 1);
            EXPECT_EQ(c.found, m_Query.AdjustHeight(point)) << c.below << (withNodes ? " with nodes" : "");
            EXPECT_EQ(c.found ? 0.0f : -c.below, point.y);
        }
    }
}

TEST_F(HeightMeshQueryTest, TheHigherOfTwoFloorsBelowWins)
{
    for (const bool withNodes : {false, true})
    {
        Register({SquareFloor(0.0f, withNodes), SquareFloor(0.2f, withNodes)});
        Vector3f point(2, 0.3f, 2);
        // Lifted to 0.72, the point has both floors beneath it.
        ASSERT_TRUE(m_Query.AdjustHeight(point));
        EXPECT_FLOAT_EQ(0.2f, point.y);
    }
}

TEST_F(HeightMeshQueryTest, ATriangleOutsideTheSampleSquareGivesNoHeight)
{
    Register({SquareFloor(0.0f, false)});
    // Just beyond the radius of 0.1 from the floor's edge, and just within it.
    Vector3f outside(4.11f, 0.1f, 2);
    EXPECT_FALSE(m_Query.AdjustHeight(outside));
    // The floor ends at x = 4. From 4.09 the sample square reaches back to 3.99 and touches it;
    // from 4.11 it stops at 4.01.
    Vector3f within(4.09f, 0.1f, 2);
    EXPECT_TRUE(m_Query.AdjustHeight(within));
}

TEST_F(HeightMeshQueryTest, TheCloserOfAHeightMeshAndATerrainWins)
{
    const struct
    {
        float terrain;
        float floor;
        float expected;
    } cases[] = {{0.1f, 0.0f, 0.1f}, {0.0f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}};
    for (const auto& c : cases)
    {
        TerrainAt terrain(c.terrain);
        // The manager is a global pointer to a local of this round, so it must be cleared before
        // the round ends. The checks between are EXPECT, not ASSERT, because an early return would
        // skip that reset.
        SetITerrainManager(&terrain);
        HeightmapData heightmap;
        Register({SquareFloor(c.floor, false)}, {heightmap});
        Vector3f point(1, 0.2f, 1);
        EXPECT_TRUE(m_Query.AdjustHeight(point));
        EXPECT_FLOAT_EQ(c.expected, point.y);
        SetITerrainManager(nullptr);
    }
}

TEST_F(HeightMeshQueryTest, HeightMeshesItCannotWalkSafelyAreLeftOutWithAnError)
{
    // Being constexpr lets the lambdas below read it without a capture, which they need to convert
    // to plain function pointers.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* fault;
        void (*damage)(HeightMeshData&);
    } cases[] = {
        {"an index lies outside its vertices",
         [](HeightMeshData& m) {
             // Four vertices make 3 the largest valid index, so 4 is the first bad one.
             m.m_Indices[4] = 4;
         }},
        {"an index lies outside its vertices",
         [](HeightMeshData& m) {
             m.m_Indices[0] = -1;
         }},
        {"its index count is not a multiple of 3",
         [](HeightMeshData& m) {
             m.m_Indices.pop_back();
         }},
        {"a leaf's triangles lie outside its triangles",
         [](HeightMeshData& m) {
             // This leaf starts at triangle 1, so two triangles would end at 3 while the mesh has
             // 2.
             m.m_Nodes[2].n = 2;
         }},
        {"a leaf's triangles lie outside its triangles",
         [](HeightMeshData& m) {
             m.m_Nodes[1].n = -1;
         }},
        {"a node skips past the node array",
         [](HeightMeshData& m) {
             // One further than the valid -3: from node 0 it lands on 4, past the end at 3.
             m.m_Nodes[0].i = -4;
         }},
        {"a node skips past the node array",
         [](HeightMeshData& m) {
             // The smallest int has no positive counterpart in 32 bits, so a check that simply
             // negates it would overflow.
             m.m_Nodes[0].i = std::numeric_limits<int32_t>::min();
         }},
        {"a vertex is not finite",
         [](HeightMeshData& m) {
             m.m_Vertices[1].y = nan;
         }},
        {"its bounds are not finite",
         [](HeightMeshData& m) {
             m.m_Bounds.extents.x = nan;
         }},
        {"a node's box is not finite",
         [](HeightMeshData& m) {
             m.m_Nodes[1].max.z = std::numeric_limits<float>::infinity();
         }},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        HeightMeshData damaged = SquareFloor(0.0f, true);
        c.damage(damaged);
        // The damaged mesh comes first, hence #0 in the message. The sound floor at 0.2 then shows
        // that one bad mesh does not cost the surface its others.
        Register({damaged, SquareFloor(0.2f, true)});
        const std::string expected = std::string("Loading NavMesh height mesh #0 of 'Entrance' failed - ") + c.fault +
                                     ". The height mesh is left out.";
        EXPECT_EQ(std::vector<std::string>{expected}, log.Messages());
        EXPECT_EQ(1, m_Query.HeightMeshCount(1)) << "the surface keeps its sound height mesh: " << c.fault;
        Vector3f point(1, 0.3f, 1);
        EXPECT_TRUE(m_Query.AdjustHeight(point));
        EXPECT_FLOAT_EQ(0.2f, point.y);
    }
    EXPECT_EQ("", std::string(HeightMeshDataFault(SquareFloor(0.0f, true))));
}

TEST_F(HeightMeshQueryTest, RemovingASurfaceForgetsItsGround)
{
    Register({SquareFloor(0.0f, false)});
    m_Query.RemoveSurface(1);
    // Surface 7 was never registered; removing it must do no harm.
    m_Query.RemoveSurface(7);
    Vector3f point(1, 0.1f, 1);
    EXPECT_FALSE(m_Query.AdjustHeight(point));
}

TEST_F(HeightMeshQueryTest, TheSampleRadiusIsAtLeastAThousandth)
{
    // Initialising again replaces the fixture's values. Only the radius is raised to its minimum;
    // the lift passes through unchanged.
    m_Query.Init(0.5f, 0.0001f);
    EXPECT_FLOAT_EQ(0.001f, m_Query.GetSampleRadius());
    EXPECT_FLOAT_EQ(0.5f, m_Query.GetLift());
}
}  // namespace
