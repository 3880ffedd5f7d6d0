// Events: the order of stored and runtime listeners, adding and removing
// while an invocation runs, invocations started by listeners and listeners
// that throw, and the argument checks of the typed listeners.
#include <gtest/gtest.h>

#include "EventTestScripts.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace
{
using eventscripts::Listener;
using eventscripts::Log;
using MoxelEngine::Events::ArgumentArray;
using MoxelEngine::Events::InvokableCall;
using MoxelEngine::Events::MoxelAction;
using MoxelEngine::Events::MoxelEvent;
using MoxelEngine::Events::PersistentCall;
using MoxelEngine::Events::PersistentListenerMode;
using ostrac::Ref;

// Drives events through Invoke and compares the shared log with the exact sequence of calls
// expected. The fixture empties the log and makes a fresh live listener for each test, so no test
// depends on another's entries. Stored calls are added through eventscripts::Store, runtime ones
// through AddListener, and Raised turns a script exception into a value that can be checked.
// Listeners that must act on the event from inside an invocation are lambdas without captures,
// which reach their objects through static pointers set at the start of the test.
class MoxelEventTest : public testing::Test
{
protected:
    void SetUp() override { Log().clear(); }

    Ref<Listener> m_Listener = Listener::CreateAlive();
};

TEST_F(MoxelEventTest, AnEventWithoutListenersDoesNothing)
{
    Ref<MoxelEvent<>> event = ostrac::New<MoxelEvent<>>();
    Ref<MoxelEvent<float>> floats = ostrac::New<MoxelEvent<float>>();
    // Raised gives null when nothing was thrown, so a false result means the invocation ended
    // normally.
    EXPECT_FALSE(eventscripts::Raised([&] { event->Invoke(); }));
    EXPECT_FALSE(eventscripts::Raised([&] { floats->Invoke(1.0f); }));
    EXPECT_EQ("", Log());
}

TEST_F(MoxelEventTest, StoredListenersRunBeforeRuntimeOnesEachInTheOrderAdded)
{
    Ref<MoxelEvent<>> event = ostrac::New<MoxelEvent<>>();
    // Added first but expected third: both stored calls go ahead of it, even though they join the
    // event later.
    event->AddListener(MoxelAction<>::Create(m_Listener.Get(), &Listener::Pong));
    eventscripts::Store(*event, m_Listener.Get(), "Ping", PersistentListenerMode::Void);
    // Int mode passes the argument kept in the stored call. The event itself has none to give, so
    // the 5 can only come from here.
    eventscripts::Store(*event, m_Listener.Get(), "Count", PersistentListenerMode::Int)->m_Arguments->m_IntArgument = 5;
    event->AddListener(MoxelAction<>::Create(&Listener::Shared));
    event->Invoke();
    EXPECT_EQ("Ping Count(5) Pong Shared ", Log());
}

TEST_F(MoxelEventTest, RuntimeListenersRunInOrderAndRemovalTakesEveryEntryOfTheAction)
{
    Ref<MoxelEvent<int32_t>> event = ostrac::New<MoxelEvent<int32_t>>();
    Ref<Listener> other = Listener::CreateAlive();
    // Both actions use the same method and differ only in their target, which has to be enough to
    // keep them apart on removal.
    auto a = MoxelAction<int32_t>::Create(m_Listener.Get(), &Listener::Count);
    auto b = MoxelAction<int32_t>::Create(other.Get(), &Listener::Count);
    event->AddListener(a);
    event->AddListener(b);
    // The same action may be added twice and then runs twice, giving three calls in total.
    event->AddListener(a);
    event->Invoke(1);
    EXPECT_EQ("Count(1) Count(1) Count(1) ", Log());

    // The same target and method, made again, names the same listener.
    event->RemoveListener(MoxelAction<int32_t>::Create(m_Listener.Get(), &Listener::Count));
    Log().clear();
    event->Invoke(2);
    EXPECT_EQ("Count(2) ", Log());
    // One removal took both entries of the first action, which leaves the one for the other
    // listener.
    EXPECT_EQ(1, event->GetCalls()->GetRuntimeCount());

    // Removing an action that was never added changes nothing and raises nothing.
    event->RemoveListener(MoxelAction<int32_t>::Create(+[](int32_t) {}));
    EXPECT_EQ(1, event->GetCalls()->GetRuntimeCount());
    event->RemoveListener(b);
    EXPECT_EQ(0, event->GetCalls()->GetRuntimeCount());
}

TEST_F(MoxelEventTest, ARemovedStoredMethodStaysAndADelegateOfTheRegisteredMethodMatchesTheMemberFunction)
{
    Ref<MoxelEvent<>> event = ostrac::New<MoxelEvent<>>();
    eventscripts::Store(*event, m_Listener.Get(), "Ping", PersistentListenerMode::Void);
    const ostrac::Method* ping = ostrac::ClassOf<Listener>()->FindMethod("Ping", 0, 0);
    // Made from the registered method, while the removal below names the C++ member function. The
    // two have to compare equal for the runtime entry to go.
    event->AddListener(MoxelAction<>::CreateDelegate(m_Listener.Get(), ping));
    event->RemoveListener(MoxelAction<>::Create(m_Listener.Get(), &Listener::Ping));
    event->Invoke();
    // One Ping is left, from the stored call: it has the same target and method as the removed
    // action, but RemoveListener reaches only runtime listeners.
    EXPECT_EQ("Ping ", Log());
    EXPECT_EQ(0, event->GetCalls()->GetRuntimeCount());
}

TEST_F(MoxelEventTest, ChangesDuringAnInvocationTakeEffectFromTheNextOne)
{
    Ref<MoxelEvent<>> event = ostrac::New<MoxelEvent<>>();
    // The listener below must convert to a plain function pointer, which a lambda with captures
    // cannot do, so it finds its objects through statics.
    static MoxelEvent<>* s_Event = nullptr;
    static Listener* s_Target = nullptr;
    s_Event = event.Get();
    s_Target = m_Listener.Get();
    auto pong = MoxelAction<>::Create(m_Listener.Get(), &Listener::Pong);
    static MoxelAction<>* s_Pong = pong.Get();
    // The initialiser above runs only the first time the test is executed in a process. This
    // assignment renews the pointer when the test is repeated.
    s_Pong = pong.Get();
    // Adds Ping and removes Pong, which still runs in this invocation.
    event->AddListener(MoxelAction<>::Create(+[] {
        Log() += "Edit ";
        s_Event->AddListener(MoxelAction<>::Create(s_Target, &Listener::Ping));
        s_Event->RemoveListener(Ref<MoxelAction<>>(s_Pong));
    }));
    event->AddListener(pong);
    event->Invoke();
    // Ping was added before Pong's turn came and still does not run, while the removed Pong does.
    EXPECT_EQ("Edit Pong ", Log());
    Log().clear();
    event->Invoke();
    // The second run adds Ping once more, yet only one Ping is logged, because the new entry again
    // has to wait for the next invocation.
    EXPECT_EQ("Edit Ping ", Log());
}

TEST_F(MoxelEventTest, ListenersRemovedDuringAnInvocationStillRunThoughOnlyTheListsHeldThem)
{
    // The first listener removes the two after it, one at a time (each
    // removal replaces the list); they are held by nothing but the lists
    // and still run in this invocation, after the stored call.
    static MoxelEvent<int32_t>* s_Event = nullptr;
    // These are raw pointers and keep nothing alive; the references held in the test body have to
    // outlast both invocations.
    static Listener* s_First = nullptr;
    static Listener* s_Second = nullptr;
    Ref<Listener> second = Listener::CreateAlive();
    Ref<MoxelEvent<int32_t>> event = ostrac::New<MoxelEvent<int32_t>>();
    s_Event = event.Get();
    s_First = m_Listener.Get();
    s_Second = second.Get();
    // EventDefined passes the argument of Invoke on, so the stored Count logs 4 first and 5 later.
    eventscripts::Store(*event, m_Listener.Get(), "Count", PersistentListenerMode::EventDefined);
    event->AddListener(MoxelAction<int32_t>::Create(+[](int32_t) {
        Log() += "Clear ";
        s_Event->RemoveListener(MoxelAction<int32_t>::Create(s_First, &Listener::Count));
        s_Event->RemoveListener(MoxelAction<int32_t>::Create(s_Second, &Listener::Count));
    }));
    event->AddListener(MoxelAction<int32_t>::Create(m_Listener.Get(), &Listener::Count));
    event->AddListener(MoxelAction<int32_t>::Create(second.Get(), &Listener::Count));
    event->Invoke(4);
    EXPECT_EQ("Count(4) Clear Count(4) Count(4) ", Log());
    // The clearing listener is the one left. The stored call is not part of this count.
    EXPECT_EQ(1, event->GetCalls()->GetRuntimeCount());

    Log().clear();
    // The removals run again and find nothing to remove, which must leave the invocation
    // undisturbed.
    event->Invoke(5);
    EXPECT_EQ("Count(5) Clear ", Log());
}

TEST_F(MoxelEventTest, AnInvocationStartedByAListenerRunsOnceAndLeavesTheOuterOneWhole)
{
    // Listeners: Reenter (invokes the event again once, with 2), then Count.
    // Each invocation has its own snapshot and arguments: the inner one runs
    // both listeners with 2, the outer one goes on to Count with 1.
    static MoxelEvent<int32_t>* s_Event = nullptr;
    static int s_Depth = 0;
    Ref<MoxelEvent<int32_t>> event = ostrac::New<MoxelEvent<int32_t>>();
    s_Event = event.Get();
    // Reset for the same reason as the pointer: the static's initialiser runs once in a process,
    // and a leftover count would keep the listener from starting the inner invocation.
    s_Depth = 0;
    event->AddListener(MoxelAction<int32_t>::Create(+[](int32_t value) {
        Log() += "Reenter(" + std::to_string(value) + ") ";
        // The count goes up before the inner Invoke starts, so the inner run sees 1 and does not
        // start a third.
        if (s_Depth++ == 0)
            s_Event->Invoke(2);
    }));
    event->AddListener(MoxelAction<int32_t>::Create(m_Listener.Get(), &Listener::Count));
    event->Invoke(1);
    EXPECT_EQ("Reenter(1) Reenter(2) Count(2) Count(1) ", Log());

    Log().clear();
    // The depth is 2 by now, so no inner invocation starts. The single pair of entries shows that
    // nothing of the nested run is left over.
    event->Invoke(3);
    EXPECT_EQ("Reenter(3) Count(3) ", Log());
}

TEST_F(MoxelEventTest, AThrowingListenerEndsTheInvocationAndLeavesNothingForTheNext)
{
    Ref<MoxelEvent<>> event = ostrac::New<MoxelEvent<>>();
    event->AddListener(MoxelAction<>::Create(m_Listener.Get(), &Listener::Ping));
    event->AddListener(MoxelAction<>::Create(m_Listener.Get(), &Listener::Boom));
    event->AddListener(MoxelAction<>::Create(m_Listener.Get(), &Listener::Pong));
    // The exception leaves Invoke at Boom, so Pong, added after it, is not reached and the log
    // stops at Ping.
    Ref<ostrac::Exception> raised = eventscripts::Raised([&] { event->Invoke(); });
    ASSERT_TRUE(raised);
    EXPECT_EQ("boom", eventscripts::MessageOf(raised.Get()));
    EXPECT_EQ("Ping ", Log());

    event->RemoveListener(MoxelAction<>::Create(m_Listener.Get(), &Listener::Boom));
    Log().clear();
    // The same event is used again after the failure. Each remaining listener runs once from the
    // beginning, with no late Pong from the broken run.
    event->Invoke();
    EXPECT_EQ("Ping Pong ", Log());
}

TEST_F(MoxelEventTest, CombinedActionsRunInTheOrderCombined)
{
    auto first = MoxelAction<bool>::Create(m_Listener.Get(), &Listener::Flag);
    // This is already a chain of two, so combining it with the first action checks that a chain is
    // appended whole and in order.
    auto second = MoxelAction<bool>::Combine(MoxelAction<bool>::Create(+[](bool) { Log() += "Second "; }),
                                             MoxelAction<bool>::Create(+[](bool) { Log() += "Third "; }));
    Ref<MoxelEvent<bool>> event = ostrac::New<MoxelEvent<bool>>();
    // The event receives one action here, and invoking that one entry runs all three parts.
    event->AddListener(MoxelAction<bool>::Combine(first, second));
    event->Invoke(true);
    EXPECT_EQ("Flag(true) Second Third ", Log());
}

TEST_F(MoxelEventTest, EventsOfTwoToFourArgumentsPassThemInOrder)
{
    Ref<MoxelEvent<int32_t, float, bool, ostrac::String*>> event =
        ostrac::New<MoxelEvent<int32_t, float, bool, ostrac::String*>>();
    event->AddListener(
        MoxelAction<int32_t, float, bool, ostrac::String*>::Create(+[](int32_t a, float b, bool c, ostrac::String* d) {
            // The four arguments have different types and print differently, so one passed in the
            // wrong place would change the text.
            Log() += std::to_string(a) + " " + std::to_string(b) + " " + (c ? "true " : "false ") + d->ToUtf8().c_str();
        }));
    // The event gets a raw pointer to the string; this reference keeps the string alive during the
    // call.
    Ref<ostrac::String> text = ostrac::String::Create("four");
    event->Invoke(1, 2.5f, true, text.Get());
    EXPECT_EQ("1 2.500000 true four", Log());
    // The runtime name of a generic class ends in a backtick and the number of its type arguments.
    EXPECT_STREQ("MoxelEvent`4", event->GetClass()->GetName());
}

TEST_F(MoxelEventTest, ListenerChecksRaiseTheRuntimeExceptionsWithTheirTexts)
{
    using Call = InvokableCall<int32_t>;
    const ostrac::Method* count = ostrac::ClassOf<Listener>()->FindMethod("Count", 1, 0);
    // Takes a float, so it cannot be bound to a call whose argument is an integer; it serves the
    // row about an unfit method.
    const ostrac::Method* scale = ostrac::ClassOf<Listener>()->FindMethod("Scale", 1, 0);
    Ref<Call> call = ostrac::New<Call>(m_Listener.Get(), count);
    Ref<ostrac::String> text = ostrac::String::Create("x");
    float wrong = 1.5f;
    // Boxed as a float to offer an object of the wrong value type; the message is expected to name
    // both Single and Int32.
    Ref<ostrac::Object> boxedFloat = ostrac::BoxValue(ostrac::ClassOf<float>(), &wrong);

    // One row for each failure: what to run, and the exact class and text expected. When both
    // target and function are null, the target is the one reported.
    struct Case
    {
        const char* name;
        std::function<void()> run;
        ostrac::Class* expectedClass;
        const char* expectedMessage;
    };
    // Both slots stay null, yet the expected error is about the size, so the length has to be
    // checked before the values.
    ArgumentArray two = ArgumentArray::Create(2);
    ArgumentArray wrongType = ArgumentArray::Create(1);
    wrongType[0] = boxedFloat;
    // A null where a value type is needed gives a NullReferenceException with an empty message,
    // not the wrong-type text.
    ArgumentArray nullValue = ArgumentArray::Create(1);
    ArgumentArray wrongString = ArgumentArray::Create(1);
    wrongString[0] = text;
    const Case cases[] = {
        {"size", [&] { call->Invoke(two); }, ostrac::ClassOf<ostrac::ArgumentException>(),
         "Passed argument 'args' is invalid size. Expected size is 1"},
        {"type", [&] { call->Invoke(wrongType); }, ostrac::ClassOf<ostrac::ArgumentException>(),
         "Passed argument 'args[0]' is of the wrong type. Type:System.Single Expected:System.Int32"},
        {"reference type", [&] { call->Invoke(wrongString); }, ostrac::ClassOf<ostrac::ArgumentException>(),
         "Passed argument 'args[0]' is of the wrong type. Type:System.String Expected:System.Int32"},
        {"null value", [&] { call->Invoke(nullValue); }, ostrac::ClassOf<ostrac::NullReferenceException>(), ""},
        {"no target", [&] { ostrac::New<Call>(nullptr, count); }, ostrac::ClassOf<ostrac::ArgumentNullException>(),
         "Value cannot be null.\nParameter name: target"},
        {"no function", [&] { ostrac::New<Call>(m_Listener.Get(), nullptr); },
         ostrac::ClassOf<ostrac::ArgumentNullException>(), "Value cannot be null.\nParameter name: function"},
        {"neither", [&] { ostrac::New<Call>(nullptr, nullptr); }, ostrac::ClassOf<ostrac::ArgumentNullException>(),
         "Value cannot be null.\nParameter name: target"},
        {"unfit method", [&] { ostrac::New<Call>(m_Listener.Get(), scale); },
         ostrac::ClassOf<ostrac::ArgumentException>(),
         "Cannot bind to the target method because its signature or security transparency is not compatible with "
         "that of the delegate type."},
        {"remove no action", [&] { ostrac::New<MoxelEvent<int32_t>>()->RemoveListener(nullptr); },
         ostrac::ClassOf<ostrac::NullReferenceException>(), ""},
        {"add no action",
         [&] {
             Ref<MoxelEvent<int32_t>> event = ostrac::New<MoxelEvent<int32_t>>();
             event->AddListener(nullptr);
             // The row covers adding and invoking together, so it does not settle which of the two
             // raises the exception.
             event->Invoke(1);
         },
         ostrac::ClassOf<ostrac::NullReferenceException>(), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ref<ostrac::Exception> raised = eventscripts::Raised(c.run);
        ASSERT_TRUE(raised);
        // The classes are compared for identity. ArgumentNullException derives from
        // ArgumentException, so a check that accepted derived classes would mix up these rows.
        EXPECT_EQ(c.expectedClass, raised->GetClass());
        EXPECT_EQ(c.expectedMessage, eventscripts::MessageOf(raised.Get()));
    }
    // No row got as far as running the listener, so every check comes before the call.
    EXPECT_EQ("", Log());

    ArgumentArray fits = ArgumentArray::Create(1);
    int32_t seven = 7;
    // An argument of the right type in an array of the right size is unboxed and delivered, which
    // shows that the same call object still works after the failures.
    fits[0] = ostrac::BoxValue(ostrac::ClassOf<int32_t>(), &seven);
    call->Invoke(fits);
    EXPECT_EQ("Count(7) ", Log());
}

// A registered method taking exactly the action's arguments is called
// directly, one taking a base class of an argument through the argument
// array; either way the chain runs in order after the actions it was
// combined from are gone, and a missing target raises at the call.
TEST_F(MoxelEventTest, RegisteredMethodActionsActAsMemberOnesWhicheverWayTheyAreCalled)
{
    const ostrac::Method* count = ostrac::ClassOf<Listener>()->FindMethod("Count", 1, 0);
    const ostrac::Method* take = ostrac::ClassOf<Listener>()->FindMethod("Take", 1, 0);
    Ref<Listener> second = Listener::CreateAlive();
    Ref<eventscripts::DerivedListener> derived = eventscripts::DerivedListener::CreateAlive();
    // Declared outside the block so that the combined action is the only one still held when it is
    // invoked.
    Ref<MoxelAction<int32_t>> counts;
    {
        Ref<MoxelAction<int32_t>> direct = MoxelAction<int32_t>::CreateDelegate(m_Listener.Get(), count);
        Ref<MoxelAction<int32_t>> member = MoxelAction<int32_t>::Create(second.Get(), &Listener::Count);
        // The method is looked up on the derived class, so the delegate must reach the Count
        // declared there and log DerivedCount.
        Ref<MoxelAction<int32_t>> overridden = MoxelAction<int32_t>::CreateDelegate(
            derived.Get(), ostrac::ClassOf<eventscripts::DerivedListener>()->FindMethod("Count", 1, 0));
        // The inner pair is combined first and the overridden method appended, which fixes the
        // order of the three entries.
        counts = MoxelAction<int32_t>::Combine(MoxelAction<int32_t>::Combine(direct, member), overridden);
    }
    counts->Invoke(3);
    EXPECT_EQ("Count(3) Count(3) DerivedCount(3) ", Log());

    Log().clear();
    Ref<eventscripts::Texture> texture = ostrac::New<eventscripts::Texture>();
    // Take accepts the base class Object while the action passes a Texture, so the parameter types
    // are not identical and this action goes through the argument array.
    Ref<MoxelAction<eventscripts::Texture*>> byArray =
        MoxelAction<eventscripts::Texture*>::CreateDelegate(m_Listener.Get(), take);
    // Here the action's argument type is the parameter type itself, so the same method is called
    // directly.
    Ref<MoxelAction<MoxelEngine::Object*>> direct =
        MoxelAction<MoxelEngine::Object*>::CreateDelegate(m_Listener.Get(), take);
    byArray->Invoke(texture.Get());
    direct->Invoke(texture.Get());
    // A null reference is a valid argument and reaches the method, unlike a null given for a value
    // type.
    direct->Invoke(nullptr);
    EXPECT_EQ("Take(Texture) Take(Texture) Take(null) ", Log());

    // The delegate can be made without a target; the expected exception is a
    // NullReferenceException, not the ArgumentNullException that the constructor of InvokableCall
    // raises.
    const Ref<ostrac::Exception> raisedDirect =
        eventscripts::Raised([&] { MoxelAction<int32_t>::CreateDelegate(nullptr, count)->Invoke(1); });
    const Ref<ostrac::Exception> raisedByArray = eventscripts::Raised(
        [&] { MoxelAction<eventscripts::Texture*>::CreateDelegate(nullptr, take)->Invoke(texture.Get()); });
    ASSERT_TRUE(raisedDirect);
    ASSERT_TRUE(raisedByArray);
    EXPECT_EQ(ostrac::ClassOf<ostrac::NullReferenceException>(), raisedDirect->GetClass());
    EXPECT_EQ(ostrac::ClassOf<ostrac::NullReferenceException>(), raisedByArray->GetClass());
    // The log is unchanged since the last check, so neither call without a target reached its
    // method.
    EXPECT_EQ("Take(Texture) Take(Texture) Take(null) ", Log());
}

TEST_F(MoxelEventTest, AListenerWithoutATargetIsSkippedAndAStaticOneRuns)
{
    // A delegate bound to an instance method with no target is not called.
    const ostrac::Method* ping = ostrac::ClassOf<Listener>()->FindMethod("Ping", 0, 0);
    Ref<MoxelEvent<>> event = ostrac::New<MoxelEvent<>>();
    // Invoking such an action directly raises an exception, as the test above shows. Inside an
    // event it is passed over, and the listener after it still runs.
    event->AddListener(MoxelAction<>::CreateDelegate(nullptr, ping));
    // A static method has no target by nature, so the skip must not be decided by the null target
    // alone.
    event->AddListener(MoxelAction<>::Create(&Listener::Shared));
    event->Invoke();
    EXPECT_EQ("Shared ", Log());
}
} // namespace
