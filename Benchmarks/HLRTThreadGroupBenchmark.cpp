// The GI kit's thread group handing four empty jobs to its four workers and
// waiting for them, beside the same round trip through a std::barrier of
// four threads and the caller, those threads at the nice value the GI
// workers must run at (below normal priority: nice 10). After the table,
// prints our time as a ratio of the peer's.
#include <benchmark/benchmark.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kWorkerCount = 4;
constexpr int kWorkerNiceValue = 10;

class EmptyTask : public Enlighten::ThreadGroupTask
{
public:
    bool RunPiece(intptr_t) override { return false; }
};

void BM_HLRTThreadGroupExecute(benchmark::State& state)
{
    HLRTThreadGroup* group = CreateHLRTThreadGroup(kWorkerCount);
    group->Start();
    EmptyTask task;
    std::vector<Enlighten::ThreadGroupJob> jobs(kWorkerCount, Enlighten::ThreadGroupJob{&task, nullptr, 0});
    for (auto _ : state)
        group->Execute(jobs.data());
    group->Release();
}

void BM_StdBarrierRoundTrip(benchmark::State& state)
{
    std::barrier<> start(kWorkerCount + 1);
    std::barrier<> done(kWorkerCount + 1);
    std::atomic<bool> quit{false};
    std::vector<std::thread> workers;
    for (int index = 0; index < kWorkerCount; ++index)
        workers.emplace_back([&] {
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNiceValue);
            for (;;)
            {
                start.arrive_and_wait();
                if (quit.load())
                    return;
                done.arrive_and_wait();
            }
        });
    for (auto _ : state)
    {
        start.arrive_and_wait();
        done.arrive_and_wait();
    }
    quit.store(true);
    start.arrive_and_wait();
    for (std::thread& worker : workers)
        worker.join();
}

BENCHMARK(BM_HLRTThreadGroupExecute)->UseRealTime();
BENCHMARK(BM_StdBarrierRoundTrip)->UseRealTime();
}  // namespace

int main(int argc, char** argv)
{
    StartRuntime();
    const int result =
        RatioReporter::RunAll(argc, argv,
                              {{"HLRTThreadGroup::Execute / std::barrier round trip",
                                "BM_HLRTThreadGroupExecute/real_time", "BM_StdBarrierRoundTrip/real_time"}});
    StopRuntime();
    return result;
}
