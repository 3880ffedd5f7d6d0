// Job queue with workers: work handed out by a thread that never waits is
// stolen by the workers, and so is a group left behind by a thread that keeps
// busy with newer work of its own, and a loop whose first index is held up;
// a waiting thread runs its own group's jobs and no
// other group's, even when they lie under other work in its deque; records
// cached by threads survive those threads and never outlive their queue;
// threads that end give their deques back, their work still run, also while
// the queue is destroyed;
// threads that wait long sleep and are woken when the group finishes; a
// burst of work wakes every sleeping worker it needs.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <pthread.h>
#include <vector>

#include "Runtime/Threading/JobQueue.h"
#include "Runtime/Threading/Thread.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

namespace
{
constexpr int kLoopCount = 64;

// Runs of each index and whether any ran on the test's thread.
struct RecordedLoop
{
    pthread_t testThread{};
    std::atomic<int> runs[kLoopCount];
    std::atomic<int> runsOnTestThread{0};
    std::atomic<int> runsElsewhere{0};
};

void RecordLoopIndex(void* data, unsigned index)
{
    RecordedLoop& loop = *static_cast<RecordedLoop*>(data);
    loop.runs[index].fetch_add(1);
    if (pthread_equal(pthread_self(), loop.testThread))
        loop.runsOnTestThread.fetch_add(1);
    else
        loop.runsElsewhere.fetch_add(1);
}

// A job that keeps the only worker until released.
struct Gate
{
    std::atomic<bool> entered{false};
    std::atomic<bool> open{false};
};

void HoldWorker(void* data)
{
    Gate& gate = *static_cast<Gate*>(data);
    gate.entered.store(true);
    // Held through a test's whole setup, which may start many threads.
    EXPECT_TRUE(PollUntil([&gate] { return gate.open.load(); }, kBoundedRun)) << "the held worker was never released";
}

// Occupies the single worker with the gate job and returns once it runs there.
void OccupyTheWorker(Gate& gate, JobFence& fence)
{
    ScheduleJob(fence, HoldWorker, &gate);
    EXPECT_TRUE(PollUntil([&gate] { return gate.entered.load(); })) << "the worker never took the job";
}
} // namespace

class JobStealing : public testing::TestWithParam<int>
{
protected:
    ScopedJobQueue m_Queue{GetParam()};
};

TEST_P(JobStealing, WorkOfAThreadThatNeverWaitsIsRunByTheWorkers)
{
    for (int flags : {kJobScheduleDefault, kJobScheduleDirect})
    {
        RecordedLoop loop;
        loop.testThread = pthread_self();
        JobFence fence;
        ScheduleJobForEach(fence, RecordLoopIndex, &loop, kLoopCount, nullptr, flags);
        // Neither waits nor runs jobs: only stealing gets the loop done.
        EXPECT_TRUE(PollUntil([&loop] { return loop.runsElsewhere.load() == kLoopCount; })) << "flags " << flags;
        EXPECT_EQ(0, loop.runsOnTestThread.load()) << "flags " << flags;
        SyncJobFence(fence);
        for (int i = 0; i < kLoopCount; ++i)
            ASSERT_EQ(1, loop.runs[i].load()) << "index " << i << ", flags " << flags;
    }
}

// Whichever thread takes a loop's first index has handed the other indices
// out before it runs it: held up there, it leaves the whole rest of the loop
// to the other threads.
TEST_P(JobStealing, ALoopHeldUpInItsFirstIndexIsFinishedByTheOtherThreads)
{
    struct HeldLoop
    {
        std::atomic<int> runs[kLoopCount];
        std::atomic<int> othersDone{0};
        std::atomic<bool> restRanWhileHeld{false};
    };
    const auto runIndex = [](void* data, unsigned index) {
        HeldLoop& loop = *static_cast<HeldLoop*>(data);
        loop.runs[index].fetch_add(1);
        if (index != 0)
        {
            loop.othersDone.fetch_add(1);
            return;
        }
        loop.restRanWhileHeld.store(
            PollUntil([&loop] { return loop.othersDone.load() == kLoopCount - 1; }, kBoundedRun));
    };
    for (int flags : {kJobScheduleDefault, kJobScheduleDirect})
    {
        HeldLoop loop;
        JobFence fence;
        ScheduleJobForEach(fence, runIndex, &loop, kLoopCount, nullptr, flags);
        SyncJobFence(fence);
        EXPECT_TRUE(loop.restRanWhileHeld.load()) << "flags " << flags;
        for (int i = 0; i < kLoopCount; ++i)
            ASSERT_EQ(1, loop.runs[i].load()) << "index " << i << ", flags " << flags;
    }
}

TEST_P(JobStealing, AGroupLeftBehindByABusyOwnerIsRunByTheWorkers)
{
    RecordedLoop loop;
    loop.testThread = pthread_self();
    JobFence fence;
    ScheduleJobForEach(fence, RecordLoopIndex, &loop, kLoopCount);
    // The owner never waits for the loop but keeps handing out and running
    // newer work, so the workers must not wait for it to fall idle. Bounded
    // at some seconds.
    std::atomic<int> busyRuns{0};
    for (int round = 0; round < 2000000 && loop.runsElsewhere.load() < kLoopCount; ++round)
    {
        JobFence busyFence;
        ScheduleJob(busyFence, CountRun, &busyRuns);
        SyncJobFence(busyFence);
    }
    EXPECT_EQ(kLoopCount, loop.runsElsewhere.load());
    EXPECT_EQ(0, loop.runsOnTestThread.load());
    SyncJobFence(fence);
    for (int i = 0; i < kLoopCount; ++i)
        ASSERT_EQ(1, loop.runs[i].load()) << "index " << i;
}

INSTANTIATE_TEST_SUITE_P(WorkerCounts, JobStealing, testing::Values(1, 4), WorkerCountName);

class JobHelpingWait : public testing::Test
{
protected:
    ScopedJobQueue m_Queue{1};
};

TEST_F(JobHelpingWait, AWaitingThreadRunsItsOwnGroupAndNoOther)
{
    for (int flags : {kJobScheduleDefault, kJobScheduleDirect})
    {
        Gate gate;
        JobFence gateFence;
        OccupyTheWorker(gate, gateFence);

        RecordedLoop other;
        RecordedLoop own;
        other.testThread = own.testThread = pthread_self();
        JobFence otherFence;
        JobFence ownFence;
        ScheduleJobForEach(otherFence, RecordLoopIndex, &other, kLoopCount, nullptr, flags);
        ScheduleJobForEach(ownFence, RecordLoopIndex, &own, kLoopCount, nullptr, flags);
        SyncJobFence(ownFence);
        EXPECT_EQ(kLoopCount, own.runsOnTestThread.load()) << "flags " << flags;
        EXPECT_EQ(0, other.runsOnTestThread.load() + other.runsElsewhere.load()) << "flags " << flags;

        gate.open.store(true);
        SyncJobFence(otherFence);
        SyncJobFence(gateFence);
        for (int i = 0; i < kLoopCount; ++i)
            ASSERT_EQ(1, other.runs[i].load()) << "index " << i;
    }
}

namespace
{
// A loop whose first job hands out more work and does not wait for it, so
// the waiting thread finds that work, not its own jobs, newest in its deque.
struct BuriedLoop
{
    RecordedLoop loop;
    RecordedLoop later;
    JobFence laterFence;
};

void ScheduleLaterWork(void* data, unsigned index)
{
    BuriedLoop& buried = *static_cast<BuriedLoop*>(data);
    RecordLoopIndex(&buried.loop, index);
    if (index == 0)
        ScheduleJobForEach(buried.laterFence, RecordLoopIndex, &buried.later, kLoopCount);
}
} // namespace

TEST_F(JobHelpingWait, OwnJobsUnderOtherWorkAreStillReached)
{
    Gate gate;
    JobFence gateFence;
    OccupyTheWorker(gate, gateFence);

    BuriedLoop buried;
    buried.loop.testThread = buried.later.testThread = pthread_self();
    JobFence fence;
    ScheduleJobForEach(fence, ScheduleLaterWork, &buried, kLoopCount);
    // The only worker is held, so the wait must get past the later work itself.
    SyncJobFence(fence);
    EXPECT_EQ(kLoopCount, buried.loop.runsOnTestThread.load());
    EXPECT_EQ(0, buried.later.runsOnTestThread.load() + buried.later.runsElsewhere.load());

    gate.open.store(true);
    SyncJobFence(buried.laterFence);
    SyncJobFence(gateFence);
    for (int i = 0; i < kLoopCount; ++i)
        ASSERT_EQ(1, buried.later.runs[i].load()) << "index " << i;
}

namespace
{
void* ScheduleAndWaitOnce(void* data)
{
    RecordedLoop& loop = *static_cast<RecordedLoop*>(data);
    JobFence fence;
    ScheduleJobForEach(fence, RecordLoopIndex, &loop, kLoopCount);
    SyncJobFence(fence);
    return nullptr;
}
} // namespace

TEST(JobRecordCaches, RecordsOfEndedThreadsAndDestroyedQueuesAreNeverMisused)
{
    // Threads that end keep records of the queue; the next queue must
    // neither use them (the leak and address checkers watch) nor lose work.
    for (int queueRound = 0; queueRound < 3; ++queueRound)
    {
        ScopedJobQueue queue(2);
        for (int threadRound = 0; threadRound < 8; ++threadRound)
        {
            RecordedLoop loop;
            Thread thread;
            thread.Run(ScheduleAndWaitOnce, &loop);
            thread.WaitForExit();
            for (int i = 0; i < kLoopCount; ++i)
                ASSERT_EQ(1, loop.runs[i].load()) << "index " << i;
        }
        RecordedLoop own;
        ScheduleAndWaitOnce(&own);
        for (int i = 0; i < kLoopCount; ++i)
            ASSERT_EQ(1, own.runs[i].load()) << "index " << i;
    }
}

namespace
{
// A thread's loop, handed out and left to the others when the thread ends.
struct LeftBehind
{
    RecordedLoop loop;
    JobFence fence;
    bool hadOwnDeque = false;
};

void* ScheduleAndEnd(void* data)
{
    LeftBehind& left = *static_cast<LeftBehind*>(data);
    ScheduleJobForEach(left.fence, RecordLoopIndex, &left.loop, kLoopCount);
    left.hadOwnDeque = GetJobQueue()->CallingThreadHasOwnDeque();
    return nullptr;
}
} // namespace

TEST(JobDequesOfEndedThreads, AreGivenBackWithTheirWorkStillRun)
{
    ScopedJobQueue queue(1);
    // While the only worker is held, what the threads hand out stays where they put it.
    Gate gate;
    JobFence gateFence;
    OccupyTheWorker(gate, gateFence);
    // One after another, more threads than there are deques for them.
    constexpr int kThreads = 2 * JobQueue::kOtherThreadDeques + 1;
    std::vector<std::unique_ptr<LeftBehind>> threads;
    for (int i = 0; i < kThreads; ++i)
    {
        threads.push_back(std::make_unique<LeftBehind>());
        threads.back()->loop.testThread = pthread_self();
        Thread thread;
        thread.Run(ScheduleAndEnd, threads.back().get());
        thread.WaitForExit();
        EXPECT_TRUE(threads.back()->hadOwnDeque) << "thread " << i;
    }
    gate.open.store(true);
    // Nobody waits: the worker alone must find every loop.
    for (int i = 0; i < kThreads; ++i)
    {
        const RecordedLoop& loop = threads[i]->loop;
        EXPECT_TRUE(PollUntil([&loop] { return loop.runsElsewhere.load() == kLoopCount; }, kBoundedRun))
            << "thread " << i;
    }
    for (const std::unique_ptr<LeftBehind>& left : threads)
        SyncJobFence(left->fence);
    SyncJobFence(gateFence);
    for (int i = 0; i < kThreads; ++i)
    {
        EXPECT_EQ(0, threads[i]->loop.runsOnTestThread.load()) << "thread " << i;
        for (int j = 0; j < kLoopCount; ++j)
            ASSERT_EQ(1, threads[i]->loop.runs[j].load()) << "thread " << i << ", index " << j;
    }
}

namespace
{
// Threads that used the queue and end just as it is destroyed.
struct EndingThreads
{
    std::atomic<int> ready{0};
    std::atomic<bool> end{false};
    // Outlives the threads: their last jobs may run after they ended.
    std::atomic<int> runs{0};
};

void* UseTheQueueThenEnd(void* data)
{
    EndingThreads& ending = *static_cast<EndingThreads*>(data);
    JobFence fence;
    ScheduleJobForEach(fence, CountRunAnyIndex, &ending.runs, 8);
    SyncJobFence(fence);
    // Handed out and left in this thread's deque, so its end has work to give back.
    JobFence left;
    ScheduleJob(left, CountRun, &ending.runs);
    ending.ready.fetch_add(1);
    EXPECT_TRUE(PollUntil([&ending] { return ending.end.load(); }));
    return nullptr;
}
} // namespace

TEST(JobDequesOfEndedThreads, ThreadsEndingWhileTheQueueIsDestroyedLeaveItAlone)
{
    // The address and thread checkers watch the threads' ends against the
    // queue's destruction.
    constexpr int kThreads = 4;
    for (int round = 0; round < 20; ++round)
    {
        EndingThreads ending;
        Thread threads[kThreads];
        {
            ScopedJobQueue queue(2);
            for (Thread& thread : threads)
                thread.Run(UseTheQueueThenEnd, &ending);
            EXPECT_TRUE(PollUntil([&ending] { return ending.ready.load() == kThreads; }));
            ending.end.store(true);
        }
        for (Thread& thread : threads)
            thread.WaitForExit();
    }
}

namespace
{
// A job that outlasts every spin of the threads waiting for it.
struct LongJob
{
    std::atomic<int> runs{0};
    JobFence fence;
    std::atomic<int> waitersReturned{0};
    std::atomic<int> returnedBeforeTheJob{0};
};

void RunLong(void* data)
{
    Thread::Sleep(0.02);
    static_cast<LongJob*>(data)->runs.fetch_add(1);
}

void* WaitForLongJob(void* data)
{
    LongJob& job = *static_cast<LongJob*>(data);
    JobFence copy = job.fence;
    SyncJobFence(copy);
    if (job.runs.load() != 1)
        job.returnedBeforeTheJob.fetch_add(1);
    job.waitersReturned.fetch_add(1);
    return nullptr;
}
} // namespace

TEST(JobSleepingWait, ThreadsSleepingOnALongJobAllReturnOnceItEnds)
{
    ScopedJobQueue queue(2);
    constexpr int kWaiters = 4;
    for (int round = 0; round < 3; ++round)
    {
        LongJob job;
        ScheduleJob(job.fence, RunLong, &job);
        Thread waiters[kWaiters];
        for (Thread& waiter : waiters)
            waiter.Run(WaitForLongJob, &job);
        WaitForLongJob(&job);
        for (Thread& waiter : waiters)
            waiter.WaitForExit();
        EXPECT_EQ(kWaiters + 1, job.waitersReturned.load());
        EXPECT_EQ(0, job.returnedBeforeTheJob.load());
        EXPECT_EQ(1, job.runs.load());
    }
}

namespace
{
// Jobs that each hold their worker until every worker has joined in, so a
// burst that reached only some of the sleeping workers never ends (bounded
// here, and reported).
struct Rendezvous
{
    int expected = 0;
    std::atomic<int> arrived{0};
    std::atomic<int> gaveUp{0};
};

void MeetEveryWorker(void* data, unsigned)
{
    Rendezvous& meeting = *static_cast<Rendezvous*>(data);
    meeting.arrived.fetch_add(1);
    for (int i = 0; i < 20000 && meeting.arrived.load() < meeting.expected; ++i)
        Thread::Sleep(0.0005);
    if (meeting.arrived.load() < meeting.expected)
        meeting.gaveUp.fetch_add(1);
}
} // namespace

TEST(JobWakeUps, ABurstReachesEverySleepingWorker)
{
    constexpr int kWorkers = 4;
    ScopedJobQueue queue(kWorkers);
    for (int round = 0; round < 3; ++round)
    {
        // Long enough for every worker to stop looking and sleep.
        Thread::Sleep(0.05);
        Rendezvous meeting;
        meeting.expected = kWorkers;
        // One schedule of the whole burst.
        JobFence fence;
        ScheduleJobForEach(fence, MeetEveryWorker, &meeting, kWorkers);
        // Not waiting yet: only the workers may run these jobs.
        while (meeting.arrived.load() < kWorkers && meeting.gaveUp.load() == 0)
            Thread::Sleep(0.0005);
        SyncJobFence(fence);
        EXPECT_EQ(0, meeting.gaveUp.load()) << "round " << round;
        EXPECT_EQ(kWorkers, meeting.arrived.load()) << "round " << round;
    }
}
