// The corridor's moves, merges, growth and link cuts, and the path queue's
// handles, slicing and keep-alive, on a strip of four unit cells.
#include <gtest/gtest.h>

#include <vector>

#include "CrowdTestSupport.h"
#include "Runtime/Navigation/Crowd/PathRequestQueue.h"
#include "Runtime/Navigation/Crowd/PolyCorridor.h"

using MoxelNav::NavPolyRef;

namespace
{
class PolyCorridorTest : public CrowdGridTest
{
protected:
    void SetUp() override
    {
        CrowdGridTest::SetUp();
        LoadGrid(4, [](int, int j) { return j == 0; });
        ASSERT_TRUE(m_Corridor.Init(Manager().GetInternalNavMesh(), 32));
    }
    void TearDown() override
    {
        m_Corridor.Free();
        CrowdGridTest::TearDown();
    }
    MoxelNav::dtNavMeshQuery& Query() { return *Manager().GetInternalQuery(); }
    void SetPath(const std::vector<NavPolyRef>& path, const Vector3f& position, const Vector3f& target)
    {
        m_Corridor.Reset(path[0], position);
        m_Corridor.SetCorridor(target, Query(), path.data(), static_cast<int>(path.size()), false);
    }
    std::vector<NavPolyRef> Path() const
    {
        return std::vector<NavPolyRef>(m_Corridor.GetPath(), m_Corridor.GetPath() + m_Corridor.GetCount());
    }
    MoxelNav::dtQueryFilter m_Filter = MoxelNav::MakeUniformQueryFilter(0xFFFFFFFFu);
    PolyCorridor m_Corridor;
};
}  // namespace

TEST_F(PolyCorridorTest, MovesCutAndExtendThePathByThePolygonsCrossed)
{
    const NavPolyRef a = Poly(0), b = Poly(1), c = Poly(2), d = Poly(3);
    SetPath({a, b, c, d}, Vector3f(0.5f, 0.0f, 0.5f), Vector3f(3.5f, 0.0f, 0.5f));

    // Another height at the same x and z is no move.
    m_Corridor.MovePosition(Vector3f(0.5f, 5.0f, 0.5f), Query(), m_Filter);
    EXPECT_EQ((std::vector<NavPolyRef>{a, b, c, d}), Path());
    EXPECT_FLOAT_EQ(0.0f, m_Corridor.GetPosition().y);

    // Two polygons forward.
    m_Corridor.MovePosition(Vector3f(2.5f, 0.0f, 0.5f), Query(), m_Filter);
    EXPECT_EQ((std::vector<NavPolyRef>{c, d}), Path());
    EXPECT_FLOAT_EQ(2.5f, m_Corridor.GetPosition().x);

    // One back, into a polygon the path does not hold.
    m_Corridor.MovePosition(Vector3f(1.5f, 0.0f, 0.5f), Query(), m_Filter);
    EXPECT_EQ((std::vector<NavPolyRef>{b, c, d}), Path());
}

TEST_F(PolyCorridorTest, AShortcutReplacesThePathUpToTheFurthestPolygonSeen)
{
    // The references only need to differ: merges compare them.
    const NavPolyRef a = 11, b = 12, c = 13, d = 14, e = 15, x = 99;
    SetPath({a, b, c, d, e}, Vector3f(0.5f, 0.0f, 0.5f), Vector3f(3.5f, 0.0f, 0.5f));
    const NavPolyRef visited[] = {a, x, d};
    m_Corridor.ShortcutMerge(visited, 3);
    EXPECT_EQ((std::vector<NavPolyRef>{a, x, d, e}), Path());
    // A ray that saw nothing past the first polygon changes nothing.
    const NavPolyRef firstOnly[] = {a, x};
    m_Corridor.ShortcutMerge(firstOnly, 2);
    EXPECT_EQ((std::vector<NavPolyRef>{a, x, d, e}), Path());
}

TEST_F(PolyCorridorTest, ALongPathGrowsTheBufferByWholeSteps)
{
    std::vector<NavPolyRef> path(33, Poly(0));
    EXPECT_EQ(32, m_Corridor.GetCapacity());
    m_Corridor.SetCorridor(Vector3f(0.5f, 3.0f, 0.5f), Query(), path.data(), 33, true);
    EXPECT_EQ(64, m_Corridor.GetCapacity());
    EXPECT_EQ(33, m_Corridor.GetCount());
    EXPECT_TRUE(m_Corridor.IsValid());
    EXPECT_TRUE(m_Corridor.IsPartial());
    // The target drops onto the last polygon.
    EXPECT_FLOAT_EQ(0.0f, m_Corridor.GetTarget().y);
}

TEST_F(PolyCorridorTest, CrossingAConnectionCutsThePathUpToIt)
{
    const NavPolyRef x = Poly(0), y = Poly(1);
    // A reference that is no live connection: its ends cannot be read, but
    // the path is cut all the same.
    const NavPolyRef connection = MoxelNav::MakeOffMeshRef(3, 1);
    Vector3f start, end;
    SetPath({x, connection, y}, Vector3f(0.5f, 0.0f, 0.5f), Vector3f(1.5f, 0.0f, 0.5f));
    EXPECT_FALSE(m_Corridor.MoveOverOffMeshConnection(connection, start, end));
    EXPECT_EQ((std::vector<NavPolyRef>{y}), Path());

    SetPath({connection, y}, Vector3f(0.5f, 0.0f, 0.5f), Vector3f(1.5f, 0.0f, 0.5f));
    m_Corridor.MoveOverOffMeshConnection(connection, start, end);
    EXPECT_EQ((std::vector<NavPolyRef>{connection, y}), Path());

    // Not in the path, or its last polygon: nothing changes.
    SetPath({x, y, connection}, Vector3f(0.5f, 0.0f, 0.5f), Vector3f(1.5f, 0.0f, 0.5f));
    EXPECT_FALSE(m_Corridor.MoveOverOffMeshConnection(connection, start, end));
    EXPECT_EQ((std::vector<NavPolyRef>{x, y, connection}), Path());
}

TEST_F(PolyCorridorTest, StalenessFollowsTheNavMeshsConnections)
{
    SetPath({Poly(0), Poly(1)}, Vector3f(0.5f, 0.0f, 0.5f), Vector3f(1.5f, 0.0f, 0.5f));
    EXPECT_FALSE(m_Corridor.IsStale());
    EXPECT_TRUE(m_Corridor.SetTargetIfSameEnd(Poly(1), Vector3f(1.25f, 0.0f, 0.75f)));
    EXPECT_FLOAT_EQ(1.25f, m_Corridor.GetTarget().x);
    EXPECT_FALSE(m_Corridor.SetTargetIfSameEnd(Poly(0), Vector3f(0.25f, 0.0f, 0.75f)));
    const NavPolyRef added =
        Manager().AddOffMeshConnection(Vector3f(0.5f, 0.0f, 0.5f), Vector3f(3.5f, 0.0f, 0.5f), 7, 1, 0);
    ASSERT_NE(0u, added);
    EXPECT_TRUE(m_Corridor.IsStale());
    EXPECT_FALSE(m_Corridor.SetTargetIfSameEnd(Poly(1), Vector3f(1.75f, 0.0f, 0.75f)));
    m_Corridor.SetStale(false);
    EXPECT_FALSE(m_Corridor.IsStale());
    m_Corridor.SetStale(true);
    EXPECT_TRUE(m_Corridor.IsStale());
}

TEST_F(PolyCorridorTest, CornersDropPointsUnderThePositionButKeepAConnectionStart)
{
    const NavPolyRef connection =
        Manager().AddOffMeshConnection(Vector3f(0.5f, 0.0f, 0.5f), Vector3f(3.5f, 0.0f, 0.5f), 7, 1, 0);
    ASSERT_NE(0u, connection);
    // The corridor starts where the connection does: its first corner lies
    // under the position and is kept, and nothing after it.
    SetPath({Poly(0), connection, Poly(3)}, Vector3f(0.5f, 0.0f, 0.5f), Vector3f(3.5f, 0.0f, 0.5f));
    Vector3f points[4];
    uint8_t flags[4];
    NavPolyRef refs[4];
    int count = 0;
    m_Corridor.FindCorners(points, flags, refs, count, 4, Query());
    ASSERT_EQ(1, count);
    EXPECT_NE(0, flags[0] & MoxelNav::NavStraightPathOffMeshConnection);
    EXPECT_EQ(connection, refs[0]);
    EXPECT_FLOAT_EQ(0.5f, points[0].x);

    // Without a connection only the end is left.
    SetPath({Poly(0), Poly(1), Poly(2)}, Vector3f(0.5f, 0.0f, 0.5f), Vector3f(2.5f, 0.0f, 0.5f));
    m_Corridor.FindCorners(points, flags, refs, count, 4, Query());
    ASSERT_EQ(1, count);
    EXPECT_NE(0, flags[0] & MoxelNav::NavStraightPathEnd);
}

TEST_F(PolyCorridorTest, TheQueueServesOneRequestAndDropsAnUnreadResult)
{
    PathRequestQueue queue;
    ASSERT_TRUE(queue.Init(32, 4096, Manager().GetInternalNavMesh()));
    queue.SetNextHandle(0xFFFFFFFFu);
    const Vector3f from(0.5f, 0.0f, 0.5f), to(3.5f, 0.0f, 0.5f);
    const uint32_t first = queue.Request(Poly(0), Poly(3), from, to, m_Filter);
    EXPECT_EQ(0xFFFFFFFFu, first);
    EXPECT_EQ(0u, queue.Request(Poly(0), Poly(3), from, to, m_Filter)) << "the slot is busy";
    int used = 0;
    queue.Update(100, used);
    EXPECT_GT(used, 0);
    EXPECT_TRUE(MoxelNav::NavStatusSucceeded(queue.GetRequestStatus(first)));
    EXPECT_EQ(4, queue.GetPathCount(first));
    EXPECT_TRUE(MoxelNav::NavStatusFailed(queue.GetRequestStatus(first + 1)));
    // Two updates keep the result, the third frees the slot.
    queue.Update(100, used);
    queue.Update(100, used);
    EXPECT_EQ(0, used);
    EXPECT_TRUE(MoxelNav::NavStatusSucceeded(queue.GetRequestStatus(first)));
    queue.Update(100, used);
    EXPECT_TRUE(MoxelNav::NavStatusFailed(queue.GetRequestStatus(first)));
    // The handle after the largest is 1, and a read result frees the slot.
    const uint32_t second = queue.Request(Poly(0), Poly(3), from, to, m_Filter);
    EXPECT_EQ(1u, second);
    queue.Update(2, used);
    EXPECT_EQ(2, used);
    EXPECT_TRUE(MoxelNav::NavStatusInProgressNow(queue.GetRequestStatus(second)));
    queue.Update(100, used);
    NavPolyRef path[8];
    int count = 0;
    Vector3f end;
    uint32_t counter = 0;
    ASSERT_TRUE(MoxelNav::NavStatusSucceeded(queue.GetResult(second, path, count, end, counter, 8)));
    EXPECT_EQ(4, count);
    EXPECT_EQ(Poly(3), path[3]);
    EXPECT_EQ(Manager().GetInternalNavMesh()->changeCounter(), counter);
    EXPECT_NE(0u, queue.Request(Poly(0), Poly(3), from, to, m_Filter));
}
