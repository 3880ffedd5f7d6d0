// Stored calls: which method each mode binds and what it passes, the calls
// that make no listener, the lookup along the class chain, rebuilding after
// a load, and the tidying of stored type names.
#include <gtest/gtest.h>

#include "EventTestScripts.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace
{
using eventscripts::DerivedListener;
using eventscripts::Listener;
using eventscripts::Log;
using MoxelEngine::Events::MoxelAction;
using MoxelEngine::Events::MoxelEvent;
using MoxelEngine::Events::MoxelEventBase;
using MoxelEngine::Events::MoxelEventCallState;
using MoxelEngine::Events::PersistentCall;
using MoxelEngine::Events::PersistentListenerMode;
using ostrac::Ref;

// Each test stores calls on an event with eventscripts::Store and raises it with Invoke; the
// listeners write to one shared Log. The tests compare the whole log text, so a missing call, an
// extra one, a wrong order or a wrong argument fails the same comparison.
class PersistentCallTest : public testing::Test
{
protected:
    // The log outlives a single test, so it is emptied here. Member initialisers run before SetUp,
    // so text written while m_Listener was created is dropped too.
    void SetUp() override { Log().clear(); }

    Ref<Listener> m_Listener = Listener::CreateAlive();
};

TEST_F(PersistentCallTest, EachModeBindsItsMethodAndPassesItsArgument)
{
    // fill is a plain function pointer, so the lambdas in the table must capture nothing.
    struct Case
    {
        const char* method;
        PersistentListenerMode mode;
        void (*fill)(MoxelEngine::Events::ArgumentCache& arguments);
        const char* expected;
    };
    // The event is raised with 7 in each row. The Float row still logs 2.5, its stored argument,
    // and only the EventDefined row logs the 7.
    const Case cases[] = {
        {"Scale", PersistentListenerMode::Float, [](auto& a) { a.m_FloatArgument = 2.5f; }, "Scale(2.500000) "},
        {"Scale", PersistentListenerMode::EventDefined, [](auto&) {}, "Scale(7.000000) "},
        {"Ping", PersistentListenerMode::Void, [](auto&) {}, "Ping "},
        {"Count", PersistentListenerMode::Int, [](auto& a) { a.m_IntArgument = -4; }, "Count(-4) "},
        {"Flag", PersistentListenerMode::Bool, [](auto& a) { a.m_BoolArgument = true; }, "Flag(true) "},
        {"Name", PersistentListenerMode::String, [](auto& a) { a.m_StringArgument = ostrac::String::Create("shelf"); },
         "Name(shelf) "},
        {"Name", PersistentListenerMode::String, [](auto&) {}, "Name(null) "},
        // A stored Int call finds no method taking a float: the lookup is by exact parameter type.
        {"Scale", PersistentListenerMode::Int, [](auto&) {}, ""},
        {"Count", static_cast<PersistentListenerMode>(9), [](auto&) {}, ""},
        // Static methods are never found for a stored call.
        {"Shared", PersistentListenerMode::Void, [](auto&) {}, ""},
        {"NoSuchMethod", PersistentListenerMode::Void, [](auto&) {}, ""},
        {"", PersistentListenerMode::Void, [](auto&) {}, ""},
    };
    for (const Case& c : cases)
    {
        // Several rows share a method name, so the trace also carries the mode. The two Name rows
        // still read alike in a failure message.
        SCOPED_TRACE(testing::Message() << c.method << " in mode " << static_cast<int>(c.mode));
        // SetUp runs once for the whole test, not once per row.
        Log().clear();
        // A fresh event per row keeps the calls stored by earlier rows from running again.
        Ref<MoxelEvent<float>> event = ostrac::New<MoxelEvent<float>>();
        // The argument has to be filled in before Invoke, because a listener copies the cached
        // value when it is built.
        c.fill(*eventscripts::Store(*event, m_Listener.Get(), c.method, c.mode)->m_Arguments);
        // A method that can't be found, or a mode outside the known ones, must be skipped quietly:
        // no row may raise.
        EXPECT_FALSE(eventscripts::Raised([&] { event->Invoke(7.0f); }));
        EXPECT_EQ(c.expected, Log());
    }
}

TEST_F(PersistentCallTest, CallsThatAreOffOrWhoseTargetIsGoneMakeNoListener)
{
    struct Case
    {
        MoxelEventCallState state;
        bool destroyed;
        bool runs;
    };
    const Case cases[] = {
        {MoxelEventCallState::RuntimeOnly, false, true},
        {MoxelEventCallState::EditorAndRuntime, false, true},
        {MoxelEventCallState::Off, false, false},
        {MoxelEventCallState::RuntimeOnly, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.state) << (c.destroyed ? " destroyed" : ""));
        Log().clear();
        Ref<Listener> target = Listener::CreateAlive();
        Ref<MoxelEvent<>> event = ostrac::New<MoxelEvent<>>();
        eventscripts::Store(*event, target.Get(), "Ping", PersistentListenerMode::Void)->m_CallState = c.state;
        // The second call has a live target and is stored after the one under test. Its "Pong " in
        // each row shows that skipping the first call does not stop the later ones.
        eventscripts::Store(*event, m_Listener.Get(), "Pong", PersistentListenerMode::Void);
        // Destroy happens between storing and raising. The Ref still points at the object, so a
        // target that is merely non-null is not enough for its call to run.
        if (c.destroyed)
            eventscripts::Destroy(*target);
        EXPECT_FALSE(eventscripts::Raised([&] { event->Invoke(); }));
        EXPECT_EQ(c.runs ? "Ping Pong " : "Pong ", Log());
    }
}

TEST_F(PersistentCallTest, TheLookupPrefersTheDerivedClassAndRejectsAClassParameterWhereAPrimitiveIsAsked)
{
    Ref<DerivedListener> derived = DerivedListener::CreateAlive();
    Ref<MoxelEvent<>> event = ostrac::New<MoxelEvent<>>();
    // Both classes can answer to Count with an int; "DerivedCount(3)" in the log shows that the
    // search starts at the object's own class.
    eventscripts::Store(*event, derived.Get(), "Count", PersistentListenerMode::Int)->m_Arguments->m_IntArgument = 3;
    // The derived Scale takes an object: found for a float by assignment, refused, and the base's Scale bound.
    eventscripts::Store(*event, derived.Get(), "Scale", PersistentListenerMode::Float)->m_Arguments->m_FloatArgument =
        1.0f;
    event->Invoke();
    EXPECT_EQ("DerivedCount(3) Scale(1.000000) ", Log());

    // The lookup takes parameter types as a pointer and a count, so each class pointer needs a
    // local whose address can be passed as a list of one.
    ostrac::Class* floatClass = ostrac::ClassOf<float>();
    ostrac::Class* objectClass = ostrac::ClassOf<ostrac::Object>();
    Ref<ostrac::String> scale = ostrac::String::Create("Scale");
    // GetClass on the method found tells which class declares it. The name and target are the same
    // in both lookups, and only the parameter type moves the result from Listener to
    // DerivedListener.
    EXPECT_EQ(ostrac::ClassOf<Listener>(),
              MoxelEventBase::GetValidMethodInfo(derived.Get(), scale.Get(), {&floatClass, 1})->GetClass());
    EXPECT_EQ(ostrac::ClassOf<DerivedListener>(),
              MoxelEventBase::GetValidMethodInfo(derived.Get(), scale.Get(), {&objectClass, 1})->GetClass());
    Ref<ostrac::Exception> raised =
        eventscripts::Raised([&] { MoxelEventBase::GetValidMethodInfo(nullptr, scale.Get(), {}); });
    // The null check comes first, so a lookup that raised nothing fails the test instead of
    // dereferencing null.
    EXPECT_TRUE(raised && raised->GetClass() == ostrac::ClassOf<ostrac::NullReferenceException>());
}

TEST_F(PersistentCallTest, ObjectCallsPassTheCachedObjectOnlyWhenItIsOfTheStoredType)
{
    Ref<eventscripts::Texture> texture = ostrac::New<eventscripts::Texture>();
    texture->m_CachedPtr = texture.Get();
    Ref<eventscripts::Other> other = ostrac::New<eventscripts::Other>();
    other->m_CachedPtr = other.Get();
    struct Case
    {
        MoxelEngine::Object* cached;
        const char* typeName;
        const char* expected;
    };
    // The type name chooses the method, and the cached object is then checked against that type.
    // With Texture stored and an Other cached, the call still runs but passes null; the mismatch
    // does not drop it.
    const Case cases[] = {
        {texture.Get(), "EventTests.Texture, EventTests", "Take(Texture) "},
        {other.Get(), "EventTests.Texture, EventTests", "Take(null) "},
        // An unresolvable name looks for a method taking MoxelEngine.Object.
        {other.Get(), "EventTests.Missing, EventTests", "Take(Other) "},
        {texture.Get(), "", "Take(Texture) "},
        {nullptr, "", "Take(null) "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typeName);
        Log().clear();
        Ref<MoxelEvent<>> event = ostrac::New<MoxelEvent<>>();
        Ref<PersistentCall> call =
            eventscripts::Store(*event, m_Listener.Get(), "Take", PersistentListenerMode::Object);
        call->m_Arguments->m_ObjectArgument = c.cached;
        call->m_Arguments->m_ObjectArgumentAssemblyTypeName = ostrac::String::Create(c.typeName);
        EXPECT_FALSE(eventscripts::Raised([&] { event->Invoke(); }));
        EXPECT_EQ(c.expected, Log());
    }
}

TEST_F(PersistentCallTest, ALoadRebuildsTheStoredListenersAndKeepsTheRuntimeOnes)
{
    Ref<MoxelEvent<>> event = ostrac::New<MoxelEvent<>>();
    Ref<PersistentCall> call = eventscripts::Store(*event, m_Listener.Get(), "Count", PersistentListenerMode::Int);
    call->m_Arguments->m_IntArgument = 1;
    // The runtime listener is added before the first Invoke, yet Pong follows Count each time:
    // stored listeners run ahead of runtime ones.
    event->AddListener(MoxelAction<>::Create(m_Listener.Get(), &Listener::Pong));
    event->Invoke();
    // The cached value was read when the listener was built.
    call->m_Arguments->m_IntArgument = 2;
    event->Invoke();
    // Marks the stored listeners for rebuilding, so the next Invoke logs Count(2) where the second
    // still logged Count(1). Pong appears once per Invoke, neither lost nor doubled by the
    // rebuild.
    event->OnAfterDeserialize();
    event->Invoke();
    EXPECT_EQ("Count(1) Pong Count(1) Pong Count(2) Pong ", Log());
}

TEST_F(PersistentCallTest, ABuildThatFailedPartWayIsBuiltAgainWithoutDoublingTheListeners)
{
    Ref<MoxelEvent<>> event = ostrac::New<MoxelEvent<>>();
    eventscripts::Store(*event, m_Listener.Get(), "Ping", PersistentListenerMode::Void);
    Ref<PersistentCall> broken = eventscripts::Store(*event, m_Listener.Get(), "Count", PersistentListenerMode::Int);
    // With no argument cache the build gets past Ping and then raises at Count, which leaves it
    // half done.
    broken->m_Arguments = nullptr;
    // Two attempts are needed: the second shows that a failed build is tried again and not taken
    // as finished.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        Ref<ostrac::Exception> raised = eventscripts::Raised([&] { event->Invoke(); });
        // ASSERT, not EXPECT, because the next line dereferences raised.
        ASSERT_TRUE(raised);
        EXPECT_EQ(ostrac::ClassOf<ostrac::NullReferenceException>(), raised->GetClass());
    }
    broken->m_Arguments = ostrac::New<MoxelEngine::Events::ArgumentCache>();
    event->Invoke();
    // A single Ping proves two things: the failed attempts ran no listener, and the Ping listeners
    // they had built were discarded before the final build. Count(0) comes from the new cache's
    // default integer.
    EXPECT_EQ("Ping Count(0) ", Log());
}

TEST_F(PersistentCallTest, StoredTypeNamesKeepOnlyTheTypeAndAssemblyNames)
{
    struct Case
    {
        const char* stored;
        const char* tidied;
    };
    // The second row has a malformed version number and is cut at the same place, so tidying must
    // not depend on the version being well formed.
    const Case cases[] = {
        {"EventTests.Texture, EventTests, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
         "EventTests.Texture, EventTests"},
        {"MoxelEngine.Object, MoxelEngine, Version=12.3x4.5, Culture=en", "MoxelEngine.Object, MoxelEngine"},
        {"EventTests.Texture, EventTests", "EventTests.Texture, EventTests"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        Ref<MoxelEngine::Events::ArgumentCache> arguments = ostrac::New<MoxelEngine::Events::ArgumentCache>();
        arguments->m_ObjectArgumentAssemblyTypeName = ostrac::String::Create(c.stored);
        arguments->OnBeforeSerialize();
        // The result is copied into a std::string so that the text is compared; two char pointers
        // would be compared by address.
        EXPECT_EQ(c.tidied,
                  std::string(ostrac::StringToUtf8(arguments->moxelObjectArgumentAssemblyTypeName()).c_str()));
    }
}

TEST_F(PersistentCallTest, AnOverlongStoredTypeNameIsNeitherTidiedNorResolved)
{
    // A resolvable name padded past the bound: left as stored, and the
    // object call falls back to MoxelEngine.Object.
    const std::string padded = "EventTests.Texture, EventTests, Culture=neutral" + std::string(1100, ' ');
    // An Other is cached on purpose. Had the padded name resolved to Texture, the mismatch would
    // have logged "Take(null) "; "Take(Other) " shows that the fallback was used.
    Ref<eventscripts::Other> other = ostrac::New<eventscripts::Other>();
    other->m_CachedPtr = other.Get();
    Ref<MoxelEvent<>> event = ostrac::New<MoxelEvent<>>();
    Ref<PersistentCall> call = eventscripts::Store(*event, m_Listener.Get(), "Take", PersistentListenerMode::Object);
    call->m_Arguments->m_ObjectArgument = other.Get();
    // The name is 47 characters plus 1100 spaces, 1147 in total. It contains a Culture part, which
    // tidying would have removed from a shorter name.
    call->m_Arguments->m_ObjectArgumentAssemblyTypeName = ostrac::String::Create(padded.c_str());
    call->m_Arguments->OnAfterDeserialize();
    EXPECT_EQ(padded, std::string(ostrac::StringToUtf8(call->arguments()->moxelObjectArgumentAssemblyTypeName()).c_str()));
    event->Invoke();
    EXPECT_EQ("Take(Other) ", Log());
}

TEST_F(PersistentCallTest, AnEventNamesItsOwnClass)
{
    Ref<MoxelEvent<bool>> event = ostrac::New<MoxelEvent<bool>>();
    // The class name is expected twice with a space between, and the type argument appears under
    // its managed name, System.Boolean, not as the C++ bool.
    EXPECT_EQ("MoxelEngine.Events.MoxelEvent`1<System.Boolean> MoxelEngine.Events.MoxelEvent`1<System.Boolean>",
              std::string(ostrac::StringToUtf8(event->ToString().Get()).c_str()));
}
} // namespace
