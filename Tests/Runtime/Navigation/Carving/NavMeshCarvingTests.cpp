// Carving in the navigation manager's frame: resting obstacles cut their
// tiles one frame after they joined, removed obstacles give the baked
// tiles back, and unloading or clearing with jobs pending is safe.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Navigation/Carving/NavMeshCarving.h"
#include "Runtime/Navigation/NavMesh/NavMeshContainer.h"
#include "Runtime/Navigation/NavMesh/NavMeshTypes.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Navigation/NavigationTestSupport.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"
#include "Tests/Support/GameObjectScene.h"

namespace
{

// Run with no workers (carve jobs run on the thread that waits for them),
// one and several.
class NavMeshCarvingTest : public GameObjectScene, public testing::WithParamInterface<int>
{
protected:
    // The manager must exist before a test loads data or adds an obstacle, since Manager()
    // dereferences it unchecked.
    void SetUp() override { NavigationManager::Create(); }
    void TearDown() override
    {
        // Obstacles are listed by the manager, so the scene's objects go while it still exists.
        // The manager goes before the assets it loaded data from, and the assets come last because
        // only m_Assets keeps track of them.
        GameObjectScene::TearDown();
        NavigationManager::Destroy();
        for (NavMeshData* asset : m_Assets)
            DestroySingleObject(asset);
    }

    NavigationManager& Manager() { return *GetNavigationManager(); }

    // Adds a one-tile floor as its own asset and returns its surface ID, where 0 means that
    // loading failed. Every call makes a new surface, so two floors at tileX 0 and 1 are separate
    // surfaces, not two tiles of one.
    uint32_t LoadFloor(int tileX = 0)
    {
        GridTileLayout layout;
        layout.tileX = tileX;
        m_Assets.push_back(MakeGridAsset({layout}));
        return Manager().LoadData(*m_Assets.back());
    }

    NavMeshObstacle& PlaceCrate(const Vector3f& position)
    {
        Moxel::GameObject& gameObject = Make("Crate");
        // The position is set before the component is added, so the obstacle joins at this place
        // instead of moving to it. A change of position later makes it a moving obstacle, which is
        // not carved until it rests.
        gameObject.QueryTransform()->SetPosition(position);
        auto* obstacle = static_cast<NavMeshObstacle*>(AddComponent(gameObject, NavMeshObstacle::kClassID, nullptr));
        EXPECT_NE(nullptr, obstacle);
        // Extents are half sizes: the crate is a cube of side 1 centred on its position, so y 0.5
        // stands it on the floor at 0.
        obstacle->SetExtents(Vector3f(0.5f, 0.5f, 0.5f));
        obstacle->SetCarving(true);
        return *obstacle;
    }

    // Whether the live tile is the baked one.
    bool Baked(uint32_t surface, int x = 0)
    {
        const MoxelNav::dtMeshTile* live = Manager().GetInternalNavMesh()->getTileAt(surface, x, 0);
        const NavMeshTileData* baked = Manager().FindLoadedTile(surface, x, 0);
        // Compares addresses, not contents: an uncarved live tile uses the baked bytes in place,
        // while a carved one has a buffer of its own. The result is also false when no tile is
        // live, so a test that must tell a cut tile from a removed one asks Present too.
        return live != nullptr && baked != nullptr && live->data == baked->m_MeshData.data();
    }
    bool Present(uint32_t surface, int x = 0)
    {
        return Manager().GetInternalNavMesh()->getTileAt(surface, x, 0) != nullptr;
    }

    // Update puts in place what the previous UpdateObstacles prepared, and UpdateObstacles then
    // prepares the next changes. With this order a change to an obstacle needs two calls of Frame
    // before it shows in the mesh.
    void Frame()
    {
        Manager().Update(kFrame);
        Manager().UpdateObstacles(kFrame);
    }

    // Built before SetUp and destroyed after TearDown, so the job queue outlives the manager whose
    // carve jobs run on it.
    ScopedJobQueue m_Queue{GetParam()};
    LogCapture m_Log;
    std::vector<NavMeshData*> m_Assets;
};
}  // namespace

INSTANTIATE_FOR_WORKER_COUNTS(NavMeshCarvingTest);

TEST_P(NavMeshCarvingTest, ARestingObstacleIsCutOutOneFrameLaterAndItsRemovalRestoresTheTile)
{
    const uint32_t surface = LoadFloor();
    ASSERT_NE(0u, surface);
    NavMeshObstacle& crate = PlaceCrate(Vector3f(2.0f, 0.5f, 2.0f));

    // Frame() written out: Update has nothing to apply yet, and UpdateObstacles queues the single
    // job that is checked below.
    Manager().Update(kFrame);
    Manager().UpdateObstacles(kFrame);
    EXPECT_TRUE(Baked(surface)) << "the hole appears only at the next frame";
    ASSERT_NE(nullptr, Manager().GetCarving());
    EXPECT_EQ(1u, Manager().GetCarving()->GetJobs().size());

    Frame();
    EXPECT_TRUE(Present(surface));
    EXPECT_FALSE(Baked(surface));
    EXPECT_EQ(0u, Manager().GetCarving()->GetJobs().size()) << "an unchanged obstacle is not carved again";

    crate.SetCarving(false);
    // This frame's Update runs before UpdateObstacles sees that carving is off, so the cut tile is
    // still live after it. The Update of the next frame links the baked tile again.
    Frame();
    EXPECT_FALSE(Baked(surface)) << "the hole closes one frame later";
    Frame();
    EXPECT_TRUE(Baked(surface));
}

// An obstacle is tested against a tile with its bounds widened by 1.415 agent radii, here 0.7075.
// The crate at x 3 ends at 3.5, which widens to 4.2075 and passes the edge of tile 1 at 4; the
// crate at x 1 reaches only 2.2075.
TEST_P(NavMeshCarvingTest, AnObstacleJustOutsideATileIsPassedToIt)
{
    struct Case
    {
        const char* name;
        Vector3f position;
        bool carvesTileOne;
    };
    // Tile 0 spans x in [0, 4], tile 1 x in [4, 8]; the agent radius is 0.5.
    const Case cases[] = {
        {"inside tile 0 far from tile 1", Vector3f(1.0f, 0.5f, 2.0f), false},
        {"within 1.415 radii outside tile 1", Vector3f(3.0f, 0.5f, 2.0f), true},
    };
    for (const Case& c : cases)
    {
        const uint32_t first = LoadFloor(0);
        const uint32_t second = LoadFloor(1);
        NavMeshObstacle& crate = PlaceCrate(c.position);
        // Only the preparing half of the frame runs, so the queued jobs can be inspected before
        // Update applies them.
        Manager().UpdateObstacles(kFrame);
        bool secondJob = false;
        for (const NavMeshCarving::CarveTileJob& job : Manager().GetCarving()->GetJobs())
            secondJob = secondJob || job.surfaceId == second;
        EXPECT_EQ(secondJob, c.carvesTileOne) << c.name;
        Manager().Update(kFrame);
        EXPECT_FALSE(Baked(first, 0)) << c.name;
        // The crate's object stays in the scene until TearDown, so its carving is turned off to
        // keep it from cutting the floors of the next case.
        crate.SetCarving(false);
        Manager().Clear();
    }
}

TEST_P(NavMeshCarvingTest, UnloadingOrClearingWithJobsPendingLeavesNothingReadingFreedData)
{
    // The first pass unloads the one surface, the second clears everything. Crates are not removed
    // between passes, so in the second pass two of them rest on the same spot.
    for (bool clear : {false, true})
    {
        const uint32_t surface = LoadFloor();
        PlaceCrate(Vector3f(2.0f, 0.5f, 2.0f));
        Manager().UpdateObstacles(kFrame);
        // Work counts as outstanding either as running jobs or as entries still in the list, so
        // the check holds for each worker count.
        ASSERT_TRUE(Manager().GetCarving()->HasPendingJobs() || !Manager().GetCarving()->GetJobs().empty());
        if (clear)
            Manager().Clear();
        else
            Manager().UnloadData(surface);
        EXPECT_EQ(0, Manager().GetSurfaceCount());
        // A whole frame with no surface loaded: work left over from the removed surface must
        // neither be applied nor break the update.
        Frame();
        // A second data set loaded with the obstacle already resting is cut
        // at the next prepare.
        const uint32_t again = LoadFloor();
        // Prepare comes before apply here, so a single pair of calls is enough to cut the new
        // floor.
        Manager().UpdateObstacles(kFrame);
        Manager().Update(kFrame);
        EXPECT_FALSE(Baked(again)) << clear;
        Manager().Clear();
    }
}

TEST_P(NavMeshCarvingTest, AMovedObstacleRestoresTheTileItLeftAndCutsTheOneItReached)
{
    const uint32_t west = LoadFloor(0);
    const uint32_t east = LoadFloor(1);
    // At x 1 the widened crate ends at 2.2075, short of tile 1. At x 7 it starts at 5.7925, clear
    // of tile 0, so each position affects exactly one of the two floors.
    NavMeshObstacle& crate = PlaceCrate(Vector3f(1.0f, 0.5f, 2.0f));
    Frame();
    Frame();
    EXPECT_FALSE(Baked(west, 0));
    EXPECT_TRUE(Baked(east, 1));

    // Moved and at rest again: the version changes on both steps.
    crate.GetGameObject().QueryTransform()->SetPosition(Vector3f(7.0f, 0.5f, 2.0f));
    // While the crate counts as moving it cuts nothing, so enough frames pass for it to come to
    // rest. The extra frame after the check applies a cut that was prepared only in the last of
    // them.
    for (int frame = 0; frame < 20; ++frame)
        Frame();
    EXPECT_FALSE(crate.IsMoving());
    Frame();
    EXPECT_TRUE(Baked(west, 0));
    EXPECT_FALSE(Baked(east, 1));
    EXPECT_TRUE(Present(east, 1));
}

// Calls RunJob directly, without the manager's frame, to compare its raw output. The same shapes
// must give identical bytes whatever order they are listed in.
TEST_P(NavMeshCarvingTest, ObstaclesInEitherOrderCutTheSameBytes)
{
    const uint32_t surface = LoadFloor();
    const auto box = [](const Vector3f& center) {
        CarveShape shape{};
        shape.shape = NavMeshObstacle::kShapeBox;
        shape.center = center;
        shape.extents = Vector3f(0.3f, 0.5f, 0.3f);
        shape.axisX = Vector3f(1.0f, 0.0f, 0.0f);
        shape.axisY = Vector3f(0.0f, 1.0f, 0.0f);
        shape.axisZ = Vector3f(0.0f, 0.0f, 1.0f);
        // The axes are the world's, so the bounds are simply centre plus and minus extents. A
        // turned box would need wider ones.
        shape.bounds.min = center - shape.extents;
        shape.bounds.max = center + shape.extents;
        return shape;
    };
    // Overlapping footprints, so that the order of cutting matters.
    const CarveShape first = box(Vector3f(1.5f, 0.5f, 2.0f));
    const CarveShape second = box(Vector3f(2.0f, 0.5f, 2.3f));
    NavMeshCarving::CarveTileJob forward;
    forward.surfaceId = surface;
    forward.shapes.push_back(first);
    forward.shapes.push_back(second);
    NavMeshCarving::CarveTileJob backward;
    backward.surfaceId = surface;
    backward.shapes.push_back(second);
    backward.shapes.push_back(first);

    NavMeshCarving::CarveResult a{};
    NavMeshCarving::CarveResult b{};
    NavMeshCarving::RunJob(forward, a);
    NavMeshCarving::RunJob(backward, b);
    ASSERT_EQ(a.status, 0);
    ASSERT_NE(nullptr, a.data);
    // Sizes must match before the comparison, which reads a.size bytes from both buffers.
    ASSERT_EQ(a.size, b.size);
    EXPECT_EQ(0, std::memcmp(a.data, b.data, static_cast<size_t>(a.size)));
    // RunJob hands its buffer over to the caller, who releases it with NavFree. In the manager's
    // frame the results are not the test's to free.
    MoxelNav::NavFree(a.data);
    MoxelNav::NavFree(b.data);

    NavMeshCarving::CarveTileJob missing;
    // Only one surface is loaded, so this ID names none. The job reports status 2 with no data,
    // the same as a cut that fails, and there is nothing to free.
    missing.surfaceId = surface + 7;
    missing.shapes.push_back(first);
    NavMeshCarving::CarveResult none{};
    NavMeshCarving::RunJob(missing, none);
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(nullptr, none.data);
}

namespace
{
// A 64 m tile of 65,535 vertices, the most the tile writer takes: an 8 m
// square, 16,382 small separate squares and a triangle; a cut in the big
// square needs vertices past the last 16-bit index.
std::vector<unsigned char> FullTile()
{
    NavTileSource source;
    source.bmax[0] = source.bmax[2] = 64.0f;
    // Corners in order round the polygon, each its own vertex.
    const auto polygon = [&source](std::initializer_list<float> xz) {
        NavTileSource::Polygon poly;
        for (auto c = xz.begin(); c != xz.end(); c += 2)
        {
            // The vertex count before the insertion is the new vertex's index. No vertices are
            // shared, so the total is 4 + 16,382 x 4 + 3 = 65,535 and the last index, 65,534,
            // still fits 16 bits.
            poly.verts.push_back(static_cast<uint16_t>(source.verts.size() / 3));
            poly.neis.push_back(0);
            source.verts.insert(source.verts.end(), {c[0], 0.0f, c[1]});
        }
        source.polys.push_back(poly);
    };
    polygon({0.0f, 0.0f, 0.0f, 8.0f, 8.0f, 8.0f, 8.0f, 0.0f});
    for (int k = 0; source.polys.size() < 16383; ++k)
    {
        // Rows of 128 squares, 0.3 wide and 0.5 apart, end at x 63.8, inside the tile. They start
        // at z 9, clear of the big square, so a cut in that square touches no other polygon.
        const float x = 0.5f * static_cast<float>(k % 128), z = 9.0f + 0.4f * static_cast<float>(k / 128);
        polygon({x, z, x, z + 0.3f, x + 0.3f, z + 0.3f, x + 0.3f, z});
    }
    polygon({60.0f, 60.0f, 60.0f, 61.0f, 61.0f, 60.0f});
    return WriteNavTile(source);
}
}  // namespace

TEST_P(NavMeshCarvingTest, ACutPastTheLastVertexIndexFailsAndTheTileIsRemovedWithAnError)
{
    // The asset starts without tiles and with parameters for 64 m tiles, to match the one tile
    // added by hand.
    NavMeshData* asset = MakeGridAsset({}, TestNavParams(64.0f));
    m_Assets.push_back(asset);
    const std::vector<unsigned char> full = FullTile();
    ASSERT_FALSE(full.empty());
    AddTile(*asset, full);
    const uint32_t surface = Manager().LoadData(*asset);
    ASSERT_NE(0u, surface);
    ASSERT_TRUE(Baked(surface));

    // Widened by 0.7075, the crate covers about 2.79 to 5.21 on both axes, well inside the big
    // square. The hole therefore needs new corners, for which no index is left.
    NavMeshObstacle& crate = PlaceCrate(Vector3f(4.0f, 0.5f, 4.0f));
    Manager().UpdateObstacles(kFrame);
    ASSERT_EQ(1u, Manager().GetCarving()->GetJobs().size());
    NavMeshCarving::CarveResult result{};
    // Runs the queued job by hand to see its status. This does not take it off the list: the
    // Update below still handles it and logs the failure once.
    NavMeshCarving::RunJob(Manager().GetCarving()->GetJobs()[0], result);
    EXPECT_EQ(2, result.status);
    EXPECT_EQ(nullptr, result.data);

    Manager().Update(kFrame);
    EXPECT_EQ(1u, m_Log.Count("Carving NavMesh tile (0, 0) of surface " + std::to_string(surface) +
                              " failed - the tile was removed."));
    EXPECT_FALSE(Present(surface)) << "no truncated tile is linked";

    // Without the crate the baked tile is back.
    crate.SetCarving(false);
    // The baked data outlives the removal of the live tile, so the usual two frames bring it back
    // even though nothing is linked in its place.
    Frame();
    Frame();
    EXPECT_TRUE(Baked(surface));
}

TEST_P(NavMeshCarvingTest, ShapesWithNonFiniteNumbersAreNotCarved)
{
    struct Case
    {
        const char* name;
        Vector3f extents;
        float scale;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"not-a-number extents", Vector3f(0.5f, nan, 0.5f), 1.0f},
        {"infinite extents", Vector3f(infinity, 0.5f, 0.5f), 1.0f},
        {"a scale that overflows the extents", Vector3f(1e10f, 0.5f, 0.5f), 1e30f},
    };
    for (const Case& c : cases)
    {
        const uint32_t west = LoadFloor(0);
        const uint32_t east = LoadFloor(1);
        NavMeshObstacle& bad = PlaceCrate(Vector3f(2.0f, 0.5f, 2.0f));
        bad.SetExtents(c.extents);
        // Turned about all three axes, an infinite extent makes every bound
        // infinite rather than 0 x infinity: its box overlaps every tile.
        bad.GetGameObject().QueryTransform()->SetRotation(Normalize(Quaternionf(0.2f, 0.3f, 0.1f, 0.9f)));
        bad.GetGameObject().QueryTransform()->SetLocalScale(Vector3f(c.scale, 1.0f, 1.0f));
        // The good crate reaches tile 1 only. A job for the west floor, or a second shape in the
        // east one, could come only from the bad obstacle.
        NavMeshObstacle& good = PlaceCrate(Vector3f(6.0f, 0.5f, 2.0f));
        Manager().UpdateObstacles(kFrame);
        for (const NavMeshCarving::CarveTileJob& job : Manager().GetCarving()->GetJobs())
        {
            EXPECT_EQ(east, job.surfaceId) << c.name;
            EXPECT_EQ(1u, job.shapes.size()) << c.name;
        }
        Frame();
        EXPECT_TRUE(Baked(west)) << c.name;
        // The loop over the jobs also passes when there are none; this shows that the good crate
        // was still carved beside the bad one.
        EXPECT_FALSE(Baked(east, 1)) << c.name;
        bad.SetCarving(false);
        good.SetCarving(false);
        Manager().Clear();
    }
}

TEST_P(NavMeshCarvingTest, AnObstacleAboveATileIsPassedToItOnlyWithinTheAgentHeight)
{
    struct Case
    {
        const char* name;
        float bottom;  // the floor is at 0, the agent 2 high
        bool passed;
    };
    const Case cases[] = {
        {"resting on the floor", 0.0f, true},
        {"less than the agent height above", 1.0f, true},
        {"more than the agent height above", 2.25f, false},
    };
    for (const Case& c : cases)
    {
        const uint32_t surface = LoadFloor();
        // Adding the half height of 0.5 puts the crate's underside at c.bottom. An underside at
        // 1.0 leaves less than the agent's 2 of headroom and blocks it, one at 2.25 does not.
        NavMeshObstacle& crate = PlaceCrate(Vector3f(2.0f, c.bottom + 0.5f, 2.0f));
        Manager().UpdateObstacles(kFrame);
        const DynamicArray<NavMeshCarving::CarveTileJob>& jobs = Manager().GetCarving()->GetJobs();
        // An obstacle that is too high produces no job at all, rather than a job without shapes.
        EXPECT_EQ(c.passed ? 1u : 0u, jobs.size()) << c.name;
        if (!jobs.empty())
        {
            EXPECT_EQ(1u, jobs[0].shapes.size()) << c.name;
        }
        Manager().Update(kFrame);
        EXPECT_EQ(!c.passed, Baked(surface)) << c.name;
        crate.SetCarving(false);
        Manager().Clear();
    }
}

TEST_P(NavMeshCarvingTest, AMovingCrateIsACrowdObstacleAtOnceAndItsHoleClosesAFrameLater)
{
    const uint32_t surface = LoadFloor();
    NavMeshObstacle& crate = PlaceCrate(Vector3f(2.0f, 0.5f, 2.0f));
    Frame();
    Frame();
    ASSERT_FALSE(Baked(surface));
    // A resting obstacle that is carved has no crowd obstacle: the hole alone keeps members away.
    ASSERT_EQ(-1, Manager().GetObstacles()[0].crowdHandle);

    crate.GetGameObject().QueryTransform()->SetPosition(Vector3f(2.5f, 0.5f, 2.0f));
    Manager().Update(kFrame);
    Manager().UpdateObstacles(kFrame);
    EXPECT_TRUE(crate.IsMoving());
    EXPECT_NE(-1, Manager().GetObstacles()[0].crowdHandle) << "avoided by the crowd in the frame it moves";
    EXPECT_FALSE(Baked(surface)) << "its hole stays until the next frame";
    // Update alone applies the restored tile. Hole and crowd obstacle overlapped for one frame, so
    // the crate was never without one of them.
    Manager().Update(kFrame);
    EXPECT_TRUE(Baked(surface));
    EXPECT_NE(-1, Manager().GetObstacles()[0].crowdHandle);
}
