// The entrance of the built data under the player loop's fixed steps: the
// delivery crate dropped into the aisle comes to rest on the floor on its
// mesh collider, the customer stands as a kinematic body with a
// person-sized capsule, and walking the customer past the door opens it
// once and closes it once through its sensor's script.
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformPaths.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using PhysicsOnBuiltData = StartupTest;

// Four seconds of frames: the crate falls 0.7 m and settles.
constexpr int kCrateFrames = 200;
// The crate is a unit cube; its centre rests half a metre above the floor.
constexpr float kCrateRestingHeight = 0.5f;
constexpr float kRestingTolerance = 0.01f;
// The customer's walk: from the arrivals along the front of the door,
// through its sensor and out again, at walking speed.
const Vector3f kWalkStart(-1.5f, 0.0f, -0.6f);
const Vector3f kWalkEnd(2.8f, 0.0f, -0.6f);
constexpr float kWalkSpeed = 1.5f;

TEST_F(PhysicsOnBuiltData, TheDeliveryCrateComesToRestOnTheFloor)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        // The module cooks the crate's mesh, as the program installs it.
        InstallPhysicsModule();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        Transform* crate = FindTransformWithAbsolutePath("Delivery Crate");
        ASSERT_NE(nullptr, crate);
        auto* collider = crate->GetGameObject().QueryComponent<MeshCollider>();
        ASSERT_NE(nullptr, collider);
        ASSERT_NE(nullptr, collider->GetShape());
        EXPECT_EQ(physx::PxGeometryType::eCONVEXMESH, collider->GetShape()->getGeometryType());
        const float dropHeight = crate->GetPosition().y;
        for (int frame = 0; frame < kCrateFrames; ++frame)
        {
            AdvanceManualClock(kFixedStepSeconds);
            PlayerLoop();
        }
        EXPECT_GT(dropHeight - kCrateRestingHeight, 0.5f);
        EXPECT_NEAR(kCrateRestingHeight, crate->GetPosition().y, kRestingTolerance);
        StopEngine();
    });
}

TEST_F(PhysicsOnBuiltData, TheCustomerIsAKinematicBodyWithACapsule)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        Transform* customer = FindTransformWithAbsolutePath("Customer");
        ASSERT_NE(nullptr, customer);
        auto* body = customer->GetGameObject().QueryComponent<Rigidbody>();
        ASSERT_NE(nullptr, body);
        EXPECT_TRUE(body->GetIsKinematic());
        auto* capsule = customer->GetGameObject().QueryComponent<CapsuleCollider>();
        ASSERT_NE(nullptr, capsule);
        ASSERT_NE(nullptr, capsule->GetShape());
        EXPECT_EQ(body, capsule->GetRigidbody());
        StopEngine();
    });
}
TEST_F(PhysicsOnBuiltData, WalkingTheCustomerPastTheDoorOpensAndClosesItOnce)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        Transform* customer = FindTransformWithAbsolutePath("Customer");
        ASSERT_NE(nullptr, customer);
        LogCapture log(LogCaptureHooks::kConsole);
        const float length = Magnitude(kWalkEnd - kWalkStart);
        const int frames = static_cast<int>(length / (kWalkSpeed * static_cast<float>(kFixedStepSeconds))) + 10;
        for (int frame = 0; frame <= frames; ++frame)
        {
            const float walked = std::min(1.0f, kWalkSpeed * static_cast<float>(kFixedStepSeconds) * frame / length);
            customer->SetPosition(kWalkStart + (kWalkEnd - kWalkStart) * walked);
            AdvanceManualClock(kFixedStepSeconds);
            PlayerLoop();
        }
        EXPECT_EQ(1u, log.Count("The door opens for Customer")) << log.Text();
        EXPECT_EQ(1u, log.Count("The door closes behind Customer")) << log.Text();
        EXPECT_LT(log.Text().find("The door opens"), log.Text().find("The door closes"));
        StopEngine();
    });
}
}  // namespace
