// The built data's wheeled cart under the player loop: the store's
// delivery cart rolls down the delivery ramp on its four wheel colliders
// and comes to rest on the bay's floor at the ramp's foot, within the
// ramp's footprint.
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformPaths.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using VehiclesOnBuiltData = StartupTest;

// The ramp (Store's "Delivery Ramp"): its footprint runs from its lower
// end to its top across x and between its side edges across z; its top
// surface meets the floor at x 5.4.
constexpr float kRampLowerEndX = 5.2f;
constexpr float kRampFootX = 5.4f;
constexpr float kRampNearEdgeZ = 2.0f;
constexpr float kRampFarEdgeZ = 3.2f;
// The cart's body sits wheel radius plus half the travel plus the wheels'
// drop below it above the floor.
constexpr float kCartRestHeight = 0.06f + 0.03f + 0.05f;

TEST_F(VehiclesOnBuiltData, TheCartRollsDownTheRampAndComesToRestAtItsFoot)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        LoadSceneOperation* load = LoadSceneAsync("Store", -1, false, false);
        ASSERT_NE(nullptr, load);
        GetPreloadManager().WaitForAllOperationsToComplete();
        load->Release();
        Transform* cart = FindTransformWithAbsolutePath("Delivery Cart");
        ASSERT_NE(nullptr, cart);
        auto* body = cart->GetGameObject().QueryComponent<Rigidbody>();
        ASSERT_NE(nullptr, body);
        RunFrames(1);
        ASSERT_NE(nullptr, body->GetVehicle());
        EXPECT_EQ(4u, body->GetVehicle()->getNbWheels());
        const Vector3f start = cart->GetPosition();
        float fastest = 0.0f;
        for (int frame = 0; frame < 15 * 50; ++frame)
        {
            RunFrames(1);
            fastest = std::max(fastest, Magnitude(body->GetVelocity()));
        }
        const Vector3f rest = cart->GetPosition();
        EXPECT_GT(fastest, 0.2f) << "the cart rolls";
        EXPECT_LT(rest.x, start.x - 1.0f) << "down the ramp";
        EXPECT_LT(rest.x, kRampFootX) << "past the ramp's foot";
        EXPECT_GT(rest.x, kRampLowerEndX);
        EXPECT_GT(rest.z, kRampNearEdgeZ);
        EXPECT_LT(rest.z, kRampFarEdgeZ);
        EXPECT_NEAR(kCartRestHeight, rest.y, 0.03f) << "on the floor";
        EXPECT_LT(Magnitude(body->GetVelocity()), 0.005f) << "at rest";
        for (int wheel = 0; wheel < 4; ++wheel)
            EXPECT_FALSE(body->GetWheelResults()[wheel].isInAir) << wheel;
        StopEngine();
    });
}
}  // namespace
