// An event field's stored calls read by the converting reader, as content is
// built and older data is read: every field of each call, including its
// cached arguments, comes back, and data stored under the former field
// names is read into the current ones.
#include <gtest/gtest.h>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Events/MoxelEvent.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "ScriptComponentFixtures.h"
#include "Tests/Runtime/Mono/Serialization/ScriptFieldStreams.h"

namespace storedeventread
{
// Fills a stored object with event calls, converts it into a fresh Bell through
// ConvertScriptFields and reads the calls back from the Bell. Bell holds the event in its current
// form, and the Former classes build the same nesting of event, group, call and arguments under
// the older field names. The registrations below tell the runtime which fields each class has, so
// a field has to be both declared and listed there to take part. The first test goes from Bell to
// Bell, the second from FormerBell to Bell.
class Bell : public MoxelEngine::MonoBehaviour
{
public:
    // The event exists from construction, so a test can reach its call list at once.
    ostrac::Ref<MoxelEngine::Events::MoxelEvent<>> onRing = ostrac::New<MoxelEngine::Events::MoxelEvent<>>();
};

// The same event as older data holds it, every field under its former name.
class FormerArguments : public ostrac::Object
{
public:
    // Stays null, as does the call's instance below; the other fields carry values that the test
    // can recognise after the read.
    ostrac::Ref<MoxelEngine::Object> objectArgument;
    ostrac::Ref<ostrac::String> objectArgumentAssemblyTypeName = ostrac::String::Create("Shelf, Game");
    int32_t intArgument = 4;
    float floatArgument = 0.5f;
    ostrac::Ref<ostrac::String> stringArgument = ostrac::String::Create("till");
};
class FormerCall : public ostrac::Object
{
public:
    ostrac::Ref<MoxelEngine::Object> instance;
    ostrac::Ref<ostrac::String> methodName = ostrac::String::Create("Serve");
    // Stored as a plain number; 3 is read back as PersistentListenerMode::Int.
    int32_t mode = 3;
    ostrac::Ref<FormerArguments> arguments = ostrac::New<FormerArguments>();
    // Has a different name and type from the field it is read into: 0 here becomes
    // MoxelEventCallState::Off in m_CallState.
    int32_t m_Enabled = 0;
};
class FormerGroup : public ostrac::Object
{
public:
    // Starts empty. The test adds one call, which arrives in the current group's m_Calls.
    ostrac::Ref<ostrac::List<ostrac::Ref<FormerCall>>> m_Listeners = ostrac::List<ostrac::Ref<FormerCall>>::Create();
};
class FormerEvent : public ostrac::Object
{
public:
    ostrac::Ref<FormerGroup> m_PersistentListeners = ostrac::New<FormerGroup>();
};
class FormerBell : public MoxelEngine::MonoBehaviour
{
public:
    // The outer field has the same name in Bell, so the renaming starts one level further in.
    ostrac::Ref<FormerEvent> onRing = ostrac::New<FormerEvent>();
};
} // namespace storedeventread

OSTRAC_GAME_CLASS(storedeventread::Bell, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(onRing); }
OSTRAC_GAME_CLASS(storedeventread::FormerArguments, ostrac::Object)
{
    // The plain classes held as field values carry this mark; the two bells, which derive from
    // MonoBehaviour, do not.
    klass.Serializable();
    OSTRAC_FIELDS(objectArgument, objectArgumentAssemblyTypeName, intArgument, floatArgument, stringArgument);
}
OSTRAC_GAME_CLASS(storedeventread::FormerCall, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELDS(instance, methodName, mode, arguments, m_Enabled);
}
OSTRAC_GAME_CLASS(storedeventread::FormerGroup, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELDS(m_Listeners);
}
OSTRAC_GAME_CLASS(storedeventread::FormerEvent, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELDS(m_PersistentListeners);
}
OSTRAC_GAME_CLASS(storedeventread::FormerBell, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(onRing); }

namespace
{
using MoxelEngine::Events::PersistentCall;
using MoxelEngine::Events::PersistentListenerMode;
using ostrac::Ref;

// Adds nothing to the fixture but gives these tests a suite name of their own, with the loaded
// script manager and the log capture inherited.
class StoredEventConvertingRead : public ScriptComponentTest
{
};

TEST_F(StoredEventConvertingRead, EveryFieldOfEachStoredCallComesBack)
{
    Ref<storedeventread::Bell> stored = ostrac::New<storedeventread::Bell>();
    // The two calls differ only in their method name, so finding Greet at index 1 shows that both
    // the number and the order of the calls survive.
    for (const char* method : {"Serve", "Greet"})
    {
        Ref<PersistentCall> call = ostrac::New<PersistentCall>();
        call->m_MethodName = ostrac::String::Create(method);
        call->m_Mode = PersistentListenerMode::Int;
        call->m_Arguments->m_IntArgument = 2;
        call->m_Arguments->m_StringArgument = ostrac::String::Create("counter");
        stored->onRing->GetPersistentCalls()->m_Calls->Add(call);
    }
    Ref<storedeventread::Bell> current = ostrac::New<storedeventread::Bell>();
    // On failure the captured log is printed, since the return value alone does not give the
    // reason.
    ASSERT_TRUE(ConvertScriptFields(*stored, *current)) << m_Log.Text();
    auto& calls = *current->onRing->GetPersistentCalls()->m_Calls;
    ASSERT_EQ(2, calls.Count());
    EXPECT_STREQ("Greet", calls[1]->methodName()->ToUtf8().c_str());
    EXPECT_EQ(PersistentListenerMode::Int, calls[1]->mode());
    EXPECT_EQ(2, calls[1]->arguments()->intArgument());
    EXPECT_STREQ("counter", calls[1]->arguments()->stringArgument()->ToUtf8().c_str());
}

TEST_F(StoredEventConvertingRead, CallsStoredUnderTheFormerFieldNamesAreReadIntoTheCurrentOnes)
{
    Ref<storedeventread::FormerBell> stored = ostrac::New<storedeventread::FormerBell>();
    // The call is added as constructed, so every value expected below comes from the initialisers
    // of FormerCall and FormerArguments.
    stored->onRing->m_PersistentListeners->m_Listeners->Add(ostrac::New<storedeventread::FormerCall>());
    Ref<storedeventread::Bell> current = ostrac::New<storedeventread::Bell>();
    ASSERT_TRUE(ConvertScriptFields(*stored, *current)) << m_Log.Text();
    auto& calls = *current->onRing->GetPersistentCalls()->m_Calls;
    ASSERT_EQ(1, calls.Count());
    PersistentCall& call = *calls[0];
    EXPECT_STREQ("Serve", ostrac::StringToUtf8(call.methodName()).c_str());
    EXPECT_EQ(PersistentListenerMode::Int, call.mode());
    EXPECT_EQ(MoxelEngine::Events::MoxelEventCallState::Off, call.m_CallState) << "read from m_Enabled";
    EXPECT_EQ(4, call.arguments()->intArgument());
    EXPECT_EQ(0.5f, call.arguments()->floatArgument());
    EXPECT_STREQ("till", ostrac::StringToUtf8(call.arguments()->stringArgument()).c_str());
    // This name changed as well: the value was stored as objectArgumentAssemblyTypeName.
    EXPECT_STREQ("Shelf, Game", ostrac::StringToUtf8(call.arguments()->moxelObjectArgumentAssemblyTypeName()).c_str());
}
} // namespace
