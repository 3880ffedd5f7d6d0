// Tests of the GI kit's worker threads: start and stop in every order, the
// hand-over of one job per worker, jobs run in pieces until done or stopped,
// and a worker whose thread never started. Every wait is bounded.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Threading/Thread.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Counts its pieces and records which thread ran them; done after `pieces`.
class CountingTask : public Enlighten::ThreadGroupTask
{
public:
    // The default of one piece makes the first call the last, so a plain CountingTask runs once; a
    // count of 3 asks to be called three times.
    explicit CountingTask(int pieces = 1) : m_Pieces(pieces) {}

    // Returns true while pieces remain, and so asks to be called again. With m_Pieces at 3 the
    // calls return true, true, false and m_Ran ends at 3. The three stores are overwritten by each
    // piece, so the getters describe the last one.
    bool RunPiece(intptr_t workerParameter) override
    {
        m_Parameter.store(workerParameter);
        m_Thread.store(std::hash<std::thread::id>()(std::this_thread::get_id()));
        // On Linux the nice value belongs to the thread, so passing the thread id to PRIO_PROCESS
        // reads the priority of the worker running this piece and not that of the whole process.
        m_Nice.store(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())));
        return ++m_Ran < m_Pieces;
    }

    int Ran() const { return m_Ran.load(); }
    intptr_t Parameter() const { return m_Parameter.load(); }
    size_t ThreadHash() const { return m_Thread.load(); }
    int Nice() const { return m_Nice.load(); }

private:
    int m_Pieces;
    // The results are atomic because a worker writes them while the test reads them from another
    // thread.
    std::atomic<int> m_Ran{0};
    std::atomic<intptr_t> m_Parameter{-1};
    std::atomic<size_t> m_Thread{0};
    // Nice values run from -20 to 19, so -100 can only mean that no piece has run.
    std::atomic<int> m_Nice{-100};
};

// Asks for a stop at every query, so a job that gets this object can't run past the first point
// where the group looks at it.
class AlwaysStop : public Enlighten::IThreadGroupStopQuery
{
public:
    bool ShouldStop() override { return true; }
};

// A group whose listed workers fail to start their threads.
class GroupWithFailingWorkers : public HLRTThreadGroup
{
public:
    // The set holds zero-based positions in the order of thread starts, not thread ids.
    GroupWithFailingWorkers(int32_t count, std::set<int> failing) : HLRTThreadGroup(count), m_Failing(failing) {}

protected:
    bool StartWorkerThread(Thread& thread, WorkerSlot& slot) override
    {
        // m_Next advances on every attempt, failed or not. With {1} the first start goes through,
        // the second is refused without touching the thread, and the third goes through again.
        if (m_Failing.count(m_Next++) != 0)
            return false;
        return HLRTThreadGroup::StartWorkerThread(thread, slot);
    }

private:
    std::set<int> m_Failing;
    int m_Next = 0;
};

struct GroupDeleter
{
    // The group is given back through Release and not with delete, whichever way it was created.
    // The unique_ptr doesn't call this for a null pointer.
    void operator()(HLRTThreadGroup* group) const { group->Release(); }
};
using GroupHandle = std::unique_ptr<HLRTThreadGroup, GroupDeleter>;

// Uses the same hash as CountingTask::RunPiece, so the two values can be compared directly.
size_t ThisThreadHash() { return std::hash<std::thread::id>()(std::this_thread::get_id()); }

// Execute with a bound, so a lost hand-over fails the test instead of hanging it.
void ExecuteWithin(HLRTThreadGroup& group, std::vector<Enlighten::ThreadGroupJob>& jobs)
{
    // Execute receives a bare pointer and no count, so the vector must hold one job for each
    // worker the group was made with, including workers that have no running thread.
    EXPECT_TRUE(FinishesWithin(
        kBoundedWait, [&] { group.Execute(jobs.data()); }, [] {}));
}
}  // namespace

TEST(HLRTThreadGroup, AGroupOfNoThreadsStartsNothingAndExecutesAtOnce)
{
    LogCapture log;
    GroupHandle group(CreateHLRTThreadGroup(0));
    group->Start();
    EXPECT_EQ(1u, log.Count("Setting up 0 worker threads for Enlighten.\n"));
    EXPECT_FALSE(log.Contains("Thread -> id"));
    // With no workers there is no job to read, which is why a null job array is acceptable here.
    group->Execute(nullptr);
    EXPECT_EQ(0, group->GetRunningWorkerCount());
}

TEST(HLRTThreadGroup, StopBeforeStartDoesNothing)
{
    LogCapture log;
    GroupHandle group(CreateHLRTThreadGroup(2));
    group->Stop();
    EXPECT_EQ(0, group->GetRunningWorkerCount());
    // Neither creating the group nor stopping it prints anything; the set-up line belongs to
    // Start.
    EXPECT_TRUE(log.Text().empty());
}

TEST(HLRTThreadGroup, EachWorkerPrintsItsThreadAndPriority)
{
    LogCapture log;
    GroupHandle group(CreateHLRTThreadGroup(2));
    group->Start();
    // The workers print as they start; a job round trip waits for both.
    CountingTask tasks[2];
    // Each job is a task, an optional stop query and the parameter handed to RunPiece. A null
    // query lets the task run until it reports that it is done.
    std::vector<Enlighten::ThreadGroupJob> jobs = {{&tasks[0], nullptr, 0}, {&tasks[1], nullptr, 1}};
    ExecuteWithin(*group, jobs);
    EXPECT_EQ(1u, log.Count("Setting up 2 worker threads for Enlighten.\n"));
    EXPECT_EQ(2u, log.Count(" -> priority: 1 \n"));
    EXPECT_EQ(2u, log.Count("  Thread -> id: "));
    // Below normal is a nice value of 10 on Linux.
    EXPECT_EQ(10, tasks[0].Nice());
    EXPECT_EQ(10, tasks[1].Nice());
    group->Stop();
}

TEST(HLRTThreadGroup, StartingTwiceJoinsTheFirstWorkers)
{
    LogCapture log;
    GroupHandle group(CreateHLRTThreadGroup(2));
    group->Start();
    group->Start();
    // Two workers and not four: the second Start replaced the first pair. The set-up line still
    // appears twice, once for each Start.
    EXPECT_EQ(2, group->GetRunningWorkerCount());
    EXPECT_EQ(2u, log.Count("Setting up 2 worker threads for Enlighten.\n"));
    CountingTask tasks[2];
    std::vector<Enlighten::ThreadGroupJob> jobs = {{&tasks[0], nullptr, 0}, {&tasks[1], nullptr, 1}};
    ExecuteWithin(*group, jobs);
    EXPECT_EQ(1, tasks[0].Ran());
    EXPECT_EQ(1, tasks[1].Ran());
}

TEST(HLRTThreadGroup, EveryWorkerRunsItsOwnJobBeforeExecuteReturns)
{
    LogCapture log;
    GroupHandle group(CreateHLRTThreadGroup(3));
    group->Start();
    // The same three threads serve all fifty rounds, so a hand-over that goes wrong only now and
    // then, or only after the first use, has many chances to show.
    for (int round = 0; round < 50; ++round)
    {
        // The tasks live for one round only. Execute must be finished with them before it returns,
        // or a worker would touch destroyed objects in the next round.
        CountingTask tasks[3] = {CountingTask(3), CountingTask(1), CountingTask(2)};
        std::vector<Enlighten::ThreadGroupJob> jobs = {
            {&tasks[0], nullptr, 10}, {&tasks[1], nullptr, 11}, {&tasks[2], nullptr, 12}};
        ExecuteWithin(*group, jobs);
        const int pieces[] = {3, 1, 2};
        std::set<size_t> threads;
        for (int index = 0; index < 3; ++index)
        {
            ASSERT_EQ(pieces[index], tasks[index].Ran()) << "round " << round << " job " << index;
            ASSERT_EQ(10 + index, tasks[index].Parameter());
            threads.insert(tasks[index].ThreadHash());
        }
        // Three different hashes mean that no worker took two jobs, and the next check rules out
        // the test's own thread.
        ASSERT_EQ(3u, threads.size()) << "one worker per job";
        ASSERT_EQ(0u, threads.count(ThisThreadHash()));
    }
}

TEST(HLRTThreadGroup, AStopQueryEndsAJobAfterItsFirstPiece)
{
    LogCapture log;
    GroupHandle group(CreateHLRTThreadGroup(1));
    group->Start();
    // The task would take five pieces, so a count of 1 can only come from the stop query. The
    // count isn't 0 either: the query doesn't prevent the first piece.
    CountingTask task(5);
    AlwaysStop stop;
    std::vector<Enlighten::ThreadGroupJob> jobs = {{&task, &stop, 0}};
    ExecuteWithin(*group, jobs);
    EXPECT_EQ(1, task.Ran());
}

TEST(HLRTThreadGroup, AWorkerWithoutAThreadRunsItsJobOnTheCaller)
{
    LogCapture log;
    // Position 1 is the middle worker, so the workers on both sides of the gap must still start
    // and get their own jobs.
    GroupHandle group(LabelNewObject<GroupWithFailingWorkers>(kMemGIId, 3, std::set<int>{1}));
    group->Start();
    EXPECT_EQ(2, group->GetRunningWorkerCount());
    CountingTask tasks[3] = {CountingTask(2), CountingTask(2), CountingTask(2)};
    std::vector<Enlighten::ThreadGroupJob> jobs = {
        {&tasks[0], nullptr, 0}, {&tasks[1], nullptr, 1}, {&tasks[2], nullptr, 2}};
    size_t caller = 0;
    EXPECT_TRUE(FinishesWithin(
        kBoundedWait,
        [&] {
            // The caller is recorded inside the lambda, so the comparison holds whichever thread
            // FinishesWithin uses to run it.
            caller = ThisThreadHash();
            group->Execute(jobs.data());
        },
        [] {}));
    for (const CountingTask& task : tasks)
        EXPECT_EQ(2, task.Ran());
    // Job 1 ran where Execute was called because its worker has no thread, while job 0 still went
    // to a worker.
    EXPECT_EQ(caller, tasks[1].ThreadHash());
    EXPECT_NE(caller, tasks[0].ThreadHash());
}

TEST(HLRTThreadGroup, AStoppedGroupRunsJobsOnTheCaller)
{
    LogCapture log;
    GroupHandle group(CreateHLRTThreadGroup(2));
    group->Start();
    group->Stop();
    EXPECT_EQ(0, group->GetRunningWorkerCount());
    CountingTask tasks[2];
    std::vector<Enlighten::ThreadGroupJob> jobs = {{&tasks[0], nullptr, 0}, {&tasks[1], nullptr, 1}};
    // No worker is running, yet the job array still has one entry for each of the two workers the
    // group was made with, and both jobs run before Execute returns.
    ExecuteWithin(*group, jobs);
    EXPECT_EQ(1, tasks[0].Ran());
    EXPECT_EQ(1, tasks[1].Ran());
}
