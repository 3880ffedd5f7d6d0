// Batches: jobs wait until the batch is kicked (by hand, by the threshold or
// by the dispatcher's end), and a batch fence may be waited for first.
#include <gtest/gtest.h>

#include <atomic>

#include "Runtime/Threading/JobBatchDispatcher.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

namespace
{
// Runs everything that was handed to the queue; answers how many calls ran something.
int RunAllQueued()
{
    int ran = 0;
    while (RunOneJob())
        ++ran;
    return ran;
}
} // namespace

class JobBatchWithoutWorkers : public testing::Test
{
protected:
    ScopedJobQueue m_Queue{0};
};

TEST_F(JobBatchWithoutWorkers, JobsReachTheQueueOnlyWhenKicked)
{
    const struct
    {
        const char* how;
        int threshold;
        int jobs;
        bool kickByHand;
        int queuedBeforeEnd;
    } cases[] = {
        {"never kicked by itself, kicked at the end", JobBatchDispatcher::kKickNever, 5, false, 0},
        {"kicked by hand", JobBatchDispatcher::kKickNever, 5, true, 5},
        {"kicked at the threshold of 3, the rest at the end", 3, 5, false, 3},
        {"threshold per worker (at least 1): every job", JobBatchDispatcher::kKickPerWorker, 4, false, 4},
    };
    for (const auto& c : cases)
    {
        std::atomic<int> runs{0};
        JobFence fences[5];
        {
            JobBatchDispatcher batch(c.threshold);
            for (int i = 0; i < c.jobs; ++i)
                batch.ScheduleJob(fences[i], CountRun, &runs);
            if (c.kickByHand)
                batch.KickJobs();
            EXPECT_EQ(c.queuedBeforeEnd, RunAllQueued()) << c.how;
            EXPECT_EQ(c.queuedBeforeEnd, runs.load()) << c.how;
        }
        EXPECT_EQ(c.jobs - c.queuedBeforeEnd, RunAllQueued()) << c.how;
        EXPECT_EQ(c.jobs, runs.load()) << c.how;
        for (JobFence& fence : fences)
            SyncJobFence(fence);
    }
}

TEST_F(JobBatchWithoutWorkers, AFenceWaitedForBeforeTheKickRunsItsJobOnce)
{
    std::atomic<int> runs{0};
    JobFence fence;
    JobBatchDispatcher batch;
    batch.ScheduleJob(fence, CountRun, &runs);
    SyncJobFence(fence);
    EXPECT_EQ(1, runs.load());

    // The kick hands the finished group over; taking it off the queue only recycles it.
    batch.KickJobs();
    EXPECT_EQ(1, RunAllQueued());
    EXPECT_EQ(1, runs.load());
}

namespace
{
struct Ordered
{
    std::atomic<int> firstDone{0};
    std::atomic<int> secondSawFirst{0};
    pthread_t firstThread{};
    pthread_t secondThread{};
};

void RunFirst(void* data)
{
    Ordered& ordered = *static_cast<Ordered*>(data);
    ordered.firstThread = pthread_self();
    ordered.firstDone.store(1);
}

void RunSecond(void* data)
{
    Ordered& ordered = *static_cast<Ordered*>(data);
    ordered.secondThread = pthread_self();
    ordered.secondSawFirst.store(ordered.firstDone.load());
}
} // namespace

class JobBatch : public JobQueueWorkers
{
};

TEST_P(JobBatch, AJobDependingOnAnUnkickedBatchJobRunsItFirst)
{
    for (int round = 0; round < 100; ++round)
    {
        Ordered ordered;
        JobFence first;
        JobFence second;
        JobBatchDispatcher batch;
        batch.ScheduleJob(first, RunFirst, &ordered);
        // Whichever thread picks the second job must run the first, still in
        // the batch, on the way.
        ScheduleJobDepends(second, RunSecond, &ordered, first, round % 2 == 0 ? kJobScheduleDirect : 0);
        SyncJobFence(second);
        ASSERT_EQ(1, ordered.secondSawFirst.load()) << "round " << round;
        ASSERT_TRUE(pthread_equal(ordered.firstThread, ordered.secondThread)) << "round " << round;
        batch.KickJobs();
        SyncJobFence(first);
    }
}

TEST_P(JobBatch, KickedJobsAllRunWithDependenciesInsideTheBatch)
{
    constexpr int kJobs = 32;
    for (int round = 0; round < 50; ++round)
    {
        std::atomic<int> runs{0};
        JobFence fences[kJobs];
        JobBatchDispatcher batch(round % 2 == 0 ? JobBatchDispatcher::kKickPerWorker : JobBatchDispatcher::kKickNever);
        for (int i = 0; i < kJobs; ++i)
            batch.ScheduleJob(fences[i], CountRun, &runs, i > 0 ? fences[i - 1] : JobFence());
        batch.KickJobs();
        SyncJobFence(fences[kJobs - 1]);
        ASSERT_EQ(kJobs, runs.load()) << "round " << round;
        for (JobFence& fence : fences)
            SyncJobFence(fence);
    }
}

INSTANTIATE_FOR_WORKER_COUNTS(JobBatch);
