// The agent in the crowd: joining and its two warnings, the parameters it
// hands on, teleports by script moves, the manager's step with the
// write-back into transforms, the heading, a link rebuilt under it, and
// obstacles in the crowd.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Crowd/CrowdTestSupport.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Numerics/EulerAngles.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

namespace
{
constexpr const char* kNoNavMesh = "Failed to create agent because there is no valid NavMesh";
constexpr const char* kTooFar = "Failed to create agent because it is not close enough to the NavMesh";

class AgentCrowdTest : public CrowdGridTest
{
protected:
    template <class T> T& AddTo(Moxel::GameObject& gameObject)
    {
        auto* component = static_cast<T*>(AddComponent(gameObject, T::kClassID, nullptr));
        EXPECT_NE(nullptr, component);
        return *component;
    }
    NavMeshAgent& PlaceAgent(const Vector3f& position, Moxel::GameObject* parent = nullptr)
    {
        Moxel::GameObject& gameObject = Make("Walker", parent);
        gameObject.QueryTransform()->SetPosition(position);
        return AddTo<NavMeshAgent>(gameObject);
    }
    static Transform& TransformOf(NavMeshAgent& agent) { return *agent.GetGameObject().QueryTransform(); }
    const CrowdMember& MemberOf(const NavMeshAgent& agent) { return Crowd().GetMember(agent.GetCrowdHandle()); }
};
}  // namespace

TEST_F(AgentCrowdTest, AnAgentWithoutANavMeshWarnsAndJoinsAtTheNextLoad)
{
    NavMeshAgent& agent = PlaceAgent(Vector3f(2.5f, 0.0f, 2.5f));
    EXPECT_EQ(1u, m_Log.Count(kNoNavMesh));
    EXPECT_EQ(-1, agent.GetCrowdHandle());
    EXPECT_EQ(0, agent.GetRegistryHandle());
    LoadGrid();
    ASSERT_NE(-1, agent.GetCrowdHandle());
    EXPECT_FLOAT_EQ(2.5f, MemberOf(agent).position.x);
    // Clearing the navmesh takes the member away; the agent stays registered.
    Manager().Clear();
    EXPECT_EQ(-1, agent.GetCrowdHandle());
    EXPECT_EQ(0, agent.GetRegistryHandle());
    EXPECT_EQ(1u, m_Log.Count(kNoNavMesh));
}

TEST_F(AgentCrowdTest, AnAgentFarFromTheMeshWarnsAndStaysWithoutAMember)
{
    LoadGrid();
    NavMeshAgent& agent = PlaceAgent(Vector3f(100.0f, 0.0f, 100.0f));
    EXPECT_EQ(1u, m_Log.Count(kTooFar));
    EXPECT_EQ(-1, agent.GetCrowdHandle());
    // Disabled it tries nothing; enabled again it tries again.
    agent.SetEnabled(false);
    TransformOf(agent).SetPosition(Vector3f(3.5f, 0.0f, 3.5f));
    agent.SetEnabled(true);
    EXPECT_NE(-1, agent.GetCrowdHandle());
    EXPECT_EQ(1u, m_Log.Count(kTooFar));
}

TEST_F(AgentCrowdTest, TheMembersParametersFollowScaleAndPriority)
{
    LoadGrid();
    NavMeshAgent& agent = PlaceAgent(Vector3f(4.5f, 0.0f, 4.5f));
    TransformOf(agent).SetLocalScale(Vector3f(2.0f, 3.0f, 0.5f));
    EXPECT_FLOAT_EQ(1.0f, MemberOf(agent).params.radius);
    EXPECT_FLOAT_EQ(6.0f, MemberOf(agent).params.height);
    struct Case
    {
        int priority;
        int avoidance;
        uint8_t rank;
        bool avoids;
    };
    const Case cases[] = {{120, 4, 0, true}, {-5, 2, 99, true}, {50, 0, 49, false}, {30, 9, 69, true}};
    for (const Case& c : cases)
    {
        agent.SetAvoidancePriority(c.priority);
        agent.SetObstacleAvoidanceType(c.avoidance);
        agent.UpdateCrowdParams();
        const CrowdMemberParams& params = MemberOf(agent).params;
        EXPECT_EQ(c.rank, params.avoidanceRank) << c.priority;
        EXPECT_EQ(c.avoids, (params.behaviourFlags & CrowdMemberParams::kAvoidance) != 0) << c.priority;
        EXPECT_LE(params.avoidanceQuality, 4) << c.priority;
    }
}

TEST_F(AgentCrowdTest, AScriptMoveTeleportsTheMember)
{
    LoadGrid();
    NavMeshAgent& agent = PlaceAgent(Vector3f(4.5f, 0.0f, 4.5f));
    // Idle: the member and its corridor go there.
    TransformOf(agent).SetPosition(Vector3f(10.5f, 0.0f, 3.5f));
    EXPECT_FLOAT_EQ(10.5f, MemberOf(agent).position.x);
    EXPECT_EQ(Poly(3 * 16 + 10), MemberOf(agent).corridor.GetFirstPoly());
    // Walking: only the member's position, the corridor follows in the step.
    ASSERT_TRUE(Crowd().RequestMoveTarget(agent.GetCrowdHandle(), Vector3f(14.5f, 0.0f, 3.5f)));
    TransformOf(agent).SetPosition(Vector3f(12.5f, 0.0f, 3.5f));
    EXPECT_FLOAT_EQ(12.5f, MemberOf(agent).position.x);
    EXPECT_EQ(Poly(3 * 16 + 10), MemberOf(agent).corridor.GetFirstPoly());
    // With position sync the base offset moves the transform over the member.
    agent.SetBaseOffset(0.5f);
    EXPECT_FLOAT_EQ(0.5f, TransformOf(agent).GetPosition().y);
}

TEST_F(AgentCrowdTest, TheManagersStepWritesPositionAndHeadingBack)
{
    LoadGrid();
    NavMeshAgent& agent = PlaceAgent(Vector3f(2.5f, 0.0f, 2.5f));
    ASSERT_TRUE(Crowd().RequestMoveTarget(agent.GetCrowdHandle(), Vector3f(12.5f, 0.0f, 2.5f)));
    // A zero delta steps nothing and writes nothing.
    Manager().Update(0.0f);
    EXPECT_EQ(RequestPending, MemberOf(agent).requestState);
    EXPECT_FLOAT_EQ(2.5f, TransformOf(agent).GetPosition().x);
    for (int i = 0; i < 10; ++i)
        Manager().Update(0.1f);
    const Vector3f member = MemberOf(agent).position;
    EXPECT_GT(member.x, 3.0f);
    EXPECT_FLOAT_EQ(member.x, TransformOf(agent).GetPosition().x);
    EXPECT_FLOAT_EQ(member.z, TransformOf(agent).GetPosition().z);
    // Walking along +x turns the heading towards a quarter turn.
    const float heading = QuaternionToEuler(TransformOf(agent).GetRotation()).y;
    EXPECT_NEAR(1.5707963f, heading, 0.05f);
    EXPECT_NEAR(1.5707963f, agent.GetCachedHeading(), 0.05f);

    // Without rotation sync the transform keeps the rotation a script gave it.
    agent.SetUpdateRotation(false);
    TransformOf(agent).SetRotation(Quaternionf::Identity());
    Manager().Update(0.1f);
    EXPECT_NEAR(0.0f, QuaternionToEuler(TransformOf(agent).GetRotation()).y, 1e-5f);
    // Back on, the heading is read from the transform again.
    agent.SetUpdateRotation(true);
    EXPECT_TRUE(std::isinf(agent.GetCachedHeading()));
    Manager().Update(0.1f);
    EXPECT_LT(agent.GetCachedHeading(), 1.5f);
}

TEST_F(AgentCrowdTest, AgentsUnderOneRootWriteBackInParallel)
{
    LoadGrid();
    ScopedJobQueue queue(4);
    Moxel::GameObject& root = Make("Group");
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 24; ++i)
    {
        NavMeshAgent& agent = PlaceAgent(Vector3f(1.5f + (i % 6) * 2.0f, 0.0f, 1.5f + (i / 6) * 2.0f), &root);
        ASSERT_NE(-1, agent.GetCrowdHandle());
        Crowd().RequestMoveTarget(agent.GetCrowdHandle(), Vector3f(14.5f - (i % 6) * 2.0f, 0.0f, 14.5f));
        agents.push_back(&agent);
    }
    for (int i = 0; i < 5; ++i)
        Manager().Update(0.1f);
    for (NavMeshAgent* agent : agents)
    {
        const Vector3f member = MemberOf(*agent).position;
        EXPECT_NEAR(member.x, TransformOf(*agent).GetPosition().x, 1e-4f);
        EXPECT_NEAR(member.z, TransformOf(*agent).GetPosition().z, 1e-4f);
    }
}

TEST_F(AgentCrowdTest, AnAgentOnARebuiltLinkFollowsTheNewConnection)
{
    LoadGrid(16, [](int i, int) { return i != 8; });
    Moxel::GameObject& start = Make("Link Start");
    start.QueryTransform()->SetPosition(Vector3f(7.5f, 0.0f, 8.5f));
    Moxel::GameObject& end = Make("Link End");
    end.QueryTransform()->SetPosition(Vector3f(9.5f, 0.0f, 8.5f));
    OffMeshLink& link = AddTo<OffMeshLink>(Make("Link"));
    link.SetStart(start.QueryTransform());
    link.SetEnd(end.QueryTransform());
    link.SetAutoUpdatePositions(true);
    Manager().Update(0.0f);
    const MoxelNav::NavPolyRef before = link.GetConnectionRef();
    ASSERT_NE(0u, before);

    NavMeshAgent& agent = PlaceAgent(Vector3f(6.8f, 0.0f, 8.5f));
    // It stays on the link while the link is rebuilt.
    CrowdMemberParams params = agent.BuildCrowdParams();
    params.behaviourFlags &= ~CrowdMemberParams::kAutoTraverseLinks;
    Crowd().UpdateMemberParams(agent.GetCrowdHandle(), params);
    ASSERT_TRUE(Crowd().RequestMoveTarget(agent.GetCrowdHandle(), Vector3f(13.5f, 0.0f, 8.5f)));
    for (int i = 0; i < 20 && agent.GetOffMeshLinkRef() == 0; ++i)
        Manager().Update(0.05f);
    ASSERT_EQ(before, agent.GetOffMeshLinkRef());
    // The end moves beyond the connection's radius: the link is rebuilt.
    end.QueryTransform()->SetPosition(Vector3f(9.5f, 0.0f, 9.5f));
    Manager().Update(0.05f);
    EXPECT_NE(before, link.GetConnectionRef());
    EXPECT_EQ(link.GetConnectionRef(), agent.GetOffMeshLinkRef());
}

// A scale or position that is not finite never reaches the crowd's grid:
// the obstacle leaves avoidance with one error, and comes back once its
// shape is finite again.
TEST_F(AgentCrowdTest, AnObstacleWhoseShapeIsNotFiniteSitsOutWithOneError)
{
    LoadGrid();
    Moxel::GameObject& crate = Make("Crate");
    crate.QueryTransform()->SetPosition(Vector3f(8.0f, 0.8f, 4.5f));
    AddTo<NavMeshObstacle>(crate);
    PlaceAgent(Vector3f(2.5f, 0.0f, 4.5f));
    constexpr const char* kNotFinite = "NavMeshObstacle \"Crate\": its size, position or velocity is not finite";
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        Vector3f scale;
        Vector3f position;
    };
    const Case cases[] = {
        {"an infinite scale", Vector3f(infinity, 1.0f, 1.0f), Vector3f(8.0f, 0.8f, 4.5f)},
        {"a NaN scale", Vector3f(1.0f, nan, 1.0f), Vector3f(8.0f, 0.8f, 4.5f)},
        {"an infinite position", Vector3f(1.0f, 1.0f, 1.0f), Vector3f(8.0f, 0.8f, -infinity)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Log.Clear();
        crate.QueryTransform()->SetLocalScale(c.scale);
        crate.QueryTransform()->SetPosition(c.position);
        for (int i = 0; i < 3; ++i)
        {
            Manager().UpdateObstacles(0.1f);
            Manager().Update(0.05f);
        }
        EXPECT_EQ(-1, Manager().GetObstacles()[0].crowdHandle);
        EXPECT_EQ(1u, m_Log.Count(kNotFinite)) << "said once while it lasts";
        crate.QueryTransform()->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
        crate.QueryTransform()->SetPosition(Vector3f(8.0f, 0.8f, 4.5f));
        Manager().UpdateObstacles(0.1f);
        EXPECT_NE(-1, Manager().GetObstacles()[0].crowdHandle);
    }
}

TEST_F(AgentCrowdTest, ObstaclesAreAvoidedUnlessTheyCarveAtRest)
{
    LoadGrid();
    Moxel::GameObject& crate = Make("Crate");
    // Lower than the walker: its top lies inside the walker's band.
    crate.QueryTransform()->SetPosition(Vector3f(8.0f, 0.8f, 4.5f));
    NavMeshObstacle& obstacle = AddTo<NavMeshObstacle>(crate);
    obstacle.SetExtents(Vector3f(0.5f, 0.8f, 1.5f));
    Manager().UpdateObstacles(0.1f);
    const NavigationManager::ObstacleRecord& record = Manager().GetObstacles()[0];
    ASSERT_NE(-1, record.crowdHandle);
    const CrowdObstacle& shape = Crowd().GetObstacle(record.crowdHandle);
    EXPECT_EQ(CrowdObstacle::kBox, shape.kind);
    EXPECT_FLOAT_EQ(8.0f, shape.position.x);
    EXPECT_FLOAT_EQ(1.5f, shape.worldHalfExtents.z);

    // A walker along the row passes the box and keeps its radius from it.
    NavMeshAgent& agent = PlaceAgent(Vector3f(2.5f, 0.0f, 4.5f));
    ASSERT_TRUE(Crowd().RequestMoveTarget(agent.GetCrowdHandle(), Vector3f(13.5f, 0.0f, 4.5f)));
    float nearest = 100.0f;
    for (int i = 0; i < 80; ++i)
    {
        Manager().Update(0.05f);
        Manager().UpdateObstacles(0.05f);
        const Vector3f p = MemberOf(agent).position;
        const float outsideX = std::max(std::fabs(p.x - 8.0f) - 0.5f, 0.0f);
        const float outsideZ = std::max(std::fabs(p.z - 4.5f) - 1.5f, 0.0f);
        nearest = std::min(nearest, std::sqrt(outsideX * outsideX + outsideZ * outsideZ));
    }
    EXPECT_GT(MemberOf(agent).position.x, 10.0f);
    EXPECT_GE(nearest, 0.5f * 0.9f);

    // Carving at rest leaves the crowd at once; its hole is cut a frame later.
    obstacle.SetCarving(true);
    Manager().UpdateObstacles(0.1f);
    EXPECT_EQ(-1, Manager().GetObstacles()[0].crowdHandle);
    // Moved, it is avoided again in the same frame.
    crate.QueryTransform()->SetPosition(Vector3f(8.0f, 0.8f, 6.5f));
    Manager().UpdateObstacles(0.1f);
    EXPECT_NE(-1, Manager().GetObstacles()[0].crowdHandle);
}
