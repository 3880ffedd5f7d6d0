// Tiles baked by Recast from small triangle soups and written by the tile
// writer: sound blobs in world units that the container links, inside a
// tile and across tile borders, and paths that keep the agent radius.
#include <gtest/gtest.h>

#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"
#include "Tests/Support/NavTestTiles.h"
#include "Tools/NavTileWriter/NavTileWriter.h"
#include "Tools/NavTileWriter/RecastBake.h"

using namespace MoxelNav;

namespace
{
// Builds small triangle soups in code, bakes them with Recast into navigation tiles and judges the
// written bytes by loading them and asking for paths. Geometry runs from Soup through Bake into a
// BakedTile, whose blob goes to addTile on the fixture's mesh. The fixture's start has to run
// before a tile is added or a path is asked for, since mesh and query are null until then. The
// last two tests need no mesh: they check the converted source and the writer's output directly.
struct Soup
{
    std::vector<float> verts;
    std::vector<int> tris;

    int vertex(float x, float y, float z)
    {
        verts.insert(verts.end(), {x, y, z});
        // Three floats make one vertex, so after the first call the size is 3 and the index is 3 /
        // 3 - 1 = 0.
        return static_cast<int>(verts.size() / 3) - 1;
    }
    // Upward facing for Recast: (x0, z0), (x0, z1), (x1, z1), (x1, z0).
    void quad(float x0, float z0, float x1, float z1, float y)
    {
        // Callers pass x0 < x1 and z0 < z1. Swapping just one of the pairs would turn both
        // triangles over, and the surface would face down.
        const int a = vertex(x0, y, z0), b = vertex(x0, y, z1), c = vertex(x1, y, z1), d = vertex(x1, y, z0);
        tris.insert(tris.end(), {a, b, c, a, c, d});
    }
    // A solid box standing on the floor: its top and four sides.
    void box(float x0, float z0, float x1, float z1, float height)
    {
        quad(x0, z0, x1, z1, height);
        // The corners run in the same turn as quad's, so each side's normal points out of the box:
        // the first side, at x0, faces towards smaller x. The sides start at y 0, the height at
        // which the tests lay their floors.
        const float corners[4][2] = {{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}};
        for (int i = 0; i < 4; ++i)
        {
            const float* p = corners[i];
            // The remainder closes the ring: side 3 runs from (x1, z0) back to corner 0 at (x0,
            // z0).
            const float* q = corners[(i + 1) % 4];
            const int a = vertex(p[0], 0, p[1]), b = vertex(q[0], 0, q[1]), c = vertex(q[0], height, q[1]),
                      d = vertex(p[0], height, p[1]);
            tris.insert(tris.end(), {a, b, c, a, c, d});
        }
    }
};

struct BakedTile
{
    std::unique_ptr<RecastTile> recast;
    HeldTile blob;
};

// Bakes tile (x, y) of the soup and writes its blob. The checks are EXPECTs because gtest's
// ASSERTs return without a value, which a function with a result cannot do. A failed bake
// therefore comes back with no bytes in the blob, which the caller can assert on.
BakedTile Bake(const Soup& soup, const RecastBakeSettings& settings, int x, int y)
{
    BakedTile tile;
    tile.recast = BakeRecastTile(soup.verts, soup.tris, settings, x, y);
    EXPECT_NE(nullptr, tile.recast);
    if (tile.recast == nullptr)
        return tile;
    NavTileSource source;
    EXPECT_TRUE(NavTileSourceFromRecast(*tile.recast->mesh, *tile.recast->detail, x, y, source));
    tile.blob.bytes = WriteNavTile(source);
    return tile;
}

class RecastTiles : public ::testing::Test
{
protected:
    ~RecastTiles() override
    {
        // The query goes first because it was created on the mesh.
        dtNavMeshQuery::destroy(m_Query);
        dtNavMesh::destroy(m_Mesh);
    }

    void start(const RecastBakeSettings& settings)
    {
        m_Mesh = dtNavMesh::create();
        // The mesh wants the tile size in world units, while the settings count cells: 128 cells
        // of 0.1 make 12.8 units. Bake must be given the same settings, or the tiles would not fit
        // the mesh's grid.
        const float tileSize = settings.tileCells * settings.cellSize;
        ASSERT_EQ(NavStatusSuccess, m_Mesh->init({tileSize, settings.agentHeight, settings.agentRadius,
                                                  settings.agentClimb, settings.cellSize}));
        m_Query = dtNavMeshQuery::create(m_Mesh, 2048);
    }

    NavPolyRef nearest(const float* p, float* snapped) const
    {
        // The reference starts at 0 and the search is limited to this box around the point, so
        // test points have to lie close to the floor.
        const float extent[] = {1, 2, 1};
        NavPolyRef ref = 0;
        m_Query->findNearestPoly(p, extent, m_All, &ref, snapped);
        return ref;
    }

    // The corners of a complete path; empty when there is none.
    std::vector<float> corners(const float* from, const float* to)
    {
        float a[3], b[3];
        // Both ends are snapped to the surface first, and the snapped points a and b, not the raw
        // ones, serve the search and the corners alike.
        const NavPolyRef start = nearest(from, a), end = nearest(to, b);
        m_Query->beginPathSearch(start, end, a, b, m_All);
        // The search can be spread over several steps; this one budget is large enough for the
        // small test meshes to finish in a single call.
        m_Query->stepPathSearch(65535, nullptr);
        int count = 0;
        // Only the plain success status counts, so a status with anything more or else in it gives
        // an empty result.
        if (m_Query->endPathSearch(&count) != NavStatusSuccess)
            return {};
        std::vector<NavPolyRef> path(static_cast<size_t>(count));
        m_Query->copyPathSearchResult(path.data(), &count, count + 1);
        // Room for 64 corners of three floats each, cut down below to the n corners really
        // written.
        std::vector<float> points(3 * 64);
        int n = 0;
        m_Query->buildStraightPath(a, b, path.data(), count, points.data(), nullptr, nullptr, &n, 64);
        points.resize(static_cast<size_t>(n) * 3);
        return points;
    }

    ScopedNavTestHooks m_Hooks;
    dtNavMesh* m_Mesh = nullptr;
    dtNavMeshQuery* m_Query = nullptr;
    dtQueryFilter m_All = MakeUniformQueryFilter(0xFFFFFFFFu);
};

// Squared xz distance from a point to an axis-aligned box.
float DistanceToBoxSq(const float* p, float x0, float z0, float x1, float z1)
{
    // At most one of the two differences is positive on an axis, and inside the box's span the 0
    // wins. The point x 2.5, z 6.5 against the box 3 to 4 by 0 to 6 gives 0.5 on both axes, so
    // 0.25 + 0.25 = 0.5.
    const float dx = std::max({x0 - p[0], 0.0f, p[0] - x1});
    const float dz = std::max({z0 - p[2], 0.0f, p[2] - z1});
    return dx * dx + dz * dz;
}

TEST_F(RecastTiles, AShopFloorPathGoesAroundTheShelvesAtTheAgentsRadius)
{
    RecastBakeSettings settings;
    settings.tileCells = 128;  // one tile of 12.8 units
    start(settings);
    Soup shop;
    // The first shelf leaves a gap only at z 6 to 8 and the second only at z 0 to 2. Start and
    // goal both lie at z 4, so the straight line is blocked twice and the path has to swing north,
    // then south.
    shop.quad(0, 0, 12, 8, 0);
    shop.box(3, 0, 4, 6, 2);  // shelf from the south wall
    shop.box(7, 2, 8, 8, 2);  // shelf from the north wall
    BakedTile tile = Bake(shop, settings, 0, 0);
    ASSERT_FALSE(tile.blob.bytes.empty());
    ASSERT_TRUE(NavTileDataIsSound(tile.blob.data(), tile.blob.size()));
    ASSERT_EQ(NavStatusSuccess, m_Mesh->addTile(tile.blob.data(), tile.blob.size(), 0, 1, nullptr));
    const NavMeshTileHeader* header = m_Mesh->tileAtSlot(0)->header;
    EXPECT_EQ(0, m_Mesh->tileAtSlot(0)->polys[0].area) << "Recast's walkable 63 is area 0";
    EXPECT_EQ(1u, m_Mesh->tileAtSlot(0)->polys[0].flags);
    // The factor is one over the cell size: 1 / 0.1 = 10.
    EXPECT_FLOAT_EQ(10.0f, header->bvQuantFactor);

    const float from[] = {1.5f, 0, 4.0f}, to[] = {10.5f, 0, 4.0f};
    const std::vector<float> path = corners(from, to);
    // Four points of three floats: the start, a turn at each shelf and the end.
    ASSERT_GE(path.size(), 3u * 4) << "at least two turns";
    EXPECT_NEAR(1.5f, path[0], 1e-4f);
    EXPECT_NEAR(10.5f, path[path.size() - 3], 1e-4f);
    bool north = false, south = false;
    for (size_t i = 0; i < path.size(); i += 3)
    {
        const float* p = &path[i];
        // The helper returns a squared distance, so the bound of 0.25 units is squared as well.
        EXPECT_GT(DistanceToBoxSq(p, 3, 0, 4, 6), 0.25f * 0.25f) << "corner " << i / 3;
        EXPECT_GT(DistanceToBoxSq(p, 7, 2, 8, 8), 0.25f * 0.25f) << "corner " << i / 3;
        EXPECT_NEAR(0.0f, p[1], 0.1f);
        north = north || (p[2] > 6.0f && p[0] > 2.5f && p[0] < 4.5f);
        south = south || (p[2] < 2.0f && p[0] > 6.5f && p[0] < 8.5f);
    }
    EXPECT_TRUE(north) << "around the first shelf's north end";
    EXPECT_TRUE(south) << "around the second shelf's south end";

    // The winding matches the runtime's: a slide inside the floor ends where it was aimed.
    float a[3];
    const NavPolyRef startRef = nearest(from, a);
    const float aim[] = {1.8f, 0, 4.3f};
    float result[3];
    NavPolyRef visited[16];
    int n = 0;
    ASSERT_EQ(NavStatusSuccess, m_Query->slideOnSurface(startRef, a, aim, m_All, result, visited, &n, 16));
    EXPECT_NEAR(1.8f, result[0], 1e-5f);
    EXPECT_NEAR(4.3f, result[2], 1e-5f);
}

TEST_F(RecastTiles, TilesBakedApartLinkAcrossTheirBorder)
{
    RecastBakeSettings settings;  // tiles of 6.4 units
    start(settings);
    Soup floor;
    // The floor is two tiles wide. Both bakes get the whole soup and differ only in the tile
    // coordinate, so each cuts out its own half.
    floor.quad(0, 0, 12.8f, 6.4f, 0);
    BakedTile west = Bake(floor, settings, 0, 0);
    BakedTile east = Bake(floor, settings, 1, 0);
    ASSERT_EQ(NavStatusSuccess, m_Mesh->addTile(west.blob.data(), west.blob.size(), 0, 1, nullptr));
    ASSERT_EQ(NavStatusSuccess, m_Mesh->addTile(east.blob.data(), east.blob.size(), 0, 1, nullptr));
    const float from[] = {1, 0, 3}, to[] = {11, 0, 3.5f};
    const std::vector<float> path = corners(from, to);
    // Six floats are just the start and the end, with no corner added at x 6.4. Without a link
    // between the tiles no complete path would exist and the list would be empty.
    ASSERT_EQ(6u, path.size()) << "a straight walk across the border";
    // The swapped twin of a baked tile goes in too.
    HeldTile swapped = west.blob;
    // Swapping the data relies on the counts in the header, which must be in native order at that
    // moment. Hence the data goes first on the way out and the header first on the way back.
    ASSERT_TRUE(dtNavMeshDataSwapEndian(swapped.data(), swapped.size()));
    ASSERT_TRUE(dtNavMeshHeaderSwapEndian(swapped.data(), swapped.size()));
    ASSERT_TRUE(dtNavMeshHeaderSwapEndian(swapped.data(), swapped.size()));
    ASSERT_TRUE(dtNavMeshDataSwapEndian(swapped.data(), swapped.size()));
    EXPECT_EQ(west.blob.bytes, swapped.bytes);
}

TEST(RecastTileSource, AreaMarksMapOntoEngineAreas)
{
    Soup floor;
    floor.quad(0, 0, 6.4f, 6.4f, 0);
    RecastBakeSettings settings;
    std::unique_ptr<RecastTile> tile = BakeRecastTile(floor.verts, floor.tris, settings, 0, 0);
    ASSERT_NE(nullptr, tile);
    ASSERT_GT(tile->mesh->npolys, 0);
    NavTileSource source;
    tile->mesh->areas[0] = 5;
    ASSERT_TRUE(NavTileSourceFromRecast(*tile->mesh, *tile->detail, 0, 0, source));
    EXPECT_EQ(5, source.polys[0].area);
    const std::vector<unsigned char> blob = WriteNavTile(source);
    NavPoly first;
    // The first polygon lies behind 72 bytes and four bytes for each entry of verts. It is copied
    // out because the byte vector promises no alignment for a NavPoly.
    std::memcpy(&first, blob.data() + 72 + source.verts.size() * 4, sizeof(first));
    EXPECT_EQ(1u << 5, first.flags);
    EXPECT_EQ(0, first.unread[0]);
    // The flag is 1 shifted by the area, and 32 bits leave 31 as the highest area.
    tile->mesh->areas[0] = 40;
    EXPECT_FALSE(NavTileSourceFromRecast(*tile->mesh, *tile->detail, 0, 0, source)) << "no engine area above 31";
}

TEST(NavTileWriter, RefusesWhatTheFormatCannotHold)
{
    GridTileLayout layout;
    NavTileSource source = GridTileSource(layout);
    // Each case breaks one thing in a fresh copy of a source that is itself written without
    // trouble at the end, so a refusal can only come from that one change.
    NavTileSource tooMany = source;
    tooMany.polys[0].verts.assign(7, 0);
    // Both lists grow to seven together, so the polygon is refused for its size and not for lists
    // of different lengths.
    tooMany.polys[0].neis.assign(7, 0);
    EXPECT_TRUE(WriteNavTile(tooMany).empty());
    NavTileSource badArea = source;
    badArea.polys[0].area = 32;
    EXPECT_TRUE(WriteNavTile(badArea).empty());
    NavTileSource badIndex = source;
    badIndex.polys[0].verts[0] = 25;
    EXPECT_TRUE(WriteNavTile(badIndex).empty());
    const std::vector<unsigned char> blob = WriteNavTile(source);
    EXPECT_TRUE(NavTileDataIsSound(blob.data(), static_cast<int>(blob.size())));
}
}  // namespace
