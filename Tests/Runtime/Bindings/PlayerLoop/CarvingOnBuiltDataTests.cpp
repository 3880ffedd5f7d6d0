// The entrance's delivery crate under the player loop: while it falls it
// is a crowd obstacle, once at rest it is cut out of the navmesh one frame
// later, so that a path across the aisle computed after that goes round
// it; removing it gives the floor its baked tiles back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Navigation/NavMesh/NavMeshContainer.h"
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshPath.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformPaths.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using CarvingOnBuiltData = StartupTest;

constexpr int kMaxFrames = 400;
// Across the aisle, through the place where the crate comes to rest.
const Vector3f kPathStart(2.2f, 0.0f, 0.4f);
const Vector3f kPathEnd(2.2f, 0.0f, 3.2f);

// The smallest xz distance from the path's corners and the segments
// between them to the crate's footprint square of half size 0.5.
float PathClearance(const Vector3f* corners, int count, const Vector3f& crate)
{
    float nearest = 1e9f;
    for (int i = 0; i + 1 < count; ++i)
        for (int step = 0; step <= 100; ++step)
        {
            const Vector3f p = corners[i] + (corners[i + 1] - corners[i]) * (static_cast<float>(step) / 100.0f);
            const float dx = std::max(std::fabs(p.x - crate.x) - 0.5f, 0.0f);
            const float dz = std::max(std::fabs(p.z - crate.z) - 0.5f, 0.0f);
            nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz));
        }
    return nearest;
}

bool AllTilesBaked(NavigationManager& manager)
{
    DynamicArray<NavMeshTileBounds> tiles(kMemTempAllocId);
    manager.CollectTileBounds(tiles);
    for (const NavMeshTileBounds& tile : tiles)
    {
        const MoxelNav::dtMeshTile* live = manager.GetInternalNavMesh()->getTileAt(tile.surfaceId, tile.x, tile.y);
        const NavMeshTileData* baked = manager.FindLoadedTile(tile.surfaceId, tile.x, tile.y);
        if (live == nullptr || baked == nullptr || live->data != baked->m_MeshData.data())
            return false;
    }
    return !tiles.empty();
}
}  // namespace

TEST_F(CarvingOnBuiltData, APathAfterTheCrateRestsGoesRoundIt)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        InstallPhysicsModule();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        Transform* crate = FindTransformWithAbsolutePath("Delivery Crate");
        ASSERT_NE(nullptr, crate);
        auto* obstacle = crate->GetGameObject().QueryComponent<NavMeshObstacle>();
        ASSERT_NE(nullptr, obstacle);
        ASSERT_TRUE(obstacle->GetCarving());
        NavigationManager& manager = *GetNavigationManager();
        const MoxelNav::dtQueryFilter all = MoxelNav::MakeUniformQueryFilter(0xFFFFFFFFu);
        const float radius = manager.GetLiveParams().walkableRadius;

        bool wasCrowdObstacle = false;
        int restFrame = -1;
        for (int frame = 0; frame < kMaxFrames && restFrame < 0; ++frame)
        {
            AdvanceManualClock(kFixedStepSeconds);
            PlayerLoop();
            const NavigationManager::ObstacleRecord& record = manager.GetObstacles()[obstacle->RegistryHandle()];
            wasCrowdObstacle = wasCrowdObstacle || record.crowdHandle != -1;
            // It starts out still at its drop height; the rest that counts
            // follows the fall.
            if (record.carvingHandle != -1 && wasCrowdObstacle)
                restFrame = frame;
        }
        ASSERT_GE(restFrame, 0) << "the crate never fell as a crowd obstacle and came to rest";
        EXPECT_TRUE(AllTilesBaked(manager)) << "the hole appears only at the next frame";

        NavMeshPath path;
        Vector3f corners[32];
        ASSERT_GT(manager.CalculatePath(path, kPathStart, kPathEnd, all), 0);
        const float clearanceBefore =
            PathClearance(corners, manager.CalculatePathCorners(corners, 32, path), crate->GetPosition());

        AdvanceManualClock(kFixedStepSeconds);
        PlayerLoop();
        EXPECT_FALSE(AllTilesBaked(manager));
        ASSERT_GT(manager.CalculatePath(path, kPathStart, kPathEnd, all), 0);
        const int count = manager.CalculatePathCorners(corners, 32, path);
        EXPECT_GE(PathClearance(corners, count, crate->GetPosition()), radius - 0.02f);
        EXPECT_LT(clearanceBefore, radius) << "the baked path crossed the crate's place";

        obstacle->SetCarving(false);
        for (int frame = 0; frame < 2; ++frame)
        {
            AdvanceManualClock(kFixedStepSeconds);
            PlayerLoop();
        }
        EXPECT_TRUE(AllTilesBaked(manager));
        StopEngine();
    });
}
