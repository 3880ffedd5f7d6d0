// Job queue life and misuse: the worker count and names, a second creation,
// scheduling with no queue, and requests that cannot be run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "Runtime/Threading/JobBatchDispatcher.h"
#include "Runtime/Threading/JobQueue.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

// Creates and destroys job queues under chosen processor counts, and checks what scheduling does
// when there is no queue or a request is unusable. Each test sets up its own queue, directly or
// through ScopedJobQueue, and has to destroy it again: a queue left behind would make the next
// creation be refused and break the test that needs none. The processor count override is shared
// state too, so it is set just around a creation and put back to 0. Refusals are recognised by
// searching the captured log.
TEST(JobQueueLifetime, WorkersAreOneFewerThanProcessorsAndAtMost128)
{
    const struct
    {
        int processors;
        // 8 processors give 7 workers. 129 give 128, the highest count reached without the cap,
        // and 1000 would give 999 but are held at 128.
        int workers;
    } cases[] = {{1, 0}, {2, 1}, {8, 7}, {129, 128}, {1000, 128}};
    for (const auto& c : cases)
    {
        SetProcessorCountOverride(c.processors);
        CreateJobQueue();
        SetProcessorCountOverride(0);
        EXPECT_EQ(c.workers, GetJobWorkerCount()) << c.processors << " processors";
        DestroyJobQueue();
        EXPECT_EQ(0, GetJobWorkerCount());
    }
}

namespace
{
struct NameProbe
{
    char name[16] = {};
    // Set after the name is written. The name itself is a plain array, so the test may read it
    // only once it has seen this flag true.
    std::atomic<bool> done{false};
};

void ReadThreadName(void* data)
{
    NameProbe& probe = *static_cast<NameProbe*>(data);
    pthread_getname_np(pthread_self(), probe.name, sizeof(probe.name));
    probe.done.store(true);
}
} // namespace

TEST(JobQueueLifetime, WorkersAreNamedMoxelWorker)
{
    ScopedJobQueue queue(1);
    NameProbe probe;
    JobFence fence;
    // Waiting on the fence could run the job on the test's thread, which would then read its own
    // name instead of a worker's.
    ScheduleJob(fence, ReadThreadName, &probe, kJobScheduleDirect);
    // Not synced: left to the worker.
    EXPECT_TRUE(PollUntil([&probe] { return probe.done.load(); }));
    EXPECT_STREQ("MoxelWorker", probe.name);
    SyncJobFence(fence);
}

TEST(JobQueueLifetime, ASecondCreationIsRefused)
{
    ScopedJobQueue queue(2);
    // Six processors would mean 5 workers, so a count still at 2 shows that the second call
    // neither replaced nor resized the queue.
    SetProcessorCountOverride(6);
    LogCapture log;
    CreateJobQueue();
    SetProcessorCountOverride(0);
    EXPECT_NE(std::string::npos, log.Text().find("CreateJobQueue: the job queue already exists"));
    EXPECT_EQ(2, GetJobWorkerCount());
}

namespace
{
struct Combined
{
    std::atomic<int> runs{0};
    std::atomic<int> combines{0};
};

void CountCombinedRun(void* data, unsigned) { static_cast<Combined*>(data)->runs.fetch_add(1); }
void CountCombine(void* data) { static_cast<Combined*>(data)->combines.fetch_add(1); }
} // namespace

TEST(JobQueueLifetime, WithoutAQueueJobsRunAtOnceOnTheCallingThread)
{
    // A queue left by another test would take the jobs, and the counts below would no longer show
    // that they ran at once.
    ASSERT_EQ(nullptr, GetJobQueue());
    Combined combined;
    std::atomic<int> runs{0};
    const JobArrayItem items[2] = {{CountRun, &runs}, {CountRun, &runs}};
    LogCapture log;
    JobFence fence;
    ScheduleJob(fence, CountRun, &runs);
    ScheduleJobArray(fence, items, 2);
    ScheduleJobForEach(fence, CountCombinedRun, &combined, 5, CountCombine);
    {
        // The block ends the dispatcher before the counters are read.
        JobBatchDispatcher batch;
        batch.ScheduleJob(fence, CountRun, &runs);
    }
    // One single job, two array items and one batch job make 4. The loop counts separately in
    // combined: 5 indices and 1 combine.
    EXPECT_EQ(4, runs.load());
    EXPECT_EQ(5, combined.runs.load());
    EXPECT_EQ(1, combined.combines.load());
    EXPECT_TRUE(IsEmpty(fence));
    SyncJobFence(fence);
    EXPECT_FALSE(RunOneJob());
    EXPECT_NE(std::string::npos, log.Text().find("Jobs were scheduled with no job queue"));
}

TEST(JobQueueLifetime, RequestsThatCannotRunAreRefusedAndLogged)
{
    // With no workers only this thread can take a job, so RunOneJob returning false below means
    // that nothing was queued.
    ScopedJobQueue queue(0);
    std::atomic<int> runs{0};
    // The first item is valid on purpose: the array must be refused as a whole, not run up to the
    // item without a function.
    const JobArrayItem missingFunction[2] = {{CountRun, &runs}, {nullptr, &runs}};
    typedef void (*Request)(JobFence& fence, std::atomic<int>& runs, const JobArrayItem* items);
    const struct
    {
        const char* how;
        Request request;
        const char* message;
    } cases[] = {
        {"a null job",
         [](JobFence& fence, std::atomic<int>&, const JobArrayItem*) { ScheduleJob(fence, nullptr, nullptr); },
         "ScheduleJob: the job function is null"},
        {"a null loop function",
         [](JobFence& fence, std::atomic<int>& runs, const JobArrayItem*) {
             ScheduleJobForEach(fence, nullptr, &runs, 3);
         },
         "ScheduleJobForEach: the job function is null or the count is negative"},
        {"a negative loop count",
         [](JobFence& fence, std::atomic<int>& runs, const JobArrayItem*) {
             ScheduleJobForEach(fence, CountRunAnyIndex, &runs, -3);
         },
         "ScheduleJobForEach: the job function is null or the count is negative"},
        {"an array item without a function",
         [](JobFence& fence, std::atomic<int>&, const JobArrayItem* items) { ScheduleJobArray(fence, items, 2); },
         "ScheduleJobArray: the count is negative or a job function is missing"},
        {"an array count without an array",
         [](JobFence& fence, std::atomic<int>&, const JobArrayItem*) { ScheduleJobArray(fence, nullptr, 2); },
         "ScheduleJobArray: the count is negative or a job function is missing"},
        {"a null batch job",
         [](JobFence& fence, std::atomic<int>&, const JobArrayItem*) {
             // The dispatcher ends inside the request, so anything it had kept would be handed out
             // before the checks.
             JobBatchDispatcher batch;
             batch.ScheduleJob(fence, nullptr, nullptr);
         },
         "JobBatchDispatcher::ScheduleJob: the job function is null"},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        JobFence fence;
        c.request(fence, runs, missingFunction);
        EXPECT_TRUE(IsEmpty(fence)) << c.how;
        EXPECT_FALSE(RunOneJob()) << c.how << ": something was scheduled";
        EXPECT_NE(std::string::npos, log.Text().find(c.message)) << c.how;
    }
    // Checked once for all cases, since the counter is shared and never reset: not even the valid
    // array item may have run.
    EXPECT_EQ(0, runs.load());
}
