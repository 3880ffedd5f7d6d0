// The crowd on a grid of unit cells: the job split, move requests and the
// path solver's budget, repair, arrival and braking, collisions, ranks and
// the traversal of off-mesh links, and a step that does not depend on how
// it is cut into jobs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CrowdTestSupport.h"
#include "Runtime/Navigation/Crowd/CrowdMath.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

using MoxelNav::NavPolyRef;

TEST(NavCrowdJobs, JobsTakeAtLeastFiftyMembersEachAndAtMostSixteen)
{
    struct Case
    {
        int members;
        int workers;
        int jobs;
    };
    const Case cases[] = {
        {49, 8, 1}, {100, 1, 2}, {100, 0, 1}, {500, 15, 10}, {1000, 15, 16}, {1000, 2, 12}, {0, 4, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.jobs, NavCrowd::JobCountFor(c.members, c.workers)) << c.members << " on " << c.workers;
}

TEST(NavCrowdJobs, WriteBackSlicesGiveTheRemainderToTheLaterJobs)
{
    struct Case
    {
        int agents;
        std::vector<int> sizes;
    };
    const Case cases[] = {
        {9, {9}},
        {10, {5, 5}},
        {25, {8, 8, 9}},
        {1, {1}},
    };
    DynamicArray<int> sizes;
    for (const Case& c : cases)
    {
        NavigationManager::SplitWriteBack(c.agents, sizes);
        EXPECT_EQ(c.sizes, std::vector<int>(sizes.begin(), sizes.end())) << c.agents;
    }
    NavigationManager::SplitWriteBack(1000, sizes);
    ASSERT_EQ(16u, sizes.size());
    int total = 0;
    for (int size : sizes)
        total += size;
    EXPECT_EQ(1000, total);
    EXPECT_EQ(62, sizes[0]);
    EXPECT_EQ(63, sizes[15]);
}

TEST_F(CrowdGridTest, AMemberWalksToItsTargetStopsThereAndSnaps)
{
    LoadGrid();
    const CrowdMemberHandle walker = Add(Vector3f(1.5f, 0.0f, 1.5f));
    EXPECT_EQ(MemberIdle, Member(walker).state);
    const Vector3f target(10.5f, 0.0f, 7.5f);
    ASSERT_TRUE(Crowd().RequestMoveTarget(walker, target));
    EXPECT_EQ(MemberWalking, Member(walker).state);
    EXPECT_EQ(RequestPending, Member(walker).requestState);
    bool braked = false;
    for (int step = 0; step < 80; ++step)
    {
        Step(1);
        const CrowdMember& member = Member(walker);
        // A braking member whose desired velocity is below its velocity
        // takes it at once.
        if ((member.flags & CrowdMember::kBraking) != 0)
        {
            braked = true;
            EXPECT_NEAR(CrowdMath::Length3(member.desiredVelocity), CrowdMath::Length3(member.velocity), 1e-4f);
        }
        EXPECT_LE(CrowdMath::Length3(member.velocity), 3.5f + 1e-3f);
    }
    EXPECT_TRUE(braked);
    const CrowdMember& member = Member(walker);
    EXPECT_EQ(target.x, member.position.x);
    EXPECT_EQ(target.z, member.position.z);
    EXPECT_EQ(0.0f, CrowdMath::Length3(member.velocity));
    EXPECT_EQ(1, member.corridor.GetCount());
    EXPECT_EQ(RequestNone, member.requestState);
}

TEST_F(CrowdGridTest, RequestsAreServedInTurnWithinTheStepsBudget)
{
    LoadGrid();
    const CrowdMemberHandle first = Add(Vector3f(1.5f, 0.0f, 1.5f));
    const CrowdMemberHandle second = Add(Vector3f(1.5f, 0.0f, 3.5f));
    const Vector3f target(6.5f, 0.0f, 2.5f);
    ASSERT_TRUE(Crowd().RequestMoveTarget(first, target));
    ASSERT_TRUE(Crowd().RequestMoveTarget(second, target));
    EXPECT_EQ(2, Crowd().GetWaitingCount());
    // Enough for both searches: the second starts with what the first left.
    Step(1);
    EXPECT_EQ(0, Crowd().GetWaitingCount());
    for (CrowdMemberHandle handle : {first, second})
    {
        EXPECT_EQ(RequestNone, Member(handle).requestState);
        EXPECT_EQ(Poly(2 * 16 + 6), Member(handle).corridor.GetLastPoly());
    }

    // A budget of a few iterations keeps the second waiting behind the first.
    Crowd().SetPathSearchBudget(3);
    ASSERT_TRUE(Crowd().RequestMoveTarget(first, Vector3f(9.5f, 0.0f, 1.5f)));
    ASSERT_TRUE(Crowd().RequestMoveTarget(second, Vector3f(9.5f, 0.0f, 3.5f)));
    Step(1);
    EXPECT_EQ(RequestWaiting, Member(first).requestState);
    EXPECT_EQ(RequestPending, Member(second).requestState);
    EXPECT_NE(0u, Crowd().GetCurrentRequest());

    // Removing the member whose search runs frees the solver for the next.
    CrowdMemberHandle removed = first;
    Crowd().RemoveMember(removed);
    EXPECT_EQ(-1, removed);
    EXPECT_EQ(0u, Crowd().GetCurrentRequest());
    EXPECT_EQ(1, Crowd().GetWaitingCount());
    Crowd().SetPathSearchBudget(100);
    Step(1);
    EXPECT_EQ(RequestNone, Member(second).requestState);
    EXPECT_EQ(0, Crowd().GetWaitingCount());
}

TEST_F(CrowdGridTest, ANewTargetInTheLastPolygonOnlyMovesTheTarget)
{
    LoadGrid();
    const CrowdMemberHandle walker = Add(Vector3f(1.5f, 0.0f, 1.5f));
    ASSERT_TRUE(Crowd().RequestMoveTarget(walker, Vector3f(9.5f, 0.0f, 1.5f)));
    Step(1);
    ASSERT_EQ(RequestNone, Member(walker).requestState);
    const int count = Member(walker).corridor.GetCount();
    ASSERT_TRUE(Crowd().RequestMoveTarget(walker, Vector3f(9.25f, 0.0f, 1.75f)));
    EXPECT_EQ(RequestNone, Member(walker).requestState);
    EXPECT_EQ(0, Crowd().GetWaitingCount());
    EXPECT_EQ(count, Member(walker).corridor.GetCount());
    EXPECT_FLOAT_EQ(9.25f, Member(walker).corridor.GetTarget().x);
    // A target far off the mesh is refused and changes nothing.
    EXPECT_FALSE(Crowd().RequestMoveTarget(walker, Vector3f(500.0f, 0.0f, 500.0f)));
    EXPECT_EQ(0u, Member(walker).targetRef);
    EXPECT_FLOAT_EQ(9.25f, Member(walker).corridor.GetTarget().x);
}

TEST_F(CrowdGridTest, ABrokenCorridorIsPlannedAgainWithAutoRepath)
{
    LoadGrid();
    const CrowdMemberHandle walker = Add(Vector3f(1.5f, 0.0f, 1.5f));
    ASSERT_TRUE(Crowd().RequestMoveTarget(walker, Vector3f(12.5f, 0.0f, 1.5f)));
    Step(2);
    // As a failed search leaves it.
    Crowd().GetMember(walker).corridor.SetValid(false);
    Step(1);
    EXPECT_TRUE(Member(walker).corridor.IsValid());
    EXPECT_EQ(Poly(1 * 16 + 12), Member(walker).corridor.GetLastPoly());

    // Without auto-repath it stays broken.
    CrowdMemberParams params = TestMemberParams();
    params.behaviourFlags &= ~CrowdMemberParams::kAutoRepath;
    Crowd().UpdateMemberParams(walker, params);
    Crowd().GetMember(walker).corridor.SetValid(false);
    Step(1);
    EXPECT_FALSE(Member(walker).corridor.IsValid());
}

TEST_F(CrowdGridTest, OnlyTheFirstEightPolygonsAreCheckedForValidity)
{
    // A row whose 10th cell is of area 3.
    LoadGrid(16, [](int, int j) { return j == 0; });
    // Rebuild with the area in place.
    Manager().Clear();
    GridTileLayout layout;
    layout.tileSize = 16.0f;
    layout.cells = 16;
    layout.present = [](int, int j) {
        return j == 0;
    };
    layout.area = [](int i, int) {
        return static_cast<uint8_t>(i == 9 ? 3 : 0);
    };
    m_Assets.push_back(MakeGridAsset({layout}, TestNavParams(16.0f)));
    ASSERT_NE(0u, Manager().LoadData(*m_Assets.back()));
    const CrowdMemberHandle walker = Add(Vector3f(0.5f, 0.0f, 0.5f));
    ASSERT_TRUE(Crowd().RequestMoveTarget(walker, Vector3f(15.5f, 0.0f, 0.5f)));
    Step(1);
    ASSERT_EQ(16, Member(walker).corridor.GetCount());
    // Area 3 leaves the walkable mask: the polygon is the 10th of the path.
    CrowdMemberParams params = TestMemberParams();
    params.walkableMask = ~(1u << 3);
    params.behaviourFlags &= ~CrowdMemberParams::kAutoRepath;
    Crowd().UpdateMemberParams(walker, params);
    Crowd().GetMember(walker).position = Vector3f(0.5f, 0.0f, 0.5f);
    Crowd().GetMember(walker).state = MemberIdle;
    Step(1);
    EXPECT_EQ(Poly(9), Member(walker).corridor.GetPath()[9]);
}

TEST_F(CrowdGridTest, MembersAtOnePointArePushedToOppositeSidesByIndex)
{
    LoadGrid();
    const Vector3f start(4.5f, 0.0f, 8.5f);
    const CrowdMemberHandle a = Add(start);
    const CrowdMemberHandle b = Add(start);
    // Standing members have no desired velocity: they stay together.
    Step(1);
    EXPECT_EQ(Member(a).position.z, Member(b).position.z);
    EXPECT_EQ(Member(a).position.x, Member(b).position.x);
    ASSERT_TRUE(Crowd().RequestMoveTarget(a, Vector3f(12.5f, 0.0f, 8.5f)));
    ASSERT_TRUE(Crowd().RequestMoveTarget(b, Vector3f(12.5f, 0.0f, 8.5f)));
    Step(2);
    // Walking in +x: the member after the other is pushed to +z, the first to -z.
    EXPECT_LT(Member(a).position.z, start.z);
    EXPECT_GT(Member(b).position.z, start.z);
}

TEST_F(CrowdGridTest, TheMoreImportantMemberIsNotPushed)
{
    LoadGrid();
    CrowdMemberParams important = TestMemberParams();
    important.avoidanceRank = 99;
    CrowdMemberParams minor = TestMemberParams();
    minor.avoidanceRank = 0;
    const Vector3f at(6.5f, 0.0f, 6.5f);
    const CrowdMemberHandle a = Add(at, important);
    const CrowdMemberHandle b = Add(Vector3f(7.0f, 0.0f, 6.5f), minor);
    Step(1);
    // The important one does not even list the other.
    EXPECT_EQ(0, Member(a).neighbourCount);
    EXPECT_EQ(1, Member(b).neighbourCount);
    EXPECT_FLOAT_EQ(at.x, Member(a).position.x);
    EXPECT_GT(Member(b).position.x, 7.0f);

    // Without avoidance a member has no neighbours; the others still see it.
    CrowdMemberParams blind = TestMemberParams();
    blind.behaviourFlags &= ~CrowdMemberParams::kAvoidance;
    blind.avoidanceRank = 99;
    Crowd().UpdateMemberParams(a, blind);
    Step(1);
    EXPECT_EQ(0, Member(a).neighbourCount);
    EXPECT_EQ(1, Member(b).neighbourCount);
}

namespace
{
// Two halves of a 16-cell square split by an empty column at x 8..9,
// joined by one connection.
class CrowdLinkTest : public CrowdGridTest
{
protected:
    void SetUp() override
    {
        CrowdGridTest::SetUp();
        LoadGrid(16, [](int i, int) { return i != 8; });
        m_Link = Manager().AddOffMeshConnection(Vector3f(7.5f, 0.0f, 8.5f), Vector3f(9.5f, 0.0f, 8.5f), 0, 1, 0);
        ASSERT_NE(0u, m_Link);
    }
    NavPolyRef m_Link = 0;
};
}  // namespace

TEST_F(CrowdLinkTest, MembersCrossALinkOneAtATime)
{
    // Both start within reach of the link's start.
    const CrowdMemberHandle first = Add(Vector3f(6.8f, 0.0f, 8.5f));
    const CrowdMemberHandle second = Add(Vector3f(6.9f, 0.0f, 7.9f));
    const Vector3f target(13.5f, 0.0f, 8.5f);
    ASSERT_TRUE(Crowd().RequestMoveTarget(first, target));
    ASSERT_TRUE(Crowd().RequestMoveTarget(second, target));
    bool firstCrossed = false, secondWaited = false;
    uint8_t secondBefore = MemberIdle;
    for (int step = 0; step < 120; ++step)
    {
        Step(1, 0.05f);
        // A member that waited at the link through a whole step stood still.
        if (secondBefore == MemberAtLink)
        {
            secondWaited = true;
            EXPECT_EQ(0.0f, CrowdMath::Length3(Member(second).desiredVelocity));
        }
        secondBefore = Member(second).state;
        if (Member(first).state == MemberOnLink)
        {
            firstCrossed = true;
            EXPECT_EQ(m_Link, Crowd().GetMemberLinkRef(first));
            EXPECT_TRUE(Crowd().IsLinkTraversed(m_Link));
            EXPECT_NE(MemberOnLink, Member(second).state);
        }
    }
    EXPECT_TRUE(firstCrossed);
    EXPECT_TRUE(secondWaited);
    for (CrowdMemberHandle handle : {first, second})
    {
        EXPECT_GT(Member(handle).position.x, 9.0f);
        EXPECT_EQ(0u, Crowd().GetMemberLinkRef(handle));
    }
    EXPECT_FALSE(Crowd().IsLinkTraversed(m_Link));
}

TEST_F(CrowdLinkTest, WithoutAutomaticTraversalAMemberStaysOnTheLink)
{
    CrowdMemberParams params = TestMemberParams();
    params.behaviourFlags &= ~CrowdMemberParams::kAutoTraverseLinks;
    const CrowdMemberHandle walker = Add(Vector3f(5.5f, 0.0f, 8.5f), params);
    ASSERT_TRUE(Crowd().RequestMoveTarget(walker, Vector3f(13.5f, 0.0f, 8.5f)));
    Step(60, 0.05f);
    EXPECT_EQ(MemberOnLink, Member(walker).state);
    EXPECT_EQ(m_Link, Crowd().GetMemberLinkRef(walker));
    const Vector3f held = Member(walker).position;
    Step(10, 0.05f);
    EXPECT_EQ(held.x, Member(walker).position.x);
    // Removing it frees the link.
    CrowdMemberHandle removed = walker;
    Crowd().RemoveMember(removed);
    Step(1);
    EXPECT_FALSE(Crowd().IsLinkTraversed(m_Link));
}

namespace
{
// Positions after some steps of members walking to scattered targets.
std::vector<Vector3f> WalkScattered(NavCrowd& crowd, int members)
{
    std::vector<CrowdMemberHandle> handles;
    uint32_t seed = 12345u;
    const auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < members; ++i)
    {
        CrowdMemberHandle handle = -1;
        const Vector3f at(0.5f + 31.0f * next(), 0.0f, 0.5f + 31.0f * next());
        EXPECT_TRUE(crowd.AddMember(at, TestMemberParams(0.3f), handle));
        crowd.RequestMoveTarget(handle, Vector3f(0.5f + 31.0f * next(), 0.0f, 0.5f + 31.0f * next()));
        handles.push_back(handle);
    }
    for (int step = 0; step < 6; ++step)
        crowd.Update(0.1f);
    std::vector<Vector3f> positions;
    for (CrowdMemberHandle handle : handles)
    {
        positions.push_back(crowd.GetMember(handle).position);
        crowd.RemoveMember(handle);
    }
    return positions;
}
}  // namespace

TEST_F(CrowdGridTest, AStepGivesTheSamePositionsWithOneJobAndWithSixteen)
{
    LoadGrid(32);
    constexpr int kMembers = 800;
    std::vector<Vector3f> inline_;
    {
        ScopedJobQueue queue(0);
        inline_ = WalkScattered(Crowd(), kMembers);
        EXPECT_EQ(1, Crowd().GetLastJobCount());
    }
    std::vector<Vector3f> split;
    {
        ScopedJobQueue queue(15);
        split = WalkScattered(Crowd(), kMembers);
        EXPECT_EQ(16, Crowd().GetLastJobCount());
    }
    ASSERT_EQ(inline_.size(), split.size());
    int moved = 0;
    for (size_t i = 0; i < split.size(); ++i)
    {
        EXPECT_EQ(inline_[i].x, split[i].x) << i;
        EXPECT_EQ(inline_[i].z, split[i].z) << i;
        EXPECT_EQ(inline_[i].y, split[i].y) << i;
        moved += inline_[i].x != 0.0f ? 1 : 0;
    }
    EXPECT_EQ(kMembers, moved);
}

TEST_F(CrowdGridTest, ALinkWithoutLengthIsCrossedInOneStep)
{
    // A floor two units above another, joined by a connection straight down.
    LoadGrid();
    GridTileLayout upper;
    upper.tileSize = 16.0f;
    upper.cells = 16;
    upper.present = [](int i, int) {
        return i < 6;
    };
    upper.height = [](float, float) {
        return 2.0f;
    };
    m_Assets.push_back(MakeGridAsset({upper}, TestNavParams(16.0f)));
    ASSERT_NE(0u, Manager().LoadData(*m_Assets.back()));
    const NavPolyRef link =
        Manager().AddOffMeshConnection(Vector3f(5.5f, 2.0f, 5.5f), Vector3f(5.5f, 0.0f, 5.5f), 0, 0, 0);
    ASSERT_NE(0u, link);
    const CrowdMemberHandle walker = Add(Vector3f(2.5f, 2.0f, 5.5f));
    ASSERT_FLOAT_EQ(2.0f, Member(walker).position.y);
    ASSERT_TRUE(Crowd().RequestMoveTarget(walker, Vector3f(9.5f, 0.0f, 5.5f)));
    bool dropped = false;
    for (int step = 0; step < 60 && !dropped; ++step)
    {
        const float before = Member(walker).position.y;
        Step(1, 0.05f);
        // Never seen on the link after a step: it is left in the step that
        // enters it.
        EXPECT_NE(MemberOnLink, Member(walker).state);
        dropped = before > 1.0f && Member(walker).position.y < 1.0f;
    }
    EXPECT_TRUE(dropped);
    EXPECT_EQ(0u, Crowd().GetMemberLinkRef(walker));
    EXPECT_FALSE(Crowd().IsLinkTraversed(link));
    Step(40, 0.05f);
    EXPECT_NEAR(9.5f, Member(walker).position.x, 0.05f);
}
