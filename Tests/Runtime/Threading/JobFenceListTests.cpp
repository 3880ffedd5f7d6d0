// Fence lists: one fence for several loops, an empty list, the refusal of a loop beyond the
// capacity, and lists used out of order.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "Runtime/Threading/JobFenceList.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

// Opens a JobFenceList with Begin, adds loops to it, closes it with End and waits on the one fence
// GetFence returns, then compares run counters with the calls expected. The tests run on queues of
// 0, 1 and 4 workers. Jobs write to the counters through raw pointers, so the counters must
// outlive the wait. The misuse cases come from a table, share one static counter and are also
// judged by the text they leave in the log.
class JobFenceLists : public JobQueueWorkers
{
};

TEST_P(JobFenceLists, OneFenceCompletesWhenEveryLoopHas)
{
    constexpr int kLoops = 5;
    constexpr int kCount = 40;
    for (int round = 0; round < 50; ++round)
    {
        // One counter per loop and index, 200 in all, so an index run twice cannot hide one that
        // was lost, as it could in a sum.
        std::atomic<int> runs[kLoops][kCount] = {};
        JobFenceList list;
        list.Begin(kLoops);
        // Loops 0, 2 and 4 take the default path and loops 1 and 3 the direct one, so a single
        // fence has to cover both.
        for (int i = 0; i < kLoops; ++i)
            ASSERT_TRUE(list.AddJobForEach(CountIndexRun, runs[i], kCount, JobFence(), nullptr,
                                           i % 2 == 0 ? kJobScheduleDefault : kJobScheduleDirect));
        list.End();
        SyncJobFence(list.GetFence());
        for (int i = 0; i < kLoops; ++i)
            for (int j = 0; j < kCount; ++j)
                ASSERT_EQ(1, runs[i][j].load()) << "loop " << i << ", index " << j << ", round " << round;
    }
}

// A list that received no loop is complete when it ends: its fence holds no
// job, so waiting on it or depending on it costs nothing.
TEST_P(JobFenceLists, AnEmptyListEndsComplete)
{
    JobFenceList list;
    list.Begin(4);
    list.End();
    EXPECT_EQ(nullptr, list.GetFence().group);
    std::atomic<int> runs[1] = {};
    JobFence dependent;
    // A dependency on the empty list's fence must not hold this job back.
    ScheduleJobForEachDepends(dependent, CountIndexRun, runs, 1, list.GetFence());
    SyncJobFence(dependent);
    EXPECT_EQ(1, runs[0].load());
    // The list opens again as usual.
    list.Begin(1);
    // The counter is not reset: the dependent job left it at 1, so this loop must bring it to 2.
    ASSERT_TRUE(list.AddJobForEach(CountIndexRun, runs, 1, JobFence()));
    list.End();
    SyncJobFence(list.GetFence());
    EXPECT_EQ(2, runs[0].load());
}

TEST_P(JobFenceLists, ALoopBeyondTheCapacityIsRefused)
{
    std::atomic<int> runs[3] = {};
    JobFenceList list;
    list.Begin(2);
    EXPECT_TRUE(list.AddJobForEach(CountRunAnyIndex, &runs[0], 4, JobFence()));
    EXPECT_TRUE(list.AddJobForEach(CountRunAnyIndex, &runs[1], 4, JobFence()));
    {
        // Captures only the refused call, so the message cannot come from the two loops that were
        // accepted.
        LogCapture log;
        EXPECT_FALSE(list.AddJobForEach(CountRunAnyIndex, &runs[2], 4, JobFence()));
        EXPECT_NE(std::string::npos, log.Text().find("the list is full (capacity 2)"));
    }
    list.End();
    SyncJobFence(list.GetFence());
    EXPECT_EQ(4, runs[0].load());
    EXPECT_EQ(4, runs[1].load());
    EXPECT_EQ(0, runs[2].load()) << "a refused loop was scheduled";
}

namespace
{
// Static: the loop of a list dropped while open may run after the test.
std::atomic<int> g_MisuseRuns{0};

// Compares the total since the last reset, so jobs that finished during the misuse itself count
// too. In the open-list case the first loop's 3 runs are still 3 after the second, empty list has
// ended.
void ExpectWaitedFor(JobFenceList& list, int runs)
{
    list.End();
    SyncJobFence(list.GetFence());
    EXPECT_EQ(runs, g_MisuseRuns.load());
}
} // namespace

TEST_P(JobFenceLists, MisuseIsLoggedAndLosesNothing)
{
    typedef void (*Misuse)(JobFenceList& list);
    const struct
    {
        const char* how;
        Misuse misuse;
        const char* message;
    } cases[] = {
        {"add before Begin",
         [](JobFenceList& list) { EXPECT_FALSE(list.AddJobForEach(CountRunAnyIndex, &g_MisuseRuns, 1, JobFence())); },
         "the list is not open (Begin it first)"},
        {"End before Begin", [](JobFenceList& list) { list.End(); }, "JobFenceList::End: the list is not open"},
        {"Begin on an open list: the open list is ended and waited for",
         [](JobFenceList& list) {
             list.Begin(1);
             list.AddJobForEach(CountRunAnyIndex, &g_MisuseRuns, 3, JobFence());
             list.Begin(1);
             // Nothing in the test has waited yet, so all 3 runs can be in only if the second
             // Begin waited for the first list's loop.
             EXPECT_EQ(3, g_MisuseRuns.load());
             ExpectWaitedFor(list, 3);
         },
         "a list still open; it is ended first"},
        {"negative capacity: no fences taken",
         [](JobFenceList& list) {
             list.Begin(-1);
             EXPECT_FALSE(list.AddJobForEach(CountRunAnyIndex, &g_MisuseRuns, 1, JobFence()));
             ExpectWaitedFor(list, 0);
         },
         "capacity -1 is negative"},
        {"destroyed while open: the block is freed",
         [](JobFenceList& list) {
             list.Begin(1);
             // The runs are not checked in this case, because nothing waits for the loop before
             // the list goes.
             list.AddJobForEach(CountRunAnyIndex, &g_MisuseRuns, 2, JobFence());
         },
         "destroyed between Begin and End"},
    };
    for (const auto& c : cases)
    {
        g_MisuseRuns.store(0);
        LogCapture log;
        {
            // The list dies at the end of this block, so whatever its destructor logs is captured
            // before the text is searched.
            JobFenceList list;
            c.misuse(list);
        }
        EXPECT_NE(std::string::npos, log.Text().find(c.message)) << c.how;
    }
}

INSTANTIATE_FOR_WORKER_COUNTS(JobFenceLists);
