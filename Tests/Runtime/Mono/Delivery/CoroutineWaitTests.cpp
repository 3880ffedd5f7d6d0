// Coroutines waiting on an asynchronous operation or a download, and the
// managed Coroutine handle's release when it is finalized.
#include <gtest/gtest.h>

#include "CoroutineScripts.h"
#include "DeliveryFixture.h"
#include "Managed/Engine/WWW.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Platform/ScriptRuntime/Finalizer.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/AssetBundles/AsyncOperation.h"
#include "Runtime/AssetBundles/DownloadCoroutineWaits.h"
#include "Runtime/AssetBundles/WWW.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/Loading/LoadingBindings.h"

using coroutines::Walker;

namespace
{
// Completion is driven by hand. A test sets done and then calls InvokeCoroutine itself, so the
// moment of resumption is chosen by the test and not by a frame.
class TestOperation : public AsyncOperation
{
public:
    bool IsDone() override { return done; }
    float GetProgress() override { return done ? 1.0f : 0.0f; }
    bool done = false;
};

// Unlike the operation above, a download gets no completion call in these tests. Setting done has
// no effect until the next RunFrame checks the pending download waits.
class TestDownload : public WWW
{
public:
    bool IsDone() override { return done; }
    bool done = false;
};

// A native request or operation kept by the test, with its managed object.
template <class Native, class Managed>
struct Awaitable
{
    // The native object starts with the one reference that belongs to the test, and m_Ptr is a
    // plain pointer that adds none. That makes 1 the resting count in the tests and 2 the count
    // while a coroutine waits.
    Awaitable() : native(new Native), managed(ostrac::New<Managed>()) { managed->m_Ptr = native; }
    ~Awaitable()
    {
        // The managed object can outlive this struct until it is finalized, so its pointer is
        // cleared before the reference goes. Otherwise a finalizer that releases through m_Ptr
        // would reach an object the test has already released.
        managed->m_Ptr = nullptr;
        native->Release();
    }
    Native* native;
    ostrac::Ref<Managed> managed;
};

class CoroutineWait : public DeliveryTest
{
protected:
    // The engine assembly's WWW releases its request through its internal
    // call when it is disposed or finalized.
    CoroutineWait() : walker(AddScript<Walker>(MakeGameObject("Walker"))) { RegisterWWWBindings(); }

    // Owned by the game object that the base fixture destroys, so the reference holds for the
    // whole test body.
    MonoBehaviour& walker;
};

// The coroutine runs up to its first yield inside StartCoroutineByName, which puts "await 1 1"
// ahead of "frame". The frame then passes without resuming it, and InvokeCoroutine resumes it on
// the spot, after "render".
TEST_F(CoroutineWait, AnOperationResumesItsCoroutineWhenItCompletes)
{
    Awaitable<TestOperation, MoxelEngine::AsyncOperation> operation;
    walker.StartCoroutineByName("Await", operation.managed.Get());
    EXPECT_TRUE(operation.native->HasCompletionHook());
    EXPECT_EQ(2, operation.native->GetRefCount()) << "the coroutine holds the operation";
    RunFrame();
    operation.native->done = true;
    operation.native->InvokeCoroutine();
    EXPECT_EQ((std::vector<std::string>{"await 1 1", "frame", "Update", "render", "await 1 2"}), Journal());
    // Back to the test's own reference: resuming gives up the one the coroutine took when it
    // yielded.
    EXPECT_EQ(1, operation.native->GetRefCount());
    EXPECT_TRUE(walker.GetActiveCoroutines().empty());
}

// The record used to keep its first operation until it ended, so a second
// yielded operation replaced the first one's reference, which was never released.
TEST_F(CoroutineWait, ACoroutineAwaitingTwoOperationsInTurnLetsGoOfEach)
{
    Awaitable<TestOperation, MoxelEngine::AsyncOperation> first;
    Awaitable<TestOperation, MoxelEngine::AsyncOperation> second;
    Walker& script = InstanceOf<Walker>(walker);
    // The handle is kept because the last check reads the record after the coroutine has ended,
    // and a held handle keeps the record alive until then.
    ScriptingObjectRef handle =
        walker.StartCoroutineManaged(script.AwaitInTurn(first.managed.Get(), second.managed.Get()).GetObject());
    first.native->done = true;
    first.native->InvokeCoroutine();
    // Completing the first operation runs the script straight into its second yield, so the
    // references swap within this one call: the first falls from 2 to 1 and the second rises from
    // 1 to 2.
    EXPECT_EQ(1, first.native->GetRefCount());
    EXPECT_EQ(2, second.native->GetRefCount());
    second.native->done = true;
    second.native->InvokeCoroutine();
    EXPECT_EQ((std::vector<std::string>{"turn 1", "turn 2", "turn 3"}), Journal());
    EXPECT_EQ(1, first.native->GetRefCount());
    EXPECT_EQ(1, second.native->GetRefCount());
    EXPECT_TRUE(GetCoroutineFromHandle(handle.Get())->done);
}

// With done already set at the yield, no later completion call could be relied on. The wait
// becomes a plain one-frame wait, so "await 1 2" lands between "Update" and "render" and no hook
// is left on the operation.
TEST_F(CoroutineWait, AFinishedOperationResumesNextFrame)
{
    Awaitable<TestOperation, MoxelEngine::AsyncOperation> operation;
    operation.native->done = true;
    walker.StartCoroutineByName("Await", operation.managed.Get());
    RunFrame();
    EXPECT_EQ((std::vector<std::string>{"await 1 1", "frame", "Update", "await 1 2", "render"}), Journal());
    EXPECT_FALSE(operation.native->HasCompletionHook());
}

// An operation has room for one waiting coroutine. The first keeps the hook, while the second is
// reported against the behaviour and falls back to a one-frame wait. The final InvokeCoroutine
// therefore resumes the first coroutine, which ends the journal with "await 1 2".
TEST_F(CoroutineWait, TheSecondCoroutineYieldingOneOperationIsReportedAndResumesNextFrame)
{
    Awaitable<TestOperation, MoxelEngine::AsyncOperation> operation;
    walker.StartCoroutineByName("Await", operation.managed.Get());
    walker.StartCoroutineByName("Await", operation.managed.Get());
    EXPECT_TRUE(Reported("This asynchronous operation is already being yielded from another coroutine. An "
                         "asynchronous operation can only be yielded once.",
                         walker.GetInstanceID()));
    RunFrame();
    EXPECT_EQ((std::vector<std::string>{"await 1 1", "await 2 1", "frame", "Update", "await 2 2", "render"}),
              Journal());
    operation.native->done = true;
    operation.native->InvokeCoroutine();
    EXPECT_EQ("await 1 2", Journal().back());
}

// Stopping has to undo both things the yield did, the hook and the extra reference. A hook left
// behind would let a later completion call into a coroutine that has been stopped.
TEST_F(CoroutineWait, StoppingAnOperationWaiterDetachesItFromTheOperation)
{
    Awaitable<TestOperation, MoxelEngine::AsyncOperation> operation;
    walker.StartCoroutineByName("Await", operation.managed.Get());
    walker.StopCoroutineByName("Await");
    EXPECT_FALSE(operation.native->HasCompletionHook());
    EXPECT_EQ(1, operation.native->GetRefCount());
    EXPECT_TRUE(walker.GetActiveCoroutines().empty());
}

// Here m_Ptr was never set. For an operation that counts as nothing to wait for, and the coroutine
// goes on in the next frame; a WWW object in the same state ends its coroutine instead, as a later
// test shows.
TEST_F(CoroutineWait, AnOperationObjectWithoutItsOperationResumesNextFrame)
{
    ostrac::Ref<MoxelEngine::AsyncOperation> empty = ostrac::New<MoxelEngine::AsyncOperation>();
    walker.StartCoroutineByName("Await", empty.Get());
    RunFrame();
    EXPECT_EQ((std::vector<std::string>{"await 1 1", "frame", "Update", "await 1 2", "render"}), Journal());
}

// The wait is polled once a frame after Update. The first frame finds the download unfinished and
// leaves the wait pending; the second finds done set and resumes the coroutine before "render".
// The pending count goes from 1 to 0 and the wait's reference is released.
TEST_F(CoroutineWait, ADownloadResumesItsCoroutineAfterUpdateOnceDone)
{
    Awaitable<TestDownload, MoxelEngine::WWW> download;
    walker.StartCoroutineByName("Await", download.managed.Get());
    EXPECT_EQ(1, GetPendingDownloadWaitCount());
    RunFrame();
    download.native->done = true;
    RunFrame();
    EXPECT_EQ((std::vector<std::string>{"await 1 1", "frame", "Update", "render", "frame", "Update", "await 1 2",
                                        "render"}),
              Journal());
    EXPECT_EQ(0, GetPendingDownloadWaitCount());
    EXPECT_EQ(1, download.native->GetRefCount());
}

// Stopping one waiter used to leave its download wait pending, which later
// found no behaviour and reported a failure for correct script code.
TEST_F(CoroutineWait, AStoppedDownloadWaiterLogsNothing)
{
    // Lambdas without captures convert to plain function pointers, so both ways of stopping share
    // one loop body.
    const struct
    {
        const char* how;
        void (*stop)(MonoBehaviour&);
    } stops[] = {
        {"by name", [](MonoBehaviour& behaviour) { behaviour.StopCoroutineByName("Await"); }},
        {"all", [](MonoBehaviour& behaviour) { behaviour.StopAllCoroutines(); }},
    };
    for (const auto& stop : stops)
    {
        SCOPED_TRACE(stop.how);
        Awaitable<TestDownload, MoxelEngine::WWW> download;
        walker.StartCoroutineByName("Await", download.managed.Get());
        stop.stop(walker);
        EXPECT_EQ(0, GetPendingDownloadWaitCount());
        EXPECT_EQ(1, download.native->GetRefCount());
        // The download finishes after the stop on purpose: a wait still pending would fire in the
        // next frame and show up in the journal or the reports.
        download.native->done = true;
        // Drops the entry the coroutine wrote when it started, so the comparison below covers the
        // frame alone.
        Journal().clear();
        RunFrame();
        EXPECT_EQ((std::vector<std::string>{"frame", "Update", "render"}), Journal());
    }
    EXPECT_TRUE(Reports().empty());
}

// A WWW object without a request gives the coroutine nothing that could resume it, so it is
// dropped from the active list and its second step never reaches the journal.
TEST_F(CoroutineWait, ADownloadObjectWithoutItsRequestEndsTheCoroutine)
{
    ostrac::Ref<MoxelEngine::WWW> empty = ostrac::New<MoxelEngine::WWW>();
    walker.StartCoroutineByName("Await", empty.Get());
    RunFrame();
    EXPECT_EQ((std::vector<std::string>{"await 1 1", "frame", "Update", "render"}), Journal());
    EXPECT_TRUE(walker.GetActiveCoroutines().empty());
}

TEST_F(CoroutineWait, AHandleFinalizedWithANullPointerReleasesNothing)
{
    // The returned reference is a temporary that dies with this statement, which leaves the new
    // handle ready for finalization. Its native pointer was never set.
    ostrac::New<MoxelEngine::Coroutine>();
    // The count is a lower bound because other objects may be finalized in the same pass.
    EXPECT_GE(ostrac::RunPendingFinalizers(), 1);
    Coroutine::ReleaseFromManaged(nullptr);
    EXPECT_TRUE(Reports().empty()) << testing::PrintToString(Reports());
}

// Handles are finalized until the runtime shuts down, after the script
// manager is gone; the record must still be freed (the leak check sees it).
TEST_F(CoroutineWait, AHandleFinalizedWithoutAScriptManagerStillFreesItsRecord)
{
    constexpr int kScriptManagerSlot = 5;
    ScriptingObjectRef handle = walker.StartCoroutineManaged(InstanceOf<Walker>(walker).Loop(nullptr).GetObject());
    walker.StopAllCoroutines();
    // The coroutine has been stopped, so the handle is now what keeps the record alive. Asserting
    // before the manager slot is emptied also means that a failure here cannot leave the test with
    // the slot cleared.
    ASSERT_EQ(1, GetCoroutineFromHandle(handle.Get())->heldByManaged);
    Object* manager = GetManagerFromContext(kScriptManagerSlot);
    SetManagerPtrInContext(kScriptManagerSlot, nullptr);
    // Dropping the last reference lets the finalizer run while the slot is empty. The manager is
    // put back right afterwards, before the fixture is torn down.
    handle = nullptr;
    ostrac::RunPendingFinalizers();
    SetManagerPtrInContext(kScriptManagerSlot, manager);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(CoroutineWait, AHandleFinalizedWhileItsCoroutineRunsLeavesTheCoroutineRunning)
{
    // The returned handle is discarded at once, so it can be finalized while the coroutine is
    // still in the active list. The finalizer clears heldByManaged but must leave the record,
    // because the running coroutine still needs it.
    walker.StartCoroutineManaged(InstanceOf<Walker>(walker).Loop(nullptr).GetObject());
    ostrac::RunPendingFinalizers();
    // Fatal on purpose, since calling front() on an empty list is undefined.
    ASSERT_FALSE(walker.GetActiveCoroutines().empty());
    Coroutine* record = walker.GetActiveCoroutines().front().GetOwner();
    EXPECT_EQ(0, record->heldByManaged);
    Journal().clear();
    RunFrame();
    EXPECT_EQ((std::vector<std::string>{"frame", "Update", "loop 1", "render"}), Journal());
    walker.StopAllCoroutines();
    EXPECT_TRUE(Reports().empty());
}
}  // namespace
