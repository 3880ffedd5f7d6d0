// Navigation data assets made of hand-made grid tiles, the navigation
// manager of a test, and tiles in the other byte order.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/NavTestTiles.h"

// One frame of the navigation manager's updates in these tests, in seconds.
inline constexpr float kFrame = 0.1f;

inline void AddTile(NavMeshData& asset, const std::vector<unsigned char>& blob)
{
    NavMeshTileData tile;
    tile.m_MeshData.assign(blob.begin(), blob.end());
    asset.GetNavMeshTiles().push_back(std::move(tile));
}

// An asset of one grid tile per layout, baked with params.
inline NavMeshData* MakeGridAsset(const std::vector<GridTileLayout>& layouts,
                                  const MoxelNav::NavMeshParams& params = TestNavParams())
{
    if (Object::ClassIDToClassInfo(NavMeshData::kClassID) == nullptr)
    {
        RegisterClassInfoOf<NavMeshData>();
        Object::RunClassRegistration();
    }
    NavMeshData* asset = ProduceObject<NavMeshData>();
    EXPECT_NE(nullptr, asset);
    asset->SetNavMeshParams(params);
    for (const GridTileLayout& layout : layouts)
        AddTile(*asset, GridTile(layout));
    return asset;
}

// A native tile converted to the other byte order: sections first, while
// the header still reads natively.
inline std::vector<unsigned char> SwappedTile(std::vector<unsigned char> blob)
{
    EXPECT_TRUE(MoxelNav::dtNavMeshDataSwapEndian(blob.data(), static_cast<int>(blob.size())));
    EXPECT_TRUE(MoxelNav::dtNavMeshHeaderSwapEndian(blob.data(), static_cast<int>(blob.size())));
    return blob;
}

inline std::vector<unsigned char> TileBytes(const NavMeshTileData& tile)
{
    return std::vector<unsigned char>(tile.m_MeshData.begin(), tile.m_MeshData.end());
}

// The process's navigation manager for one test, the log captured, the
// assets made destroyed at the end.
class NavigationManagerTest : public testing::Test
{
protected:
    NavigationManagerTest() { NavigationManager::Create(); }
    ~NavigationManagerTest() override
    {
        for (NavMeshData* asset : m_Assets)
            DestroySingleObject(asset);
        NavigationManager::Destroy();
    }

    NavigationManager& Manager() { return *GetNavigationManager(); }
    NavMeshData& Asset(const std::vector<GridTileLayout>& layouts,
                       const MoxelNav::NavMeshParams& params = TestNavParams())
    {
        m_Assets.push_back(MakeGridAsset(layouts, params));
        return *m_Assets.back();
    }
    NavMeshData& Asset() { return Asset({GridTileLayout{}}); }

    LogCapture m_Log;
    std::vector<NavMeshData*> m_Assets;
};
