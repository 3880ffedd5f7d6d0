// The agent's tuning: its defaults, the clamps that keep stored values
// usable by the crowd, its stored form and the rotation switch.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
// Checks the tuning an agent holds without a game object or a crowd: its first values, the limits
// CheckConsistency puts on them, what survives writing and reading, and what SmartReset brings
// back. Each test builds its agent through an AgentHolder, and the clamp test builds one per row,
// so no value carries over. Values go in through the setters, one operation runs, and the getters
// show the result.
struct AgentHolder
{
    AgentHolder() : agent(*ProduceObject<NavMeshAgent>()) {}
    // The agent is held by reference, so it must not be used once its holder has left scope.
    ~AgentHolder() { DestroySingleObject(&agent); }
    NavMeshAgent& agent;
};
}  // namespace

TEST(NavMeshAgent, ANewAgentHasTheDefaultTuningAndSyncsBoth)
{
    AgentHolder holder;
    const NavMeshAgent& agent = holder.agent;
    EXPECT_EQ(0.5f, agent.GetRadius());
    EXPECT_EQ(2.0f, agent.GetHeight());
    EXPECT_EQ(3.5f, agent.GetSpeed());
    EXPECT_EQ(8.0f, agent.GetAcceleration());
    EXPECT_EQ(120.0f, agent.GetAngularSpeed());
    EXPECT_EQ(0.0f, agent.GetStoppingDistance());
    EXPECT_EQ(0.0f, agent.GetBaseOffset());
    EXPECT_EQ(50, agent.GetAvoidancePriority());
    EXPECT_EQ(4, agent.GetObstacleAvoidanceType());
    EXPECT_EQ(0xFFFFFFFFu, agent.GetWalkableMask());
    EXPECT_TRUE(agent.GetAutoTraverseOffMeshLink());
    EXPECT_TRUE(agent.GetAutoBraking());
    EXPECT_TRUE(agent.GetAutoRepath());
    // Position and rotation are separate bits, so the default is the two combined.
    EXPECT_EQ(NavMeshAgent::kSyncPosition | NavMeshAgent::kSyncRotation, agent.GetSyncFlags());
    // Infinity marks that no heading is cached; a real angle would be finite.
    EXPECT_TRUE(std::isinf(agent.GetCachedHeading()));
    // The handle is -1 until a manager registers the agent, which needs a live component on a game
    // object.
    EXPECT_EQ(-1, agent.GetRegistryHandle());
}

TEST(NavMeshAgent, ConsistencyClampsEveryValueTheCrowdUses)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        int priority, avoidance;
        float speed, stopping, acceleration, angular, height, radius;
        int priorityAfter, avoidanceAfter;
        float speedAfter, stoppingAfter, accelerationAfter, angularAfter, heightAfter, radiusAfter;
    };
    // Values past a limit go to that limit: priority 120 becomes 99 and speed 1e20 becomes 1e15.
    // Height and radius stop at 0.00001 rather than 0, so neither can vanish. Values that are not
    // finite go back to the defaults instead, so an acceleration of -inf gives 8 and not the lower
    // limit 0.
    const Case cases[] = {
        {"in range", 30, 2, 1.0f, 0.5f, 2.0f, 90.0f, 1.5f, 0.3f, 30, 2, 1.0f, 0.5f, 2.0f, 90.0f, 1.5f, 0.3f},
        {"above", 120, 7, 1e20f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 99, 4, 1e15f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
        {"below", -5, -1, -1.0f, -1.0f, -1.0f, -1.0f, 0.0f, -2.0f, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.00001f, 0.00001f},
        {"not finite", 50, 4, nan, inf, -inf, nan, inf, nan, 50, 4, 3.5f, 0.0f, 8.0f, 120.0f, 2.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        AgentHolder holder;
        NavMeshAgent& agent = holder.agent;
        agent.SetAvoidancePriority(c.priority);
        agent.SetObstacleAvoidanceType(c.avoidance);
        agent.SetSpeed(c.speed);
        agent.SetStoppingDistance(c.stopping);
        agent.SetAcceleration(c.acceleration);
        agent.SetAngularSpeed(c.angular);
        agent.SetHeight(c.height);
        agent.SetRadius(c.radius);
        agent.CheckConsistency();
        SCOPED_TRACE(c.what);
        // Exact comparison works here because the limits and defaults are the same float
        // constants, not results of arithmetic.
        EXPECT_EQ(c.priorityAfter, agent.GetAvoidancePriority());
        EXPECT_EQ(c.avoidanceAfter, agent.GetObstacleAvoidanceType());
        EXPECT_EQ(c.speedAfter, agent.GetSpeed());
        EXPECT_EQ(c.stoppingAfter, agent.GetStoppingDistance());
        EXPECT_EQ(c.accelerationAfter, agent.GetAcceleration());
        EXPECT_EQ(c.angularAfter, agent.GetAngularSpeed());
        EXPECT_EQ(c.heightAfter, agent.GetHeight());
        EXPECT_EQ(c.radiusAfter, agent.GetRadius());
    }
}

TEST(NavMeshAgent, TheStoredFormReadsBack)
{
    AgentHolder holder;
    NavMeshAgent& agent = holder.agent;
    agent.SetRadius(0.75f);
    agent.SetSpeed(5.0f);
    agent.SetAvoidancePriority(12);
    agent.SetObstacleAvoidanceType(1);
    // A missed byte swap would turn this into 0x05000000, so the mask shows an error in either
    // byte order.
    agent.SetWalkableMask(0x5u);
    agent.SetHeight(1.25f);
    // The values set above all differ from the defaults, so a field left out of the stored form
    // could not pass by chance.
    ReadBackInBothByteOrders(agent, NavMeshAgent::kClassID, [](NavMeshAgent& read) {
        EXPECT_EQ(0.75f, read.GetRadius());
        EXPECT_EQ(5.0f, read.GetSpeed());
        EXPECT_EQ(12, read.GetAvoidancePriority());
        EXPECT_EQ(1, read.GetObstacleAvoidanceType());
        EXPECT_EQ(0x5u, read.GetWalkableMask());
        EXPECT_EQ(1.25f, read.GetHeight());
    });
}

TEST(NavMeshAgent, TurningRotationSyncBackOnForgetsTheHeading)
{
    AgentHolder holder;
    NavMeshAgent& agent = holder.agent;
    agent.SetUpdateRotation(false);
    // Only the rotation bit is cleared; the position bit must stay set.
    EXPECT_EQ(NavMeshAgent::kSyncPosition, agent.GetSyncFlags());
    agent.SetUpdateRotation(true);
    EXPECT_EQ(NavMeshAgent::kSyncPosition | NavMeshAgent::kSyncRotation, agent.GetSyncFlags());
    EXPECT_TRUE(std::isinf(agent.GetCachedHeading()));
}

TEST(NavMeshAgent, FittingWithoutARendererGivesTheDefaultSize)
{
    AgentHolder holder;
    NavMeshAgent& agent = holder.agent;
    // All three values start away from the defaults, so the fit has to write each of them.
    agent.SetRadius(3.0f);
    agent.SetHeight(5.0f);
    agent.SetBaseOffset(1.0f);
    agent.SmartReset();
    EXPECT_EQ(0.5f, agent.GetRadius());
    EXPECT_EQ(2.0f, agent.GetHeight());
    EXPECT_EQ(0.0f, agent.GetBaseOffset());
}
