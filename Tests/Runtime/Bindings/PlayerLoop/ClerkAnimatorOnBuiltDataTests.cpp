// The service counter of the built data: the clerk's animator binds on its
// avatar and controller without a transform hierarchy, is listed for the
// normal update, and takes the "Serve" trigger the clerk sets.
#include <gtest/gtest.h>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorHash.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformPaths.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"

namespace clerk_animator_tests
{
using ClerkAnimatorOnBuiltData = StartupTest;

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
