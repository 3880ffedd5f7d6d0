// Labelled small-block allocation and release against the system's malloc and
// free, on one thread and on several, inside a started runtime.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Runtime/Core/ThreadId.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/ThreadMemory.h"
#include "Runtime/Player/RuntimeStartup.h"

namespace
{
constexpr int kBatch = 64;

// Each iteration takes a batch of blocks and releases it, so the allocator
// sees live blocks and not a single reused one.
template <class Allocate, class Release>
void RunBatches(benchmark::State& state, Allocate allocate, Release release)
{
    const size_t size = static_cast<size_t>(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (void*& block : blocks)
            block = allocate(size);
        benchmark::DoNotOptimize(blocks);
        for (void* block : blocks)
            release(block);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_SystemMalloc(benchmark::State& state)
{
    RunBatches(state, [](size_t size) { return malloc(size); }, [](void* block) { free(block); });
}

void BM_LabelAllocDefault(benchmark::State& state)
{
    RunBatches(
        state, [](size_t size) { return LabelAlloc(size, 16, kMemDefault); },
        [](void* block) { LabelFree(block, kMemDefault); });
}

void BM_LabelAllocTempJob(benchmark::State& state)
{
    RunBatches(
        state, [](size_t size) { return LabelAlloc(size, 16, kMemTempJobAlloc); },
        [](void* block) { LabelFree(block, kMemTempJobAlloc); });
}

void BM_LabelAllocTemp(benchmark::State& state)
{
    // Benchmark threads are not engine threads: give each its own stack. The
    // main thread has one already, and cleaning it up would stop the hub.
    const bool workerThread = !CurrentThreadIsMainThread();
    if (workerThread)
        InitializeThreadMemory();
    RunBatches(
        state, [](size_t size) { return LabelAlloc(size, 16, kMemTempAlloc); },
        [](void* block) { LabelFree(block, kMemTempAlloc); });
    if (workerThread)
        CleanupThreadMemory();
}

void SmallSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(16)->Arg(64)->Arg(256)->ThreadRange(1, 4)->UseRealTime();
}
}

BENCHMARK(BM_SystemMalloc)->Apply(SmallSizes);
BENCHMARK(BM_LabelAllocDefault)->Apply(SmallSizes);
BENCHMARK(BM_LabelAllocTempJob)->Apply(SmallSizes);
BENCHMARK(BM_LabelAllocTemp)->Apply(SmallSizes);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    StartRuntime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopRuntime();
    return 0;
}
