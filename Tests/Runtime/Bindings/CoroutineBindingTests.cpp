// MonoBehaviour's coroutine bindings as scripts call them: required
// arguments, the script-component receiver, coroutines that end at once
// and coroutines on inactive game objects.
#include <gtest/gtest.h>

#include "BindingTestFixture.h"
#include "BindingTestScripts.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"

using namespace ostrac::literals;
using bindingscripts::Runner;
using ostrac::Ref;

namespace
{
// Gives each test one game object with a Runner on it, held both as the native behaviour and as
// its script object.
class CoroutineBindings : public BindingTest
{
protected:
    CoroutineBindings()
        : holder(MakeGameObject("Holder")), behaviour(AddScript<Runner>(holder)),
          runner(ostrac::CastTo<Runner>(behaviour.GetInstance()))
    {
    }

    // The declaration order matters: members are initialized in this order, the behaviour needs
    // the holder, and the runner is taken from the behaviour.
    Moxel::GameObject& holder;
    MonoBehaviour& behaviour;
    // A reference of its own to the script object, through which the last test still makes calls
    // after the native behaviour has been destroyed.
    Ref<Runner> runner;
};

TEST_F(CoroutineBindings, RequiredArgumentsRaiseNullWithTheNullMessage)
{
    const RaisedException nullArgument{"System.NullReferenceException", "(null)"};
    // The typed empty arguments choose the overload under test; a bare nullptr would not say
    // whether a name, an enumerator or a handle is meant. The label identifies the failing call.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"StartCoroutine(name)", [&] { runner->StartCoroutine(Ref<ostrac::String>()); }},
        {"StartCoroutine_Auto", [&] { runner->StartCoroutine_Auto(nullptr); }},
        {"StopCoroutine(enumerator)", [&] { runner->StopCoroutine(ostrac::Enumerator()); }},
        {"StopCoroutine(Coroutine)", [&] { runner->StopCoroutine(Ref<MoxelEngine::Coroutine>()); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(nullArgument, RaisedBy(call)) << name;
}

TEST_F(CoroutineBindings, AnEnumeratorEndingInItsFirstStepGivesNoHandle)
{
    // The routine runs to its end inside StartCoroutine, so nothing is left to hand back. Starting
    // by enumerator and by name behave alike, and the two journal entries prove that both bodies
    // did run.
    EXPECT_EQ(nullptr, runner->StartCoroutine(runner->EndsAtOnce()).Get());
    EXPECT_EQ(nullptr, runner->StartCoroutine("EndsAtOnce"_str).Get());
    EXPECT_EQ((std::vector<std::string>{"ended", "ended"}), Journal());
    // A finished routine must not stay in the behaviour's list of active coroutines either.
    EXPECT_TRUE(behaviour.GetActiveCoroutines().empty());
}

TEST_F(CoroutineBindings, ARunningCoroutineGivesAHandleAndResumesNextFrame)
{
    Ref<MoxelEngine::Coroutine> handle = runner->StartCoroutine(runner->WaitsAFrame());
    EXPECT_NE(nullptr, handle.Get());
    RunFrame();
    // The entry "waiting" is written during StartCoroutine, before any frame. Within the frame the
    // routine resumes after the "frame" entry and before "render".
    EXPECT_EQ((std::vector<std::string>{"waiting", "frame", "resumed", "render"}), Journal());
}

TEST_F(CoroutineBindings, StoppingByNameEnumeratorAndHandle)
{
    // Each start runs its routine up to the first yield at once, giving one "waiting" each, and
    // each is stopped before a frame can resume it.
    runner->StartCoroutine("WaitsAFrame"_str);
    runner->StopCoroutine("WaitsAFrame"_str);
    Ref<MoxelEngine::Coroutine> handle = runner->StartCoroutine(runner->WaitsAFrame());
    runner->StopCoroutine(handle);
    // Kept in a variable because stopping by enumerator has to be given the very enumerator that
    // was started; another call to WaitsAFrame would make a different one.
    ostrac::Enumerator routine = runner->WaitsAFrame();
    runner->StartCoroutine(routine);
    runner->StopCoroutine(routine);
    runner->StartCoroutine("WaitsAFrame"_str);
    runner->StopAllCoroutines();
    RunFrame();
    // Four starts give four "waiting" entries, and the absence of "resumed" shows that all four
    // ways of stopping worked.
    EXPECT_EQ((std::vector<std::string>{"waiting", "waiting", "waiting", "waiting", "frame", "render"}), Journal());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(CoroutineBindings, AnInactiveGameObjectStartsNoCoroutine)
{
    // Deactivated before any start, so both overloads are refused without running the routine's
    // first step, which would have journaled "waiting".
    holder.SetActive(false);
    EXPECT_EQ(nullptr, runner->StartCoroutine(runner->WaitsAFrame()).Get());
    EXPECT_EQ(nullptr, runner->StartCoroutine("WaitsAFrame"_str).Get());
    EXPECT_TRUE(Journal().empty());
    // The two overloads report different texts: only a start by name can quote the method. Both
    // reports carry the behaviour's instance ID.
    EXPECT_TRUE(Reported("Coroutine couldn't be started because the the game object 'Holder' is inactive!",
                         behaviour.GetInstanceID()));
    EXPECT_TRUE(Reported("Coroutine 'WaitsAFrame' couldn't be started because the the game object 'Holder' is "
                         "inactive!",
                         behaviour.GetInstanceID()));
}

TEST_F(CoroutineBindings, OnlyRegisteredMethodsStartByName)
{
    // A name that cannot be started raises no exception: the caller gets a null handle, and the
    // refusal appears only in the reports.
    EXPECT_EQ(nullptr, runner->StartCoroutine("Update"_str).Get());
    EXPECT_EQ(nullptr, runner->StartCoroutine("NoSuchMethod"_str).Get());
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(Reports().empty());
}

TEST_F(CoroutineBindings, ADestroyedReceiverIsNoScriptComponent)
{
    // Created while the behaviour still exists, so that the dead receiver is the only thing wrong
    // in the calls below.
    ostrac::Enumerator routine = runner->WaitsAFrame();
    // Only the native side goes away here; the script object lives on through runner. The
    // behaviour reference must not be used after this line.
    DestroyObjectWithChecks(&behaviour, false);
    const RaisedException startRefused{"System.ArgumentException",
                                       "Coroutines can only be started from a MonoBehaviour"};
    const RaisedException stopRefused{"System.ArgumentException", "Coroutines can only be stopped on a MonoBehaviour"};
    // Starting, and stopping by enumerator, check the receiver and raise an argument exception
    // with their own text. Stopping everything or by name raises a null reference instead.
    EXPECT_EQ(startRefused, RaisedBy([&] { runner->StartCoroutine(routine); }));
    EXPECT_EQ(startRefused, RaisedBy([&] { runner->StartCoroutine("WaitsAFrame"_str); }));
    EXPECT_EQ(stopRefused, RaisedBy([&] { runner->StopCoroutine(routine); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { runner->StopAllCoroutines(); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { runner->StopCoroutine("WaitsAFrame"_str); }));
}
}  // namespace
