// Messages to script components: calls by name with an adapted argument and
// their reports, engine messages by kind of argument, disabled scripts, and
// the engine messages a script class asks its game object for, whether its
// registration block lists them or not.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DeliveryFixture.h"
#include "Managed/Engine/YieldInstructions.h"
#include "MessageScripts.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Tests/Support/CollisionModuleStandIns.h"

using messages::Receiver;
using ostrac::ClassOf;

namespace
{
// The boxed class follows from T, so the cases name T explicitly. Box<float>(2.75f) and
// Box<double>(2.5) start from different managed types and exercise different conversions.
template <class T>
ScriptingObjectRef Box(T value)
{
    return ostrac::BoxValue(ClassOf<T>(), &value);
}

class Messages : public DeliveryTest
{
protected:
    Messages() : receiver(AddScript<Receiver>(MakeGameObject("Receiver"))) {}

    // The result tells whether a receiver was found, not whether the method ran well. It is true
    // for a method that throws and false for a name the script lacks.
    bool Send(const char* method, ScriptingObjectPtr argument)
    {
        return SendScriptingMessage(receiver.GetGameObject(), method, argument);
    }

    // Takes the engine's route, with a message descriptor and typed data in place of a method name
    // and a boxed object.
    void SendEngineMessage(const MessageDescriptor& message, MessageData data)
    {
        receiver.GetGameObject().SendMessageAny(message, data);
    }

    MonoBehaviour& receiver;
};

// The argument is a function and not a ready object because the table is initialized before main,
// while the script runtime starts later in the test environment's SetUp. Boxing has to wait until
// a test runs.
struct MessageArgumentCase
{
    const char* description;
    const char* method;
    ScriptingObjectRef (*argument)();
    const char* received;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Conversions to int cut towards zero, so 2.75 gives 2 and -2.75 gives -2. NaN gives 0, and values
// out of range stop at the nearest limit: 2^31 is one too many and becomes 2147483647, while -2^31
// is exactly the lowest int and passes unchanged. An argument for a method without parameters is
// dropped.
const MessageArgumentCase kArgumentCases[] = {
    {"int to int", "TakeInt", [] { return Box<int32_t>(4); }, "int 4"},
    {"int to float", "TakeFloat", [] { return Box<int32_t>(3); }, "float 3"},
    {"int to double", "TakeDouble", [] { return Box<int32_t>(-3); }, "double -3"},
    {"float to double", "TakeDouble", [] { return Box<float>(1.5f); }, "double 1.5"},
    {"double to float", "TakeFloat", [] { return Box<double>(2.5); }, "float 2.5"},
    {"float to int truncates", "TakeInt", [] { return Box<float>(2.75f); }, "int 2"},
    {"negative float to int truncates", "TakeInt", [] { return Box<float>(-2.75f); }, "int -2"},
    {"NaN float to int", "TakeInt", [] { return Box<float>(std::nanf("")); }, "int 0"},
    {"NaN double to int", "TakeInt", [] { return Box<double>(kNaN); }, "int 0"},
    {"1e20 to int", "TakeInt", [] { return Box<double>(1e20); }, "int 2147483647"},
    {"-1e20 to int", "TakeInt", [] { return Box<float>(-1e20f); }, "int -2147483648"},
    {"2^31 to int", "TakeInt", [] { return Box<double>(2147483648.0); }, "int 2147483647"},
    {"-2^31 to int", "TakeInt", [] { return Box<double>(-2147483648.0); }, "int -2147483648"},
    {"string to string", "TakeText", [] { return ScriptingObjectRef(ostrac::String::Create("hello")); }, "text hello"},
    {"value type of the parameter's class", "TakeVector",
     [] {
         return Box<MoxelEngine::Vector3>({1.0f, 2.0f, 3.0f});
     },
     "vector 6"},
    {"anything to object", "TakeObject", [] { return Box<int32_t>(1); }, "object Int32"},
    {"argument to a method without parameters", "NoArgument", [] { return Box<int32_t>(1); }, "none"},
    // The engine leaves these to the managed invoker, which widens numbers.
    {"int to long through InvokeMember", "TakeLong", [] { return Box<int32_t>(5); }, "long 5"},
};

TEST_F(Messages, SendMessageAdaptsItsArgumentToTheParameter)
{
    for (const MessageArgumentCase& test : kArgumentCases)
    {
        SCOPED_TRACE(test.description);
        // Each case is compared with a journal of one entry, so the previous case's note has to go
        // first.
        Journal().clear();
        // Held in a reference for the length of the call, so the boxed value stays alive while the
        // message is delivered.
        ScriptingObjectRef argument = test.argument();
        EXPECT_TRUE(Send(test.method, argument.Get()));
        EXPECT_EQ(std::vector<std::string>{test.received}, Journal());
    }
    EXPECT_TRUE(Reports().empty());
}

// The script instance is itself a Component by inheritance, so it passes unconverted. The note
// shows its actual class, Receiver, and not the parameter's class.
TEST_F(Messages, ASubclassArgumentPassesToAClassParameter)
{
    Send("TakeComponent", receiver.GetInstance());
    EXPECT_EQ(std::vector<std::string>{"component Receiver"}, Journal());
}

// Send still returns true because a method of that name exists. The mismatch surfaces later as an
// exception in the log, and the method body never runs.
TEST_F(Messages, AnIntToAStringParameterGoesThroughInvokeMemberWhichFindsNoMatch)
{
    ScriptingObjectRef five = Box<int32_t>(5);
    EXPECT_TRUE(Send("TakeText", five.Get()));
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(1u, m_Log.Count("MissingMethodException: Method 'Receiver.TakeText' not found."));
}

// A null argument counts as no parameter at all, so TakeInt is one short; a boxed value counts as
// one, so TakeTwo is also one short. The texts differ in "no parameters" and the singular "1
// parameter".
TEST_F(Messages, ACountMismatchIsReportedWithTheTwoLineText)
{
    ScriptingObjectRef one = Box<int32_t>(1);
    Send("TakeInt", nullptr);
    Send("TakeTwo", one.Get());
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(Reported("Failed to call function TakeInt of class Receiver\n"
                         "Calling function TakeInt with no parameters but the function requires 1.",
                         receiver.GetInstanceID()));
    EXPECT_TRUE(Reported("Failed to call function TakeTwo of class Receiver\n"
                         "Calling function TakeTwo with 1 parameter but the function requires 2.",
                         receiver.GetInstanceID()));
}

// An exception does not turn the result false: the script received the message, and the failure
// goes to the log exactly once.
TEST_F(Messages, AThrowingMethodIsLoggedOnceAndAMissingOneFindsNoReceiver)
{
    EXPECT_TRUE(Send("Explode", nullptr));
    EXPECT_EQ(1u, m_Log.Count("exploded"));
    EXPECT_FALSE(Send("Vanish", nullptr));
}

// The first step runs inside Send, before any frame. The first frame brings "countdown 1"; the
// second resumes the coroutine past its last yield, where it ends, so that frame adds its two
// markers alone.
TEST_F(Messages, AMethodReturningAnEnumeratorRunsAsACoroutine)
{
    ScriptingObjectRef two = Box<int32_t>(2);
    Send("Countdown", two.Get());
    RunFrame();
    RunFrame();
    EXPECT_EQ((std::vector<std::string>{"countdown 2", "frame", "countdown 1", "render", "frame", "render"}),
              Journal());
}

// Descriptors are held by address, and the received text is what the script's handler should note
// for the data.
struct EngineMessageCase
{
    const MessageDescriptor* message;
    MessageData data;
    const char* received;
};

TEST_F(Messages, EngineMessagesCarryTheirArgumentByKind)
{
    MessageData paused;
    // The bool travels as an integer with its own type tag, so 1 arrives as true and is noted as
    // "pause 1".
    paused.type = kMessageBoolParameter;
    paused.value = 1;
    const EngineMessageCase cases[] = {
        {&kOnApplicationPause, paused, "pause 1"},
        {&kOnLevelWasLoaded, MessageData::ForInt(3), "level 3"},
        {&kOnJointBreak, MessageData::ForFloat(0.5f), "break 0.5"},
        {&kOnControllerColliderHit, MessageData::ForScriptingObject(receiver.GetInstance()), "hit Receiver"},
    };
    for (const EngineMessageCase& test : cases)
    {
        SCOPED_TRACE(test.message->name);
        Journal().clear();
        SendEngineMessage(*test.message, test.data);
        EXPECT_EQ(std::vector<std::string>{test.received}, Journal());
    }
    EXPECT_TRUE(Reports().empty());
}

// Covers both routes to an unlisted method: Update comes through the frame's update list,
// OnMouseUpAsButton through a send by name.
TEST_F(Messages, MessagesDeclaredInTheClassAndNeverListedAreDelivered)
{
    MonoBehaviour& unlisted = AddScript<messages::Unlisted>(MakeGameObject("Unlisted"));
    Journal().clear();
    RunFrame();
    EXPECT_TRUE(SendScriptingMessage(unlisted.GetGameObject(), "OnMouseUpAsButton", nullptr));
    EXPECT_EQ((std::vector<std::string>{"frame", "update", "render", "mouse up as button"}), Journal());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(Messages, AMismatchedObjectArgumentIsReportedAndNotCalled)
{
    // WaitForEndOfFrame is a yield instruction and no Component, so it cannot be passed to the
    // handler. The call is skipped and the report names both classes.
    ostrac::Ref<MoxelEngine::WaitForEndOfFrame> wrong = MoxelEngine::WaitForEndOfFrame::Create();
    SendEngineMessage(kOnControllerColliderHit, MessageData::ForScriptingObject(wrong.Get()));
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(Reported("OnControllerColliderHit couldn't be called because the expected parameter Component "
                         "doesn't match WaitForEndOfFrame.",
                         receiver.GetInstanceID()));
}

// The physics modules turn the collision records into the scripts' objects.
class CollisionMessages : public Messages
{
protected:
    // The fixture's own modules record each conversion asked of them. The 2D one is also told
    // which class its converted object should have, which is why the script notes
    // WaitForEndOfFrame.
    CollisionMessages()
    {
        SetIPhysics(&m_Physics);
        SetIPhysics2D(&m_Physics2D);
        m_Physics2D.managedClass = ClassOf<MoxelEngine::WaitForEndOfFrame>();
    }
    // The interfaces hold pointers to members of this fixture, so they are cleared here, before
    // those members are destroyed.
    ~CollisionMessages() override
    {
        SetIPhysics(nullptr);
        SetIPhysics2D(nullptr);
    }

    // The record travels as its address in the integer value, and kind tells the receiving side
    // whether it is a 2D or a 3D collision.
    static MessageData CollisionData(int kind, void* record)
    {
        MessageData data;
        data.type = kind;
        data.value = reinterpret_cast<uintptr_t>(record);
        return data;
    }

    RecordingCollisionPhysics m_Physics;
    RecordingCollisionPhysics2D m_Physics2D;
};

TEST_F(CollisionMessages, CollisionRecordsReachTheScriptsThroughThePhysicsModules)
{
    // Plain ints serve as records because the test compares addresses and not contents.
    // OnCollisionEnter takes no parameter, yet its record is still expected in the converted list.
    int record3D = 0;
    int record2D = 0;
    SendEngineMessage(kOnCollisionEnter, CollisionData(kMessageCollisionParameter, &record3D));
    SendEngineMessage(kOnCollisionEnter2D, CollisionData(kMessageCollision2DParameter, &record2D));
    EXPECT_EQ((std::vector<std::string>{"collision", "collision 2D WaitForEndOfFrame"}), Journal());
    EXPECT_EQ(std::vector<Collision*>{reinterpret_cast<Collision*>(&record3D)}, m_Physics.converted);
    EXPECT_EQ(std::vector<Collision2D*>{reinterpret_cast<Collision2D*>(&record2D)}, m_Physics2D.converted);
}

// Collision messages reach a disabled script, while OnWillRenderObject is held back until the
// script is enabled again. The journal is not cleared in between, so the second comparison still
// starts with "collision".
TEST_F(CollisionMessages, ADisabledScriptGetsOnlyTheMessagesForEveryScript)
{
    int record = 0;
    receiver.SetEnabled(false);
    SendEngineMessage(kOnCollisionEnter, CollisionData(kMessageCollisionParameter, &record));
    SendEngineMessage(kOnWillRenderObject, MessageData());
    EXPECT_EQ(std::vector<std::string>{"collision"}, Journal());
    receiver.SetEnabled(true);
    SendEngineMessage(kOnWillRenderObject, MessageData());
    EXPECT_EQ((std::vector<std::string>{"collision", "will render"}), Journal());
}

// The handler declares no parameter, so the null object in the data is no obstacle. "trigger 1" is
// written during delivery and "trigger 2" in the next frame, after which no coroutine is left
// active.
TEST_F(Messages, AnEngineMessageReturningAnEnumeratorRunsAsACoroutine)
{
    SendEngineMessage(kOnTriggerEnter, MessageData::ForObject(nullptr, 56));
    RunFrame();
    EXPECT_EQ((std::vector<std::string>{"trigger 1", "frame", "trigger 2", "render"}), Journal());
    EXPECT_TRUE(receiver.GetActiveCoroutines().empty());
}

TEST_F(Messages, TheSupportedMessageMaskFollowsTheScriptsMethods)
{
    MonoBehaviour& triggerStay = AddScript<messages::TriggerStayOnly>(MakeGameObject("Trigger"));
    MonoBehaviour& many = AddScript<messages::ManyMessages>(MakeGameObject("Many"));
    EXPECT_EQ(0x200u, triggerStay.GetSupportedMessages());
    // The game object's mask is narrowed to the one bit under test, since its other bits are of no
    // interest here.
    EXPECT_EQ(0x200u, triggerStay.GetGameObject().GetSupportedMessages() & 0x200u);
    // The five handlers of ManyMessages add up to 0x193. Receiver's mask is 0x112, although it has
    // more handlers than that mask has bits, so not every handler contributes a bit of its own.
    EXPECT_EQ(0x1u | 0x2u | 0x10u | 0x80u | 0x100u, many.GetSupportedMessages());
    EXPECT_EQ(0x2u | 0x10u | 0x100u, receiver.GetSupportedMessages());
}

TEST_F(Messages, ABehaviourWithoutAnInstanceSupportsAndHandlesNothing)
{
    Moxel::GameObject& gameObject = MakeGameObject("Bare");
    // A null script class gives a component with no managed instance behind it. Queries on it must
    // then answer with an empty mask, a null method or false, without touching an instance.
    auto* bare = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, nullptr, nullptr));
    ASSERT_NE(nullptr, bare);
    EXPECT_EQ(0u, bare->GetSupportedMessages());
    EXPECT_FALSE(gameObject.WillHandleMessage(kOnTriggerEnter));
    EXPECT_EQ(nullptr, bare->FindMethodForMessage("TakeInt"));
    EXPECT_FALSE(SendScriptingMessage(gameObject, "TakeInt", nullptr));
}
}  // namespace
