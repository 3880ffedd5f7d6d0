// Job queue on a single processor (no workers): jobs run on the threads that
// wait for them, each wait moves one more queued group along, waiting
// threads share the work, and work left at shutdown is freed.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "Runtime/Threading/JobRecords.h"
#include "Runtime/Threading/Thread.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

namespace
{
void RecordThread(void* data) { *static_cast<pthread_t*>(data) = pthread_self(); }

// Whether the fence's group has been taken off the group queue and is running.
bool IsTaken(const JobFence& fence) { return static_cast<uint32_t>(fence.group->Version()) == fence.version - 1; }
} // namespace

class JobQueueWithoutWorkers : public testing::Test
{
protected:
    ScopedJobQueue m_Queue{0};
};

TEST_F(JobQueueWithoutWorkers, JobsRunOnlyOnTheThreadThatWaits)
{
    ASSERT_EQ(0, GetJobWorkerCount());
    for (int flags : {kJobScheduleDefault, kJobScheduleDirect})
    {
        pthread_t ranOn{};
        std::atomic<int> runs{0};
        JobFence recordFence;
        JobFence countFence;
        ScheduleJob(recordFence, RecordThread, &ranOn, flags);
        ScheduleJob(countFence, CountRun, &runs, flags);
        EXPECT_EQ(0, runs.load());
        SyncJobFence(recordFence);
        EXPECT_TRUE(pthread_equal(pthread_self(), ranOn)) << "flags " << flags;
        SyncJobFence(countFence);
        EXPECT_EQ(1, runs.load());
    }
}

TEST_F(JobQueueWithoutWorkers, EachWaitMovesOneQueuedGroupToThePendingStack)
{
    std::atomic<int> runs{0};
    JobFence fences[3];
    for (JobFence& fence : fences)
        ScheduleJobForEach(fence, CountRunAnyIndex, &runs, 2);

    JobFence empty;
    SyncJobFence(empty);
    EXPECT_TRUE(IsTaken(fences[0]));
    EXPECT_FALSE(IsTaken(fences[1]));
    // Waiting for the last group claims it, then moves the second along.
    SyncJobFence(fences[2]);
    EXPECT_TRUE(IsTaken(fences[1]));
    EXPECT_EQ(2, runs.load()) << "only the group waited for runs";

    // Moved groups run from the pending stack.
    while (RunOneJob())
    {
    }
    EXPECT_EQ(6, runs.load());
    EXPECT_FALSE(RunOneJob());
    for (JobFence& fence : fences)
        SyncJobFence(fence);
}

namespace
{
struct SharedLoop
{
    static constexpr int kCount = 2000;
    std::atomic<int> runs[kCount];
    JobFence fence;
    std::atomic<int> returnedEarly{0};
};

void RunSharedIndex(void* data, unsigned index) { static_cast<SharedLoop*>(data)->runs[index].fetch_add(1); }

void* WaitForSharedLoop(void* data)
{
    SharedLoop& loop = *static_cast<SharedLoop*>(data);
    JobFence copy = loop.fence;
    SyncJobFence(copy);
    for (const std::atomic<int>& runs : loop.runs)
    {
        if (runs.load() == 0)
        {
            loop.returnedEarly.fetch_add(1);
            break;
        }
    }
    return nullptr;
}
} // namespace

TEST_F(JobQueueWithoutWorkers, ThreadsWaitingForOneFenceShareItsJobs)
{
    constexpr int kWaiters = 4;
    for (int round = 0; round < 20; ++round)
    {
        SharedLoop loop;
        ScheduleJobForEach(loop.fence, RunSharedIndex, &loop, SharedLoop::kCount, nullptr,
                           round % 2 == 0 ? kJobScheduleDefault : kJobScheduleDirect);
        Thread waiters[kWaiters];
        for (Thread& waiter : waiters)
            waiter.Run(WaitForSharedLoop, &loop);
        WaitForSharedLoop(&loop);
        for (Thread& waiter : waiters)
            waiter.WaitForExit();
        EXPECT_EQ(0, loop.returnedEarly.load()) << "round " << round;
        for (int i = 0; i < SharedLoop::kCount; ++i)
            ASSERT_EQ(1, loop.runs[i].load()) << "index " << i << ", round " << round;
    }
}

TEST(JobQueueShutdown, WorkLeftUnrunIsFreed)
{
    for (int workers : {0, 2})
    {
        std::atomic<int> runs{0};
        {
            ScopedJobQueue queue(workers);
            JobFence fences[50];
            for (int i = 0; i < 50; ++i)
                ScheduleJobForEach(fences[i], CountRunAnyIndex, &runs, 10, nullptr,
                                   i % 2 == 0 ? kJobScheduleDefault : kJobScheduleDirect);
        }
        // The workers stopped at their next check; the leak checker finds
        // every record freed.
        if (workers == 0)
        {
            EXPECT_EQ(0, runs.load());
        }
    }
}

namespace
{
// A group whose last job is still finishing (its combine function runs)
// while another thread takes the group's link off the group queue.
struct SlowFinish
{
    std::atomic<bool> inCombine{false};
    std::atomic<bool> moverReturned{false};
    std::atomic<int> moverReturnedEarly{0};
};

void NoWork(void*, unsigned) {}

void SlowCombine(void* data)
{
    SlowFinish& finish = *static_cast<SlowFinish*>(data);
    finish.inCombine.store(true);
    // Give the mover every chance to recycle the group too soon.
    for (int i = 0; i < 20; ++i)
    {
        Thread::Sleep(0.0005);
        if (finish.moverReturned.load())
        {
            finish.moverReturnedEarly.fetch_add(1);
            return;
        }
    }
}

void* MoveTheQueuedLink(void* data)
{
    SlowFinish& finish = *static_cast<SlowFinish*>(data);
    EXPECT_TRUE(PollUntil([&finish] { return finish.inCombine.load(); }));
    JobFence empty;
    SyncJobFence(empty);
    finish.moverReturned.store(true);
    return nullptr;
}
} // namespace

TEST_F(JobQueueWithoutWorkers, AGroupIsNotRecycledBeforeItsLastJobHasFinished)
{
    for (int round = 0; round < 10; ++round)
    {
        SlowFinish finish;
        JobFence fence;
        ScheduleJobForEach(fence, NoWork, &finish, 1, SlowCombine);
        Thread mover;
        mover.Run(MoveTheQueuedLink, &finish);
        // Claims and runs the group here; meanwhile the mover dequeues its
        // link and must wait for the final version before recycling it.
        SyncJobFence(fence);
        mover.WaitForExit();
        ASSERT_EQ(0, finish.moverReturnedEarly.load()) << "round " << round;
        ASSERT_TRUE(finish.moverReturned.load());
    }
}
