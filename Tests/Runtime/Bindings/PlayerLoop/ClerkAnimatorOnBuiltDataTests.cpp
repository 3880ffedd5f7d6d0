// The game's animation assets read through the persistent manager from the
// built shared assets as the program starts, and the service counter of the
// built data: the clerk's animator binds on its avatar and controller
// without a transform hierarchy, is listed for the normal update, and takes
// the "Serve" trigger the clerk sets.
#include <gtest/gtest.h>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorHash.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/StateMachineConstant.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformPaths.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"

namespace clerk_animator_tests
{
using ClerkAnimatorOnBuiltData = StartupTest;

// The persistent manager is asked for the file by this name, so it has to match the built data.
constexpr const char* kSharedAssets = "sharedassets0.assets";

// Loads in two steps: the file name and local ID give an instance ID, and that gives the object.
// The checked cast turns an object of another type into null, so callers assert the result before
// using it.
template <class T>
T* LoadSharedAsset(int64_t pathID)
{
    const int32_t id = GetPersistentManager()->InstanceIDForPathAndLocalID(kSharedAssets, pathID);
    return DynamicObjectCast<T>(InstanceIDToObject(id));
}

// One layer, "Idle" and "Serve", the trigger "Serve" and the binding set.
void ExpectTheClerksController()
{
    // The number is the asset's local ID within the shared assets file. The name check below
    // catches data in which that ID has come to mean another controller.
    auto* controller = LoadSharedAsset<AnimatorController>(32043);
    ASSERT_NE(nullptr, controller);
    EXPECT_STREQ("ClerkController", controller->GetName());
    const kinetra::ControllerConstant* constant = controller->GetControllerConstant();
    ASSERT_NE(nullptr, constant);
    EXPECT_NE(nullptr, controller->GetClipBindings());
    ASSERT_EQ(1u, constant->m_LayerArray.size());
    const kinetra::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    EXPECT_EQ(2u, machine.m_StateConstantArray.size());
    // States are looked up by the hash of their name, and the expected indices also fix their
    // order: Idle first, Serve second.
    EXPECT_EQ(0, kinetra::FindStateIndex(machine, static_cast<uint32_t>(StringToHash("Idle"))));
    EXPECT_EQ(1, kinetra::FindStateIndex(machine, static_cast<uint32_t>(StringToHash("Serve"))));
    const int32_t trigger =
        kinetra::FindValueByID(constant->m_Values.Get(), static_cast<uint32_t>(StringToHash("Serve")));
    // A result of -1 means the value is absent. The check has to stop the function here, since the
    // next line casts the result to unsigned and uses it as an array index.
    ASSERT_NE(-1, trigger);
    EXPECT_EQ(kinetra::kTriggerValueType, constant->m_Values->m_ValueArray[static_cast<uint32_t>(trigger)].m_Type);
}

// Eight nodes, parents first, each ID the CRC-32 of its path.
void ExpectTheFigure()
{
    auto* figure = LoadSharedAsset<Avatar>(32040);
    ASSERT_NE(nullptr, figure);
    EXPECT_STREQ("Figure", figure->GetName());
    ASSERT_NE(nullptr, figure->GetAvatarConstant());
    const kinetra::Skeleton& skeleton = *figure->GetAvatarConstant()->m_AvatarSkeleton;
    // The order matters: entry n is the path of skeleton node n, and the loop below compares them
    // one to one.
    const char* const paths[] = {"",
                                 "Hips",
                                 "Hips/Spine",
                                 "Hips/Spine/Head",
                                 "Hips/Spine/LeftArm",
                                 "Hips/Spine/RightArm",
                                 "Hips/LeftLeg",
                                 "Hips/RightLeg"};
    // Equal sizes are required before the loop, which indexes the paths by node number.
    ASSERT_EQ(std::size(paths), skeleton.m_Node.size());
    for (uint32_t node = 0; node < skeleton.m_Node.size(); ++node)
    {
        // A parent's index has to be below its child's, so one forward pass can visit parents
        // first. Hips/LeftLeg, node 6, has Hips, node 1, as its parent; node 0 passes only with a
        // negative parent, meaning none.
        EXPECT_LT(skeleton.m_Node[node].m_ParentId, static_cast<int32_t>(node)) << paths[node];
        EXPECT_EQ(static_cast<uint32_t>(StringToHash(paths[node])), skeleton.m_ID[node]) << paths[node];
    }
    // A second avatar, a human one, is loaded for contrast, so that IsHuman is seen to give both
    // answers.
    auto* human = LoadSharedAsset<Avatar>(127400);
    ASSERT_NE(nullptr, human);
    EXPECT_TRUE(human->IsHuman());
    EXPECT_FALSE(figure->IsHuman());
}

// The assets are read straight after the engine starts, with no frame run. The engine lives in a
// child process, so its global state does not reach other tests. A failed assertion inside one
// helper leaves only that helper, and the other still runs.
TEST_F(ClerkAnimatorOnBuiltData, TheGamesAnimationAssetsLoadFromTheSharedAssetsAtStartUp)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        ExpectTheClerksController();
        ExpectTheFigure();
        StopEngine();
    });
}

// The order of steps matters. The manual clock is set up before PlayFrames advances it, and the
// scene load is waited for and its operation released before two frames run and the clerk is
// looked up. The trigger is set last and read back with no frame in between, so the state machine
// has had no chance to consume it.
TEST_F(ClerkAnimatorOnBuiltData, TheClerksAnimatorIsBoundListedAndTakesItsTrigger)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        LoadSceneOperation* load = LoadSceneAsync("ServiceBell", -1, false, false);
        ASSERT_NE(nullptr, load);
        GetPreloadManager().WaitForAllOperationsToComplete();
        load->Release();
        PlayFrames(2);
        Transform* clerk = FindTransformWithAbsolutePath("Clerk");
        ASSERT_NE(nullptr, clerk);
        auto* animator = clerk->GetGameObject().QueryComponent<Animator>();
        ASSERT_NE(nullptr, animator);
        ASSERT_NE(nullptr, animator->GetAvatar());
        EXPECT_STREQ("Figure", animator->GetAvatar()->GetName());
        ASSERT_NE(nullptr, animator->GetRuntimeAnimatorController());
        EXPECT_STREQ("ClerkController", animator->GetRuntimeAnimatorController()->GetName());
        EXPECT_FALSE(animator->GetHasTransformHierarchy());
        EXPECT_EQ(Animator::kCullAlwaysAnimate, animator->GetCullingMode());
        EXPECT_TRUE(animator->HasEvaluationMemory());
        EXPECT_FALSE(animator->GetEvaluationData().ownsAvatarConstant);
        EXPECT_LE(0, animator->GetNormalListIndex());
        EXPECT_EQ(Animator::kParameterOK, animator->SetTrigger(StringToHash("Serve")));
        EXPECT_TRUE(animator->GetTrigger(StringToHash("Serve")));
        StopEngine();
    });
}
}  // namespace clerk_animator_tests
