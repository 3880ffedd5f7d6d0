// A container with the test allocation hooks, and readers of its links.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Navigation/NavMesh/NavMeshContainer.h"
#include "Tests/Support/NavTestTiles.h"

class NavMeshFixture : public ::testing::Test
{
protected:
    explicit NavMeshFixture(const MoxelNav::NavMeshParams& params = TestNavParams())
        : m_Mesh(MoxelNav::dtNavMesh::create())
    {
        EXPECT_EQ(MoxelNav::NavStatusSuccess, m_Mesh->init(params));
    }
    ~NavMeshFixture() override
    {
        MoxelNav::dtNavMesh::destroy(m_Mesh);
        EXPECT_EQ(0, ScopedNavTestHooks::liveBlocks()) << "the container freed all it took";
    }

    // Adds a held blob (the test keeps it) and expects success.
    MoxelNav::NavPolyRef add(HeldTile& tile, uint32_t surface = 1)
    {
        MoxelNav::NavPolyRef ref = 0;
        EXPECT_EQ(MoxelNav::NavStatusSuccess, m_Mesh->addTile(tile.data(), tile.size(), 0, surface, &ref));
        return ref;
    }

    // At most 64, so that a list run in circles shows as a failure.
    std::vector<MoxelNav::NavLink> linksOf(MoxelNav::NavPolyRef ref) const
    {
        std::vector<MoxelNav::NavLink> links;
        for (const MoxelNav::NavLink* link = m_Mesh->firstLinkOf(ref); link != nullptr && links.size() < 64;
             link = m_Mesh->linkAt(link->next))
            links.push_back(*link);
        return links;
    }

    ScopedNavTestHooks m_Hooks;
    MoxelNav::dtNavMesh* m_Mesh;
};
