// Path queries: nearest polygons under a filter, projections and heights,
// the sliced A* search and the funnel over its corridor.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NavMeshTestFixture.h"
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"

using namespace MoxelNav;

namespace
{
// Checks path queries on small grid tiles whose polygon numbers can be worked out by hand: a
// tile's base ref or'ed with an index names a polygon, row by row over the cells that are present.
// A test adds its tiles to the fixture's mesh, then makes the query on it. A path goes through
// begin, step, end and copy in that order, all on state kept in the query, and the copied corridor
// then feeds the straight path. The last tests leave the mesh aside for the node pool and open
// list, or check the smallest point buffer.
class NavQuery : public NavMeshFixture
{
protected:
    // Runs before the fixture's destructor, so the query is gone before its mesh is destroyed and
    // before the live blocks are counted.
    ~NavQuery() override { dtNavMeshQuery::destroy(m_Query); }

    // Call it once per test: a second call would overwrite the pointer and leave the first query's
    // blocks alive. The default of 256 nodes is more than the 64 polygons of the largest tile
    // here.
    void makeQuery(int nodes = 256) { m_Query = dtNavMeshQuery::create(m_Mesh, nodes); }

    NavPolyRef nearest(const float* p, const dtQueryFilter& filter, float* snapped = nullptr) const
    {
        const float extent[] = {1, 1, 1};
        // Zero is the ref that stands for no polygon, and it is what a search without a match
        // gives back.
        NavPolyRef ref = 0;
        m_Query->findNearestPoly(p, extent, filter, &ref, snapped);
        return ref;
    }

    // A complete search; the status of endPathSearch.
    NavStatus search(const float* from, const float* to, std::vector<NavPolyRef>& path, const dtQueryFilter& filter)
    {
        path.clear();
        const NavPolyRef start = nearest(from, filter), end = nearest(to, filter);
        // The statuses of begin and step are dropped because the end reports for them: after a
        // refused begin it returns a failure and a count of 0, so the path comes out empty.
        m_Query->beginPathSearch(start, end, from, to, filter);
        m_Query->stepPathSearch(65535, nullptr);
        int count = 0;
        const NavStatus status = m_Query->endPathSearch(&count);
        path.resize(static_cast<size_t>(count));
        int copied = 0;
        // The capacity is one above the length because a copy into exactly the length is flagged
        // NavStatusBufferTooSmall, although it copies everything.
        m_Query->copyPathSearchResult(path.data(), &copied, count + 1);
        path.resize(static_cast<size_t>(copied));
        return status;
    }

    // All 32 bits are set, so the include mask turns no area away.
    dtQueryFilter m_All = MakeUniformQueryFilter(0xFFFFFFFFu);
    dtNavMeshQuery* m_Query = nullptr;
};

// A 4-by-4 tile without its third column: cells (0, j), (1, j), (3, j) are
// polygons 3j, 3j + 1, 3j + 2.
GridTileLayout SplitGrid()
{
    GridTileLayout layout;
    // With column 2 gone nothing joins columns 1 and 3, so column 3 cannot be reached from the
    // west.
    layout.present = [](int i, int) {
        return i != 2;
    };
    return layout;
}

TEST_F(NavQuery, StartAndEndInOnePolygon)
{
    HeldTile tile{GridTile(GridTileLayout{})};
    const NavPolyRef base = add(tile);
    makeQuery();
    const float a[] = {0.2f, 0, 0.3f}, b[] = {0.8f, 0, 0.6f};
    // Equal start and end finish the search inside begin: it returns success instead of in
    // progress, and the end may follow without a step.
    EXPECT_EQ(NavStatusSuccess, m_Query->beginPathSearch(base, base, a, b, m_All));
    int count = 0;
    EXPECT_EQ(NavStatusSuccess, m_Query->endPathSearch(&count));
    EXPECT_EQ(1, count);
    NavPolyRef path[4];
    EXPECT_EQ(NavStatusSuccess, m_Query->copyPathSearchResult(path, &count, 4));
    ASSERT_EQ(1, count);
    EXPECT_EQ(base, path[0]);

    float points[12];
    uint8_t flags[4];
    NavPolyRef refs[4];
    int n = 0;
    EXPECT_EQ(NavStatusSuccess, m_Query->buildStraightPath(a, b, path, 1, points, flags, refs, &n, 4));
    ASSERT_EQ(2, n);
    EXPECT_EQ(NavStraightPathStart, flags[0]);
    EXPECT_EQ(NavStraightPathEnd, flags[1]);
    // The last point leads into no further polygon, so its ref is 0.
    EXPECT_EQ(0u, refs[1]);
    EXPECT_FLOAT_EQ(0.8f, points[3]);
    EXPECT_EQ(NavStatusSuccess, m_Query->buildStraightPath(a, a, path, 1, points, flags, refs, &n, 4));
    ASSERT_EQ(1, n) << "equal ends give only the end";
    EXPECT_EQ(NavStraightPathEnd, flags[0]);
}

TEST_F(NavQuery, AnUnreachableGoalGivesThePartialPathToTheNearestPolygon)
{
    HeldTile tile{GridTile(SplitGrid())};
    const NavPolyRef base = add(tile);
    makeQuery();
    // The goal lies in cell (3, 1), polygon 3 * 1 + 2 = 5, beyond the gap. Of the cells that can
    // be reached, (1, 1) is polygon 3 * 1 + 1 = 4.
    const float from[] = {0.5f, 0, 0.5f}, to[] = {3.5f, 0, 1.5f};
    std::vector<NavPolyRef> path;
    const NavStatus status = search(from, to, path, m_All);
    EXPECT_EQ(NavStatusSuccess | NavStatusPartialResult, status);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(base | 0, path.front());
    EXPECT_EQ(base | 4, path.back()) << "cell (1, 1) is nearest the goal";
}

TEST_F(NavQuery, AStartThatFailsTheFilterFailsPlainly)
{
    GridTileLayout layout;
    layout.area = [](int i, int j) {
        return uint8_t(i == 0 && j == 0 ? 1 : 0);
    };
    HeldTile tile{GridTile(layout)};
    const NavPolyRef base = add(tile);
    makeQuery();
    // Bit n of the mask admits area n. Clearing bit 1 shuts out area 1, which only the start cell
    // has.
    const dtQueryFilter notOne = MakeUniformQueryFilter(~0x2u);
    const float a[] = {0.5f, 0, 0.5f}, b[] = {3.5f, 0, 3.5f};
    // The ref is valid and merely filtered out, so there is no InvalidParam detail. The next two
    // calls add it: ref 0 names nothing, and 99 is past the tile's 16 polygons.
    EXPECT_EQ(NavStatusFailure, m_Query->beginPathSearch(base | 0, base | 15, a, b, notOne));
    EXPECT_EQ(NavStatusFailure | NavStatusInvalidParam, m_Query->beginPathSearch(0, base | 15, a, b, notOne));
    EXPECT_EQ(NavStatusFailure | NavStatusInvalidParam, m_Query->beginPathSearch(base | 99, base | 15, a, b, notOne));
    // Starts at 5 so that the 0 below proves the failed end wrote the count.
    int count = 5;
    EXPECT_EQ(NavStatusFailure, m_Query->endPathSearch(&count));
    EXPECT_EQ(0, count);
}

TEST_F(NavQuery, CopyingIntoExactlyTheLengthFlagsTheBuffer)
{
    HeldTile tile{GridTile(GridTileLayout{})};
    const NavPolyRef base = add(tile);
    makeQuery();
    const float a[] = {0.5f, 0, 0.5f}, b[] = {3.5f, 0, 0.5f};
    m_Query->beginPathSearch(base | 0, base | 3, a, b, m_All);
    EXPECT_EQ(NavStatusSuccess, m_Query->stepPathSearch(65535, nullptr));
    int count = 0;
    ASSERT_EQ(NavStatusSuccess, m_Query->endPathSearch(&count));
    ASSERT_EQ(4, count);
    NavPolyRef path[4];
    // All four polygons arrive, as the checks below show, yet the flag is set: a full buffer is
    // reported just like a cut one. A caller who wants plain success must offer at least one slot
    // more.
    EXPECT_EQ(NavStatusSuccess | NavStatusBufferTooSmall, m_Query->copyPathSearchResult(path, &count, 4));
    EXPECT_EQ(4, count);
    EXPECT_EQ(base | 3, path[3]);
    EXPECT_EQ(NavStatusFailure, m_Query->copyPathSearchResult(path, &count, 4)) << "the copy reset the search";
}

TEST_F(NavQuery, TheSearchIsSlicedAndFailsWhenItsTileGoes)
{
    GridTileLayout layout;
    // Eight cells over 4 units make each 0.5 wide, so 0.25 and 3.75 are the centres of the first
    // and last cells, and the goal is polygon 7 * 8 + 7 = 63.
    layout.cells = 8;
    HeldTile tile{GridTile(layout)};
    const NavPolyRef base = add(tile);
    makeQuery();
    const float a[] = {0.25f, 0, 0.25f}, b[] = {3.75f, 0, 3.75f};
    ASSERT_EQ(NavStatusInProgress, m_Query->beginPathSearch(base | 0, base | 63, a, b, m_All));
    int done = 0;
    // Three iterations cannot cross from corner to corner, so the search must still be open. A
    // budget of 0 is allowed too: it does no work and leaves the state alone.
    EXPECT_EQ(NavStatusInProgress, m_Query->stepPathSearch(3, &done));
    EXPECT_EQ(3, done);
    EXPECT_EQ(NavStatusInProgress, m_Query->stepPathSearch(0, &done));
    EXPECT_EQ(0, done);
    // Removing the tile between two slices makes the refs held by the search stale. The next step
    // has to notice that and fail rather than go on.
    ASSERT_EQ(NavStatusSuccess, m_Mesh->removeTile(base, nullptr, nullptr));
    EXPECT_EQ(NavStatusFailure, m_Query->stepPathSearch(10, &done));
}

TEST_F(NavQuery, APartialEndFollowsTheLastKnownPolygonOfAnExistingPath)
{
    GridTileLayout layout;
    layout.cells = 8;
    HeldTile tile{GridTile(layout)};
    const NavPolyRef base = add(tile);
    makeQuery();
    const float a[] = {0.25f, 0, 0.25f}, b[] = {3.75f, 0, 3.75f};
    m_Query->beginPathSearch(base | 0, base | 63, a, b, m_All);
    // The first iteration expands polygon 0 and so reaches its neighbours 1 and 8. Two iterations
    // cannot get to polygon 40, which is cell (0, 5).
    m_Query->stepPathSearch(2, nullptr);
    int count = 0;
    // An empty existing path is refused, but the search survives it: the next call still ends it
    // with success.
    EXPECT_EQ(NavStatusFailure, m_Query->endPathSearchPartial(nullptr, 0, &count));
    const NavPolyRef existing[] = {base | 0, base | 1, base | 40};
    EXPECT_EQ(NavStatusSuccess, m_Query->endPathSearchPartial(existing, 3, &count));
    EXPECT_EQ(2, count) << "polygon 40 was never reached, polygon 1 was";
    NavPolyRef path[4];
    EXPECT_EQ(NavStatusSuccess, m_Query->copyPathSearchResult(path, &count, 4));
    ASSERT_EQ(2, count);
    EXPECT_EQ(base | 1, path[1]);
}

TEST_F(NavQuery, RunningOutOfNodesEndsPartial)
{
    GridTileLayout layout;
    layout.cells = 8;
    HeldTile tile{GridTile(layout)};
    const NavPolyRef base = add(tile);
    // A route from corner to corner takes 7 + 7 + 1 = 15 polygons, so six nodes can never hold it.
    makeQuery(6);
    const float a[] = {0.25f, 0, 0.25f}, b[] = {3.75f, 0, 3.75f};
    m_Query->beginPathSearch(base | 0, base | 63, a, b, m_All);
    const NavStatus stepped = m_Query->stepPathSearch(65535, nullptr);
    EXPECT_TRUE(NavStatusHasDetail(stepped, NavStatusOutOfNodes));
    int count = 0;
    const NavStatus ended = m_Query->endPathSearch(&count);
    // The end keeps the OutOfNodes detail from the step and adds PartialResult, so a caller can
    // tell a full pool from a goal that is cut off.
    EXPECT_EQ(NavStatusSuccess | NavStatusOutOfNodes | NavStatusPartialResult, ended);
    EXPECT_GT(count, 0);
}

TEST_F(NavQuery, TheFunnelTurnsAtTheInnerCorner)
{
    // An L: the bottom row, then the east column.
    GridTileLayout layout;
    layout.present = [](int i, int j) {
        return j == 0 || i == 3;
    };
    HeldTile tile{GridTile(layout)};
    add(tile);
    makeQuery();
    const float from[] = {0.5f, 0, 0.5f}, to[] = {3.5f, 0, 3.5f};
    std::vector<NavPolyRef> path;
    ASSERT_EQ(NavStatusSuccess, search(from, to, path, m_All));
    // Four cells of the bottom row and three more up the east column.
    EXPECT_EQ(7u, path.size());
    float points[3 * 8];
    uint8_t flags[8];
    int n = 0;
    ASSERT_EQ(NavStatusSuccess, m_Query->buildStraightPath(from, to, path.data(), static_cast<int>(path.size()), points,
                                                           flags, nullptr, &n, 8));
    ASSERT_EQ(3, n);
    // Point 1 fills floats 3 to 5. The straight line would cross missing cells, so the path bends
    // at (3, 1), the corner where cell (2, 1) is missing. Its flags are 0 since it is neither an
    // end nor a connection.
    EXPECT_FLOAT_EQ(3.0f, points[3]);
    EXPECT_FLOAT_EQ(1.0f, points[5]);
    EXPECT_EQ(0, flags[1]);
    EXPECT_EQ(NavStraightPathEnd, flags[2]);

    // With room for two of the three points the call still succeeds, keeps the first two and flags
    // the cut.
    EXPECT_EQ(NavStatusSuccess | NavStatusBufferTooSmall,
              m_Query->buildStraightPath(from, to, path.data(), static_cast<int>(path.size()), points, flags, nullptr,
                                         &n, 2));
    EXPECT_EQ(2, n);
    const NavPolyRef none = 0;
    EXPECT_EQ(NavStatusFailure | NavStatusInvalidParam,
              m_Query->buildStraightPath(from, to, &none, 1, points, flags, nullptr, &n, 8));
    EXPECT_EQ(0, n);
}

TEST_F(NavQuery, ACorridorThroughAConnectionHasBothItsSnappedEnds)
{
    HeldTile home{GridTile(GridTileLayout{})};
    // The home tile covers x from 0 to 4 and this one 8 to 12. With no tile between them, the
    // connection is the only way across.
    HeldTile away{GridTile(GridTileLayout{.tileX = 2})};
    add(home);
    add(away);
    NavOffMeshConnectionParams link{};
    const float start[] = {3.5f, 0.2f, 3.5f}, end[] = {9.5f, 0.1f, 1.5f};
    for (int k = 0; k < 3; ++k)
    {
        link.startPos[k] = start[k];
        link.endPos[k] = end[k];
    }
    link.costOverride = -1;
    link.polyFlags = 1;
    const NavPolyRef connection = m_Mesh->addOffMeshConnection(link);
    ASSERT_NE(0u, connection);
    makeQuery();
    const float from[] = {0.5f, 0, 0.5f}, to[] = {10.5f, 0, 0.5f};
    std::vector<NavPolyRef> path;
    ASSERT_EQ(NavStatusSuccess, search(from, to, path, m_All));
    float points[3 * 16];
    uint8_t flags[16];
    NavPolyRef refs[16];
    int n = 0;
    ASSERT_EQ(NavStatusSuccess, m_Query->buildStraightPath(from, to, path.data(), static_cast<int>(path.size()), points,
                                                           flags, refs, &n, 16));
    // Finds the point where the path enters the connection. The point after it is where the path
    // leaves, hence the check that at + 1 is still inside the list.
    int at = -1;
    for (int i = 0; i < n; ++i)
    {
        if (flags[i] == NavStraightPathOffMeshConnection)
            at = i;
    }
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, n);
    EXPECT_EQ(connection, refs[at]);
    EXPECT_FLOAT_EQ(3.5f, points[at * 3]);
    EXPECT_FLOAT_EQ(0.0f, points[at * 3 + 1]) << "snapped onto the polygon";
    EXPECT_FLOAT_EQ(9.5f, points[(at + 1) * 3]);
    EXPECT_FLOAT_EQ(1.5f, points[(at + 1) * 3 + 2]);

    // Starts at 1 so that path[k - 1], the polygon before the connection, exists.
    size_t k = 1;
    while (k < path.size() && path[k] != connection)
        ++k;
    ASSERT_LT(k, path.size());
    float left[3], right[3];
    EXPECT_EQ(NavStatusSuccess, m_Query->portalBetween(path[k - 1], path[k], left, right));
    EXPECT_FLOAT_EQ(3.5f, left[0]);
    EXPECT_FLOAT_EQ(3.5f, right[2]) << "a connection's portal is its snapped end";
    m_Mesh->setOffMeshCostOverride(connection, 7.0f);
    EXPECT_EQ(7.0f, m_Query->polyCost(m_All, connection));
    float height = 0;
    // The midpoint of the connection: x is (3.5 + 9.5) / 2 and z is (3.5 + 1.5) / 2. Both snapped
    // ends lie at height 0, so the height between them is 0 as well.
    const float middle[] = {6.5f, 0, 2.5f};
    EXPECT_EQ(NavStatusSuccess, m_Query->polyHeightAt(connection, middle, &height));
    EXPECT_NEAR(0.0f, height, 1e-6f);
}

TEST_F(NavQuery, NearestPolygonUnderAFilter)
{
    GridTileLayout layout;
    layout.area = [](int i, int) {
        return uint8_t(i < 2 ? 0 : 5);
    };
    HeldTile tile{GridTile(layout)};
    const NavPolyRef base = add(tile);
    makeQuery();
    const float p[] = {1.9f, 0.5f, 0.5f};
    float snapped[3];
    EXPECT_EQ(base | 1, nearest(p, m_All, snapped));
    EXPECT_FLOAT_EQ(1.9f, snapped[0]);
    EXPECT_FLOAT_EQ(0.0f, snapped[1]);
    EXPECT_EQ(base | 1, nearest(p, MakeUniformQueryFilter(1)));
    // This point is over cell (2, 0), whose area 5 fails mask 1. The answer is the cell 0.1 to the
    // west, not a miss.
    const float q[] = {2.1f, 0.5f, 0.5f};
    EXPECT_EQ(base | 1, nearest(q, MakeUniformQueryFilter(1))) << "the nearest that passes";
    // A stale value, to show that a miss clears the snapped point.
    snapped[0] = 5;
    EXPECT_EQ(0u, nearest(p, MakeUniformQueryFilter(0), snapped)) << "include mask 0 finds nothing";
    EXPECT_EQ(0.0f, snapped[0]);
}

TEST_F(NavQuery, HeightsComeFromTheDetailMesh)
{
    GridTileLayout layout;
    layout.cells = 1;
    layout.height = [](float, float z) {
        return z * 0.5f;
    };
    NavTileSource source = GridTileSource(layout);
    // A raised middle vertex: index 4 (the polygon's vertCount) names it.
    source.details.resize(1);
    // The sloped polygon alone would give 2 * 0.5 = 1 at the middle. The raised vertex makes it 3,
    // so the result tells which surface was read.
    source.details[0].verts = {2.0f, 3.0f, 2.0f};
    source.details[0].tris = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
    HeldTile tile{WriteNavTile(source)};
    const NavPolyRef ref = add(tile);
    makeQuery();
    float h = 0;
    const float middle[] = {2.0f, 0, 2.0f};
    EXPECT_EQ(NavStatusSuccess, m_Query->polyHeightAt(ref, middle, &h));
    EXPECT_FLOAT_EQ(3.0f, h);
    const float outside[] = {-0.5f, 0, 1.0f};
    EXPECT_EQ(NavStatusSuccess, m_Query->polyHeightAt(ref, outside, &h));
    EXPECT_FLOAT_EQ(0.5f, h) << "on the nearest detail edge, the west one at z = 1";
    float projected[3];
    EXPECT_EQ(NavStatusSuccess, m_Query->projectToPoly(ref, outside, projected));
    EXPECT_FLOAT_EQ(0.0f, projected[0]);
    EXPECT_FLOAT_EQ(0.5f, projected[1]);
    float clamped[3];
    const float inside[] = {1, 9, 1};
    EXPECT_EQ(NavStatusSuccess, m_Query->clampToPolyBoundary(ref, inside, clamped));
    EXPECT_FLOAT_EQ(9.0f, clamped[1]) << "no height correction";
    // The tile has a single polygon, index 0, so index 5 names none.
    EXPECT_EQ(NavStatusFailure | NavStatusInvalidParam, m_Query->polyHeightAt(ref | 5, middle, &h));
}

TEST(NavQueryNodes, PoolsHoldAtMost65535Nodes)
{
    ScopedNavTestHooks hooks;
    NavNodePool pool;
    EXPECT_EQ(NavStatusFailure | NavStatusInvalidParam, pool.init(65536, 1024));
    EXPECT_EQ(NavStatusSuccess, pool.init(65535, 16384));
    pool.release();
    dtNavMesh* mesh = dtNavMesh::create();
    mesh->init(TestNavParams());
    EXPECT_EQ(nullptr, dtNavMeshQuery::create(mesh, 70000));
    // Three allocations succeed and the next fails, so create has to give back what it already
    // took. The count of live blocks at the end would show a leak.
    ScopedNavTestHooks::failAllocsAfter(3);
    EXPECT_EQ(nullptr, dtNavMeshQuery::create(mesh, 64)) << "an allocation fails part way";
    ScopedNavTestHooks::allowAllocs();
    dtNavMesh::destroy(mesh);
    EXPECT_EQ(0, ScopedNavTestHooks::liveBlocks());
}

TEST(NavQueryNodes, TheOpenListPopsByTotal)
{
    ScopedNavTestHooks hooks;
    NavNodeQueue queue;
    ASSERT_EQ(NavStatusSuccess, queue.init(8));
    NavNode nodes[5] = {};
    const float totals[] = {5, 1, 4, 2, 3};
    for (int i = 0; i < 5; ++i)
    {
        nodes[i].total = totals[i];
        queue.push(&nodes[i]);
    }
    // The queue holds pointers, so changing a total in place does not move the node. Modify must
    // follow, or 5 turned into 0.5 would not come out first.
    nodes[0].total = 0.5f;
    queue.modify(&nodes[0]);
    const float expected[] = {0.5f, 1, 2, 3, 4};
    for (float total : expected)
        EXPECT_EQ(total, queue.pop()->total);
    EXPECT_TRUE(queue.empty());
    queue.release();
}

TEST_F(NavQuery, AStraightPathNeedsRoomForTwoPoints)
{
    HeldTile tile{GridTile(GridTileLayout{})};
    const NavPolyRef base = add(tile);
    makeQuery();
    const float a[] = {0.5f, 0, 0.5f};
    float points[3];
    int n = 7;
    // A debug build must die here, in a child process. Otherwise the statement runs in place and
    // its own checks apply: the call is refused and n goes from 7 to 0. Equal ends would yield one
    // point only, but a capacity of 1 is still refused.
    EXPECT_DEBUG_DEATH(
        {
            EXPECT_EQ(NavStatusFailure | NavStatusInvalidParam,
                      m_Query->buildStraightPath(a, a, &base, 1, points, nullptr, nullptr, &n, 1));
            EXPECT_EQ(0, n);
        },
        "");
}
}  // namespace
