// The changes an animator hears of by message: its controller's change and
// a clip's change each undo its binding, which the next ensure makes again.
#include <gtest/gtest.h>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Animation/StoredControllerLayout.h"
#include "Tests/Support/GameObjectScene.h"

namespace animator_change_message_tests
{
// Binds one animator to one controller, reports a change to it, and checks that the binding is
// gone until the next ensure brings it back. The reports take two routes: the controller tells its
// own users, or a message goes to the animator's game object. The fixture holds the constant as a
// member because SetController is handed its address.
class AnimatorChangeMessages : public GameObjectScene
{
protected:
    void SetUp() override
    {
        m_Controller = ProduceObject<AnimatorController>();
        m_Controller->SetController(&m_Built.constant, AnimationClipList(2));
        m_Controller->AwakeFromLoad(0);
        m_Animator = static_cast<Animator*>(AddComponent(Make("Clerk"), Animator::kClassID, nullptr));
        m_Animator->SetRuntimeAnimatorController(m_Controller);
    }
    void TearDown() override
    {
        // The controller comes from ProduceObject and not from Make, so the fixture destroys it
        // itself, after the base class has torn the scene down.
        GameObjectScene::TearDown();
        DestroySingleObject(m_Controller);
    }

    controller_fixtures::OneLayerController m_Built{2};
    AnimatorController* m_Controller = nullptr;
    Animator* m_Animator = nullptr;
};

TEST_F(AnimatorChangeMessages, TheControllersChangeAndAClipsChangeEachUndoTheBinding)
{
    struct Case
    {
        const char* what;
        void (*change)(Animator&, AnimatorController&);
    };
    const Case cases[] = {
        {"the controller's change",
         [](Animator&, AnimatorController& controller) { controller.NotifyControllerUsers(); }},
        {"a clip's change",
         [](Animator& animator, AnimatorController&) {
             MessageData none;
             animator.GetGameObject().SendMessageAny(kOnDidModifyMotion, none);
         }},
        {"the avatar's change",
         [](Animator& animator, AnimatorController&) {
             MessageData none;
             animator.GetGameObject().SendMessageAny(kOnDidModifyAvatar, none);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each round must start bound, so this rebuilds what the change of the round before took
        // away. The user count of one also shows that binding again does not register the animator
        // twice.
        ASSERT_TRUE(m_Animator->EnsureEvaluationData());
        EXPECT_EQ(1u, m_Controller->GetControllerUserCount());
        c.change(*m_Animator, *m_Controller);
        EXPECT_FALSE(m_Animator->HasEvaluationMemory());
        // Dropping the memory is not enough: the animator must also have left the controller's
        // user list.
        EXPECT_EQ(0u, m_Controller->GetControllerUserCount());
    }
    // The loop ends unbound, so this last ensure covers binding again after the avatar's change.
    EXPECT_TRUE(m_Animator->EnsureEvaluationData());
}
}  // namespace animator_change_message_tests
