// Loading navigation data into the live mesh: surfaces and their IDs, the
// bake settings every surface shares, refused tiles and what they leave
// behind, the creation failures and the tile services.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Tests/Runtime/Navigation/NavigationTestSupport.h"

namespace
{
using namespace MoxelNav;

// Assets of hand-made tiles are loaded through the manager, and the tests then look at the mesh,
// the queries and the log. LoadData returns a surface ID, or 0 on failure, and that ID addresses
// the surface in later calls. The first asset creates the mesh, so its failure must leave the
// manager empty; a later asset joins the existing mesh, so its failure must leave the earlier
// surfaces untouched. Tile positions are chosen with care, because two tiles may share a position
// across surfaces but not within one.
GridTileLayout TileAt(int x, int y)
{
    GridTileLayout layout;
    layout.tileX = x;
    layout.tileY = y;
    return layout;
}

class NavigationManagerLoading : public NavigationManagerTest
{
};

TEST_F(NavigationManagerLoading, TheSameAssetTwiceGivesTwoUnlinkedSurfaces)
{
    NavMeshData& asset = Asset({TileAt(0, 0)});
    const uint32_t first = Manager().LoadData(asset);
    const uint32_t second = Manager().LoadData(asset);
    EXPECT_EQ(1u, first);
    EXPECT_EQ(2u, second);
    EXPECT_EQ(2, Manager().GetSurfaceCount());
    const dtNavMesh& mesh = *Manager().GetInternalNavMesh();
    EXPECT_EQ(2, mesh.tileCount());
    // Both tiles sit at (0, 0); a neighbour across the surfaces would share
    // an edge, which the portals of one surface never name.
    const dtMeshTile* a = mesh.getTileAt(first, 0, 0);
    const dtMeshTile* b = mesh.getTileAt(second, 0, 0);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(a->data, b->data) << "tiles are used in place, not copied";
    // The low 16 bits of a polygon reference hold the polygon and the rest names the tile. Masking
    // a link's target therefore gives the base of the tile it leads to: polygon 3 of tile b is
    // base | 3, which masks back to base.
    const NavPolyRef base = mesh.tileRefBase(b);
    for (int poly = 0; poly < a->header->polyCount; ++poly)
    {
        // Walks the linked list of every polygon of the first tile, so a single link across the
        // surfaces is enough to fail.
        for (const NavLink* link = mesh.firstLinkOf(mesh.tileRefBase(a) | static_cast<NavPolyRef>(poly));
             link != nullptr; link = mesh.linkAt(link->next))
            EXPECT_NE(base, link->target & ~NavPolyRef{0xFFFF}) << "a link into the other surface";
    }

    // The mesh stays while one surface is left, and only the second unload removes it.
    Manager().UnloadData(first);
    EXPECT_EQ(1, Manager().GetSurfaceCount());
    Manager().UnloadData(second);
    EXPECT_EQ(nullptr, Manager().GetInternalNavMesh()) << "the last surface clears the mesh";
}

TEST_F(NavigationManagerLoading, AdditionalDataMustShareTheBakeSettingsButTheCellSize)
{
    const NavMeshParams base = TestNavParams();
    NavMeshParams climb = base;
    // A small step that a float near 0.4 can still represent, so the comparison of bake settings
    // has to be tighter than 2e-5.
    climb.walkableClimb += 2e-5f;
    NavMeshParams cell = base;
    // Doubled, far beyond any tolerance, and still accepted below: the cell size takes no part in
    // the comparison.
    cell.cellSize *= 2.0f;
    ASSERT_NE(0u, Manager().LoadData(Asset({TileAt(0, 0)}, base)));
    EXPECT_EQ(0u, Manager().LoadData(Asset({TileAt(1, 0)}, climb)));
    EXPECT_TRUE(
        m_Log.Contains("Loading additional NavMesh failed. NavMeshes must be baked using identical bake settings."));
    EXPECT_EQ(1, Manager().GetSurfaceCount());
    EXPECT_NE(0u, Manager().LoadData(Asset({TileAt(1, 0)}, cell)));
}

TEST_F(NavigationManagerLoading, SurfaceIDsStartAgainAtOneAfterClear)
{
    NavMeshData& asset = Asset();
    Manager().LoadData(asset);
    Manager().LoadData(asset);
    // Two surfaces had IDs 1 and 2. Without the reset the next load would return 3.
    Manager().Clear();
    EXPECT_EQ(nullptr, Manager().GetInternalNavMesh());
    EXPECT_EQ(1u, Manager().LoadData(asset));
}

TEST_F(NavigationManagerLoading, ATileFailingInAnAdditionalAssetLeavesTheEarlierSurfacesWhole)
{
    const uint32_t first = Manager().LoadData(Asset({TileAt(0, 0)}));
    ASSERT_NE(0u, first);
    // The second tile of the asset sits where its first one is.
    NavMeshData& failing = Asset({TileAt(1, 0), TileAt(1, 0)});
    // The first tile at (1, 0) fits and the second is refused, so the load has to take the first
    // one off again before it returns 0.
    EXPECT_EQ(0u, Manager().LoadData(failing));
    EXPECT_EQ(1, Manager().GetSurfaceCount());
    EXPECT_EQ(1, Manager().GetInternalNavMesh()->tileCount()) << "none of the failing asset's tiles stays";
    EXPECT_NE(nullptr, Manager().GetInternalNavMesh()->getTileAt(first, 0, 0));
}

TEST_F(NavigationManagerLoading, RefusedTilesAreReportedByWhatWentWrong)
{
    std::vector<unsigned char> wrongVersion = GridTile(TileAt(0, 0));
    // One changed byte is enough for the format message, which differs from the message for a
    // single bad tile.
    wrongVersion[4] = 15;
    std::vector<unsigned char> truncated = GridTile(TileAt(0, 0));
    // Four bytes short, the blob no longer has the size its header implies.
    truncated.resize(truncated.size() - 4);
    const struct
    {
        const char* what;
        std::vector<unsigned char> blob;
        const char* message;
    } cases[] = {
        {"wrong version", wrongVersion, "Loading NavMesh failed - wrong format. Please rebake the NavMesh."},
        {"a size the header does not give", truncated, "Loading NavMesh tile #1 failed. Error code: 80000000"},
    };
    for (const auto& c : cases)
    {
        NavMeshData& asset = Asset({});
        // An empty tile goes in front and is skipped without an error. The bad tile is thus at
        // index 1, and the "#1" in the message shows that skipped tiles are counted too.
        AddTile(asset, {});
        AddTile(asset, c.blob);
        EXPECT_EQ(0u, Manager().LoadData(asset)) << c.what;
        EXPECT_TRUE(m_Log.Contains(c.message)) << c.what << ": " << m_Log.Messages().back();
        EXPECT_EQ(nullptr, Manager().GetInternalNavMesh()) << "a failed first asset leaves nothing: " << c.what;
    }
}

TEST_F(NavigationManagerLoading, NoFreeTileSlotIsReportedAsOutOfMemory)
{
    // Four tiles fill the container's first slots; a fifth needs more.
    NavMeshData& asset = Asset({TileAt(4, 0)});
    ASSERT_NE(0u, Manager().LoadData(Asset({TileAt(0, 0), TileAt(1, 0), TileAt(2, 0), TileAt(3, 0)})));
    ScopedNavTestHooks hooks;
    // With 0 allocations let through, the very first one of the load fails, which is the one for
    // more tile slots.
    ScopedNavTestHooks::failAllocsAfter(0, true);
    EXPECT_EQ(0u, Manager().LoadData(asset));
    // Switched back on before the checks, so that nothing after the load runs short of memory.
    ScopedNavTestHooks::allowAllocs();
    EXPECT_TRUE(m_Log.Contains("Loading NavMesh failed - out of memory."));
    EXPECT_EQ(1, Manager().GetSurfaceCount());
}

TEST_F(NavigationManagerLoading, EachCreationFailureIsNamedAndLeavesTheManagerEmpty)
{
    // Every allocation of the creation fails once in turn, until none is left to fail.
    NavMeshData& asset = Asset();
    std::set<std::string> reasons;
    // Pass n lets n allocations succeed and fails the next. The loop ends at the first n with
    // which the load succeeds; 64 is just an upper bound.
    for (int allocsBefore = 0; allocsBefore < 64; ++allocsBefore)
    {
        // One capture per pass, because each failure must log exactly one message.
        LogCapture log;
        uint32_t surface = 0;
        {
            ScopedNavTestHooks hooks;
            ScopedNavTestHooks::failAllocsAfter(allocsBefore, true);
            surface = Manager().LoadData(asset);
            ScopedNavTestHooks::allowAllocs();
            if (surface == 0)
            {
                // Checked before Clear, so the failed load itself must have released the mesh and
                // both queries. No live block may remain from the allocations that did succeed.
                EXPECT_EQ(nullptr, Manager().GetInternalNavMesh());
                EXPECT_EQ(nullptr, Manager().GetInternalQuery());
                EXPECT_EQ(nullptr, Manager().GetHeightMeshQuery());
                EXPECT_EQ(0, ScopedNavTestHooks::liveBlocks()) << allocsBefore;
            }
            // Runs inside the scope of the hooks, so blocks allocated under them are also freed
            // under them.
            Manager().Clear();
        }
        if (surface != 0)
            break;
        // Stops the test before the first message is read from an empty list.
        ASSERT_EQ(1u, log.Messages().size()) << allocsBefore;
        reasons.insert(log.Messages()[0]);
    }
    // These two must turn up among the collected reasons; the loop below only limits which others
    // may.
    EXPECT_TRUE(reasons.count("Creating NavMesh failed: 'Out of memory'"));
    EXPECT_TRUE(reasons.count("Creating NavMesh failed: 'Query allocation'"));
    // Past the creation, the tile itself finds no memory.
    for (const std::string& reason : reasons)
        EXPECT_TRUE(reason.rfind("Creating NavMesh failed: '", 0) == 0 ||
                    reason == "Loading NavMesh failed - out of memory.")
            << reason;
}

TEST_F(NavigationManagerLoading, ParametersTheContainerRefusesEndInAnEmptyManager)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row spoils one value of a usable set: a zero, another zero, a negative, a NaN and an
    // infinity. The NaN is worth its own row because every ordered comparison with it is false, so
    // a plain test for "too small" would let it pass.
    const NavMeshParams refused[] = {
        {0.0f, 2.0f, 0.5f, 0.4f, 0.1f},
        {4.0f, 2.0f, 0.5f, 0.4f, 0.0f},
        {4.0f, -2.0f, 0.5f, 0.4f, 0.1f},
        {4.0f, 2.0f, nan, 0.4f, 0.1f},
        {std::numeric_limits<float>::infinity(), 2.0f, 0.5f, 0.4f, 0.1f},
    };
    for (const NavMeshParams& params : refused)
    {
        EXPECT_EQ(0u, Manager().LoadData(Asset({TileAt(0, 0)}, params)));
        EXPECT_EQ(nullptr, Manager().GetInternalNavMesh());
    }
    // One message per row, which also shows that the manager can try again after each failure.
    EXPECT_EQ(5u, m_Log.Count("Creating NavMesh failed: 'Initialization'"));
}

TEST_F(NavigationManagerLoading, AnAssetWithoutTilesLoadsNothingAndOneOfEmptyTilesLoadsASurface)
{
    // No tile entries at all is not an error: the load returns 0, makes no mesh and logs nothing.
    EXPECT_EQ(0u, Manager().LoadData(Asset({})));
    EXPECT_EQ(nullptr, Manager().GetInternalNavMesh());
    EXPECT_TRUE(m_Log.Messages().empty());

    NavMeshData& empties = Asset({});
    // One entry without bytes is enough to create the mesh and a surface, which then has no tiles.
    AddTile(empties, {});
    const uint32_t surface = Manager().LoadData(empties);
    EXPECT_NE(0u, surface);
    EXPECT_EQ(0, Manager().GetInternalNavMesh()->tileCount());
}

TEST_F(NavigationManagerLoading, AutomaticLinksJoinTheMeshAndAnAreaPastTheFlagWordIsSkipped)
{
    NavMeshData& asset = Asset({TileAt(0, 0)});
    AutoOffMeshLinkData link;
    // Both ends lie within the one tile, which spans 0 to 4 in x and z.
    link.m_Start = Vector3f(0.5f, 0.0f, 0.5f);
    link.m_End = Vector3f(3.5f, 0.0f, 3.5f);
    link.m_Radius = 0.2f;
    link.m_Area = 2;
    link.m_LinkType = 7;
    link.m_LinkDirection = 1;
    AutoOffMeshLinkData outOfRange = link;
    // Area n becomes flag bit n, so area 40 would need a bit past the end of the flag word.
    // Everything else equals the good link, so the area alone decides.
    outOfRange.m_Area = 40;
    asset.GetOffMeshLinks() = {link, outOfRange};
    const uint32_t surface = Manager().LoadData(asset);
    ASSERT_NE(0u, surface);
    const dtNavMesh& mesh = *Manager().GetInternalNavMesh();
    ASSERT_EQ(1u, Manager().GetOffMeshConnections(surface).size());
    const NavOffMeshConnection* c = mesh.offMeshConnectionFromRef(Manager().GetOffMeshConnections(surface)[0]);
    ASSERT_NE(nullptr, c);
    // Area 2 gives the flag 1 << 2 = 4, while the area itself is stored next to it.
    EXPECT_EQ(1u << 2, c->polyFlags);
    EXPECT_EQ(2, c->area);
    EXPECT_EQ(7, c->linkType);
    EXPECT_EQ(1u, c->directionFlags);
    // The link data above sets no cost, and the connection carries -1 in that case.
    EXPECT_FLOAT_EQ(-1.0f, c->costOverride);
    EXPECT_TRUE(m_Log.Messages().empty()) << "a link that cannot be added is skipped silently";
}

TEST_F(NavigationManagerLoading, DestroyingALoadedAssetUnloadsItsSurfacesFirst)
{
    // Made without the fixture's Asset, because the test destroys it itself and the fixture would
    // destroy it again.
    NavMeshData* asset = MakeGridAsset({TileAt(0, 0)});
    NavMeshData& kept = Asset({TileAt(1, 0)});
    Manager().LoadData(*asset);
    Manager().LoadData(*asset);
    const uint32_t keptSurface = Manager().LoadData(kept);
    // The mesh uses the tile bytes in place, so both surfaces of this asset have to leave before
    // its memory does.
    DestroySingleObject(asset);
    EXPECT_EQ(1, Manager().GetSurfaceCount());
    EXPECT_TRUE(Manager().HasSurface(keptSurface));
    EXPECT_EQ(1, Manager().GetInternalNavMesh()->tileCount());
}

TEST_F(NavigationManagerLoading, CollectLoadedDataNamesEveryLoadedAsset)
{
    NavMeshData& a = Asset();
    NavMeshData& b = Asset();
    Manager().LoadData(a);
    Manager().LoadData(b);
    // Loaded a second time, asset a has two surfaces but appears once, since the IDs are collected
    // in a set.
    Manager().LoadData(a);
    std::set<int32_t> ids;
    Manager().CollectLoadedData(ids);
    EXPECT_EQ((std::set<int32_t>{a.GetInstanceID(), b.GetInstanceID()}), ids);
}

TEST_F(NavigationManagerLoading, TheHeightQueryTakesTheFirstAssetsClimbAndCell)
{
    NavMeshData& asset = Asset();
    HeightMeshData floor;
    floor.m_Vertices = {Vector3f(0, 0, 0), Vector3f(4, 0, 0), Vector3f(0, 0, 4)};
    floor.m_Indices = {0, 1, 2};
    // Centre and half extents: 2 plus or minus 2 covers the triangle's 0 to 4 in x and z, with no
    // height.
    floor.m_Bounds = AABB{Vector3f(2, 0, 2), Vector3f(2, 0, 2)};
    asset.GetHeightMeshes().push_back(floor);
    const uint32_t surface = Manager().LoadData(asset);
    const HeightMeshQuery& query = *Manager().GetHeightMeshQuery();
    // The lift is the climb with a margin of five percent, 0.4 * 1.05 = 0.42; the sample radius is
    // the cell size itself.
    EXPECT_FLOAT_EQ(0.4f * 1.05f, query.GetLift());
    EXPECT_FLOAT_EQ(0.1f, query.GetSampleRadius());
    EXPECT_EQ(1, query.HeightMeshCount(surface));
    const Vector3f extents = Manager().GetQueryExtents();
    EXPECT_EQ(Vector3f(0.5f, 2.0f, 0.5f), extents);
}

class NavigationManagerTiles : public NavigationManagerTest
{
};

TEST_F(NavigationManagerTiles, TheCarvingServicesAddressTilesBySurfaceAndPosition)
{
    NavMeshData& asset = Asset({TileAt(0, 0), TileAt(1, 0)});
    // An empty tile has no bounds, so three entries give two results.
    AddTile(asset, {});
    const uint32_t surface = Manager().LoadData(asset);
    DynamicArray<NavMeshTileBounds> bounds;
    Manager().CollectTileBounds(bounds);
    ASSERT_EQ(2u, bounds.size());
    EXPECT_EQ(1, bounds[1].x);
    EXPECT_EQ(surface, bounds[1].surfaceId);
    // Tiles are 4 wide, so the one at x = 1 starts at 1 * 4.
    EXPECT_FLOAT_EQ(4.0f, bounds[1].bmin[0]);

    const NavMeshTileData* baked = Manager().FindLoadedTile(surface, 1, 0);
    // The result points into the asset's own tile list and is no copy, so it holds only while that
    // list is left alone.
    ASSERT_EQ(&asset.GetNavMeshTiles()[1], baked);
    EXPECT_EQ(nullptr, Manager().FindLoadedTile(surface + 1, 1, 0));

    dtNavMesh& mesh = *Manager().GetInternalNavMesh();
    Manager().RemoveTile(surface, 1, 0);
    EXPECT_EQ(nullptr, mesh.getTileAt(surface, 1, 0));
    Manager().RestoreTile(surface, 1, 0);
    ASSERT_NE(nullptr, mesh.getTileAt(surface, 1, 0));
    // Restoring puts the asset's own bytes back into the mesh, which the equal pointers show.
    EXPECT_EQ(baked->m_MeshData.data(), mesh.getTileAt(surface, 1, 0)->data);

    // A byte copy of the baked tile, so it carries the same position (1, 0); AddCarvedTile is told
    // only the surface.
    const std::vector<unsigned char> carved = TileBytes(*baked);
    // The place must be free first, as the mesh refuses a second tile at the same position of a
    // surface.
    Manager().RemoveTile(surface, 1, 0);
    Manager().AddCarvedTile(HookOwnedCopy(carved), static_cast<int>(carved.size()), surface);
    ASSERT_NE(nullptr, mesh.getTileAt(surface, 1, 0));
    EXPECT_NE(baked->m_MeshData.data(), mesh.getTileAt(surface, 1, 0)->data);
    // No RemoveTile comes before this one: restoring replaces the carved tile that holds the
    // place.
    Manager().RestoreTile(surface, 1, 0);
    EXPECT_EQ(baked->m_MeshData.data(), mesh.getTileAt(surface, 1, 0)->data) << "the baked tile is back";
    // A carved tile the mesh refuses is freed at once (the sanitizer sees a leak otherwise).
    Manager().AddCarvedTile(HookOwnedCopy(carved), static_cast<int>(carved.size()), surface);
}
}  // namespace
