// The script component before scripts exist: a registered behaviour class
// whose general handler covers the script messages but has nothing to call.
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageRegistry.h"

TEST(MonoBehaviour, IsARegisteredBehaviourWithAGeneralHandler)
{
    EXPECT_EQ(MonoBehaviour::kClassID, Object::StringToClassID("MonoBehaviour"));
    EXPECT_TRUE(Object::ClassDerivesFrom(MonoBehaviour::kClassID, Behaviour::kClassID));
    EXPECT_EQ(Behaviour::kClassID, Object::GetBaseClassID(MonoBehaviour::kClassID));

    MessageRegistry& registry = *Moxel::GameObject::GetMessageHandler();
    // HasSupport asks about the class as a whole and is true for the script messages its general
    // handler covers; kOnDidModifyMesh is not among them. WillHandleMessage below asks about one
    // object, and can be false for the very message the class supports.
    EXPECT_TRUE(registry.HasSupport(MonoBehaviour::kClassID, kOnTriggerEnter.messageID));
    EXPECT_TRUE(registry.HasSupport(MonoBehaviour::kClassID, kOnPreCull.messageID));
    EXPECT_FALSE(registry.HasSupport(MonoBehaviour::kClassID, kOnDidModifyMesh.messageID));

    Moxel::GameObject& gameObject = CreateGameObject("Scripted", "Transform", "MonoBehaviour", nullptr);
    auto* behaviour = static_cast<MonoBehaviour*>(gameObject.QueryComponentExactClassID(MonoBehaviour::kClassID));
    ASSERT_NE(nullptr, behaviour);
    // The component is with the manager as soon as CreateGameObject returns, so the false after
    // SetEnabled(false) shows a removal and not a behaviour that was never added.
    EXPECT_TRUE(behaviour->IsAddedToManager());
    EXPECT_FALSE(gameObject.WillHandleMessage(kOnTriggerEnter));  // no script method to receive it
    behaviour->SetEnabled(false);
    EXPECT_FALSE(behaviour->IsAddedToManager());
    DestroyObjectWithChecks(&gameObject, false);
}
