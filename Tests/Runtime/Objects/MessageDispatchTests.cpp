// Delivering messages to the components of a game object and to single objects.
#include <gtest/gtest.h>

#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageDispatch.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "TestScene.h"

using Moxel::GameObject;

using MessageDispatch = TestScene;

// Sends engine messages through game objects and straight to single components, then compares the
// lines the recorders leave. A class receives a message through its own handler, an inherited one,
// or a general handler whose check can still decline. TakeEvents also empties the record, so it is
// called after setup to leave just the lines under test.
TEST_F(MessageDispatch, InheritedHandlersAndClassesWithoutHandlers)
{
    GameObject& gameObject = Make("Shelf");
    Add<DerivedRecordingComponent>(gameObject);
    TakeEvents();
    Add<Moxel::Component>(gameObject);  // handles nothing itself
    EXPECT_EQ((std::vector<std::string>{"Shelf OnDidAddComponent Component"}), TakeEvents());

    MessageRegistry& registry = *GameObject::GetMessageHandler();
    // The registry is asked by class and message ID, so an inherited handler must show up under
    // the derived class itself.
    EXPECT_TRUE(registry.HasSupport(DerivedRecordingComponent::kClassID, kOnDidAddComponent.messageID));
    EXPECT_FALSE(registry.HasSupport(Moxel::Component::kClassID, kOnDidAddComponent.messageID));
    EXPECT_FALSE(registry.HasSupport(Transform::kClassID, kOnLayersChanged.messageID));
}

TEST_F(MessageDispatch, AHandlerMayRemoveItsOwnComponent)
{
    GameObject& gameObject = Make("Queue");
    RecordingComponent& first = Add<RecordingComponent>(gameObject);
    Add<RecordingComponent>(gameObject);
    // The callback runs while SetLayer is still walking the components, and it shortens the list
    // under that walk.
    first.onEvent = [&](const std::string& what)
    {
        if (what == "OnLayersChanged")
            gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&first));
    };
    TakeEvents();
    // With the first recorder at index n and the other at n+1, the removal moves the other to n
    // while the walk goes on at n+1.
    gameObject.SetLayer(2);
    first.onEvent = nullptr;
    // The removal is announced to the other one; having moved into the removed
    // one's place, it is passed over by the walk that continues after it.
    EXPECT_EQ((std::vector<std::string>{"Queue OnLayersChanged", "Queue OnDidRemoveComponent RecordingComponent"}),
              TakeEvents());
    EXPECT_EQ(2, gameObject.GetComponentCount());
    // Removing the component only detached it; it is still alive and has to be destroyed here.
    DestroySingleObject(&first);
}

TEST_F(MessageDispatch, SingleObjectsGetOnlyWhatTheirClassHandles)
{
    GameObject& gameObject = Make("Lamp");
    RecordingComponent& component = Add<RecordingComponent>(gameObject);
    TakeEvents();
    MessageData empty;
    // Four sends leave one line: the recorder doesn't handle the second message, the transform
    // doesn't handle the third, and the fourth has no ID.
    SendMessageToObject(component, kOnLayersChanged, empty);
    SendMessageToObject(component, kOnBecameVisible, empty);
    SendMessageToObject(*gameObject.QueryTransform(), kOnLayersChanged, empty);
    SendMessageToObject(component, kOnDestroyedComponent, empty);  // not registered
    EXPECT_EQ((std::vector<std::string>{"Lamp OnLayersChanged"}), TakeEvents());
}

TEST_F(MessageDispatch, AGeneralHandlerTakesScriptMessagesAndItsCheckDecides)
{
    GameObject& gameObject = Make("Customer");
    Add<ScriptLikeComponent>(gameObject);
    TakeEvents();
    MessageData empty;
    gameObject.SendMessageAny(kOnBecameVisible, empty);
    // This message isn't meant for scripts, so the general handler must not see it.
    gameObject.SendMessageAny(kOnDidModifyMesh, empty);
    EXPECT_EQ((std::vector<std::string>{"Customer script OnBecameVisible"}), TakeEvents());

    // The flag is static and outlives the test, so it is set back to true below.
    ScriptLikeComponent::s_WouldHandle = false;
    EXPECT_FALSE(gameObject.WillHandleMessage(kOnBecameVisible));
    ScriptLikeComponent::s_WouldHandle = true;
    EXPECT_TRUE(gameObject.WillHandleMessage(kOnBecameVisible));
    // The check would agree at this point, yet the message never gets as far as the check.
    EXPECT_FALSE(gameObject.WillHandleMessage(kOnDidModifyMesh));
}
