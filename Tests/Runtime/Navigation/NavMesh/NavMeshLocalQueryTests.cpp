// The local queries of moving agents: rays along the surface, sliding
// moves, neighbourhoods and wall segments.
#include <gtest/gtest.h>

#include <vector>

#include "NavMeshTestFixture.h"
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"

using namespace MoxelNav;

namespace
{
class NavLocalQuery : public NavMeshFixture
{
protected:
    // Runs before the base class's destructor, so the query is destroyed while the fixture's mesh
    // member still exists.
    ~NavLocalQuery() override { dtNavMeshQuery::destroy(m_Query); }

    // Returns the tile's base reference; a polygon is then named base | index. Call it once per
    // test, because it overwrites m_Query and the destructor destroys only the last one.
    NavPolyRef addCorridor()
    {
        // Cells (0, 0), (1, 0), (2, 0): a corridor along x ending in a wall
        // at x = 3; polygons 0, 1, 2.
        GridTileLayout layout;
        layout.present = [](int i, int j) {
            return j == 0 && i < 3;
        };
        m_Tile.bytes = GridTile(layout);
        const NavPolyRef base = add(m_Tile);
        m_Query = dtNavMeshQuery::create(m_Mesh, 64);
        return base;
    }

    HeldTile m_Tile;
    dtNavMeshQuery* m_Query = nullptr;
    dtQueryFilter m_All = MakeUniformQueryFilter(0xFFFFFFFFu);
};

TEST_F(NavLocalQuery, ARayEndingInsideItsStartPolygon)
{
    const NavPolyRef base = addCorridor();
    // Both ends lie in cell (0, 0), x from 0 to 1, so no edge is crossed: t is exactly 1, the
    // normal stays zero and hitRef names the polygon itself, which keeps 0 free to mean a wall.
    const float a[] = {0.2f, 0, 0.5f}, b[] = {0.8f, 0, 0.4f};
    NavRaycastHit hit;
    NavPolyRef visited[4];
    int n = 0;
    EXPECT_EQ(NavStatusSuccess, m_Query->castRay(base, a, b, m_All, &hit, visited, &n, 4));
    EXPECT_EQ(1.0f, hit.t);
    EXPECT_EQ(base, hit.lastRef);
    EXPECT_EQ(base, hit.hitRef);
    EXPECT_EQ(0.0f, hit.normalX);
    EXPECT_EQ(0.0f, hit.normalZ);
    EXPECT_EQ(1, n);
}

TEST_F(NavLocalQuery, ARayStopsAtTheWallOfTheThirdPolygon)
{
    const NavPolyRef base = addCorridor();
    // The ray is 4.5 long and meets the wall at x = 3 after 2.5, hence t = 2.5 / 4.5. The path
    // cost covers just the 2.5 travelled.
    const float a[] = {0.5f, 0, 0.5f}, b[] = {5.0f, 0, 0.5f};
    NavRaycastHit hit;
    NavPolyRef visited[4];
    int n = 0;
    EXPECT_EQ(NavStatusSuccess, m_Query->castRay(base, a, b, m_All, &hit, visited, &n, 4));
    EXPECT_NEAR(2.5f / 4.5f, hit.t, 1e-6f);
    EXPECT_EQ(0u, hit.hitRef) << "a wall";
    EXPECT_EQ(base | 2, hit.lastRef);
    EXPECT_FLOAT_EQ(-1.0f, hit.normalX) << "perpendicular to the wall edge";
    EXPECT_FLOAT_EQ(0.0f, hit.normalZ);
    ASSERT_EQ(3, n);
    EXPECT_EQ(base | 1, visited[1]);
    EXPECT_NEAR(2.5f, hit.pathCost, 1e-5f);

    // Three polygons into two slots: the ray still succeeds, the list is cut to 2 and the status
    // carries the extra bit.
    EXPECT_EQ(NavStatusSuccess | NavStatusBufferTooSmall, m_Query->castRay(base, a, b, m_All, &hit, visited, &n, 2));
    EXPECT_EQ(2, n);
    // This filter refuses the second polygon, yet the ray succeeds and names it in hitRef, unlike
    // the 0 of a wall. With room for 0 entries even the start polygon overflows, so the buffer bit
    // is set although no list was passed.
    const dtQueryFilter onlyFirst = MakeUniformQueryFilter(0);
    EXPECT_EQ(NavStatusSuccess | NavStatusBufferTooSmall,
              m_Query->castRay(base, a, b, onlyFirst, &hit, nullptr, nullptr, 0));
    EXPECT_EQ(base | 1, hit.hitRef) << "the polygon the filter refused";
    EXPECT_EQ(base, hit.lastRef);
    EXPECT_EQ(NavStatusFailure | NavStatusInvalidParam, m_Query->castRay(0, a, b, m_All, &hit, nullptr, nullptr, 0));
}

TEST_F(NavLocalQuery, SlidingStopsOnTheWallNearestTheTarget)
{
    const NavPolyRef base = addCorridor();
    // The result is the surface point nearest the target, (3, 0.6), so z comes from the target. A
    // straight ray would meet the wall at z = 0.5 + 0.1 * 2.5 / 4 = 0.5625 instead.
    const float a[] = {0.5f, 0, 0.5f}, beyond[] = {4.5f, 0, 0.6f};
    float result[3];
    NavPolyRef visited[8];
    int n = 0;
    EXPECT_EQ(NavStatusSuccess, m_Query->slideOnSurface(base, a, beyond, m_All, result, visited, &n, 8));
    EXPECT_FLOAT_EQ(3.0f, result[0]);
    EXPECT_FLOAT_EQ(0.6f, result[2]);
    ASSERT_EQ(3, n);
    EXPECT_EQ(base, visited[0]);
    EXPECT_EQ(base | 2, visited[2]);

    const float reachable[] = {2.5f, 0, 0.7f};
    EXPECT_EQ(NavStatusSuccess, m_Query->slideOnSurface(base, a, reachable, m_All, result, visited, &n, 8));
    EXPECT_FLOAT_EQ(2.5f, result[0]);
    EXPECT_FLOAT_EQ(0.7f, result[2]);
    EXPECT_EQ(3, n);
    // Filling the last slot already counts as too small, so a caller needs spare room beyond the
    // chain to get plain success.
    EXPECT_EQ(NavStatusSuccess | NavStatusBufferTooSmall,
              m_Query->slideOnSurface(base, a, reachable, m_All, result, visited, &n, 3))
        << "a chain of exactly max";
    // Unlike castRay, which succeeds with the same filter, the slide fails outright.
    EXPECT_EQ(NavStatusFailure,
              m_Query->slideOnSurface(base, a, reachable, MakeUniformQueryFilter(0), result, visited, &n, 8));
}

TEST_F(NavLocalQuery, LocalPolygonsWithMaxOne)
{
    const NavPolyRef base = addCorridor();
    // The centre lies on the portal between the first two cells. The next portal, at x = 2, is 1
    // away: within the radius of 2, outside that of 0.4.
    const float center[] = {1.0f, 0, 0.5f};
    NavPolyRef refs[4], parents[4];
    int n = 0;
    EXPECT_EQ(NavStatusSuccess | NavStatusBufferTooSmall,
              m_Query->collectLocalPolygons(base, center, 2.0f, m_All, refs, parents, &n, 1));
    ASSERT_EQ(1, n);
    EXPECT_EQ(base, refs[0]);
    EXPECT_EQ(NavStatusSuccess, m_Query->collectLocalPolygons(base, center, 2.0f, m_All, refs, parents, &n, 4));
    ASSERT_EQ(3, n);
    // Each parent is the polygon from which the entry was reached, so the corridor gives the chain
    // 0, 1, 2.
    EXPECT_EQ(base | 1, refs[1]);
    EXPECT_EQ(base, parents[1]);
    EXPECT_EQ(base | 1, parents[2]);
    EXPECT_EQ(NavStatusSuccess, m_Query->collectLocalPolygons(base, center, 0.4f, m_All, refs, parents, &n, 4));
    EXPECT_EQ(2, n) << "the portal at x = 2 lies beyond the radius";
}

TEST_F(NavLocalQuery, APortalOverTheMiddleThirdGivesTwoWallsAndOnePortal)
{
    GridTileLayout whole;
    whole.cells = 1;
    m_Tile.bytes = GridTile(whole);
    // Both tiles are 4 wide. The first is one polygon; the second, from x = 4 on, keeps just the
    // middle of three cells along the border, so the two touch from z = 4 / 3 to 8 / 3.
    GridTileLayout thirds;
    thirds.tileX = 1;
    thirds.cells = 3;
    thirds.present = [](int i, int j) {
        return i == 0 && j == 1;
    };
    HeldTile east{GridTile(thirds)};
    const NavPolyRef base = add(m_Tile);
    const NavPolyRef neighbour = add(east);
    m_Query = dtNavMeshQuery::create(m_Mesh, 64);
    // Six floats per segment, start then end, so offsets 0 and 3 are the x values and 2 and 5 the
    // z values.
    float segments[6 * 16];
    NavPolyRef refs[16];
    int n = 0;
    ASSERT_EQ(NavStatusSuccess, m_Query->collectWallSegments(base, m_All, segments, refs, &n, 16));
    std::vector<int> onEast;
    for (int i = 0; i < n; ++i)
    {
        if (segments[i * 6] == 4.0f && segments[i * 6 + 3] == 4.0f)
            onEast.push_back(i);
    }
    ASSERT_EQ(3u, onEast.size());
    int portals = 0;
    for (int i : onEast)
    {
        if (refs[i] != 0)
        {
            ++portals;
            EXPECT_EQ(neighbour, refs[i]);
            // Taking min and max leaves the direction of the segment open.
            EXPECT_NEAR(4.0f / 3.0f, std::min(segments[i * 6 + 2], segments[i * 6 + 5]), 0.02f);
            EXPECT_NEAR(8.0f / 3.0f, std::max(segments[i * 6 + 2], segments[i * 6 + 5]), 0.02f);
        }
    }
    EXPECT_EQ(1, portals);
    // The shared side splits into wall, portal and wall; with the three other sides that makes 6.
    EXPECT_EQ(6, n) << "three whole walls on the other sides";
    int walls = 0;
    // Without a refs array a portal could not be told from a wall, so portals are left out: 6 - 1
    // = 5.
    ASSERT_EQ(NavStatusSuccess, m_Query->collectWallSegments(base, m_All, segments, nullptr, &walls, 16));
    EXPECT_EQ(5, walls);
    EXPECT_EQ(NavStatusSuccess | NavStatusBufferTooSmall,
              m_Query->collectWallSegments(base, m_All, segments, nullptr, &walls, 2));
    EXPECT_EQ(2, walls);
    EXPECT_EQ(NavStatusFailure | NavStatusInvalidParam,
              m_Query->collectWallSegments(0x10000, m_All, segments, nullptr, &walls, 2));
}
}  // namespace
