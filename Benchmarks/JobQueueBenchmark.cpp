// Job queue speed: the cost of one job from submission to completion, many
// jobs in flight, fork-joins of small and of empty jobs and a parallel loop,
// each beside oneTBB doing the same in the same process (and a plain thread
// pool on one mutex). The fork-joins' floor is their jobs' calls alone,
// shared perfectly among the threads. After the table, prints each row's
// time per job as a ratio of oneTBB's and of the floor's.
#include <benchmark/benchmark.h>
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Threading/JobBlockRange.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// The work of a small job: a few hundred nanoseconds of arithmetic.
void SmallWork(void* data, unsigned index)
{
    uint32_t value = index + 1;
    for (int i = 0; i < 200; ++i)
        value = value * 1664525u + 1013904223u;
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(data);
}

void EmptyJob(void* data) { benchmark::DoNotOptimize(data); }

// The comparison: a queue of tasks under one mutex, workers sleeping on a
// condition variable, and a counter the submitter waits on.
class MutexThreadPool
{
public:
    typedef void (*Task)(void* data, unsigned index);

    explicit MutexThreadPool(int threadCount)
    {
        for (int i = 0; i < threadCount; ++i)
            m_Threads.emplace_back([this] { Work(); });
    }

    ~MutexThreadPool()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_WorkAvailable.notify_all();
        for (std::thread& thread : m_Threads)
            thread.join();
    }

    void Submit(Task task, void* data, unsigned index)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Tasks.push_back({task, data, index});
            ++m_Outstanding;
        }
        m_WorkAvailable.notify_one();
    }

    void WaitForAll()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_AllDone.wait(lock, [this] { return m_Outstanding == 0; });
    }

private:
    struct Entry
    {
        Task task;
        void* data;
        unsigned index;
    };

    void Work()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            m_WorkAvailable.wait(lock, [this] { return m_Quit || !m_Tasks.empty(); });
            if (m_Quit)
                return;
            const Entry entry = m_Tasks.front();
            m_Tasks.pop_front();
            lock.unlock();
            entry.task(entry.data, entry.index);
            lock.lock();
            if (--m_Outstanding == 0)
                m_AllDone.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_WorkAvailable;
    std::condition_variable m_AllDone;
    std::deque<Entry> m_Tasks;
    int m_Outstanding = 0;
    bool m_Quit = false;
    std::vector<std::thread> m_Threads;
};

// As many pool threads as the job queue has workers (at least one, since
// the pool's submitter does not help).
int PoolThreadCount() { return std::max(GetJobWorkerCount(), 1); }

void EmptyTask(void* data, unsigned) { benchmark::DoNotOptimize(data); }

// One job, scheduled and waited for, again and again.
void JobQueueOneJob(benchmark::State& state)
{
    const int flags = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleJob(fence, EmptyJob, nullptr, flags);
        SyncJobFence(fence);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(JobQueueOneJob)->ArgName("direct")->Arg(kJobScheduleDefault)->Arg(kJobScheduleDirect)->UseRealTime();

void MutexPoolOneJob(benchmark::State& state)
{
    MutexThreadPool pool(PoolThreadCount());
    for (auto _ : state)
    {
        pool.Submit(EmptyTask, nullptr, 0);
        pool.WaitForAll();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MutexPoolOneJob)->UseRealTime();

// Many separate jobs in flight at once, each with its own fence, then all
// waited for: the cost per job of submitting and running.
constexpr int kJobsInFlight = 256;

void JobQueueManyJobs(benchmark::State& state)
{
    const int flags = static_cast<int>(state.range(0));
    std::vector<JobFence> fences(kJobsInFlight);
    for (auto _ : state)
    {
        for (JobFence& fence : fences)
            ScheduleJob(fence, EmptyJob, nullptr, flags);
        for (JobFence& fence : fences)
            SyncJobFence(fence);
    }
    state.SetItemsProcessed(state.iterations() * kJobsInFlight);
}
BENCHMARK(JobQueueManyJobs)->ArgName("direct")->Arg(kJobScheduleDefault)->Arg(kJobScheduleDirect)->UseRealTime();

void MutexPoolManyJobs(benchmark::State& state)
{
    MutexThreadPool pool(PoolThreadCount());
    for (auto _ : state)
    {
        for (int i = 0; i < kJobsInFlight; ++i)
            pool.Submit(EmptyTask, nullptr, 0);
        pool.WaitForAll();
    }
    state.SetItemsProcessed(state.iterations() * kJobsInFlight);
}
BENCHMARK(MutexPoolManyJobs)->UseRealTime();

// A fork-join of small jobs spread over all workers and joined.
void JobQueueForkJoin(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleJobForEach(fence, SmallWork, nullptr, count);
        SyncJobFence(fence);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(JobQueueForkJoin)->ArgName("jobs")->Arg(8)->Arg(64)->Arg(1024)->UseRealTime();

void MutexPoolForkJoin(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    MutexThreadPool pool(PoolThreadCount());
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
            pool.Submit(SmallWork, nullptr, static_cast<unsigned>(i));
        pool.WaitForAll();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(MutexPoolForkJoin)->ArgName("jobs")->Arg(64)->Arg(1024)->UseRealTime();

void EmptyIndexedJob(void* data, unsigned index)
{
    benchmark::DoNotOptimize(data);
    benchmark::DoNotOptimize(index);
}

void JobQueueForkJoinEmpty(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleJobForEach(fence, EmptyIndexedJob, nullptr, count);
        SyncJobFence(fence);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(JobQueueForkJoinEmpty)->ArgName("jobs")->Arg(64)->UseRealTime();

// The floor of a fork-join: the jobs' calls alone, one after another on
// this thread; the ratio table spreads their time perfectly over every
// thread (the workers and this one), at no cost for spreading it.
void FloorForkJoin(benchmark::State& state, JobForEachFunc function)
{
    const unsigned count = static_cast<unsigned>(state.range(0));
    for (auto _ : state)
    {
        for (unsigned index = 0; index < count; ++index)
            function(nullptr, index);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_CAPTURE(FloorForkJoin, small, SmallWork)->ArgName("jobs")->Arg(8)->Arg(64)->UseRealTime();
BENCHMARK_CAPTURE(FloorForkJoin, empty, EmptyIndexedJob)->ArgName("jobs")->Arg(64)->UseRealTime();

// oneTBB doing the same: one task_group per round, as our fences are.
void TbbOneJob(benchmark::State& state)
{
    for (auto _ : state)
    {
        tbb::task_group group;
        group.run([] { EmptyJob(nullptr); });
        group.wait();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TbbOneJob)->UseRealTime();

void TbbManyJobs(benchmark::State& state)
{
    for (auto _ : state)
    {
        tbb::task_group group;
        for (int i = 0; i < kJobsInFlight; ++i)
            group.run([] { EmptyJob(nullptr); });
        group.wait();
    }
    state.SetItemsProcessed(state.iterations() * kJobsInFlight);
}
BENCHMARK(TbbManyJobs)->UseRealTime();

void TbbForkJoin(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        tbb::task_group group;
        for (int i = 0; i < count; ++i)
            group.run([i] { SmallWork(nullptr, static_cast<unsigned>(i)); });
        group.wait();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(TbbForkJoin)->ArgName("jobs")->Arg(8)->Arg(64)->Arg(1024)->UseRealTime();

void TbbForkJoinEmpty(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        tbb::task_group group;
        for (int i = 0; i < count; ++i)
            group.run([i] { EmptyIndexedJob(nullptr, static_cast<unsigned>(i)); });
        group.wait();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(TbbForkJoinEmpty)->ArgName("jobs")->Arg(64)->UseRealTime();

// A parallel loop over a million elements: a little arithmetic on each.
constexpr int kLoopElements = 1000000;

std::vector<float>& LoopData()
{
    static std::vector<float> data(kLoopElements, 1.0f);
    return data;
}

inline void LoopBody(float* data, int64_t begin, int64_t end)
{
    for (int64_t i = begin; i < end; ++i)
        data[i] = data[i] * 0.5f + 1.0f;
}

struct LoopJob
{
    float* data;
    JobBlockRange ranges[kMaxJobBlockRanges];
};

void RunLoopBlock(void* userData, unsigned index)
{
    LoopJob& job = *static_cast<LoopJob*>(userData);
    const JobBlockRange& range = job.ranges[index];
    LoopBody(job.data, range.startIndex, range.startIndex + range.rangeSize);
}

void JobQueueParallelLoop(benchmark::State& state)
{
    LoopJob job{LoopData().data(), {}};
    for (auto _ : state)
    {
        const int blocks = BuildJobBlockRanges(job.ranges, kLoopElements, 1024);
        JobFence fence;
        ScheduleJobForEach(fence, RunLoopBlock, &job, blocks);
        SyncJobFence(fence);
    }
    benchmark::DoNotOptimize(job.data[kLoopElements - 1]);
    state.SetItemsProcessed(state.iterations() * kLoopElements);
}
BENCHMARK(JobQueueParallelLoop)->UseRealTime();

void TbbParallelLoop(benchmark::State& state)
{
    float* data = LoopData().data();
    for (auto _ : state)
    {
        tbb::parallel_for(tbb::blocked_range<int64_t>(0, kLoopElements),
                          [data](const tbb::blocked_range<int64_t>& range)
                          { LoopBody(data, range.begin(), range.end()); });
    }
    benchmark::DoNotOptimize(data[kLoopElements - 1]);
    state.SetItemsProcessed(state.iterations() * kLoopElements);
}
BENCHMARK(TbbParallelLoop)->UseRealTime();

// Our rows, their oneTBB peers and their floors (none: no floor row), by
// benchmark name as the table shows it.
struct PeerRow
{
    const char* title;
    const char* ours;
    const char* peer;
    const char* floor;
};

const PeerRow kPeerRows[] = {
    {"one job, schedule + wait", "JobQueueOneJob/direct:0/real_time", "TbbOneJob/real_time", nullptr},
    {"256 jobs in flight", "JobQueueManyJobs/direct:0/real_time", "TbbManyJobs/real_time", nullptr},
    {"fork-join of 8", "JobQueueForkJoin/jobs:8/real_time", "TbbForkJoin/jobs:8/real_time",
     "FloorForkJoin/small/jobs:8/real_time"},
    {"fork-join of 64", "JobQueueForkJoin/jobs:64/real_time", "TbbForkJoin/jobs:64/real_time",
     "FloorForkJoin/small/jobs:64/real_time"},
    {"fork-join of 64 empty", "JobQueueForkJoinEmpty/jobs:64/real_time", "TbbForkJoinEmpty/jobs:64/real_time",
     "FloorForkJoin/empty/jobs:64/real_time"},
    {"parallel loop, 1M elements", "JobQueueParallelLoop/real_time", "TbbParallelLoop/real_time", nullptr},
};

// Each row's time per job, from its items per second, beside oneTBB's and
// the floor's (the floor row's time shared among the threads).
void PrintRatios(const RatioReporter& reporter)
{
    std::printf("\n%-28s %12s %12s %8s %12s %8s\n", "row (ns per job)", "ours", "oneTBB", "ratio", "floor", "ratio");
    for (const PeerRow& row : kPeerRows)
    {
        const double ours = reporter.Counter(row.ours, "items_per_second");
        const double peer = reporter.Counter(row.peer, "items_per_second");
        if (ours <= 0 || peer <= 0)
            continue;
        std::printf("%-28s %12.4g %12.4g %8.2f", row.title, 1e9 / ours, 1e9 / peer, peer / ours);
        const double threads = GetJobWorkerCount() + 1;
        const double floor = row.floor != nullptr ? reporter.Counter(row.floor, "items_per_second") * threads : 0.0;
        if (floor > 0)
            std::printf(" %12.4g %8.2f", 1e9 / floor, floor / ours);
        std::printf("\n");
    }
}
} // namespace

int main(int argc, char** argv)
{
    StartRuntime();
    CreateJobQueue();
    benchmark::Initialize(&argc, argv);
    if (!benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        PrintRatios(reporter);
    }
    benchmark::Shutdown();
    DestroyJobQueue();
    StopRuntime();
    return 0;
}
