// The animator manager's lists as animators join and leave them: who joins,
// where each list's members sit after a removal, the update mode choosing
// the list, the controller and the enabled state taking an animator off,
// when the frame's time lets the normal list run, and the class set-up that
// puts the manager and its four passes into the player loop.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <vector>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Player/AnimatorUpdateHooks.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Tests/Runtime/Animation/Binding/AnimatorClassRegistration.h"
#include "Tests/Runtime/Mono/Delivery/DeliveryFixture.h"

namespace
{
class AnimatorManagerLists : public DeliveryTest
{
protected:
    AnimatorManagerLists()
    {
        RegisterAnimatorClassesForTest();
        CreateAnimatorManager();
        m_Controller = ProduceObject<AnimatorController>();
    }
    ~AnimatorManagerLists() override
    {
        DestroyAnimatorManager();
        DestroySingleObject(m_Controller);
    }

    AnimatorManager& Manager() const { return *GetAnimatorManagerPtr(); }

    // An animator on an active game object of its own, with the controller
    // when asked.
    Animator& MakeAnimator(const char* name, bool withController = true)
    {
        auto* animator = static_cast<Animator*>(AddComponent(MakeGameObject(name), Animator::kClassID, nullptr));
        EXPECT_NE(nullptr, animator);
        if (withController)
            animator->SetRuntimeAnimatorController(m_Controller);
        // Components added at run time are not yet in their managers.
        animator->AddToManager();
        return *animator;
    }

    AnimatorController* m_Controller = nullptr;
};

TEST_F(AnimatorManagerLists, OnlyAnEnabledActiveAnimatorWithAControllerJoinsAndOnlyOnce)
{
    Animator& listed = MakeAnimator("Listed");
    Animator& bare = MakeAnimator("Bare", false);
    ASSERT_EQ(std::vector<Animator*>{&listed}, Manager().GetNormalList());
    EXPECT_EQ(0, listed.GetNormalListIndex());
    EXPECT_EQ(-1, bare.GetNormalListIndex());

    Manager().AddAnimator(listed);
    EXPECT_EQ(1u, Manager().GetNormalList().size());

    listed.SetEnabled(false);
    EXPECT_TRUE(Manager().GetNormalList().empty());
    EXPECT_EQ(-1, listed.GetNormalListIndex());
    Manager().AddAnimator(listed);
    EXPECT_TRUE(Manager().GetNormalList().empty());
    listed.SetEnabled(true);
    EXPECT_EQ(std::vector<Animator*>{&listed}, Manager().GetNormalList());
}

TEST_F(AnimatorManagerLists, RemovalMovesTheLastMemberIntoTheGap)
{
    Animator& only = MakeAnimator("Only");
    Manager().RemoveAnimator(only);
    EXPECT_TRUE(Manager().GetNormalList().empty());
    EXPECT_EQ(-1, only.GetNormalListIndex());
    // Removing one that is in no list changes nothing.
    Manager().RemoveAnimator(only);
    EXPECT_TRUE(Manager().GetNormalList().empty());

    Animator& first = MakeAnimator("First");
    Animator& second = MakeAnimator("Second");
    Animator& third = MakeAnimator("Third");
    Manager().RemoveAnimator(first);
    ASSERT_EQ((std::vector<Animator*>{&third, &second}), Manager().GetNormalList());
    EXPECT_EQ(0, third.GetNormalListIndex());
    EXPECT_EQ(1, second.GetNormalListIndex());
    EXPECT_EQ(-1, first.GetNormalListIndex());
}

TEST_F(AnimatorManagerLists, UpdateModeChoosesTheListAndMovesAListedAnimator)
{
    Animator& physics = MakeAnimator("Physics", false);
    physics.SetUpdateMode(Animator::kUpdateAnimatePhysics);
    physics.SetRuntimeAnimatorController(m_Controller);
    Animator& unscaled = MakeAnimator("Unscaled");
    unscaled.SetUpdateMode(Animator::kUpdateUnscaledTime);
    EXPECT_EQ(std::vector<Animator*>{&physics}, Manager().GetPhysicsList());
    EXPECT_EQ(0, physics.GetPhysicsListIndex());
    EXPECT_EQ(-1, physics.GetNormalListIndex());
    EXPECT_EQ(std::vector<Animator*>{&unscaled}, Manager().GetNormalList());

    physics.SetUpdateMode(Animator::kUpdateNormal);
    EXPECT_TRUE(Manager().GetPhysicsList().empty());
    EXPECT_EQ(-1, physics.GetPhysicsListIndex());
    EXPECT_EQ((std::vector<Animator*>{&unscaled, &physics}), Manager().GetNormalList());
}

TEST_F(AnimatorManagerLists, ClearingTheControllerLeavesTheListsAndSettingItJoinsAgain)
{
    Animator& animator = MakeAnimator("Clerk");
    animator.SetRuntimeAnimatorController(nullptr);
    EXPECT_TRUE(Manager().GetNormalList().empty());
    EXPECT_EQ(-1, animator.GetNormalListIndex());
    animator.SetRuntimeAnimatorController(m_Controller);
    EXPECT_EQ(std::vector<Animator*>{&animator}, Manager().GetNormalList());
}

TEST_F(AnimatorManagerLists, DestroyingAListedAnimatorTakesItOff)
{
    Animator& staying = MakeAnimator("Staying");
    Animator& going = MakeAnimator("Going");
    DestroyObjectWithChecks(&going, false);
    EXPECT_EQ(std::vector<Animator*>{&staying}, Manager().GetNormalList());
    EXPECT_EQ(0, staying.GetNormalListIndex());
}

TEST(AnimatorManagerTiming, NormalListRunsWhileTimeOrPausedRealTimeMoves)
{
    struct TimingCase
    {
        float deltaTime;
        float unscaledDeltaTime;
        float timeScale;
        bool runs;
    };
    const TimingCase cases[] = {
        {0.02f, 0.02f, 1.0f, true}, {0.0f, 0.02f, 0.0f, true}, {0.0f, 0.02f, 5e-7f, true},
        {0.0f, 0.02f, 0.5f, false}, {0.0f, 0.0f, 0.0f, false}, {0.0f, 0.0f, 1.0f, false},
    };
    for (const TimingCase& timingCase : cases)
    {
        AnimatorFrameTiming timing;
        timing.deltaTime = timingCase.deltaTime;
        timing.unscaledDeltaTime = timingCase.unscaledDeltaTime;
        timing.timeScale = timingCase.timeScale;
        EXPECT_EQ(timingCase.runs, AnimatorManager::ShouldUpdateNormalList(timing))
            << timingCase.deltaTime << " " << timingCase.unscaledDeltaTime << " " << timingCase.timeScale;
    }
}
TEST(AnimatorUpdateHooks, ClassSetUpInstallsTheManagerAndItsFourPassesAndCleanUpRemovesThem)
{
    ASSERT_EQ(nullptr, GetAnimatorManagerPtr());
    const PlayerLoopCallbacks& hooks = GetPlayerLoopCallbacks();
    InstallAnimatorUpdateHooks();
    EXPECT_NE(nullptr, GetAnimatorManagerPtr());
    const PlayerLoopCallbacks::Function passes[] = {hooks.AnimatorFixedUpdate, hooks.AnimatorFixedUpdateLate,
                                                    hooks.AnimatorUpdate, hooks.AnimatorUpdateLate};
    for (PlayerLoopCallbacks::Function pass : passes)
        EXPECT_NE(nullptr, pass);
    // Four distinct passes, none standing in for another.
    EXPECT_EQ(4u, std::set<PlayerLoopCallbacks::Function>(std::begin(passes), std::end(passes)).size());
    RemoveAnimatorUpdateHooks();
    EXPECT_EQ(nullptr, GetAnimatorManagerPtr());
    for (PlayerLoopCallbacks::Function pass :
         {hooks.AnimatorFixedUpdate, hooks.AnimatorFixedUpdateLate, hooks.AnimatorUpdate, hooks.AnimatorUpdateLate})
        EXPECT_EQ(nullptr, pass);
}
}  // namespace
