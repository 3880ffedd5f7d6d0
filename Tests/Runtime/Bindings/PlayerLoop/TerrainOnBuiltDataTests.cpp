// The built data's terrain under the player loop: the ball let go on the
// bank of the verge across the street rolls down and comes to rest in its
// hollow, on the surface the verge's heightmap describes.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformPaths.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/TerrainPhysics/TerrainCollider.h"
#include "Runtime/TerrainPhysics/TerrainPhysicsModule.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using TerrainOnBuiltData = StartupTest;

constexpr int kVergeRestFrame = 300;
constexpr float kVergeRestTolerance = 0.01f;
// The hollow's lowest point lies near (2.9, 14.6) in the entrance, 2 m down
// the bank from where the ball is let go.
constexpr float kVergeHollowX = 2.9f;
constexpr float kVergeHollowZ = 14.6f;
constexpr float kVergeHollowReach = 0.6f;

TEST_F(TerrainOnBuiltData, TheBallRollsDownTheVergeAndRestsInItsHollow)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        // The modules the program's entry installs and a test start does not.
        InstallPhysicsModule();
        InstallTerrainModule();
        InstallTerrainPhysicsModule();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        LoadSceneOperation* load = LoadSceneAsync("Entrance", -1, false, false);
        ASSERT_NE(nullptr, load);
        GetPreloadManager().WaitForAllOperationsToComplete();
        load->Release();
        Transform* verge = FindTransformWithAbsolutePath("Street Verge");
        Transform* ball = FindTransformWithAbsolutePath("Street Ball");
        ASSERT_NE(nullptr, verge);
        ASSERT_NE(nullptr, ball);
        auto* collider = verge->GetGameObject().QueryComponent<TerrainCollider>();
        ASSERT_NE(nullptr, collider);
        auto* data = DynamicObjectCast<TerrainData>(InstanceIDToObject(collider->GetTerrainData().GetInstanceID()));
        ASSERT_NE(nullptr, data);
        const Heightmap& heightmap = data->GetHeightmap();
        ASSERT_EQ(129, heightmap.GetWidth());
        auto* sphere = ball->GetGameObject().QueryComponent<SphereCollider>();
        auto* body = ball->GetGameObject().QueryComponent<Rigidbody>();
        ASSERT_NE(nullptr, sphere);
        ASSERT_NE(nullptr, body);
        const float startZ = ball->GetPosition().z;
        // The height field's origin is the verge's corner, at the height of
        // its position, and the field lies in the scene unturned.
        ASSERT_NE(nullptr, GetITerrainManager());
        physx::PxShape* shape = collider->GetShape();
        ASSERT_NE(nullptr, shape);
        ASSERT_NE(nullptr, shape->getActor()->getScene());
        const physx::PxTransform pose = shape->getActor()->getGlobalPose();
        const Vector3f corner = verge->GetPosition();
        EXPECT_EQ(corner.x, pose.p.x);
        EXPECT_EQ(corner.y, pose.p.y);
        EXPECT_EQ(corner.z, pose.p.z);
        EXPECT_EQ(1.0f, pose.q.w);
        RunFrames(kVergeRestFrame);
        const Vector3f at = ball->GetPosition();
        const Vector3f local = at - verge->GetPosition();
        const Vector3f size = heightmap.GetSize();
        const float ground =
            verge->GetPosition().y + heightmap.GetInterpolatedHeight(local.x / size.x, local.z / size.z);
        const float radius = sphere->GetScaledRadius(Vector3f(1.0f, 1.0f, 1.0f));
        EXPECT_LT(at.z, startZ - 1.0f) << "the ball rolls down the bank";
        EXPECT_NEAR(kVergeHollowX, at.x, kVergeHollowReach);
        EXPECT_NEAR(kVergeHollowZ, at.z, kVergeHollowReach);
        EXPECT_NEAR(ground + radius, at.y, kVergeRestTolerance) << at.x << ", " << at.z;
        const Vector3f velocity = body->GetVelocity();
        EXPECT_LT(std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z), 0.05f)
            << "velocity " << velocity.x << ", " << velocity.y << ", " << velocity.z << " at " << at.x << ", " << at.y
            << ", " << at.z;
        StopEngine();
    });
}
}  // namespace
