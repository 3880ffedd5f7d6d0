// The tile container: adding and removing tiles, links inside and across
// tiles, salted references, the box queries and the soundness checks that
// guard every index a blob brings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "NavMeshTestFixture.h"
#include "Runtime/Navigation/NavMesh/NavMeshContainer.h"

using namespace MoxelNav;

namespace
{
using NavContainer = NavMeshFixture;

HeldTile Grid(GridTileLayout layout = {}) { return HeldTile{GridTile(layout)}; }

NavMeshTileHeader HeaderOf(const HeldTile& tile)
{
    // Copied out because a byte buffer gives no promise of the header's alignment.
    NavMeshTileHeader header;
    std::memcpy(&header, tile.bytes.data(), sizeof(header));
    return header;
}

// Links of a polygon to another tile's polygons.
std::vector<NavLink> LinksInto(const std::vector<NavLink>& links, NavPolyRef tileRef)
{
    std::vector<NavLink> into;
    for (const NavLink& link : links)
    {
        // The low 16 bits of a reference hold the polygon index. Clearing them leaves the tile's
        // own reference, so this compares tiles whatever polygon the link leads to.
        if ((link.target & ~NavPolyRef{0xFFFF}) == tileRef)
            into.push_back(link);
    }
    return into;
}

TEST_F(NavContainer, InternalLinksFollowTheNeighbourCodesInEdgeOrder)
{
    HeldTile tile = Grid();
    const NavPolyRef base = add(tile);
    ASSERT_NE(0u, base);
    EXPECT_EQ(1, m_Mesh->tileCount());
    // Cell (1, 1) is polygon 5: west 4, north 9, east 6, south 1.
    const std::vector<NavLink> links = linksOf(base | 5);
    ASSERT_EQ(4u, links.size());
    // Polygons are numbered row by row, j * 4 + i, so west and east differ by 1 and north and
    // south by 4. The order here is also the edge order: 0 west, 1 north, 2 east, 3 south, which
    // later tests rely on when they speak of edge 2.
    const NavPolyRef expected[] = {base | 4, base | 9, base | 6, base | 1};
    for (int e = 0; e < 4; ++e)
    {
        EXPECT_EQ(expected[e], links[e].target);
        EXPECT_EQ(e, links[e].edge);
        EXPECT_EQ(kNavLinkNoSide, links[e].side);
    }
    EXPECT_EQ(2u, linksOf(base | 0).size()) << "a corner cell without neighbour tiles";
}

TEST_F(NavContainer, TheSameBlobTwice)
{
    HeldTile tile = Grid();
    HeldTile twin = Grid();
    add(tile, 1);
    EXPECT_EQ(0x80000000u, m_Mesh->addTile(twin.data(), twin.size(), 0, 1, nullptr)) << "same surface, same cell";
    // The surface id is part of a tile's identity: the blob refused a moment ago for surface 1 is
    // accepted at the same cell for surface 2.
    const NavPolyRef other = add(twin, 2);
    ASSERT_NE(0u, other);
    EXPECT_EQ(2, m_Mesh->tileCount());
    for (int p = 0; p < 16; ++p)
    {
        for (const NavLink& link : linksOf(other | static_cast<NavPolyRef>(p)))
            EXPECT_EQ(other, link.target & ~NavPolyRef{0xFFFF}) << "surfaces never link to each other";
    }
    const dtMeshTile* found[4];
    // Collecting by cell ignores the surface and finds both tiles, while getTileAt and getTileRef
    // take the surface first and return just one.
    EXPECT_EQ(2, m_Mesh->collectTilesAt(0, 0, found, 4));
    EXPECT_EQ(m_Mesh->tileFromRef(other), m_Mesh->getTileAt(2, 0, 0));
    EXPECT_EQ(other, m_Mesh->getTileRef(2, 0, 0));
    EXPECT_EQ(0u, m_Mesh->getTileRef(3, 0, 0));
}

TEST_F(NavContainer, ReferencesGoStaleAndSaltsSkipZero)
{
    HeldTile tile = Grid();
    const NavPolyRef first = add(tile);
    EXPECT_TRUE(m_Mesh->isValidRef(first | 3));
    // Sixteen polygons have indices 0 to 15, so a live tile reference alone does not make a
    // polygon reference valid.
    EXPECT_FALSE(m_Mesh->isValidRef(first | 16)) << "past the polygons";
    ASSERT_EQ(NavStatusSuccess, m_Mesh->removeTile(first, nullptr, nullptr));
    EXPECT_FALSE(m_Mesh->isValidRef(first | 3));
    EXPECT_EQ(nullptr, m_Mesh->tileFromRef(first));
    EXPECT_EQ(0x80000008u, m_Mesh->removeTile(first, nullptr, nullptr)) << "a stale tile reference";
    const dtMeshTile* t;
    const NavPoly* p;
    // Two kinds of failure are told apart: a stale reference adds the invalid parameter bit, while
    // the null reference 0 gives the bare failure.
    EXPECT_EQ(NavStatusFailure | NavStatusInvalidParam, m_Mesh->resolveRef(first | 3, &t, &p));
    EXPECT_EQ(NavStatusFailure, m_Mesh->resolveRef(0, &t, &p));

    const NavPolyRef second = add(tile);
    EXPECT_EQ(RefTileSlot(first), RefTileSlot(second)) << "the slot is reused";
    EXPECT_EQ(RefSalt(first) + 1, RefSalt(second));
    NavPolyRef last = second;
    // The salt has 16 bits and starts at 1, so the second add has salt 2. After 65533 rounds it is
    // 65535, and the last round would wrap to 0 but takes 1 instead. A salt of 0 is kept out so
    // that a live tile in slot 0 cannot look like the null reference.
    for (int reuse = 0; reuse < 65534; ++reuse)
    {
        ASSERT_EQ(NavStatusSuccess, m_Mesh->removeTile(last, nullptr, nullptr));
        ASSERT_EQ(NavStatusSuccess, m_Mesh->addTile(tile.data(), tile.size(), 0, 1, &last));
    }
    EXPECT_EQ(1u, RefSalt(last)) << "after 65535 reuses the salt skips 0";
    EXPECT_TRUE(m_Mesh->isValidRef(last));
}

TEST_F(NavContainer, RemovedBlobsGoBackUnlessTheContainerOwnsThem)
{
    HeldTile held = Grid();
    const NavPolyRef ref = add(held);
    unsigned char* data = nullptr;
    int size = 0;
    ASSERT_EQ(NavStatusSuccess, m_Mesh->removeTile(ref, &data, &size));
    // The very same pointer comes back, so the container works on the caller's bytes in place and
    // the caller must keep them alive until the tile is removed.
    EXPECT_EQ(held.data(), data);
    EXPECT_EQ(held.size(), size);

    unsigned char* owned = HookOwnedCopy(held.bytes);
    NavPolyRef ownedRef = 0;
    // With NavTileFreeData the blob passes to the container, which is why it has to come from the
    // hooked allocator and not from the vector inside HeldTile.
    ASSERT_EQ(NavStatusSuccess, m_Mesh->addTile(owned, held.size(), NavTileFreeData, 1, &ownedRef));
    ASSERT_EQ(NavStatusSuccess, m_Mesh->removeTile(ownedRef, &data, &size));
    // Both outputs still held the first blob's values, so this also proves they are overwritten. A
    // caller that frees whatever it gets back then has nothing to free twice.
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0, size);
    // The fixture checks that no block is left, so the blob was freed.
}

TEST_F(NavContainer, TileHeldWithFreeDataIsFreedWithTheContainer)
{
    HeldTile held = Grid();
    // There is no removeTile here on purpose: the copy has to be released when the container
    // itself goes away.
    ASSERT_EQ(NavStatusSuccess, m_Mesh->addTile(HookOwnedCopy(held.bytes), held.size(), NavTileFreeData, 1, nullptr));
}

// Tile (1, 0) has 2 by 2 cells, only its southern row, so its west edge of
// z 0..2 faces two of the 1-unit cells of tile (0, 0).
struct Neighbours
{
    HeldTile west;
    HeldTile east;
};

Neighbours MakeNeighbours(std::function<float(float, float)> eastHeight, float eastShift = 0.0f)
{
    Neighbours pair{Grid(), {}};
    GridTileLayout layout;
    layout.tileX = 1;
    // The tile keeps its size, so two cells per side are 2 units wide each. One edge of this tile
    // therefore faces two edges of the west tile.
    layout.cells = 2;
    layout.present = [](int, int j) {
        return j == 0;
    };
    layout.height = std::move(eastHeight);
    // The source is changed before it is written, as the vertices are easier to reach here than in
    // the finished blob. The loop steps by three and so moves x alone.
    NavTileSource source = GridTileSource(layout);
    for (size_t i = 0; i < source.verts.size(); i += 3)
        source.verts[i] += eastShift;
    pair.east.bytes = WriteNavTile(source);
    return pair;
}

TEST_F(NavContainer, AHeightStepBelowTheCellSizeLinksAlongTheOverlapOnly)
{
    Neighbours pair = MakeNeighbours([](float, float) { return 0.05f; });
    // The west tile goes in first and has no neighbour yet. Adding the east tile must therefore
    // create the links in both directions, which the two halves of this test check.
    const NavPolyRef west = add(pair.west);
    const NavPolyRef east = add(pair.east);
    // The west tile's eastern column is cells (3, j), polygons 3, 7, 11, 15.
    for (int j = 0; j < 4; ++j)
    {
        // Polygon 3 covers z 0 to 1 and polygon 7 covers 1 to 2, both against the east cell's edge
        // of 0 to 2. Polygons 11 and 15 face the missing northern row.
        const std::vector<NavLink> across = LinksInto(linksOf(west | static_cast<NavPolyRef>(j * 4 + 3)), east);
        if (j < 2)
        {
            ASSERT_EQ(1u, across.size()) << j;
            EXPECT_EQ(east | 0, across[0].target);
            EXPECT_EQ(2, across[0].edge);
            EXPECT_EQ(0, across[0].side);
            EXPECT_EQ(0, across[0].bmin) << "the whole 1-unit edge";
            EXPECT_EQ(255, across[0].bmax);
        }
        else
            EXPECT_TRUE(across.empty()) << j;
    }
    const std::vector<NavLink> back = LinksInto(linksOf(east | 0), west);
    ASSERT_EQ(2u, back.size());
    // Pushed at the head, so the later match comes first.
    EXPECT_EQ(west | 7, back[0].target);
    // bmin and bmax give the linked part of the polygon's own edge in steps of 1/255. West polygon
    // 7 meets the upper half of this 2-unit edge, from 0.5 * 255 = 127.5, cut to 127, up to 255.
    // Seen from polygon 7 the same overlap is its whole edge, 0 to 255.
    EXPECT_EQ(127, back[0].bmin);
    EXPECT_EQ(255, back[0].bmax);
    EXPECT_EQ(west | 3, back[1].target);
    EXPECT_EQ(0, back[1].bmin);
    EXPECT_EQ(127, back[1].bmax);
    // Sides are numbered around the tile in eight steps, so the opposite of side 0 is 0 + 4.
    EXPECT_EQ(4, back[1].side);

    ASSERT_EQ(NavStatusSuccess, m_Mesh->removeTile(east, nullptr, nullptr));
    EXPECT_TRUE(LinksInto(linksOf(west | 3), east).empty()) << "removal unlinks the neighbour too";
    // Only the links across the border go; the corner cell keeps its two inner ones, to the west
    // and to the north.
    EXPECT_EQ(2u, linksOf(west | 3).size());
}

TEST_F(NavContainer, BorderHeightsLinkWhenTheyCrossOrComeClose)
{
    // The east tile rises across the border: -1 at z = 0, crossing 0 at z = 0.5.
    Neighbours pair = MakeNeighbours([](float, float z) { return (z - 0.5f) * 2.0f; });
    const NavPolyRef west = add(pair.west);
    const NavPolyRef east = add(pair.east);
    EXPECT_EQ(1u, LinksInto(linksOf(west | 3), east).size()) << "heights that cross link";
    EXPECT_TRUE(LinksInto(linksOf(west | 7), east).empty()) << "1 to 3 above the west cell's 0";
}

TEST_F(NavContainer, BorderEdgesOnDifferentSlabsNeverLink)
{
    const struct
    {
        float shift;
        bool links;
    } cases[] = {{0.005f, true}, {0.02f, false}};
    for (const auto& c : cases)
    {
        // Both tiles are flat at 0, so height cannot decide anything and only the gap in x does:
        // 0.005 still counts as the same border, 0.02 does not.
        Neighbours pair = MakeNeighbours([](float, float) { return 0.0f; }, c.shift);
        const NavPolyRef west = add(pair.west);
        const NavPolyRef east = add(pair.east);
        EXPECT_EQ(c.links, !LinksInto(linksOf(west | 3), east).empty()) << c.shift;
        // Both must go before the next round, since a second tile of the same surface in the same
        // cell is refused, and the blobs in pair end with this scope.
        m_Mesh->removeTile(west, nullptr, nullptr);
        m_Mesh->removeTile(east, nullptr, nullptr);
    }
}

TEST_F(NavContainer, DiagonalPortalsNeverLink)
{
    GridTileLayout layout;
    layout.cells = 1;
    NavTileSource source = GridTileSource(layout);
    // The high bit marks an edge as a portal and the low bits name the side it leads to. Side 3 is
    // the diagonal neighbour at (-1, 1).
    source.polys[0].neis[2] = 0x8003;  // the east edge claims side 3
    HeldTile odd{WriteNavTile(source)};
    GridTileLayout neighbour;
    neighbour.cells = 1;
    neighbour.tileX = -1;
    neighbour.tileY = 1;
    HeldTile diagonal = Grid(neighbour);
    // A tile is also placed where the edge really lies, so the test covers both the neighbour the
    // code names and the one the geometry touches.
    neighbour.tileX = 1;
    neighbour.tileY = 0;
    HeldTile east = Grid(neighbour);
    const NavPolyRef base = add(odd);
    add(diagonal);
    add(east);
    for (const NavLink& link : linksOf(base))
        EXPECT_NE(2, link.edge) << "a portal of side 3 never links";
}

TEST_F(NavContainer, APolygonNamingItselfAsItsNeighbourComesAndGoesCleanly)
{
    GridTileLayout layout;
    layout.cells = 1;
    NavTileSource source = GridTileSource(layout);
    // Neighbour codes are the polygon index plus one, with 0 for no neighbour, so 1 means polygon
    // 0, the only one here.
    source.polys[0].neis[0] = 1;  // its west edge leads into itself
    HeldTile odd{WriteNavTile(source)};
    // The second round runs on whatever links the first removal gave back. A link freed twice or
    // lost would show up there or in the counts at the end.
    for (int round = 0; round < 2; ++round)
    {
        const NavPolyRef ref = add(odd);
        ASSERT_EQ(NavStatusSuccess, m_Mesh->removeTile(ref, nullptr, nullptr));
    }
    // Every link went back to the pool once: a fresh tile's lists are whole.
    HeldTile grid = Grid();
    const NavPolyRef base = add(grid);
    // A corner cell, an inner cell and a cell on the rim have 2, 4 and 3 neighbours. A pool
    // handing out one link twice would break at least one of these lists.
    EXPECT_EQ(2u, linksOf(base | 0).size());
    EXPECT_EQ(4u, linksOf(base | 5).size());
    EXPECT_EQ(3u, linksOf(base | 1).size());
}

TEST_F(NavContainer, ASwappedTileLoadsAsItsNativeTwin)
{
    HeldTile native = Grid();
    HeldTile swapped = native;
    // The data goes first, because finding its sections takes the counts in the header, which must
    // still be in native order. On the way back the header is therefore restored before the data.
    ASSERT_TRUE(dtNavMeshDataSwapEndian(swapped.data(), swapped.size()));
    ASSERT_TRUE(dtNavMeshHeaderSwapEndian(swapped.data(), swapped.size()));
    EXPECT_EQ(NavStatusFailure | NavStatusWrongMagic, m_Mesh->addTile(swapped.data(), swapped.size(), 0, 1, nullptr));
    ASSERT_TRUE(dtNavMeshHeaderSwapEndian(swapped.data(), swapped.size()));
    ASSERT_TRUE(dtNavMeshDataSwapEndian(swapped.data(), swapped.size()));
    const NavPolyRef a = add(native, 1);
    // A different surface lets the twin share the cell with the native tile.
    const NavPolyRef b = add(swapped, 2);
    for (int p = 0; p < 16; ++p)
    {
        // Room for the largest polygon: six vertices need 18 floats, and six edges with four
        // neighbours each need 24 references.
        float va[24], vb[24];
        NavPolyRef na[24], nb[24];
        const int ca = m_Mesh->polyVertsAndNeighbours(a | static_cast<NavPolyRef>(p), va, na, 4);
        ASSERT_EQ(ca, m_Mesh->polyVertsAndNeighbours(b | static_cast<NavPolyRef>(p), vb, nb, 4));
        EXPECT_EQ(0, std::memcmp(va, vb, sizeof(float) * 3 * ca));
        // The two tiles differ in their tile part, so only the polygon indices can agree. Unused
        // slots hold 0 in both and compare equal as well.
        for (int i = 0; i < ca * 4; ++i)
            EXPECT_EQ(na[i] & 0xFFFF, nb[i] & 0xFFFF);
    }
}

TEST_F(NavContainer, NeighbourListsKeepFourPerEdgeAndLeaveOffMeshOut)
{
    HeldTile tile = Grid();
    const NavPolyRef base = add(tile);
    float verts[18];
    NavPolyRef neighbours[24];
    EXPECT_EQ(4, m_Mesh->polyVertsAndNeighbours(base | 5, verts, neighbours, 4));
    // Neighbours come in fixed groups of four per edge, so edge e starts at e * 4: slot 0 is the
    // west neighbour, slot 1 is empty, and slot 4 opens the north edge.
    EXPECT_EQ(base | 4, neighbours[0]);
    EXPECT_EQ(0u, neighbours[1]);
    EXPECT_EQ(base | 9, neighbours[4]);
    // Vertices are packed as x, y, z. verts[0] is the first vertex's x and verts[5] the second
    // one's z, so the west edge of cell (1, 1) runs from z = 1 to z = 2 at x = 1.
    EXPECT_FLOAT_EQ(1.0f, verts[0]);
    EXPECT_FLOAT_EQ(2.0f, verts[5]);
    EXPECT_EQ(0, m_Mesh->polyVertsAndNeighbours(0x10000, verts, neighbours, 4));
    EXPECT_EQ(1u, m_Mesh->polyFlags(base | 5));
    EXPECT_EQ(0u, m_Mesh->polyFlags(base | 99));
}

class BatchCounter : public dtQueryCallback
{
public:
    void process(const dtMeshTile*, const NavPolyRef*, const NavPoly* const*, int count) override
    {
        // Only the batch sizes are kept, because they show both how many polygons were found and
        // how they were split.
        batches.push_back(count);
    }
    std::vector<int> batches;
};

TEST_F(NavContainer, BoxQueriesComeInBatchesOf32WithOrWithoutATree)
{
    for (bool withTree : {true, false})
    {
        GridTileLayout layout;
        layout.cells = 8;
        layout.withTree = withTree;
        HeldTile tile = Grid(layout);
        const NavPolyRef ref = add(tile);
        BatchCounter all;
        const float center[] = {2, 0, 2}, everything[] = {3, 1, 3};
        EXPECT_EQ(NavStatusSuccess, m_Mesh->queryPolygons(center, everything, all));
        // Eight cells per side make 64 polygons, exactly two full batches. The exact comparison
        // also rules out a third, empty call at the end.
        EXPECT_EQ((std::vector<int>{32, 32}), all.batches) << withTree;
        BatchCounter one;
        // Cells are 0.5 wide here. The box covers 0.15 to 0.25 in x and z and so stays inside the
        // first cell, away from any shared edge.
        const float inCell[] = {0.2f, 0, 0.2f}, small[] = {0.05f, 0.05f, 0.05f};
        m_Mesh->queryPolygons(inCell, small, one);
        EXPECT_EQ((std::vector<int>{1}), one.batches) << withTree;
        BatchCounter none;
        // The same array serves once as the centre and once as the extents, since either one can
        // spoil the box.
        const float nan[] = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
        m_Mesh->queryPolygons(nan, small, none);
        m_Mesh->queryPolygons(center, nan, none);
        EXPECT_TRUE(none.batches.empty()) << "a non-finite box finds nothing";
        m_Mesh->removeTile(ref, nullptr, nullptr);
    }
}

TEST_F(NavContainer, NearestPolygonByItsDetailTriangles)
{
    GridTileLayout layout;
    layout.height = [](float x, float) {
        return x * 0.25f;
    };
    HeldTile tile = Grid(layout);
    const NavPolyRef base = add(tile);
    const float center[] = {1.5f, 1.0f, 2.5f}, extent[] = {1, 1, 1};
    float nearest[3];
    // The centre lies over cell (1, 2), which is polygon 2 * 4 + 1 = 9. The slope there is at 1.5
    // * 0.25 = 0.375, which is 0.625 below the centre and within the extent of 1.
    EXPECT_EQ(base | 9, m_Mesh->findNearestPoly(center, extent, nearest));
    EXPECT_NEAR(0.375f, nearest[1], 0.15f);
    const float away[] = {1.5f, 5.0f, 2.5f};
    // Filled with 7 beforehand, so the zeros below prove that a miss writes the point instead of
    // leaving it as it was.
    nearest[0] = nearest[1] = nearest[2] = 7.0f;
    EXPECT_EQ(0u, m_Mesh->findNearestPoly(away, extent, nearest));
    EXPECT_EQ(0.0f, nearest[0]);
    EXPECT_EQ(0.0f, nearest[1]);
    EXPECT_EQ(0.0f, nearest[2]);
    const float nan[] = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
    // The output point is optional and may be null.
    EXPECT_EQ(0u, m_Mesh->findNearestPoly(nan, extent, nullptr));
}

TEST_F(NavContainer, TileCoordinates)
{
    int x, y;
    const float p[] = {-0.5f, 0, 9.0f};
    EXPECT_TRUE(m_Mesh->tileCoordsOf(p, x, y));
    // With tiles of 4 units, -0.5 / 4 has to round down to -1; cutting off the fraction would give
    // 0. For z, 9 / 4 = 2.25 gives 2.
    EXPECT_EQ(-1, x);
    EXPECT_EQ(2, y);
    const float far[] = {1e30f, 0, -1e30f};
    EXPECT_TRUE(m_Mesh->tileCoordsOf(far, x, y));
    // Huge finite positions are clamped to 2 to the power of 24, up to which a float holds every
    // whole number, so the conversion to int stays defined.
    EXPECT_EQ(16777216, x);
    EXPECT_EQ(-16777216, y);
    // The value is infinity, in spite of the array's name: it is refused, not clamped like the
    // large finite ones.
    const float nan[] = {std::numeric_limits<float>::infinity(), 0, 0};
    EXPECT_FALSE(m_Mesh->tileCoordsOf(nan, x, y));
}

// A tile's coordinates come from its file: at the ends of the range its
// neighbours lie beyond what an int holds, and there are none.
TEST_F(NavContainer, TilesAtTheEndsOfTheCoordinateRangeHaveNoNeighboursBeyond)
{
    constexpr int kLowest = std::numeric_limits<int>::min();
    constexpr int kHighest = std::numeric_limits<int>::max();
    const int corners[][2] = {{kLowest, kLowest}, {kHighest, kHighest}, {kLowest, kHighest}, {kHighest, 0}};
    for (const auto& corner : corners)
    {
        GridTileLayout layout;
        layout.tileX = corner[0];
        layout.tileY = corner[1];
        HeldTile tile = Grid(layout);
        const NavPolyRef ref = add(tile);
        ASSERT_NE(0u, ref) << corner[0] << ", " << corner[1];
        const dtMeshTile* tiles[4];
        // The results are not compared. What counts is that all eight sides can be asked for at
        // these corners, where stepping one tile further would overflow an int, and that adding
        // and removing the tile still succeed.
        for (int side = 0; side < 8; ++side)
            m_Mesh->collectNeighbourTiles(corner[0], corner[1], side, tiles, 4);
        EXPECT_EQ(NavStatusSuccess, m_Mesh->removeTile(ref, nullptr, nullptr));
    }
}

TEST(NavContainerParams, InitRefusesUnusableParameters)
{
    // This test has no fixture, so it sets up the hooks itself, before the first container is
    // created.
    ScopedNavTestHooks hooks;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row spoils one value of the usable set 4, 2, 0.5, 0.4, 0.1: a zero in the first or last
    // place, a negative in one of the first four, or a NaN.
    const NavMeshParams cases[] = {
        {0, 2, 0.5f, 0.4f, 0.1f},  {4, 2, 0.5f, 0.4f, 0},     {-4, 2, 0.5f, 0.4f, 0.1f},  {4, -2, 0.5f, 0.4f, 0.1f},
        {4, 2, -0.5f, 0.4f, 0.1f}, {4, 2, 0.5f, -0.4f, 0.1f}, {nan, 2, 0.5f, 0.4f, 0.1f}, {4, 2, 0.5f, nan, 0.1f},
    };
    for (const NavMeshParams& params : cases)
    {
        dtNavMesh* mesh = dtNavMesh::create();
        EXPECT_EQ(NavStatusFailure | NavStatusInvalidParam, mesh->init(params)) << params.tileSize;
        // A container whose init failed still has to be destroyed.
        dtNavMesh::destroy(mesh);
    }
    // A difference of about 0.000005 still matches while 0.0001 does not. The last value differs
    // clearly, 0.1 against 0.3, and plays no part in the comparison.
    EXPECT_TRUE(ParamsMatch({4, 2, 0.5f, 0.4f, 0.1f}, {4.000005f, 2, 0.5f, 0.4f, 0.3f}));
    EXPECT_FALSE(ParamsMatch({4, 2, 0.5f, 0.4f, 0.1f}, {4, 2, 0.5001f, 0.4f, 0.1f}));
}

TEST_F(NavContainer, AFailedLinkHeadArrayLeavesTheContainerUnchanged)
{
    HeldTile tile = Grid();
    const NavPolyRef first = add(tile);
    // Adding and removing once gives a known slot and salt, to which the add after the failure is
    // compared.
    ASSERT_EQ(NavStatusSuccess, m_Mesh->removeTile(first, nullptr, nullptr));
    ScopedNavTestHooks::failAllocsAfter(0, true);
    EXPECT_EQ(NavStatusFailure | NavStatusOutOfMemory, m_Mesh->addTile(tile.data(), tile.size(), 0, 1, nullptr));
    ScopedNavTestHooks::allowAllocs();
    EXPECT_EQ(0, m_Mesh->tileCount());
    EXPECT_EQ(nullptr, m_Mesh->getTileAt(1, 0, 0));
    const NavPolyRef again = add(tile);
    EXPECT_EQ(RefTileSlot(first), RefTileSlot(again)) << "the slot went back";
    // The salt moved by one, not two: the failed add in between used none up.
    EXPECT_EQ(RefSalt(first) + 1, RefSalt(again));
}

// Offsets into a 4-by-4 grid tile: 25 vertices, 16 polygons, no extra
// detail vertices, 32 detail triangles.
constexpr size_t kVerts = 72;
// Bytes per entry are 12 for a vertex, 32 for a polygon, 12 for a detail record and 8 for a detail
// triangle. This puts the polygons at 372, the details at 884, the detail triangles at 1076 and
// the nodes at 1332.
constexpr size_t kPolys = kVerts + 12 * 25;
constexpr size_t kDetails = kPolys + 32 * 16;
constexpr size_t kDetailTris = kDetails + 12 * 16;
constexpr size_t kNodes = kDetailTris + 8 * 32;

// The callers name T explicitly because it sets how many bytes are written: Put<uint8_t> changes a
// single byte, whereas a plain 2 would be taken as an int and overwrite the three bytes after it.
template <class T> void Put(std::vector<unsigned char>& blob, size_t offset, T value)
{
    std::memcpy(blob.data() + offset, &value, sizeof(T));
}

TEST_F(NavContainer, DamagedTilesAreRefusedWithoutAChange)
{
    // Many values sit right at the limit: index 25 with 25 vertices, neighbour code 17 for a
    // polygon 16 that does not exist, leaf 16 with 16 polygons. For the last polygon, two detail
    // triangles from 31 on would end at 33 of 32.
    const struct
    {
        const char* what;
        void (*damage)(std::vector<unsigned char>&);
        NavStatus expected;
    } cases[] = {
        {"a negative count", [](auto& b) { Put<int32_t>(b, 36, -1); }, NavStatusFailure | NavStatusInvalidParam},
        {"a size that differs", [](auto& b) { b.resize(b.size() - 16); }, NavStatusFailure},
        {"a blob one byte long", [](auto& b) { b.resize(1); }, NavStatusFailure | NavStatusInvalidParam},
        {"two vertices", [](auto& b) { Put<uint8_t>(b, kPolys + 28, 2); }, NavStatusFailure | NavStatusInvalidParam},
        {"seven vertices", [](auto& b) { Put<uint8_t>(b, kPolys + 28, 7); }, NavStatusFailure | NavStatusInvalidParam},
        {"a vertex index past the vertices", [](auto& b) { Put<uint16_t>(b, kPolys + 2, 25); },
         NavStatusFailure | NavStatusInvalidParam},
        {"area 32", [](auto& b) { Put<uint8_t>(b, kPolys + 29, 32); }, NavStatusFailure | NavStatusInvalidParam},
        {"a neighbour past the polygons", [](auto& b) { Put<uint16_t>(b, kPolys + 12 + 2, 17); },
         NavStatusFailure | NavStatusInvalidParam},
        {"portal side 8", [](auto& b) { Put<uint16_t>(b, kPolys + 12, 0x8008); },
         NavStatusFailure | NavStatusInvalidParam},
        {"detail vertices past the section", [](auto& b) { Put<uint16_t>(b, kDetails + 8, 1); },
         NavStatusFailure | NavStatusInvalidParam},
        {"detail triangles past the section", [](auto& b) { Put<uint32_t>(b, kDetails + 12 * 15 + 4, 31); },
         NavStatusFailure | NavStatusInvalidParam},
        {"a detail index past the polygon", [](auto& b) { Put<uint16_t>(b, kDetailTris + 2, 4); },
         NavStatusFailure | NavStatusInvalidParam},
        {"a leaf past the polygons", [](auto& b) { Put<int32_t>(b, kNodes + 16 + 12, 16); },
         NavStatusFailure | NavStatusInvalidParam},
        {"a skip past the nodes", [](auto& b) { Put<int32_t>(b, kNodes + 12, -100); },
         NavStatusFailure | NavStatusInvalidParam},
        {"a skip of the smallest int",
         [](auto& b) { Put<int32_t>(b, kNodes + 12, std::numeric_limits<int32_t>::min()); },
         NavStatusFailure | NavStatusInvalidParam},
        {"a NaN bound", [](auto& b) { Put<float>(b, 44, std::numeric_limits<float>::quiet_NaN()); },
         NavStatusFailure | NavStatusInvalidParam},
        {"bmin above bmax", [](auto& b) { Put<float>(b, 44, 9.0f); }, NavStatusFailure | NavStatusInvalidParam},
        {"bounds beyond 16 bits", [](auto& b) { Put<float>(b, 68, 1e5f); }, NavStatusFailure | NavStatusInvalidParam},
        {"an infinite vertex", [](auto& b) { Put<float>(b, kVerts + 4, std::numeric_limits<float>::infinity()); },
         NavStatusFailure | NavStatusInvalidParam},
        {"wrong magic", [](auto& b) { Put<uint32_t>(b, 0, 0x56414E44u); }, NavStatusFailure | NavStatusWrongMagic},
        {"version 15", [](auto& b) { Put<int32_t>(b, 4, 15); }, NavStatusFailure | NavStatusWrongVersion},
    };
    HeldTile good = Grid();
    // Some cases write into nodes 0 and 1, so the tile must really have a tree for those offsets
    // to hit.
    ASSERT_GT(HeaderOf(good).bvNodeCount, 2);
    HeldTile neighbourTile = Grid(GridTileLayout{.tileX = 1});
    const NavPolyRef neighbour = add(neighbourTile);
    // Polygon 0 of the tile to the east borders the cell where the damaged tiles would go. An add
    // that failed halfway would leave an extra link here.
    const size_t neighbourLinks = linksOf(neighbour | 0).size();
    for (const auto& c : cases)
    {
        // Every case starts from a fresh copy, so damage does not pile up and good stays intact
        // for the final add.
        HeldTile damaged = good;
        c.damage(damaged.bytes);
        EXPECT_EQ(c.expected, m_Mesh->addTile(damaged.data(), damaged.size(), 0, 1, nullptr)) << c.what;
        EXPECT_EQ(1, m_Mesh->tileCount()) << c.what;
        EXPECT_EQ(nullptr, m_Mesh->getTileAt(1, 0, 0)) << c.what;
        EXPECT_EQ(neighbourLinks, linksOf(neighbour | 0).size()) << c.what;
    }
    EXPECT_NE(0u, add(good)) << "the undamaged tile still goes in";
}
}  // namespace
