// Animation events delivered to a game object's scripts: the argument each
// parameter kind receives, methods no event can call, every script of the
// game object in component order, coroutines, an inactive game object, and
// immediate destruction refused during the call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeliveryFixture.h"
#include "MessageScripts.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEventInvocation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Tests/Runtime/Animation/StoredClipLayout.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

using messages::Receiver;

namespace
{
// Sends animation events to a scripted receiver and reads what its methods noted in the journal.
// Most tests call InvokeAnimationEvent directly with a prepared event; one goes through a clip,
// which picks the events lying within a step. The journal gathers notes until it is cleared, so
// tests that send several events empty it between them. Reports and the log show what was refused.
class AnimationEventInvocation : public DeliveryTest
{
protected:
    AnimationEventInvocation() : receiver(AddScript<Receiver>(MakeGameObject("Door"))) {}

    // Each argument kind gets a value of its own, so a method that was handed the wrong field
    // notes something else. The object reference, time and options stay at their defaults until a
    // test sets them.
    AnimationEvent Event(const char* function)
    {
        AnimationEvent event;
        event.functionName = function;
        event.data = "creak";
        event.floatParameter = 0.5f;
        event.intParameter = 7;
        return event;
    }

    MonoBehaviour& receiver;
};

struct ArgumentCase
{
    const char* method;
    const char* received;
};

TEST_F(AnimationEventInvocation, EachParameterKindReceivesItsArgument)
{
    const ArgumentCase cases[] = {
        {"NoArgument", "none"},
        {"TakeInt", "int 7"},
        {"TakeFloat", "float 0.5"},
        {"TakeText", "text creak"},
    };
    for (const ArgumentCase& test : cases)
    {
        SCOPED_TRACE(test.method);
        Journal().clear();
        EXPECT_TRUE(InvokeAnimationEvent(Event(test.method), receiver));
        EXPECT_EQ(std::vector<std::string>{test.received}, Journal());
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AnimationEventInvocation, AnObjectParameterReceivesTheReferencedObject)
{
    AnimationEvent event = Event("TakeComponent");
    // The reference is held by instance ID, so it has to be resolved to the live script before the
    // method receives it.
    event.objectReferenceParameter = PPtr<Object>(receiver.GetInstanceID());
    InvokeAnimationEvent(event, receiver);
    EXPECT_EQ(std::vector<std::string>{"component Receiver"}, Journal());
}

TEST_F(AnimationEventInvocation, AnEventParameterSeesTheRecordAndItsSender)
{
    AnimationEvent event = Event("TakeEvent");
    event.time = 1.5f;
    event.objectReferenceParameter = PPtr<Object>(receiver.GetInstanceID());
    event.messageOptions = 1;
    AnimationState state;
    state.Init("Door1Open", nullptr, 0, false, 0.0);
    AnimatorStateInfo stateInfo;
    stateInfo.m_FullPath = 42;
    stateInfo.m_NormalizedTime = 0.25f;
    AnimatorClipInfo liveClip{PPtr<Object>(receiver.GetInstanceID()), 0.75f};
    // No object is expected under this ID, so the clip is noted as 0 while its weight of 0.5 still
    // arrives.
    AnimatorClipInfo goneClip{PPtr<Object>(987654), 0.5f};
    // The part shared by all senders: time, function, text, object, float, int and options. The
    // number after "source" is 0 without a sender, 1 for a legacy state and 2 for an animator.
    const std::string fields = "event 1.5 TakeEvent creak Receiver 0.5 7 1 source ";
    const std::string live = std::to_string(receiver.GetInstanceID());
    struct Case
    {
        const char* sender;
        AnimationState* legacy;
        const AnimatorStateInfo* stateInfo;
        const AnimatorClipInfo* clipInfo;
        std::string noted;
    };
    const Case cases[] = {
        {"none", nullptr, nullptr, nullptr, fields + "0 none info 0 0 clip 0 0"},
        {"legacy", &state, nullptr, nullptr, fields + "1 state info 0 0 clip 0 0"},
        {"animator", nullptr, &stateInfo, &liveClip, fields + "2 none info 42 0.25 clip " + live + " 0.75"},
        {"animator, clip gone", nullptr, &stateInfo, &goneClip, fields + "2 none info 42 0.25 clip 0 0.5"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.sender);
        // The journal is compared whole, so the note of the previous sender has to go first.
        Journal().clear();
        InvokeAnimationEvent(event, receiver, test.legacy, test.stateInfo, test.clipInfo);
        EXPECT_EQ(std::vector<std::string>{test.noted}, Journal());
    }
    // The legacy sender's managed object is made once and kept by the state.
    EXPECT_NE(nullptr, state.GetScriptingObject());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AnimationEventInvocation, AClipFiresTheEventsOfAnAnimatorStep)
{
    StoredClip stored;
    stored.events = {Event("TakeInt"), Event("TakeEvent")};
    stored.events[0].time = 0.5f;
    stored.events[1].time = 1.0f;
    AnimationClip clipObject(kMemBaseObjectId, kCreateAndRegister);
    AnimationClip* clip = &clipObject;
    // The clip gets its events by reading a stored layout, and is awakened only after the read.
    ReadFromBytes<StreamedBinaryRead<false>>(*clip, WriteToBytes(stored));
    clip->AwakeFromLoad(0);
    AnimatorStateInfo stateInfo;
    stateInfo.m_FullPath = 5;
    const AnimatorClipInfo clipInfo{PPtr<Object>(clip->GetInstanceID()), 1.0f};
    // The event sets no object reference, so it is noted as null; the state info's normalized time
    // was left at 0.
    const std::string fromAnimator = "event 1 TakeEvent creak null 0.5 7 0 source 2 none info 5 0 clip " +
                                     std::to_string(clip->GetInstanceID()) + " 1";
    // The step from 0.25 to 1 fires the event at 0.5 and also the one at 1, where it ends. The
    // second flag turns the direction round in the next call. As a step's end counts there and the
    // backward step's start does not, turning round at 1 does not repeat that event.
    clip->FireAnimationEvents(receiver, stateInfo, clipInfo, false, false, 0.25f, 1.0f);
    EXPECT_EQ((std::vector<std::string>{"int 7", fromAnimator}), Journal());
    Journal().clear();
    // Backwards from 1 the event at 1 is where the step starts.
    clip->FireAnimationEvents(receiver, stateInfo, clipInfo, false, true, 1.0f, 0.25f);
    EXPECT_EQ(std::vector<std::string>{"int 7"}, Journal());
}

TEST_F(AnimationEventInvocation, MethodsNoEventFitsAreReportedAndTheOthersStillCalled)
{
    // A second script of the same class on the same game object, to show that a failure on the
    // first does not stop the delivery.
    MonoBehaviour& second = AddScript<Receiver>(receiver.GetGameObject());
    for (const char* method : {"TakeDouble", "TakeTwo"})
    {
        SCOPED_TRACE(method);
        m_Log.Clear();
        Journal().clear();
        // True here does not mean that a method ran: the journal stays empty although the call
        // succeeds.
        EXPECT_TRUE(InvokeAnimationEvent(Event(method), receiver));
        EXPECT_TRUE(Journal().empty());
        const std::string message = std::string("Failed to call AnimationEvent ") + method +
                                    " of class Receiver.\nThe function must have either 0 or 1 parameters and the "
                                    "parameter can only be: string, float, int, enum, Object and AnimationEvent.";
        // One report for each of the two scripts; the next line checks that the second script's is
        // logged against its own ID.
        EXPECT_EQ(2u, m_Log.Count(message));
        EXPECT_TRUE(Reported(message, second.GetInstanceID()));
    }
}

TEST_F(AnimationEventInvocation, EveryScriptOfTheGameObjectIsCalled)
{
    AddScript<Receiver>(receiver.GetGameObject());
    // The event is aimed at one script but reaches its neighbour too, so the same note appears
    // twice.
    InvokeAnimationEvent(Event("TakeInt"), receiver);
    EXPECT_EQ((std::vector<std::string>{"int 7", "int 7"}), Journal());
}

TEST_F(AnimationEventInvocation, AnEnumeratorRunsAsACoroutine)
{
    AnimationEvent event = Event("Countdown");
    event.intParameter = 2;
    InvokeAnimationEvent(event, receiver);
    RunFrame();
    // The first step runs within the invocation, as "countdown 2" stands before "frame"; the next
    // waits for the frame.
    EXPECT_EQ((std::vector<std::string>{"countdown 2", "frame", "countdown 1", "render"}), Journal());
}

TEST_F(AnimationEventInvocation, AnInactiveGameObjectReceivesNothing)
{
    receiver.GetGameObject().SetActive(false);
    // Nobody could receive the event, which the false result tells the caller.
    EXPECT_FALSE(InvokeAnimationEvent(Event("NoArgument"), receiver));
    EXPECT_TRUE(Journal().empty());
}

TEST_F(AnimationEventInvocation, ImmediateDestructionIsRefusedOnlyDuringTheCall)
{
    // The flag has to be clear beforehand, or finding it set during the call would prove nothing.
    ASSERT_FALSE(GetDisableImmediateDestruction());
    InvokeAnimationEvent(Event("NoteDestructionRefused"), receiver);
    EXPECT_EQ(std::vector<std::string>{"destruction refused 1"}, Journal());
    // The refusal must end with the call, or later immediate destruction would be refused as well.
    EXPECT_FALSE(GetDisableImmediateDestruction());
}
}  // namespace
