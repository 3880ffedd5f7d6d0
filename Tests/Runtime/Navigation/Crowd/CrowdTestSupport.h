// A navigation manager with a loaded grid of unit cells for the crowd's
// tests, with members' parameters, polygon references of the grid's cells
// and a stepping helper.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "Runtime/Navigation/Crowd/NavCrowd.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Navigation/NavigationTestSupport.h"
#include "Tests/Support/GameObjectScene.h"

// Defaults for a member that may walk on every area and heads for the exact target, as its
// stopping distance is 0. Rank 49 lies between the 0 and 99 that tests use for minor and important
// members.
inline CrowdMemberParams TestMemberParams(float radius = 0.5f, float speed = 3.5f)
{
    CrowdMemberParams params = {};
    params.radius = radius;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = speed;
    params.stoppingDistance = 0.0f;
    params.walkableMask = 0xFFFFFFFFu;
    params.avoidanceRank = 49;
    params.behaviourFlags = CrowdMemberParams::kAvoidance | CrowdMemberParams::kAutoTraverseLinks |
                            CrowdMemberParams::kAutoBraking | CrowdMemberParams::kAutoRepath;
    params.avoidanceQuality = 4;
    return params;
}

// One tile of size x size unit cells from (0, 0) on; present chooses cells.
class CrowdGridTest : public GameObjectScene
{
protected:
    void SetUp() override { NavigationManager::Create(); }
    void TearDown() override
    {
        GameObjectScene::TearDown();
        NavigationManager::Destroy();
        for (NavMeshData* asset : m_Assets)
            DestroySingleObject(asset);
        m_Assets.clear();
    }

    // Tests call this themselves, as SetUp creates only the manager; Crowd() must not be used
    // before it. Tile size and cell count are both size, which makes each cell one unit wide.
    void LoadGrid(
        int size = 16, std::function<bool(int, int)> present = [](int, int) { return true; })
    {
        GridTileLayout layout;
        layout.tileSize = static_cast<float>(size);
        layout.cells = size;
        layout.present = present;
        m_Assets.push_back(MakeGridAsset({layout}, TestNavParams(static_cast<float>(size))));
        ASSERT_NE(0u, Manager().LoadData(*m_Assets.back()));
        ASSERT_NE(nullptr, Manager().GetCrowd());
    }

    NavigationManager& Manager() { return *GetNavigationManager(); }
    NavCrowd& Crowd() { return *Manager().GetCrowd(); }
    // The polygon of a cell by its number among the present cells.
    MoxelNav::NavPolyRef Poly(int number) const
    {
        const MoxelNav::dtNavMesh* mesh = GetNavigationManager()->GetInternalNavMesh();
        const MoxelNav::dtMeshTile* tile = mesh->getTileAt(1, 0, 0);
        return mesh->tileRefBase(tile) | static_cast<MoxelNav::NavPolyRef>(number);
    }
    CrowdMemberHandle Add(const Vector3f& position, const CrowdMemberParams& params = TestMemberParams())
    {
        CrowdMemberHandle handle = -1;
        EXPECT_TRUE(Crowd().AddMember(position, params, handle));
        return handle;
    }
    // Advances the crowd alone, without the manager's update, so obstacles and carving do not run.
    // Ten default steps make one second.
    void Step(int steps, float deltaTime = 0.1f)
    {
        for (int i = 0; i < steps; ++i)
            Crowd().Update(deltaTime);
    }
    const CrowdMember& Member(CrowdMemberHandle handle) { return Crowd().GetMember(handle); }

    LogCapture m_Log;
    std::vector<NavMeshData*> m_Assets;
};

// Height is ignored: (0, 5, 0) and (3, 0, 4) are 5 apart.
inline float DistanceXZOf(const Vector3f& a, const Vector3f& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
