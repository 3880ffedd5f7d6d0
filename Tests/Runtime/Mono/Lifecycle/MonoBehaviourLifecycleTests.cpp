// The order of a script component's messages: Awake and OnEnable as it
// joins, Start once before its first update, the update lists by execution
// order, OnDisable and OnDestroy; and what a script does inside a message
// (throw, disable, destroy, spawn) to the rest of the sequence.
#include <gtest/gtest.h>

#include <algorithm>

#include "LifecycleFixture.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/DestroyObjectFromScripting.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Tests/Support/FilterlessAudio.h"

using Moxel::GameObject;
using Notes = std::vector<std::string>;

namespace
{
// Each test adds scripts that note their messages, runs frames by hand and compares the notes of
// one instance ID with an expected list, usually joined from pieces such as this one. OnFirst puts
// an action into the shared hook, so it runs inside a chosen message as a script's own code would.
// Tests that destroy something keep its instance ID, since the reference is dead afterwards. A
// second fixture wakes behaviours that have no game object, and the audio test swaps in a module
// that records its calls.
const Notes kUpdates = {"FixedUpdate", "Update", "LateUpdate"};

Notes Join(std::initializer_list<Notes> parts)
{
    Notes joined;
    for (const Notes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Runs the hook once, for the first note of that message by that behaviour.
void OnFirst(int32_t instanceID, const std::string& message, std::function<void()> action)
{
    // The flag is shared through a pointer because the lambda's own copies are const, and copies
    // of the function must agree on whether it has fired.
    auto pending = std::make_shared<bool>(true);
    // There is one hook slot, so a second OnFirst replaces the first.
    lifecycle::Hook() = [=](int32_t noter, const std::string& noted)
    {
        if (*pending && noter == instanceID && noted == message)
        {
            *pending = false;
            // The flag is already down here, so an action that causes the same message again, or
            // throws, is not run twice.
            action();
        }
    };
}

using ScriptLifecycle = LifecycleTest;

TEST_F(ScriptLifecycle, AwakeAndOnEnableComeAsItJoinsAndStartBeforeTheFirstUpdate)
{
    MonoBehaviour& recorder = Add<lifecycle::Recorder>(MakeGameObject("Till"));
    // Both messages come within the Add call, before any frame; Start waits for the first
    // RunFrame.
    EXPECT_EQ((Notes{"Awake", "OnEnable"}), NotesOf(recorder));
    EXPECT_FALSE(recorder.GetDidStart());

    RunFrame();
    RunFrame();
    // Two frames give nine notes: three for joining and starting, then three updates twice, with
    // no second Start.
    EXPECT_EQ(Join({{"Awake", "OnEnable", "Start"}, kUpdates, kUpdates}), NotesOf(recorder));
    EXPECT_TRUE(m_Log.Messages().empty());
}

TEST_F(ScriptLifecycle, ABehaviourCreatedInsideAnUpdateStartsBeforeItsOwnFirstUpdate)
{
    MonoBehaviour& spawner = Add<lifecycle::Recorder>(MakeGameObject("Spawner"));
    int32_t spawnedID = 0;
    // Captures by reference are fine here because the action fires during the first RunFrame,
    // while the test's locals are alive.
    OnFirst(spawner.GetInstanceID(), "Update",
            [&] { spawnedID = Add<lifecycle::Recorder>(MakeGameObject("Spawned")).GetInstanceID(); });

    RunFrame();
    ASSERT_NE(0, spawnedID);
    RunFrame();
    const Notes spawned = NotesOf(spawnedID);
    ASSERT_GE(spawned.size(), 3u);
    // Only the first three notes are pinned in order; what follows depends on which phases of the
    // spawning frame were still to come.
    EXPECT_EQ((Notes{"Awake", "OnEnable", "Start"}), Notes(spawned.begin(), spawned.begin() + 3));
    EXPECT_EQ(1, std::count(spawned.begin(), spawned.end(), "Start"));
    // The count covers both frames, so the Update pass that was running when the behaviour was
    // created did not pick it up.
    EXPECT_EQ(1, std::count(spawned.begin(), spawned.end(), "Update")) << "one update in the second frame";
}

TEST_F(ScriptLifecycle, UpdatesFollowTheScriptsExecutionOrder)
{
    GameObject& gameObject = MakeGameObject("Queue");
    // The later one is added first, so the order of adding cannot produce the expected result by
    // chance.
    MonoBehaviour& late = Add<lifecycle::Recorder>(gameObject, 5);
    // A different class is needed because the execution order belongs to the class's script; two
    // Recorders would share one value.
    MonoBehaviour& early = Add<lifecycle::OtherRecorder>(gameObject, -5);
    RunFrame();
    // Drops the first frame, leaving one Update per behaviour to compare.
    lifecycle::Notes().clear();
    RunFrame();
    std::vector<int32_t> updaters;
    for (const lifecycle::Note& note : lifecycle::Notes())
        if (note.message == "Update")
            updaters.push_back(note.instanceID);
    EXPECT_EQ((std::vector<int32_t>{early.GetInstanceID(), late.GetInstanceID()}), updaters);
}

TEST_F(ScriptLifecycle, ABehaviourDisabledInTheFileIsAwokenWithoutOnEnableOrStart)
{
    // Starting inactive leaves time to clear the enabled flag before the behaviour wakes, as it
    // would be when loaded disabled.
    GameObject& gameObject = MakeInactiveGameObject("Shelf");
    MonoBehaviour& recorder = Add<lifecycle::Recorder>(gameObject);
    recorder.SetEnabled(false);
    EXPECT_TRUE(NotesOf(recorder).empty()) << "nothing while the game object is inactive";

    gameObject.SetActive(true);
    RunFrame();
    EXPECT_EQ((Notes{"Awake"}), NotesOf(recorder));

    recorder.SetEnabled(true);
    RunFrame();
    // Enabling later adds OnEnable, Start and the updates, but Awake stays at its single call from
    // the activation.
    EXPECT_EQ(Join({{"Awake", "OnEnable", "Start"}, kUpdates}), NotesOf(recorder));
}

TEST_F(ScriptLifecycle, AStartOnlyCoroutineScriptStartsItsCoroutineAndJoinsNoUpdateList)
{
    MonoBehaviour& starter = Add<lifecycle::CoroutineStart>(MakeGameObject("Door"));
    const MonoScriptCache& cache = *starter.GetScriptCache();
    // A Start that returns an enumerator is filed under the coroutine slot only, so the plain
    // Start slot stays null like the update slots.
    for (int slot : {kSlotUpdate, kSlotLateUpdate, kSlotFixedUpdate, kSlotStart})
        EXPECT_EQ(nullptr, cache.GetMethod(slot)) << slot;
    EXPECT_NE(nullptr, cache.GetMethod(kSlotCoroutineStart));
    RunFrame();
    // The first frame runs the body up to its yield and keeps the coroutine active; the second
    // resumes it, and once it finishes it leaves the active list.
    EXPECT_EQ((Notes{"Start step 1"}), NotesOf(starter));
    EXPECT_FALSE(starter.GetActiveCoroutines().empty());
    RunFrame();
    EXPECT_EQ((Notes{"Start step 1", "Start step 2"}), NotesOf(starter));
    EXPECT_TRUE(starter.GetActiveCoroutines().empty());
}

TEST_F(ScriptLifecycle, DestroyingTheGameObjectInsideAwakeSkipsOnEnableAndStart)
{
    GameObject& gameObject = MakeInactiveGameObject("Thief");
    MonoBehaviour& recorder = Add<lifecycle::Recorder>(gameObject);
    const int32_t behaviourID = recorder.GetInstanceID();
    const int32_t gameObjectID = gameObject.GetInstanceID();
    // The action holds the ID, not the object, and asks for destruction with no delay while Awake
    // is still on the stack.
    OnFirst(behaviourID, "Awake", [=] { DestroyObjectFromScripting(gameObjectID, 0.0f); });

    gameObject.SetActive(true);
    RunFrame();
    EXPECT_EQ(nullptr, Object::IDToPointer(gameObjectID));
    // OnDisable and OnDestroy still arrive although OnEnable never did.
    EXPECT_EQ((Notes{"Awake", "OnDisable", "OnDestroy"}), NotesOf(behaviourID));
}

TEST_F(ScriptLifecycle, DisablingBeforeTheFirstFrameAndEnablingLaterRunsStartOnce)
{
    MonoBehaviour& recorder = Add<lifecycle::Recorder>(MakeGameObject("Clerk"));
    recorder.SetEnabled(false);
    RunFrame();
    EXPECT_FALSE(recorder.GetDidStart()) << "the queued Start left with the disable";

    recorder.SetEnabled(true);
    RunFrame();
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    RunFrame();
    // The first frame adds nothing because the behaviour is disabled. Start comes once, after the
    // second OnEnable, and the later off-and-on between frames adds its two messages without
    // another Start.
    EXPECT_EQ(Join({{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start"}, kUpdates, {"OnDisable", "OnEnable"},
                    kUpdates}),
              NotesOf(recorder));
}

TEST_F(ScriptLifecycle, AnExceptionInAwakeIsLoggedAndDisablesTheBehaviour)
{
    GameObject& gameObject = MakeInactiveGameObject("Broken");
    MonoBehaviour& recorder = Add<lifecycle::Recorder>(gameObject);
    // The hook throws from inside Awake, after the note is stored, so Awake still shows up in the
    // list below.
    OnFirst(recorder.GetInstanceID(), "Awake", [] { ostrac::Raise<ostrac::InvalidOperationException>("no stock"); });

    gameObject.SetActive(true);
    RunFrame();
    EXPECT_FALSE(recorder.GetEnabled());
    // The failed Awake turns the behaviour off: OnDisable follows with no OnEnable before it, and
    // the frame brings neither Start nor updates.
    EXPECT_EQ((Notes{"Awake", "OnDisable"}), NotesOf(recorder));
    EXPECT_EQ(1u, m_Log.Count("InvalidOperationException: no stock"));
}

TEST_F(ScriptLifecycle, AnExceptionInAnotherMessageIsLoggedAndTheSequenceGoesOn)
{
    MonoBehaviour& recorder = Add<lifecycle::Recorder>(MakeGameObject("Clumsy"));
    OnFirst(recorder.GetInstanceID(), "Start", [] { ostrac::Raise<ostrac::InvalidOperationException>("dropped"); });
    RunFrame();
    EXPECT_TRUE(recorder.GetEnabled());
    // A Start that throws counts as done: it is not repeated, and the updates of the same frame
    // still run.
    EXPECT_EQ(Join({{"Awake", "OnEnable", "Start"}, kUpdates}), NotesOf(recorder));
    EXPECT_EQ(1u, m_Log.Count("InvalidOperationException: dropped"));
}

TEST_F(ScriptLifecycle, AScriptDestroyingItsGameObjectInUpdateEndsItsCalls)
{
    GameObject& gameObject = MakeGameObject("Leaver");
    MonoBehaviour& recorder = Add<lifecycle::Recorder>(gameObject);
    const int32_t behaviourID = recorder.GetInstanceID();
    const int32_t gameObjectID = gameObject.GetInstanceID();
    // Destroys the game object at once, while its script's Update is still on the stack.
    OnFirst(behaviourID, "Update", [=] { DestroyObjectWithChecks(Object::IDToPointer(gameObjectID), false); });
    RunFrame();
    RunFrame();
    EXPECT_EQ(nullptr, Object::IDToPointer(gameObjectID));
    // LateUpdate of the same frame is already missing, and the second frame adds nothing.
    EXPECT_EQ((Notes{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "OnDisable", "OnDestroy"}),
              NotesOf(behaviourID));
}

TEST_F(ScriptLifecycle, OnDestroyRunsOnceAndASecondDestructionIsRefused)
{
    GameObject& gameObject = MakeGameObject("Twice");
    MonoBehaviour& recorder = Add<lifecycle::Recorder>(gameObject);
    // Taken before the destruction, after which the reference must not be used.
    const int32_t behaviourID = recorder.GetInstanceID();
    // The script destroys its behaviour again while its OnDestroy runs.
    OnFirst(behaviourID, "OnDestroy",
            [=] { static_cast<MonoBehaviour*>(Object::IDToPointer(behaviourID))->WillDestroyComponent(); });
    DestroyObjectWithChecks(&recorder, false);

    const Notes notes = NotesOf(behaviourID);
    EXPECT_EQ(1, std::count(notes.begin(), notes.end(), "OnDestroy"));
    const auto entries = m_Log.Entries();
    // The refused second call shows up as an error entry tied to this behaviour; mode, ID and text
    // all have to match.
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [&](const LogCapture::Entry& entry)
                            {
                                return entry.mode == kLogModeError && entry.instanceID == behaviourID &&
                                       entry.message == "DestroyImmediate should not be called on the same game "
                                                        "object when destroying a MonoBehaviour";
                            }));
}

TEST_F(ScriptLifecycle, DeactivatingTheGameObjectDisablesAndReactivatingEnablesWithoutAwakeOrStart)
{
    GameObject& gameObject = MakeGameObject("Lamp");
    MonoBehaviour& recorder = Add<lifecycle::Recorder>(gameObject);
    RunFrame();
    gameObject.SetActive(false);
    RunFrame();
    gameObject.SetActive(true);
    RunFrame();
    // Three frames ran but only two sets of updates are expected, since the middle one fell while
    // the game object was inactive.
    EXPECT_EQ(Join({{"Awake", "OnEnable", "Start"}, kUpdates, {"OnDisable", "OnEnable"}, kUpdates}),
              NotesOf(recorder));
}

// An audio module that records what is asked of the filters it makes.
class RecordingFilterAudio final : public FilterlessAudio
{
public:
    void SetPause(bool) override {}
    void FixedUpdate() override {}
    void Update() override {}
    void UpdateVideoTextures() override {}
    void StopVideoTextures() override {}
    void PauseVideoTextures() override {}
    AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour*) override
    {
        calls.push_back("create");
        // The address of a member serves as a distinct, non-null handle; this module never reads
        // through it as a filter.
        return reinterpret_cast<AudioCustomFilter*>(&m_Filter);
    }
    FMOD::DSP* GetDSP(AudioCustomFilter*) override { return reinterpret_cast<FMOD::DSP*>(&m_DSP); }
    int SetDSPBypass(FMOD::DSP*, bool bypass) override
    {
        calls.push_back(bypass ? "bypass" : "play");
        return 0;
    }
    void DestroyAudioCustomFilter(AudioCustomFilter* filter) override
    {
        // A null filter leaves no entry, so the list holds only destructions of a filter that was
        // made.
        if (filter != nullptr)
            calls.push_back("destroy");
    }

    std::vector<std::string> calls;

private:
    int m_Filter = 0;
    int m_DSP = 0;
};

TEST_F(ScriptLifecycle, AnAudioFilterScriptsFilterIsMadeOnRequestBypassedWhileDisabledAndDestroyedWithIt)
{
    RecordingFilterAudio audio;
    SetIAudio(&audio);
    MonoBehaviour& recorder = Add<lifecycle::Recorder>(MakeGameObject("Radio"));
    // A script without the audio message gets null, and the module is not even asked: no extra
    // "create" appears in the final list.
    EXPECT_EQ(nullptr, recorder.GetOrCreateAudioCustomFilter()) << "no OnAudioFilterRead";

    MonoBehaviour& filtering = Add<lifecycle::AudioFilter>(MakeGameObject("Speaker"));
    ASSERT_NE(nullptr, filtering.GetOrCreateAudioCustomFilter());
    // Repeated requests return the filter made by the first one, which is why "create" is expected
    // once.
    EXPECT_EQ(filtering.GetOrCreateAudioCustomFilter(), filtering.GetOrCreateAudioCustomFilter());
    filtering.SetEnabled(false);
    filtering.SetEnabled(true);
    DestroyObjectWithChecks(&filtering, false);
    // The module is a local, so it is unhooked before it goes out of scope, but after the
    // destruction whose calls it has to record.
    SetIAudio(nullptr);
    // Disabling gives "bypass" and enabling "play"; destroying the enabled behaviour then disables
    // it first, hence the second "bypass" before "destroy".
    EXPECT_EQ((std::vector<std::string>{"create", "bypass", "play", "bypass", "destroy"}), audio.calls);
}

TEST_F(ScriptLifecycle, InstanceIDsGiveTheScriptInstanceOnBothThreadsOfLoading)
{
    MonoBehaviour& recorder = Add<lifecycle::Recorder>(MakeGameObject("Ledger"));
    // Both values of the flag must agree: ID 0 gives null, and a live behaviour's ID gives its
    // existing script instance.
    for (bool fromLoadingThread : {false, true})
    {
        EXPECT_EQ(nullptr, InstanceIDToScriptingObject(0, fromLoadingThread).Get());
        EXPECT_EQ(recorder.GetInstance(), InstanceIDToScriptingObject(recorder.GetInstanceID(), fromLoadingThread).Get());
    }
}

// Adds behaviours that belong to no game object. Nothing else owns them, so the fixture remembers
// their IDs and destroys whatever is left before the base fixture takes its managers down.
class ScriptObjectLifecycle : public LifecycleTest
{
protected:
    // A behaviour without a game object, bound to the class and woken as a
    // load wakes it.
    MonoBehaviour& MakeLoose(ostrac::Class* klass, bool persistent)
    {
        ScriptFor(klass);
        auto* behaviour = ProduceObject<MonoBehaviour>();
        // IDs are kept, not pointers, because a test may destroy the behaviour itself.
        m_Loose.push_back(behaviour->GetInstanceID());
        // Set before the wake, since this flag decides whether a state-machine script counts as a
        // template and so whether it gets messages.
        behaviour->SetIsPersistent(persistent);
        behaviour->SetClass(klass);
        behaviour->AwakeFromLoad(0);
        return *behaviour;
    }

    ~ScriptObjectLifecycle() override
    {
        // An ID whose object is already gone resolves to null and is skipped.
        for (int32_t id : m_Loose)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectWithChecks(object, false);
    }

    std::vector<int32_t> m_Loose;
};

TEST_F(ScriptObjectLifecycle, AStateMachineTemplateGetsNoMessagesButItsRuntimeCopyDoes)
{
    // The two differ only in the persistent flag, so it alone accounts for the different outcome.
    MonoBehaviour& stored = MakeLoose(ostrac::ClassOf<lifecycle::StateScript>(), true);
    MonoBehaviour& copy = MakeLoose(ostrac::ClassOf<lifecycle::StateScript>(), false);
    EXPECT_TRUE(stored.IsStateMachineTemplate());
    EXPECT_FALSE(copy.IsStateMachineTemplate());
    EXPECT_TRUE(NotesOf(stored).empty());
    EXPECT_EQ((Notes{"Awake", "OnEnable"}), NotesOf(copy));
}

TEST_F(ScriptObjectLifecycle, AScriptableObjectIsEnabledAtLoadAndDisabledWhenUnloadedOrDestroyed)
{
    MonoBehaviour& settings = MakeLoose(ostrac::ClassOf<lifecycle::Settings>(), false);
    const int32_t id = settings.GetInstanceID();
    EXPECT_EQ((Notes{"Awake", "OnEnable"}), NotesOf(id));

    // True means the object outlived its OnDisable and can still be used by the caller.
    EXPECT_TRUE(UnloadScriptableObjectCallback(settings));
    DestroyObjectWithChecks(&settings, false);
    // The first OnDisable comes from the unload callback, the second from the destruction that
    // follows.
    EXPECT_EQ((Notes{"Awake", "OnEnable", "OnDisable", "OnDisable", "OnDestroy"}), NotesOf(id));
}

TEST_F(ScriptObjectLifecycle, AScriptableObjectDestroyedInOnDisableIsReportedGoneToTheUnload)
{
    MonoBehaviour& settings = MakeLoose(ostrac::ClassOf<lifecycle::Settings>(), false);
    const int32_t id = settings.GetInstanceID();
    // OnFirst fires once, so a further OnDisable sent by this destruction would not destroy the
    // object again.
    OnFirst(id, "OnDisable", [=] { DestroyObjectWithChecks(Object::IDToPointer(id), false); });
    // False tells the caller that the object went away during its own message and must not be
    // touched.
    EXPECT_FALSE(UnloadScriptableObjectCallback(settings));
    EXPECT_EQ(nullptr, Object::IDToPointer(id));
}
}  // namespace
