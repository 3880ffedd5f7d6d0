// Off-mesh connections: endpoints attach to the nearest polygon within
// reach as tiles arrive and go pending as they leave; one-way links;
// salted references; the connection's settings and the change counter.
#include <gtest/gtest.h>

#include <limits>

#include "NavMeshTestFixture.h"

using namespace MoxelNav;

namespace
{
// The two tiles are built here but not added to the mesh, so each test decides when they arrive
// and leave. Home covers x from 0 to 4 and east continues from there.
class NavOffMesh : public NavMeshFixture
{
protected:
    // The radius of 0.5 is the sideways reach of an endpoint, and the negative cost leaves the
    // price to the area. Without the bidirectional flag the connection runs from start to end
    // only. The tests read the area and user id back later.
    NavOffMeshConnectionParams connection(const float (&from)[3], const float (&to)[3], bool bidirectional = true) const
    {
        NavOffMeshConnectionParams params{};
        for (int k = 0; k < 3; ++k)
        {
            params.startPos[k] = from[k];
            params.endPos[k] = to[k];
        }
        params.radius = 0.5f;
        params.costOverride = -1.0f;
        params.directionFlags = bidirectional ? kNavOffMeshBidirectional : 0;
        params.area = 2;
        params.polyFlags = 1u << 2;
        params.userId = 77;
        return params;
    }

    // Looks at the links leaving the first reference only. A two-way tie therefore needs a second
    // call with the arguments swapped.
    bool linksTo(NavPolyRef from, NavPolyRef to) const
    {
        for (const NavLink& link : linksOf(from))
        {
            if (link.target == to)
                return true;
        }
        return false;
    }

    HeldTile m_Home = HeldTile{GridTile(GridTileLayout{})};
    HeldTile m_East = HeldTile{GridTile(GridTileLayout{.tileX = 1})};
};

// A full tile has 4 by 4 cells, so cell (3, 3) has index 3 * 4 + 3 = 15 and cell (1, 1) has 1 * 4
// + 1 = 5. The home point floats 0.2 above the ground, which shows whether a position was snapped.
constexpr float kHome[3] = {3.5f, 0.2f, 3.5f};  // over cell (3, 3) of tile (0, 0): polygon 15
constexpr float kEast[3] = {5.5f, 0.0f, 1.5f};  // over cell (1, 1) of tile (1, 0): polygon 5

TEST_F(NavOffMesh, NoTileNoConnection)
{
    // With no tile under the start the add returns 0 and keeps nothing. The counter stays at its
    // starting value of 1.
    EXPECT_EQ(0u, m_Mesh->addOffMeshConnection(connection(kHome, kEast)));
    EXPECT_EQ(1u, m_Mesh->changeCounter());
}

TEST_F(NavOffMesh, EndpointsAttachAsTilesArriveAndWaitWhileTheyAreGone)
{
    const NavPolyRef home = add(m_Home);
    // A start that attaches is enough for the add to succeed; the end may stay pending until its
    // tile comes.
    const NavPolyRef ref = m_Mesh->addOffMeshConnection(connection(kHome, kEast));
    ASSERT_NE(0u, ref);
    EXPECT_TRUE(IsOffMeshRef(ref));
    const NavOffMeshConnection* record = m_Mesh->offMeshConnectionFromRef(ref);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(1, record->endpoints[0].attached);
    EXPECT_EQ(0, record->endpoints[1].attached) << "its end lies over an empty cell";
    EXPECT_FLOAT_EQ(0.0f, record->endpoints[0].snapped[1]) << "snapped onto the ground";
    EXPECT_TRUE(linksTo(home | 15, ref));
    EXPECT_TRUE(linksTo(ref, home | 15));

    const NavPolyRef east = add(m_East);
    record = m_Mesh->offMeshConnectionFromRef(ref);
    EXPECT_EQ(1, record->endpoints[1].attached) << "the tile arrived";
    EXPECT_TRUE(linksTo(east | 5, ref));
    EXPECT_TRUE(linksTo(ref, east | 5));

    // Only the end in the removed tile lets go. The connection keeps its reference, so it can
    // attach again below without being added anew.
    ASSERT_EQ(NavStatusSuccess, m_Mesh->removeTile(east, nullptr, nullptr));
    record = m_Mesh->offMeshConnectionFromRef(ref);
    EXPECT_EQ(0, record->endpoints[1].attached) << "pending again";
    EXPECT_EQ(1, record->endpoints[0].attached);
    EXPECT_FALSE(linksTo(ref, east | 5));
    const NavPolyRef again = add(m_East);
    // The polygon is named through the reference from the second add, not through the one whose
    // tile was removed.
    EXPECT_TRUE(linksTo(ref, again | 5));
}

TEST_F(NavOffMesh, EndpointsOutOfReachStayPending)
{
    add(m_Home);
    // The first two points each break one limit alone: 0.6 sideways at ground height, and 0.5 up
    // directly over the tile. The third is off in both directions but within each limit, 0.4 of
    // 0.5 and 0.3 of 0.4.
    const float farAside[3] = {-0.6f, 0.0f, 1.5f};  // 0.6 beyond the west edge, radius 0.5
    const float farAbove[3] = {1.5f, 0.5f, 1.5f};   // 0.5 above, climb 0.4
    const float near[3] = {-0.4f, 0.3f, 1.5f};
    const struct
    {
        const float* end;
        bool attached;
    } cases[] = {{farAside, false}, {farAbove, false}, {near, true}};
    for (const auto& c : cases)
    {
        // The helper takes a reference to an array of three floats, to which the pointer in the
        // table cannot bind, hence the copy.
        const float end[3] = {c.end[0], c.end[1], c.end[2]};
        const NavPolyRef ref = m_Mesh->addOffMeshConnection(connection(kHome, end));
        // A pending end does not refuse the connection, so a valid reference comes back in all
        // three cases.
        ASSERT_NE(0u, ref);
        EXPECT_EQ(c.attached, m_Mesh->offMeshConnectionFromRef(ref)->endpoints[1].attached != 0) << c.end[0];
    }
}

TEST_F(NavOffMesh, AOneWayConnectionIsEnteredAtItsStartOnly)
{
    const NavPolyRef home = add(m_Home);
    const NavPolyRef east = add(m_East);
    const NavPolyRef ref = m_Mesh->addOffMeshConnection(connection(kHome, kEast, false));
    EXPECT_TRUE(linksTo(home | 15, ref));
    // The missing link is what makes it one-way: the end polygon has no way into the connection,
    // while the connection still leads out to it.
    EXPECT_FALSE(linksTo(east | 5, ref));
    EXPECT_TRUE(linksTo(ref, east | 5));
    float start[3], end[3];
    ASSERT_EQ(NavStatusSuccess, m_Mesh->offMeshConnectionEndpoints(home | 15, ref, start, end));
    EXPECT_FLOAT_EQ(0.2f, start[1]) << "the positions as passed in";
    EXPECT_FLOAT_EQ(5.5f, end[0]);
    // The first argument is the polygon the traveller comes from, and it decides which position is
    // returned as the start. A polygon the connection is not attached to, such as home | 1 below,
    // is a failure.
    ASSERT_EQ(NavStatusSuccess, m_Mesh->offMeshConnectionEndpoints(east | 5, ref, start, end));
    EXPECT_FLOAT_EQ(5.5f, start[0]) << "from the end the order turns";
    EXPECT_EQ(NavStatusFailure, m_Mesh->offMeshConnectionEndpoints(home | 1, ref, start, end));
}

TEST_F(NavOffMesh, RemovingTheOtherSurfacesTileKeepsAOneWayEndAttached)
{
    // A second tile at the same grid position but at height 3, out of reach of the end at height
    // 0. The end must attach to the ground tile, and removing the upper tile must leave it alone.
    HeldTile otherSurface = HeldTile{GridTile(GridTileLayout{.tileX = 1, .height = [](float, float) {
                                                                 return 3.0f;
                                                             }})};
    add(m_Home);
    const NavPolyRef east = add(m_East, 1);
    const NavPolyRef other = add(otherSurface, 2);
    const NavPolyRef ref = m_Mesh->addOffMeshConnection(connection(kHome, kEast, false));
    ASSERT_EQ(1, m_Mesh->offMeshConnectionFromRef(ref)->endpoints[1].attached);
    ASSERT_EQ(NavStatusSuccess, m_Mesh->removeTile(other, nullptr, nullptr));
    EXPECT_EQ(1, m_Mesh->offMeshConnectionFromRef(ref)->endpoints[1].attached)
        << "the end's polygon belongs to the other surface's tile";
    EXPECT_TRUE(linksTo(ref, east | 5));
    ASSERT_EQ(NavStatusSuccess, m_Mesh->removeTile(east, nullptr, nullptr));
    EXPECT_EQ(0, m_Mesh->offMeshConnectionFromRef(ref)->endpoints[1].attached);
    // Just the link to the home polygon remains.
    EXPECT_EQ(1u, linksOf(ref).size());
}

TEST_F(NavOffMesh, RemovedConnectionsLeaveStaleReferences)
{
    const NavPolyRef home = add(m_Home);
    add(m_East);
    const NavPolyRef first = m_Mesh->addOffMeshConnection(connection(kHome, kEast));
    ASSERT_EQ(NavStatusSuccess, m_Mesh->removeOffMeshConnection(first));
    EXPECT_EQ(nullptr, m_Mesh->offMeshConnectionFromRef(first));
    EXPECT_FALSE(m_Mesh->isValidRef(first));
    EXPECT_FALSE(linksTo(home | 15, first)) << "the polygons' links back went too";
    EXPECT_EQ(NavStatusFailure | NavStatusInvalidParam, m_Mesh->removeOffMeshConnection(first));
    const NavPolyRef second = m_Mesh->addOffMeshConnection(connection(kHome, kEast));
    // The freed slot is used again, so the index repeats and only the salt tells the two
    // references apart.
    EXPECT_EQ(RefPolyIndex(first), RefPolyIndex(second));
    EXPECT_NE(first, second);

    NavPolyRef last = second;
    // The salt takes 65535 values, 1 to 65535. The second reference has salt 2, so 65533 reuses
    // reach 65535 and one more wraps to 1. That is the salt of the first reference again, which is
    // why the stale check below uses the second.
    for (int reuse = 0; reuse < 65534; ++reuse)
    {
        ASSERT_EQ(NavStatusSuccess, m_Mesh->removeOffMeshConnection(last));
        last = m_Mesh->addOffMeshConnection(connection(kHome, kEast));
    }
    EXPECT_EQ(1u, RefSalt(last)) << "16 salt bits, skipping 0";
    EXPECT_NE(nullptr, m_Mesh->offMeshConnectionFromRef(last));
    EXPECT_EQ(nullptr, m_Mesh->offMeshConnectionFromRef(second)) << "an old reference of the same slot";
}

TEST_F(NavOffMesh, SettingsAndTheChangeCounter)
{
    add(m_Home);
    const NavPolyRef ref = m_Mesh->addOffMeshConnection(connection(kHome, kEast));
    // Adding the tile left the counter at 1; the connection raised it to 2.
    EXPECT_EQ(2u, m_Mesh->changeCounter());
    EXPECT_EQ(NavStatusSuccess, m_Mesh->setOffMeshCostOverride(ref, -5.0f));
    // Any negative input is expected to be stored as -1, here from -5.
    EXPECT_EQ(-1.0f, m_Mesh->offMeshConnectionFromRef(ref)->costOverride) << "a negative cost means the area's";
    EXPECT_EQ(NavStatusSuccess, m_Mesh->setOffMeshCostOverride(ref, 2.5f));
    EXPECT_EQ(2.5f, m_Mesh->offMeshConnectionFromRef(ref)->costOverride);
    EXPECT_EQ(NavStatusSuccess, m_Mesh->setOffMeshFlags(ref, 0x10));
    EXPECT_EQ(0x10u, m_Mesh->polyFlags(ref));
    EXPECT_EQ(2, m_Mesh->polyArea(ref));
    int32_t user = 0;
    EXPECT_EQ(NavStatusSuccess, m_Mesh->offMeshUserId(ref, &user));
    EXPECT_EQ(77, user);
    // The three successful setters took the counter from 2 to 5; the reads in between did not move
    // it.
    EXPECT_EQ(5u, m_Mesh->changeCounter());
    // Flips the lowest salt bit, which gives a reference to the same slot with the wrong salt.
    const NavPolyRef stale = ref ^ (NavPolyRef{1} << 48);
    EXPECT_EQ(NavStatusFailure | NavStatusInvalidParam, m_Mesh->setOffMeshFlags(stale, 1));
    EXPECT_EQ(NavStatusFailure | NavStatusInvalidParam, m_Mesh->setOffMeshCostOverride(stale, 1));
    EXPECT_EQ(NavStatusFailure | NavStatusInvalidParam, m_Mesh->offMeshUserId(stale, &user));
    EXPECT_EQ(5u, m_Mesh->changeCounter()) << "failures change nothing";
}

TEST_F(NavOffMesh, NonFiniteEndsAndAreasAbove31AreRefused)
{
    add(m_Home);
    const float nan[3] = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
    EXPECT_EQ(0u, m_Mesh->addOffMeshConnection(connection(nan, kHome)));
    // An end without a polygon would merely be pending, so this refusal comes from the value
    // itself.
    EXPECT_EQ(0u, m_Mesh->addOffMeshConnection(connection(kHome, nan)));
    NavOffMeshConnectionParams params = connection(kHome, kEast);
    // The first value past the highest area, 31.
    params.area = 32;
    EXPECT_EQ(0u, m_Mesh->addOffMeshConnection(params));
    EXPECT_EQ(1u, m_Mesh->changeCounter());
}
}  // namespace
