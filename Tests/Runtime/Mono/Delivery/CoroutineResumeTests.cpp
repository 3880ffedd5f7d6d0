// Where in the frame a coroutine resumes after each kind of yielded value,
// and what starting one returns.
#include <gtest/gtest.h>

#include "CoroutineScripts.h"
#include "DeliveryFixture.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Objects/DelayedCallManager.h"

using coroutines::Walker;

namespace
{
// Starts Walker coroutines and compares the journal with the expected one, so a step in the wrong
// place or order fails the test. The first step of a coroutine runs inside the start call, so its
// notes come before the next "frame" mark; later steps run from RunFrame and land between the
// marks of that frame. The script's onUpdate hook moves a start into Update, where the cases need
// it. Starts that fail are checked through the null handle and the report, and an exception
// through the log.
class CoroutineResume : public DeliveryTest
{
protected:
    CoroutineResume() : walker(AddScript<Walker>(MakeGameObject("Walker"))) {}

    // Starts the coroutine by name inside the first frame's Update.
    void StartInFirstUpdate(const std::string& method)
    {
        // The name is captured by value: the hook runs later, in RunFrame, when a string made from
        // a case's char pointer is already gone.
        InstanceOf<Walker>(walker).onUpdate = [this, method](Walker&)
        { handle = walker.StartCoroutineByName(method.c_str(), nullptr); };
    }

    MonoBehaviour& walker;
    // Filled when the hook runs, not when StartInFirstUpdate returns.
    ScriptingObjectRef handle;
};

// A delayed call that notes its name.
void NoteCall(Object*, void* name) { Note(static_cast<const char*>(name)); }

// One coroutine body and the complete journal of its three frames, so an entry too many fails as
// well as a missing one.
struct ResumeCase
{
    const char* method;
    std::vector<std::string> journal;
};

// The coroutine starts in the first frame's Update; three frames run.
const ResumeCase kResumeCases[] = {
    {"YieldNull",
     {"frame", "Update", "step 1", "render", "frame", "Update", "step 2", "render", "frame", "Update", "render"}},
    {"YieldZeroSeconds",
     {"frame", "Update", "step 1", "render", "frame", "Update", "step 2", "render", "frame", "Update", "render"}},
    {"YieldNumber",
     {"frame", "Update", "step 1", "render", "frame", "Update", "step 2", "render", "frame", "Update", "render"}},
    {"YieldEndOfFrame",
     {"frame", "Update", "step 1", "render", "step 2", "frame", "Update", "render", "frame", "Update", "render"}},
    {"YieldFixedUpdate",
     {"frame", "Update", "step 1", "render", "frame", "step 2", "Update", "render", "frame", "Update", "render"}},
    // 0.03 seconds from 0.02: due at 0.05, reached by the third frame.
    {"YieldSeconds",
     {"frame", "Update", "step 1", "render", "frame", "Update", "render", "frame", "Update", "step 2", "render"}},
};

// "step 2" marks the resume point: after Update of the next frame for null, zero seconds and a
// number, before that Update for the fixed update, and after the first frame's render for the end
// of frame.
TEST_F(CoroutineResume, EachYieldedValueResumesAtItsPointOfTheFrame)
{
    for (const ResumeCase& test : kResumeCases)
    {
        SCOPED_TRACE(test.method);
        // The cases share one walker and one journal, so entries of the case before must go first.
        Journal().clear();
        StartInFirstUpdate(test.method);
        for (int frame = 0; frame < 3; ++frame)
            RunFrame();
        EXPECT_EQ(test.journal, Journal());
        // The handle was returned because the first step yielded; it stays non-null after the
        // coroutine has ended.
        EXPECT_NE(nullptr, handle.Get());
        EXPECT_TRUE(walker.GetActiveCoroutines().empty());
    }
    EXPECT_TRUE(Reports().empty());
}

// The body ends inside the start call, so there is nothing left to hand out. Both ways of
// starting, by name and by enumerator, have to agree on null.
TEST_F(CoroutineResume, ACoroutineEndingInItsFirstStepStartsAsNull)
{
    EXPECT_EQ(nullptr, walker.StartCoroutineByName("Immediate", nullptr).Get());
    Walker& script = InstanceOf<Walker>(walker);
    EXPECT_EQ(nullptr, walker.StartCoroutineManaged(script.Immediate().GetObject()).Get());
    // No frame has run, so the two entries can come only from the two start calls.
    EXPECT_EQ((std::vector<std::string>{"immediate", "immediate"}), Journal());
    EXPECT_TRUE(walker.GetActiveCoroutines().empty());
    EXPECT_TRUE(Reports().empty());
}

// The first step yields normally and the start returns a handle; the exception comes from the step
// resumed in the first frame. That frame still reaches "render", and the second shows no further
// step.
TEST_F(CoroutineResume, AThrowingStepIsLoggedAndEndsTheCoroutine)
{
    ASSERT_NE(nullptr, walker.StartCoroutineByName("Throw", nullptr).Get());
    RunFrame();
    RunFrame();
    EXPECT_EQ((std::vector<std::string>{"step 1", "frame", "Update", "render", "frame", "Update", "render"}),
              Journal());
    EXPECT_TRUE(walker.GetActiveCoroutines().empty());
    EXPECT_TRUE(m_Log.Contains("broken step"));
}

TEST_F(CoroutineResume, StartsAreRefusedOnAnInactiveGameObjectOrForAMissingMethod)
{
    // Walker has no method of this name. The report carries the name, while a start by enumerator,
    // as below, has none to give.
    EXPECT_EQ(nullptr, walker.StartCoroutineByName("Wander", nullptr).Get());
    EXPECT_TRUE(Reported("Coroutine 'Wander' couldn't be started!", walker.GetInstanceID()));
    EXPECT_EQ(nullptr, walker.StartCoroutineManaged(nullptr).Get());
    EXPECT_TRUE(Reported("Coroutine couldn't be started!", walker.GetInstanceID()));

    walker.GetGameObject().SetActive(false);
    EXPECT_EQ(nullptr, walker.StartCoroutineByName("YieldNull", nullptr).Get());
    EXPECT_TRUE(Reported("Coroutine 'YieldNull' couldn't be started because the the game object 'Walker' is "
                         "inactive!",
                         walker.GetInstanceID()));
    Walker& script = InstanceOf<Walker>(walker);
    EXPECT_EQ(nullptr, walker.StartCoroutineManaged(script.YieldNull().GetObject()).Get());
    EXPECT_TRUE(Reported("Coroutine couldn't be started because the the game object 'Walker' is inactive!",
                         walker.GetInstanceID()));
    // No refused start ran a step: YieldNull would have noted "step 1" at once.
    EXPECT_TRUE(Journal().empty());
}

TEST_F(CoroutineResume, YieldingAFinishedCoroutineContinuesInTheSameStep)
{
    ScriptingObjectRef inner = walker.StartCoroutineByName("Inner", nullptr);
    RunFrame();
    // Inner waits one frame by default, so it has ended here. The handle keeps its record
    // readable, and the rest of the test makes sense only if it is done.
    ASSERT_TRUE(GetCoroutineFromHandle(inner.Get())->done);
    Journal().clear();
    walker.StartCoroutineByName("Await", inner.Get());
    // Both entries come from the start call itself, with no RunFrame between them.
    EXPECT_EQ((std::vector<std::string>{"await 1 1", "await 1 2"}), Journal());
}

TEST_F(CoroutineResume, AWaiterResumesInTheStepInWhichTheAwaitedOneEnds)
{
    // Inner now yields twice and ends in the second frame, so the first frame shows that the
    // waiter really waits.
    InstanceOf<Walker>(walker).innerFrames = 2;
    ScriptingObjectRef inner = walker.StartCoroutineByName("Inner", nullptr);
    walker.StartCoroutineByName("Await", inner.Get());
    RunFrame();
    RunFrame();
    // "await 1 2" directly follows "inner done" and precedes "render": the waiter does not lose a
    // frame.
    EXPECT_EQ((std::vector<std::string>{"inner", "await 1 1", "frame", "Update", "render", "frame", "Update",
                                        "inner done", "await 1 2", "render"}),
              Journal());
    EXPECT_TRUE(walker.GetActiveCoroutines().empty());
}

TEST_F(CoroutineResume, ASecondWaiterOnOneCoroutineIsReportedAndNeverResumes)
{
    ScriptingObjectRef inner = walker.StartCoroutineByName("Inner", nullptr);
    walker.StartCoroutineByName("Await", inner.Get());
    walker.StartCoroutineByName("Await", inner.Get());
    EXPECT_TRUE(Reported("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can "
                         "wait for another coroutine!",
                         walker.GetInstanceID()));
    // Inner ends in the first frame; the other two would show a late resume of the second waiter,
    // but "await 2 2" never appears.
    for (int frame = 0; frame < 3; ++frame)
        RunFrame();
    EXPECT_EQ((std::vector<std::string>{"inner", "await 1 1", "await 2 1", "frame", "Update", "inner done",
                                        "await 1 2", "render", "frame", "Update", "render", "frame", "Update",
                                        "render"}),
              Journal());
}
// Delayed calls of the engine and coroutines resumed in the same frames
// keep one order: by due time, then by when each was queued, whatever
// they wait for (a call due now, one due before it, the next frame, zero
// seconds, a number, another coroutine, a later time).
TEST_F(CoroutineResume, DelayedCallsAndCoroutinesResumeInOneOrder)
{
    // Non-const arrays convert to the void pointer of CallDelayed without a cast; NoteCall turns
    // it back into text.
    static char dueNow[] = "call now";
    static char dueBefore[] = "call before";
    static char nextFrame[] = "call next frame";
    static char later[] = "call later";
    ostrac::Ref<MoxelEngine::WaitForSeconds> zeroSeconds = MoxelEngine::WaitForSeconds::Create(0.0f);
    const int32_t seven = 7;
    ScriptingObjectRef number = ostrac::BoxValue(ostrac::ClassOf<int32_t>(), &seven);
    InstanceOf<Walker>(walker).onUpdate = [&](Walker& script) {
        auto await = [&](ostrac::Object* awaited) {
            return walker.StartCoroutineManaged(script.Await(awaited).GetObject());
        };
        const int32_t id = walker.GetInstanceID();
        m_Calls->CallDelayed(&NoteCall, id, dueNow, nullptr, kRunInFrame, 0.0f, 0.0f);
        await(nullptr);
        // Queued after "call now" but due 0.005 earlier, so it is noted first.
        m_Calls->CallDelayed(&NoteCall, id, dueBefore, nullptr, kRunInFrame, -0.005f, 0.0f);
        // Due now like the first call, but the flag holds it back to the second frame. There it
        // takes its queue place, between "await 1 2" and "await 2 2".
        m_Calls->CallDelayed(&NoteCall, id, nextFrame, nullptr, kRunInFrame | kWaitForNextFrame, 0.0f, 0.0f);
        await(zeroSeconds.Get());
        ScriptingObjectRef inner = walker.StartCoroutineManaged(script.Inner().GetObject());
        // This waiter follows the coroutine it awaits: "await 3 2" comes right after "inner done".
        await(inner.Get());
        // Queued before the fourth and fifth awaits but due 0.01 later, so it is noted after both.
        m_Calls->CallDelayed(&NoteCall, id, later, nullptr, kRunInFrame, 0.01f, 0.0f);
        await(number.Get());
        await(nullptr);
    };
    RunFrame();
    RunFrame();
    EXPECT_EQ(
        (std::vector<std::string>{"frame",     "Update",    "await 1 1",       "await 2 1", "inner",      "await 3 1",
                                  "await 4 1", "await 5 1", "call before",     "call now",  "render",     "frame",
                                  "Update",    "await 1 2", "call next frame", "await 2 2", "inner done", "await 3 2",
                                  "await 4 2", "await 5 2", "call later",      "render"}),
        Journal());
    EXPECT_TRUE(walker.GetActiveCoroutines().empty());
    EXPECT_TRUE(Reports().empty());
}
}  // namespace
