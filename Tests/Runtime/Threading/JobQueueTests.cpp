// Job queue: every kind of scheduling runs each job exactly once before its
// fence completes, with no workers, one and several; combine functions,
// dependencies, fences of recycled groups and nested waits.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "Runtime/Threading/JobRecords.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

namespace
{
// Rounds of each check: enough for the workers and the waiting thread to
// meet in different orders.
constexpr int kJobRounds = 200;

struct LoopRecord
{
    static constexpr int kCount = 64;
    std::atomic<int> runs[kCount];
    std::atomic<int> done{0};
    std::atomic<int> combines{0};
    std::atomic<int> doneSeenByCombine{-1};
};

void RecordIndex(void* data, unsigned index)
{
    LoopRecord& record = *static_cast<LoopRecord*>(data);
    record.runs[index].fetch_add(1);
    record.done.fetch_add(1);
}

void RecordCombine(void* data)
{
    LoopRecord& record = *static_cast<LoopRecord*>(data);
    record.doneSeenByCombine.store(record.done.load());
    record.combines.fetch_add(1);
}
} // namespace

class JobScheduling : public JobQueueWorkers
{
};

TEST_P(JobScheduling, OneJobRunsOnceBeforeItsFenceCompletes)
{
    for (int flags : {kJobScheduleDefault, kJobScheduleDirect})
    {
        for (int round = 0; round < kJobRounds; ++round)
        {
            std::atomic<int> runs{0};
            JobFence fence;
            ScheduleJob(fence, CountRun, &runs, flags);
            ASSERT_FALSE(IsEmpty(fence));
            SyncJobFence(fence);
            ASSERT_EQ(1, runs.load()) << "flags " << flags << ", round " << round;
            ASSERT_TRUE(IsEmpty(fence));
        }
    }
}

TEST_P(JobScheduling, ForEachRunsEveryIndexOnceThenCombinesOnce)
{
    for (int flags : {kJobScheduleDefault, kJobScheduleDirect})
    {
        for (int round = 0; round < kJobRounds; ++round)
        {
            LoopRecord record;
            JobFence fence;
            ScheduleJobForEach(fence, RecordIndex, &record, LoopRecord::kCount, RecordCombine, flags);
            SyncJobFence(fence);
            for (int i = 0; i < LoopRecord::kCount; ++i)
                ASSERT_EQ(1, record.runs[i].load()) << "index " << i << ", flags " << flags << ", round " << round;
            ASSERT_EQ(1, record.combines.load());
            ASSERT_EQ(LoopRecord::kCount, record.doneSeenByCombine.load()) << "combined before the last index";
        }
    }
}

// A loop of any length, split in halves as it runs (odd lengths leave
// uneven halves), runs each index once, and its combine sees them all.
TEST_P(JobScheduling, ForEachOfAnyLengthRunsEveryIndexOnceThenCombinesOnce)
{
    struct SizedLoop
    {
        std::vector<std::atomic<int>> runs;
        std::atomic<int> done{0};
        std::atomic<int> doneSeenByCombine{-1};
        std::atomic<int> combines{0};
    };
    const auto runIndex = [](void* data, unsigned index) {
        SizedLoop& loop = *static_cast<SizedLoop*>(data);
        loop.runs.at(index).fetch_add(1);
        loop.done.fetch_add(1);
    };
    const auto combine = [](void* data) {
        SizedLoop& loop = *static_cast<SizedLoop*>(data);
        loop.doneSeenByCombine.store(loop.done.load());
        loop.combines.fetch_add(1);
    };
    for (int count : {1, 2, 3, 5, 63, 65, 1000, 4097})
    {
        for (int flags : {kJobScheduleDefault, kJobScheduleDirect})
        {
            for (int round = 0; round < 20; ++round)
            {
                SizedLoop loop;
                loop.runs = std::vector<std::atomic<int>>(static_cast<size_t>(count));
                JobFence fence;
                ScheduleJobForEach(fence, runIndex, &loop, count, combine, flags);
                SyncJobFence(fence);
                for (int i = 0; i < count; ++i)
                    ASSERT_EQ(1, loop.runs[static_cast<size_t>(i)].load())
                        << "index " << i << " of " << count << ", flags " << flags;
                ASSERT_EQ(1, loop.combines.load()) << count << " indices";
                ASSERT_EQ(count, loop.doneSeenByCombine.load()) << "combined before the last of " << count;
            }
        }
    }
}

TEST_P(JobScheduling, ArrayRunsEachItemWithItsOwnData)
{
    for (int round = 0; round < kJobRounds; ++round)
    {
        std::atomic<int> runs[5] = {};
        JobArrayItem items[5];
        for (int i = 0; i < 5; ++i)
            items[i] = JobArrayItem{CountRun, &runs[i]};
        JobFence fence;
        ScheduleJobArray(fence, items, 5, round % 2 == 0 ? kJobScheduleDefault : kJobScheduleDirect);
        SyncJobFence(fence);
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(1, runs[i].load()) << "item " << i << ", round " << round;
    }
}

TEST_P(JobScheduling, EmptyWorkLeavesNoGroup)
{
    LoopRecord record;
    JobFence fence;
    ScheduleJobForEach(fence, RecordIndex, &record, 0, RecordCombine);
    EXPECT_TRUE(IsEmpty(fence));
    EXPECT_EQ(0, record.combines.load());

    // An empty array leaves even a fence holding a group as it was.
    std::atomic<int> runs{0};
    ScheduleJob(fence, CountRun, &runs);
    const JobFence held = fence;
    ScheduleJobArray(fence, nullptr, 0);
    EXPECT_EQ(held.group, fence.group);
    EXPECT_EQ(held.version, fence.version);

    SyncJobFence(fence);
    EXPECT_EQ(1, runs.load());
    SyncJobFence(fence);
    EXPECT_TRUE(IsEmpty(fence));
}

TEST_P(JobScheduling, SchedulingIntoAHeldFenceFirstWaitsForIt)
{
    std::atomic<int> first{0};
    std::atomic<int> second{0};
    JobFence fence;
    ScheduleJob(fence, CountRun, &first);
    ScheduleJob(fence, CountRun, &second);
    EXPECT_EQ(1, first.load());
    SyncJobFence(fence);
    EXPECT_EQ(1, second.load());
}

namespace
{
// Each link of a chain checks that the one before it has finished.
struct ChainLink
{
    std::atomic<int>* finished;
    int position;
    std::atomic<int>* outOfOrder;
};

void RunChainLink(void* data)
{
    ChainLink& link = *static_cast<ChainLink*>(data);
    if (link.finished->load() != link.position)
        link.outOfOrder->fetch_add(1);
    link.finished->fetch_add(1);
}
} // namespace

TEST_P(JobScheduling, DependentJobsRunAfterWhatTheyDependOn)
{
    constexpr int kLength = 16;
    for (int round = 0; round < kJobRounds / 4; ++round)
    {
        std::atomic<int> finished{0};
        std::atomic<int> outOfOrder{0};
        ChainLink links[kLength];
        JobFence fences[kLength];
        for (int i = 0; i < kLength; ++i)
        {
            links[i] = ChainLink{&finished, i, &outOfOrder};
            const JobFence none;
            // Alternate the paths: queued groups, direct jobs, one-item arrays.
            if (i % 3 == 2)
            {
                const JobArrayItem item{RunChainLink, &links[i]};
                ScheduleJobArrayDepends(fences[i], &item, 1, i > 0 ? fences[i - 1] : none);
            }
            else
            {
                ScheduleJobDepends(fences[i], RunChainLink, &links[i], i > 0 ? fences[i - 1] : none,
                                   i % 3 == 1 ? kJobScheduleDirect : kJobScheduleDefault);
            }
        }
        // Waiting for the last link alone must run the whole chain.
        SyncJobFence(fences[kLength - 1]);
        ASSERT_EQ(kLength, finished.load()) << "round " << round;
        ASSERT_EQ(0, outOfOrder.load()) << "round " << round;
        for (JobFence& fence : fences)
            SyncJobFence(fence);
    }
}

namespace
{
// A job that holds its thread until the test lets it go, unless it runs on
// the test's own thread, which must never be made to run it.
struct HeldJob
{
    pthread_t testThread;
    std::atomic<bool> release{false};
    std::atomic<int> runs{0};
    std::atomic<int> runsOnTestThread{0};
};

void RunHeldJob(void* data)
{
    HeldJob& job = *static_cast<HeldJob*>(data);
    job.runs.fetch_add(1);
    if (pthread_equal(pthread_self(), job.testThread))
    {
        job.runsOnTestThread.fetch_add(1);
        return;
    }
    EXPECT_TRUE(PollUntil([&job] { return job.release.load(); })) << "the held job was never released";
}
} // namespace

TEST_P(JobScheduling, FenceOfARecycledGroupNeitherWaitsForNorRunsNewerWork)
{
    constexpr int kReusedRounds = 20;
    int reusedRounds = 0;
    const TestDeadline deadline;
    while (reusedRounds < kReusedRounds && !deadline.Passed())
    {
        std::atomic<int> oldRuns{0};
        JobFence oldFence;
        ScheduleJob(oldFence, CountRun, &oldRuns, kJobScheduleDirect);
        const JobFence kept = oldFence;
        SyncJobFence(oldFence);

        HeldJob newer;
        newer.testThread = pthread_self();
        JobFence newFence;
        ScheduleJob(newFence, RunHeldJob, &newer);
        // With workers, the finished group may not be back in its free list
        // yet; such rounds check nothing and are repeated.
        const bool reused = newFence.group == kept.group;

        JobFence stale = kept;
        SyncJobFence(stale);
        EXPECT_TRUE(IsEmpty(stale));
        if (reused)
        {
            ++reusedRounds;
            EXPECT_EQ(0, newer.runsOnTestThread.load()) << "a stale fence ran newer work";
        }

        newer.release.store(true);
        SyncJobFence(newFence);
        ASSERT_EQ(1, newer.runs.load());
        ASSERT_EQ(1, oldRuns.load());
    }
    EXPECT_EQ(kReusedRounds, reusedRounds) << "groups were too seldom reused to check";
}

namespace
{
// A job that schedules a loop of its own and waits for it, as a job that
// splits its work further does.
struct NestedWork
{
    std::atomic<int> inner[8];
    std::atomic<int> outerRuns{0};
};

void RunNested(void* data, unsigned)
{
    NestedWork& work = *static_cast<NestedWork*>(data);
    JobFence inner;
    ScheduleJobForEach(inner, CountIndexRun, work.inner, 8);
    SyncJobFence(inner);
    work.outerRuns.fetch_add(1);
}
} // namespace

TEST_P(JobScheduling, JobsMayScheduleAndWaitForJobs)
{
    for (int round = 0; round < kJobRounds / 4; ++round)
    {
        NestedWork work;
        JobFence fence;
        ScheduleJobForEach(fence, RunNested, &work, 6);
        SyncJobFence(fence);
        ASSERT_EQ(6, work.outerRuns.load());
        for (const std::atomic<int>& runs : work.inner)
            ASSERT_EQ(6, runs.load());
    }
}

TEST_P(JobScheduling, SyncingTheEmptyFenceReturnsAtOnce)
{
    JobFence fence;
    SyncJobFence(fence);
    EXPECT_TRUE(IsEmpty(fence));
}

TEST_P(JobScheduling, WorkerCountFollowsTheProcessorCount)
{
    EXPECT_EQ(GetParam(), GetJobWorkerCount());
}

INSTANTIATE_FOR_WORKER_COUNTS(JobScheduling);
