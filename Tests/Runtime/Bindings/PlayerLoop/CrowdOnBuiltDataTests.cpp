// The entrance's crowd on the built data under the player loop: both
// customers walked to the queue end up a radius apart on the floor's height
// mesh, an agent sent onto the window display climbs it over the step's
// link, and a walker passing the crates keeps its radius from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Navigation/Crowd/NavCrowd.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformPaths.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using CrowdOnBuiltData = StartupTest;

// The queue script walks for eight seconds, then logs.
constexpr int kQueueFrames = 420;
// Also the unit of the distance checks: the queued customers must stand at least 0.3 and less than
// 1.2 apart, and the walker at the crates may come no nearer than 0.27.
constexpr float kCustomerRadius = 0.3f;

// Leaves height out, so standing on different levels does not count as distance: (0, 0, 0) and (3,
// 5, 4) are 5 apart.
float DistanceXZ(const Vector3f& a, const Vector3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A customer-sized agent standing at the point, sent to the target.
NavMeshAgent& SendWalker(const Vector3f& from, const Vector3f& to)
{
    // The checks here are EXPECT, not ASSERT, because an ASSERT can only be used in a function
    // returning void.
    Moxel::GameObject& walker = CreateGameObject("Walker", "Transform", nullptr);
    // Placed before the agent is added, so the agent starts out from this point and not from where
    // the object was created.
    walker.QueryTransform()->SetPosition(from);
    auto* agent = static_cast<NavMeshAgent*>(AddComponent(walker, NavMeshAgent::kClassID, nullptr));
    EXPECT_NE(nullptr, agent);
    // Size and speed are set before UpdateCrowdParams, so that call already works with the
    // customer's values.
    agent->SetRadius(kCustomerRadius);
    agent->SetHeight(1.8f);
    agent->SetSpeed(1.5f);
    agent->UpdateCrowdParams();
    EXPECT_NE(-1, agent->GetCrowdHandle());
    // The move is asked of the crowd itself, which knows the agent only by its handle; hence the
    // check against -1 just before.
    EXPECT_TRUE(GetNavigationManager()->GetCrowd()->RequestMoveTarget(agent->GetCrowdHandle(), to));
    return *agent;
}

TEST_F(CrowdOnBuiltData, TheQueuedCustomersEndARadiusApartOnTheFloor)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // Both walks are driven by the scene's own script; the test only runs frames. Each log line
    // must appear exactly once, so a customer that is never queued fails as surely as one queued
    // twice. The upper bounds matter as well: two customers that never reached the queue could
    // also be a radius apart.
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        LogCapture log(LogCaptureHooks::kConsole);
        Transform* first = FindTransformWithAbsolutePath("Customer");
        Transform* second = FindTransformWithAbsolutePath("Customer 2");
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, second);
        ASSERT_NE(nullptr, first->GetGameObject().QueryComponent<NavMeshAgent>());
        RunFrames(kQueueFrames);
        // The walk turns the customers, not their agents.
        EXPECT_FALSE(first->GetGameObject().QueryComponent<NavMeshAgent>()->GetUpdateRotation());
        EXPECT_FALSE(second->GetGameObject().QueryComponent<NavMeshAgent>()->GetUpdateRotation());
        EXPECT_EQ(1u, log.Count("Queued Customer at")) << log.Text();
        EXPECT_EQ(1u, log.Count("Queued Customer 2 at")) << log.Text();
        const Vector3f a = first->GetPosition(), b = second->GetPosition();
        const Vector3f queue = FindTransformWithAbsolutePath("QueueZone")->GetPosition();
        EXPECT_GE(DistanceXZ(a, b), kCustomerRadius);
        EXPECT_LT(DistanceXZ(a, b), 4.0f * kCustomerRadius);
        EXPECT_LT(DistanceXZ(a, queue), 1.0f);
        EXPECT_LT(DistanceXZ(b, queue), 1.0f);
        const HeightMeshQuery* heights = GetNavigationManager()->GetHeightMeshQuery();
        ASSERT_NE(nullptr, heights);
        for (const Vector3f& standing : {a, b})
        {
            // AdjustHeight writes the ground's height into its argument, so it gets a copy and the
            // customer's own height stays available for the comparison.
            Vector3f ground = standing;
            ASSERT_TRUE(heights->AdjustHeight(ground));
            EXPECT_NEAR(ground.y, standing.y, 0.01f);
        }
        StopEngine();
    });
}

TEST_F(CrowdOnBuiltData, AnAgentSentOntoTheWindowDisplayClimbsTheStep)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // One frame is run before the link's connection is read, and the walker is sent only once that
    // reference is known to be nonzero. It starts on the floor at height 0 and is sent to 0.6, so
    // the final height tells whether it got up.
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        Transform* step = FindTransformWithAbsolutePath("Display Step");
        ASSERT_NE(nullptr, step);
        const OffMeshLink* link = step->GetGameObject().QueryComponent<OffMeshLink>();
        ASSERT_NE(nullptr, link);
        RunFrames(1);
        ASSERT_NE(0u, link->GetConnectionRef());
        NavMeshAgent& agent = SendWalker(Vector3f(-4.0f, 0.0f, -3.5f), Vector3f(-4.0f, 0.6f, -1.0f));
        bool crossed = false;
        for (int frame = 0; frame < 300; ++frame)
        {
            RunFrames(1);
            // Checked after each frame and remembered, because the agent may have left the link
            // again long before the loop ends.
            crossed = crossed || agent.GetOffMeshLinkRef() == link->GetConnectionRef();
        }
        EXPECT_TRUE(crossed);
        const Vector3f top = agent.GetGameObject().QueryTransform()->GetPosition();
        EXPECT_NEAR(0.6f, top.y, 0.05f);
        EXPECT_LT(DistanceXZ(top, Vector3f(-4.0f, 0.6f, -1.0f)), 0.2f);
        StopEngine();
    });
}

TEST_F(CrowdOnBuiltData, AWalkerPassingTheCratesKeepsItsRadiusFromThem)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // The crates are treated as an axis-aligned box whose half extents are half the world scale.
    // The walker starts 1.5 before the centre in x and is sent to 1.5 beyond it at the same z, so
    // the straight line leads through the box and it has to go round.
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        Transform* crates = FindTransformWithAbsolutePath("Crates");
        ASSERT_NE(nullptr, crates);
        const Vector3f center = crates->GetPosition();
        const Vector3f half = crates->GetWorldScaleLossy() * 0.5f;
        // A straight walk through where the crates stand.
        NavMeshAgent& agent =
            SendWalker(Vector3f(center.x - 1.5f, 0.0f, center.z), Vector3f(center.x + 1.5f, 0.0f, center.z));
        float nearest = 100.0f;
        for (int frame = 0; frame < 250; ++frame)
        {
            RunFrames(1);
            // Sampled every frame, since the closest approach happens somewhere along the way and
            // the end position says nothing about it.
            const Vector3f p = agent.GetGameObject().QueryTransform()->GetPosition();
            // How far the walker is beyond the box's side on this axis, or 0 while level with it.
            // With half extents of 0.5, an offset of (0.9, -0.8) gives 0.4 and 0.3, a distance of
            // 0.5; a point inside the box gives 0.
            const float outsideX = std::max(std::fabs(p.x - center.x) - half.x, 0.0f);
            const float outsideZ = std::max(std::fabs(p.z - center.z) - half.z, 0.0f);
            // Starts from 100 and only shrinks. The check that the walker ends more than 1 past
            // the centre goes with it, since a walker that never moved would keep its distance
            // too.
            nearest = std::min(nearest, std::hypot(outsideX, outsideZ));
        }
        EXPECT_GE(nearest, 0.9f * kCustomerRadius);
        EXPECT_GT(agent.GetGameObject().QueryTransform()->GetPosition().x, center.x + 1.0f);
        StopEngine();
    });
}
}  // namespace
