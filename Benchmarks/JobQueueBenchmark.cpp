// Job queue speed: the cost of one job from submission to completion, and a
// fork-join of small jobs over all workers, each beside a plain thread pool
// built on one mutex and condition variables.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Player/RuntimeStartup.h"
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

// A parallel loop of small jobs spread over all workers and joined.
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
BENCHMARK(JobQueueForkJoin)->ArgName("jobs")->Arg(64)->Arg(1024)->UseRealTime();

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
} // namespace

int main(int argc, char** argv)
{
    StartRuntime();
    CreateJobQueue();
    benchmark::Initialize(&argc, argv);
    if (!benchmark::ReportUnrecognizedArguments(argc, argv))
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyJobQueue();
    StopRuntime();
    return 0;
}
