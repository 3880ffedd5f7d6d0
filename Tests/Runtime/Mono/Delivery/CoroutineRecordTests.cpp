// The released coroutine records the main thread keeps for its next starts:
// reused, let go at the frame's safe point down to what the frame used,
// poisoned while kept, and the coroutines on reused records still stop,
// wait and outlive or are outlived by their handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "CoroutineScripts.h"
#include "DeliveryFixture.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Finalizer.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ScriptingRuntime.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

using coroutines::Walker;

namespace
{
class CoroutineRecords : public DeliveryTest
{
protected:
    CoroutineRecords() : walker(AddScript<Walker>(MakeGameObject("Walker")))
    {
        // The second safe point follows a frame that used no record: none is kept after it.
        ScriptingRunSafePoint();
        ScriptingRunSafePoint();
    }

    std::vector<ScriptingObjectRef> Start(const char* method, int count, ScriptingObjectPtr argument = nullptr)
    {
        std::vector<ScriptingObjectRef> handles;
        for (int i = 0; i < count; ++i)
            handles.push_back(walker.StartCoroutineByName(method, argument));
        return handles;
    }

    // Loops waiting for nothing first.
    std::vector<ScriptingObjectRef> StartLoops(int count)
    {
        const int32_t nothing = 0;
        ScriptingObjectRef noWait = ostrac::BoxValue(ostrac::ClassOf<int32_t>(), &nothing);
        return Start("Loop", count, noWait.Get());
    }

    static std::set<Coroutine*> RecordsOf(const std::vector<ScriptingObjectRef>& handles)
    {
        std::set<Coroutine*> records;
        for (const ScriptingObjectRef& handle : handles)
            records.insert(GetCoroutineFromHandle(handle.Get()));
        return records;
    }

    // Their last step runs in the frame; the handles are then dropped and finalized.
    void RunToTheEnd(std::vector<ScriptingObjectRef>& handles)
    {
        RunFrame();
        handles.clear();
        ostrac::RunPendingFinalizers();
    }

    size_t CountOf(const std::string& entry) const { return std::count(Journal().begin(), Journal().end(), entry); }

    MonoBehaviour& walker;
};

TEST_F(CoroutineRecords, ReleasedRecordsServeTheNextStarts)
{
    constexpr int kCount = 8;
    std::vector<ScriptingObjectRef> handles = Start("YieldNull", kCount);
    const std::set<Coroutine*> released = RecordsOf(handles);
    RunToTheEnd(handles);
    EXPECT_EQ(size_t{kCount}, GetKeptCoroutineRecordCount());

    handles = Start("YieldNull", kCount);
    EXPECT_EQ(released, RecordsOf(handles));
    EXPECT_EQ(0u, GetKeptCoroutineRecordCount());
    RunToTheEnd(handles);
    EXPECT_EQ(size_t{2 * kCount}, CountOf("step 2"));
    EXPECT_TRUE(Reports().empty());
}

// Each frame starts coroutines that keep running and others that end and
// are finalized before its safe point; what stays kept after it is what
// the frame used beyond the records still running.
TEST_F(CoroutineRecords, TheSafePointKeepsNoMoreThanTheFrameJustEndedUsed)
{
    const struct
    {
        int ending;
        int running;
        size_t kept;
    } frames[] = {
        {40, 0, 40},
        {5, 0, 5},
        {0, 0, 0},
        {30, 10, 30},
        {0, 0, 0},
        {0, 3, 0},
    };
    std::vector<ScriptingObjectRef> running;
    int frameNumber = 0;
    for (const auto& frame : frames)
    {
        SCOPED_TRACE(++frameNumber);
        std::vector<ScriptingObjectRef> started = StartLoops(frame.running);
        running.insert(running.end(), started.begin(), started.end());
        std::vector<ScriptingObjectRef> ending = Start("YieldNull", frame.ending);
        RunToTheEnd(ending);
        ScriptingRunSafePoint();
        EXPECT_EQ(frame.kept, GetKeptCoroutineRecordCount());
    }
    walker.StopAllCoroutines();
    running.clear();
    ScriptingRunSafePoint();
    EXPECT_EQ(13u, GetKeptCoroutineRecordCount()) << "the running records just released";
    ScriptingRunSafePoint();
    EXPECT_EQ(0u, GetKeptCoroutineRecordCount());
}

TEST_F(CoroutineRecords, AKeptRecordIsPoisonedUntilItIsReused)
{
#if defined(__SANITIZE_ADDRESS__)
    std::vector<ScriptingObjectRef> handles = Start("YieldNull", 1);
    Coroutine* record = GetCoroutineFromHandle(handles.front().Get());
    EXPECT_FALSE(__asan_region_is_poisoned(record, sizeof(Coroutine)));
    RunToTheEnd(handles);
    EXPECT_TRUE(__asan_address_is_poisoned(record));
    EXPECT_TRUE(__asan_address_is_poisoned(reinterpret_cast<char*>(record) + sizeof(Coroutine) - 1));

    handles = Start("YieldNull", 1);
    ASSERT_EQ(record, GetCoroutineFromHandle(handles.front().Get()));
    EXPECT_EQ(nullptr, __asan_region_is_poisoned(record, sizeof(Coroutine)));
    RunToTheEnd(handles);
#else
    GTEST_SKIP() << "poisoning is done only under the address sanitizer";
#endif
}

// Kept records stay reachable from the list, so the leak check at exit
// would not see a shutdown that forgot them. The child ends straight after
// the shutdown's clean-ups, which leave the fixture's objects to an exit
// that never comes.
TEST_F(CoroutineRecords, ShutdownFreesTheKeptRecords)
{
    const auto shutDown = [&]
    {
        constexpr int32_t kCount = 6;
        std::vector<ScriptingObjectRef> handles = Start("YieldNull", kCount);
        RunToTheEnd(handles);
        const MoxelDefaultAllocator* mono = DirectLabelAllocator(kMemMono);
        if (GetKeptCoroutineRecordCount() != size_t{kCount} || mono == nullptr)
            std::_Exit(2);
        const int32_t blocks = mono->GetAllocationCount();
        ExecuteStaticCleanups();
        // Other clean-ups free blocks of the label too.
        std::_Exit(GetKeptCoroutineRecordCount() == 0 && mono->GetAllocationCount() <= blocks - kCount ? 0 : 1);
    };
    EXPECT_EXIT(shutDown(), testing::ExitedWithCode(0), "");
}

// Every case runs on records taken from the list.
TEST_F(CoroutineRecords, CoroutinesOnReusedRecordsStopWaitAndOutliveTheirHandles)
{
    std::set<Coroutine*> released;
    const auto reused = [&](const ScriptingObjectRef& handle)
    { return released.count(GetCoroutineFromHandle(handle.Get())) == 1; };
    const struct
    {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"stopped by name",
         [&]
         {
             std::vector<ScriptingObjectRef> loop = StartLoops(1);
             EXPECT_TRUE(reused(loop.front()));
             walker.StopCoroutineByName("Loop");
             RunFrame();
             EXPECT_EQ(1u, CountOf("loop 1"));
             EXPECT_TRUE(walker.GetActiveCoroutines().empty());
         }},
        {"waiting on another",
         [&]
         {
             ScriptingObjectRef inner = walker.StartCoroutineByName("Inner", nullptr);
             ScriptingObjectRef waiter = walker.StartCoroutineByName("Await", inner.Get());
             EXPECT_TRUE(reused(inner));
             EXPECT_TRUE(reused(waiter));
             RunFrame();
             RunFrame();
             const std::vector<std::string>& journal = Journal();
             const auto done = std::find(journal.begin(), journal.end(), "inner done");
             ASSERT_NE(journal.end(), done);
             EXPECT_NE(journal.end(), std::find(done, journal.end(), "await 1 2"));
         }},
        {"a handle outliving its ended coroutine",
         [&]
         {
             std::vector<ScriptingObjectRef> handles = Start("YieldNull", 1);
             EXPECT_TRUE(reused(handles.front()));
             const size_t kept = GetKeptCoroutineRecordCount();
             RunFrame();
             EXPECT_TRUE(GetCoroutineFromHandle(handles.front().Get())->done);
             EXPECT_EQ(kept, GetKeptCoroutineRecordCount()) << "the handle still holds the record";
             handles.clear();
             ostrac::RunPendingFinalizers();
             EXPECT_EQ(kept + 1, GetKeptCoroutineRecordCount());
         }},
        {"a coroutine outliving its handle",
         [&]
         {
             std::vector<ScriptingObjectRef> handles = StartLoops(1);
             EXPECT_TRUE(reused(handles.front()));
             handles.clear();
             ostrac::RunPendingFinalizers();
             const size_t kept = GetKeptCoroutineRecordCount();
             RunFrame();
             EXPECT_EQ(2u, CountOf("loop 1"));
             walker.StopAllCoroutines();
             EXPECT_EQ(kept + 1, GetKeptCoroutineRecordCount()) << "released by its stop";
         }},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.what);
        std::vector<ScriptingObjectRef> handles = Start("YieldNull", 4);
        released = RecordsOf(handles);
        RunToTheEnd(handles);
        Journal().clear();
        InstanceOf<Walker>(walker).loops = 0;
        test.run();
        walker.StopAllCoroutines();
        ostrac::RunPendingFinalizers();
    }
    EXPECT_TRUE(Reports().empty());
}
}  // namespace
