// Labelled small-block allocation and release beside mimalloc, jemalloc and
// glibc's malloc, on one thread and on four, inside a started runtime; also
// releases from another thread than the allocating one.
//
// Every row is a pair: ours and a peer measured back to back. This machine
// class runs in two states (all allocators ~1.6x slower in the slow one) that
// can change between rows, so two rows timed apart compare states, not
// allocators. Each benchmark iteration is one round: both sides run the same
// number of blocks on the same threads, one after the other, the side that
// goes first alternating from round to round, and the round's ratio is ours'
// time over the peer's. A row reports the median of its rounds' ratios and of
// each side's time per block; after the table every row's rounds, pooled over
// repetitions, are printed as ratio lines (median, and the 10th to 90th
// percentile range). No round is dropped.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <unistd.h>
#include <mimalloc.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/ThreadId.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/MemoryHub.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kBatch = 64;

// glibc's malloc and free taken from libc itself: the program's malloc is
// mimalloc's (its library replaces malloc, and __libc_malloc with it).
struct Glibc
{
    void* (*allocate)(size_t) = nullptr;
    void (*release)(void*) = nullptr;

    Glibc()
    {
        void* library = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (library == nullptr)
            return;
        allocate = reinterpret_cast<void* (*)(size_t)>(dlsym(library, "malloc"));
        release = reinterpret_cast<void (*)(void*)>(dlsym(library, "free"));
    }
};

const Glibc& GetGlibc()
{
    static Glibc glibc;
    return glibc;
}

// jemalloc from its shared library, loaded locally so it replaces nobody's malloc.
struct Jemalloc
{
    void* (*allocate)(size_t, int) = nullptr;
    void (*release)(void*, int) = nullptr;

    Jemalloc()
    {
        void* library = dlopen("libjemalloc.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        allocate = reinterpret_cast<void* (*)(size_t, int)>(dlsym(library, "mallocx"));
        release = reinterpret_cast<void (*)(void*, int)>(dlsym(library, "dallocx"));
    }
};

const Jemalloc& GetJemalloc()
{
    static Jemalloc jemalloc;
    return jemalloc;
}

// jemalloc keeps its thread state in static TLS, and glibc leaves too little
// spare room for a library opened later: when the library will not open, the
// program starts again once with glibc told to reserve the room.
void RestartWithRoomForJemalloc(char** argv)
{
    constexpr const char* kSetting = "glibc.rtld.optional_static_tls";
    if (GetJemalloc().allocate != nullptr)
        return;
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables != nullptr && std::strstr(tunables, kSetting) != nullptr)
        return;
    std::string value = std::string(kSetting) + "=65536";
    if (tunables != nullptr)
        value = std::string(tunables) + ":" + value;
    setenv("GLIBC_TUNABLES", value.c_str(), 1);
    execv("/proc/self/exe", argv);
    std::fprintf(stderr, "could not restart with room for jemalloc: its rows are skipped\n");
}

// A batch of blocks taken, then released, so the allocator sees live blocks
// and not a single reused one.
template <void* (*Allocate)(size_t), void (*Release)(void*)>
void RunBatches(size_t size, int batches)
{
    void* blocks[kBatch];
    for (int batch = 0; batch < batches; ++batch)
    {
        for (void*& block : blocks)
            block = Allocate(size);
        benchmark::DoNotOptimize(blocks);
        for (void* block : blocks)
            Release(block);
    }
}

struct Batch
{
    void* blocks[kBatch];
};

// Each batch allocated is swapped with the one waiting in a shared mailbox
// and what comes back is released: with several threads most releases are of
// blocks another thread allocated.
template <void* (*Allocate)(size_t), void (*Release)(void*), std::atomic<Batch*>* Mailbox>
void RunCrossThread(size_t size, int batches)
{
    Batch* batch = new Batch;
    for (int round = 0; round < batches; ++round)
    {
        for (void*& block : batch->blocks)
            block = Allocate(size);
        batch = Mailbox->exchange(batch, std::memory_order_acq_rel);
        if (batch == nullptr)
        {
            batch = new Batch;
            continue;
        }
        for (void* block : batch->blocks)
            Release(block);
    }
    delete batch;
}

// A batch left waiting in a mailbox when a row ends.
template <void (*Release)(void*), std::atomic<Batch*>* Mailbox>
void DrainMailbox()
{
    if (Batch* batch = Mailbox->exchange(nullptr))
    {
        for (void* block : batch->blocks)
            Release(block);
        delete batch;
    }
}

std::atomic<Batch*> g_MimallocMailbox{nullptr};
std::atomic<Batch*> g_DefaultMailbox{nullptr};

void* DefaultAlloc(size_t size) { return LabelAlloc(size, 16, kMemDefault); }
void DefaultFree(void* block) { LabelFree(block, kMemDefault); }
void* TempAlloc(size_t size) { return LabelAlloc(size, 16, kMemTempAlloc); }
void TempFree(void* block) { LabelFree(block, kMemTempAlloc); }
void* JobAlloc(size_t size) { return LabelAlloc(size, 16, kMemTempJobAlloc); }
void JobFree(void* block) { LabelFree(block, kMemTempJobAlloc); }
void* JeAlloc(size_t size) { return GetJemalloc().allocate(size, 0); }
void JeFree(void* block) { GetJemalloc().release(block, 0); }
void* GlibcAlloc(size_t size) { return GetGlibc().allocate(size); }
void GlibcFree(void* block) { GetGlibc().release(block); }

const char* GlibcUnavailable()
{
    const Glibc& glibc = GetGlibc();
    return glibc.allocate == nullptr || glibc.release == nullptr || glibc.allocate == &malloc
               ? "glibc's own malloc could not be found"
               : nullptr;
}
const char* JemallocUnavailable()
{
    return GetJemalloc().allocate == nullptr ? "libjemalloc.so.2 could not be loaded" : nullptr;
}

// One side of a row.
struct Workload
{
    const char* name;
    // Runs batches of blocks of one size on the calling thread.
    void (*run)(size_t size, int batches);
    // Why the allocator cannot be measured; null when it can.
    const char* (*unavailable)();
    // Called once on one thread when a row ends.
    void (*finish)();
    // Benchmark threads are not engine threads: the temporary label needs
    // each to have its own stack.
    bool needsThreadMemory;
};

const Workload kDefault{"Default", RunBatches<DefaultAlloc, DefaultFree>, nullptr, nullptr, false};
const Workload kTemp{"Temp", RunBatches<TempAlloc, TempFree>, nullptr, nullptr, true};
const Workload kTempJob{"TempJob", RunBatches<JobAlloc, JobFree>, nullptr, nullptr, false};
const Workload kMimalloc{"mimalloc", RunBatches<mi_malloc, mi_free>, nullptr, nullptr, false};
const Workload kGlibc{"glibc", RunBatches<GlibcAlloc, GlibcFree>, GlibcUnavailable, nullptr, false};
const Workload kJemalloc{"jemalloc", RunBatches<JeAlloc, JeFree>, JemallocUnavailable, nullptr, false};
const Workload kCrossThreadDefault{"Default", RunCrossThread<DefaultAlloc, DefaultFree, &g_DefaultMailbox>, nullptr,
                                   DrainMailbox<DefaultFree, &g_DefaultMailbox>, false};
const Workload kCrossThreadMimalloc{"mimalloc", RunCrossThread<mi_malloc, mi_free, &g_MimallocMailbox>, nullptr,
                                    DrainMailbox<mi_free, &g_MimallocMailbox>, false};

// Batches per side per round: long enough (about a millisecond) that waking
// the threads between sides is a small part of each side's time.
constexpr int kBatchesPerSide = 2048;
constexpr int kRounds = 32;

// Lets every thread of a row start and end a side together.
std::barrier<>* g_SideBarrier = nullptr;

// Seconds the threads took to run one side, as thread 0 saw them.
double TimeSide(const Workload& side, size_t size)
{
    g_SideBarrier->arrive_and_wait();
    const auto start = std::chrono::steady_clock::now();
    side.run(size, kBatchesPerSide);
    g_SideBarrier->arrive_and_wait();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * double(values.size() - 1) + 0.5)];
}

// Every round of a row, pooled over its repetitions.
struct RowRounds
{
    const char* peer = "";
    std::vector<double> ours;
    std::vector<double> peers;
    std::vector<double> ratios;
};
std::map<std::string, RowRounds> g_Rounds;

void RunPair(benchmark::State& state, const std::string& row, const Workload& ours, const Workload& peer)
{
    for (const Workload* side : {&ours, &peer})
    {
        if (const char* reason = side->unavailable != nullptr ? side->unavailable() : nullptr)
        {
            state.SkipWithError(reason);
            return;
        }
    }
    const size_t size = static_cast<size_t>(state.range(0));
    // The main thread has a stack already, and cleaning it up would stop the hub.
    const bool ownThreadMemory = (ours.needsThreadMemory || peer.needsThreadMemory) && !CurrentThreadIsMainThread();
    if (ownThreadMemory)
        InitializeThreadMemory();
    const bool recorder = state.thread_index() == 0;
    // No other thread of the row uses the barrier before the loop starts,
    // nor after it ends.
    if (recorder)
        g_SideBarrier = new std::barrier<>(state.threads());
    const double blocks = double(kBatchesPerSide) * kBatch * state.threads();
    RowRounds rounds;
    int64_t round = 0;
    for (auto _ : state)
    {
        const bool oursFirst = round++ % 2 == 0;
        const double first = TimeSide(oursFirst ? ours : peer, size);
        const double second = TimeSide(oursFirst ? peer : ours, size);
        const double oursSeconds = oursFirst ? first : second;
        const double peerSeconds = oursFirst ? second : first;
        if (recorder)
        {
            rounds.ours.push_back(oursSeconds * 1e9 / blocks);
            rounds.peers.push_back(peerSeconds * 1e9 / blocks);
            rounds.ratios.push_back(oursSeconds / peerSeconds);
        }
    }
    if (ownThreadMemory)
        CleanupThreadMemory();
    if (!recorder)
        return;
    delete g_SideBarrier;
    g_SideBarrier = nullptr;
    for (const Workload* side : {&ours, &peer})
    {
        if (side->finish != nullptr)
            side->finish();
    }
    state.counters["ours_ns"] = Median(rounds.ours);
    state.counters["peer_ns"] = Median(rounds.peers);
    state.counters["ratio"] = Median(rounds.ratios);
    RowRounds& pooled = g_Rounds[row + "/" + std::to_string(size) + "/threads:" + std::to_string(state.threads())];
    pooled.peer = peer.name;
    pooled.ours.insert(pooled.ours.end(), rounds.ours.begin(), rounds.ours.end());
    pooled.peers.insert(pooled.peers.end(), rounds.peers.begin(), rounds.peers.end());
    pooled.ratios.insert(pooled.ratios.end(), rounds.ratios.begin(), rounds.ratios.end());
}

void PrintRatios()
{
    std::printf("\nns per block, ours and the peer, and ratios of their times in the same round: median over all "
                "rounds (10th-90th percentile)\n");
    for (const auto& [name, rounds] : g_Rounds)
    {
        std::printf("%-44s %7.2f ns  %-8s %7.2f ns  ratio %.2f (%.2f-%.2f, %zu rounds)\n", name.c_str(),
                    Median(rounds.ours), rounds.peer, Median(rounds.peers), Median(rounds.ratios),
                    Percentile(rounds.ratios, 0.1), Percentile(rounds.ratios, 0.9), rounds.ratios.size());
    }
}

void RegisterPair(const char* row, const Workload& ours, const Workload& peer)
{
    benchmark::RegisterBenchmark(row, [row = std::string(row), &ours, &peer](benchmark::State& state) { RunPair(state, row, ours, peer); })
        ->Arg(16)
        ->Arg(64)
        ->Arg(256)
        ->Threads(1)
        ->Threads(4)
        ->Iterations(kRounds)
        ->UseRealTime();
}
}

int main(int argc, char** argv)
{
    RestartWithRoomForJemalloc(argv);
    RegisterPair("Default_vs_mimalloc", kDefault, kMimalloc);
    RegisterPair("Default_vs_glibc", kDefault, kGlibc);
    RegisterPair("Temp_vs_mimalloc", kTemp, kMimalloc);
    RegisterPair("TempJob_vs_mimalloc", kTempJob, kMimalloc);
    RegisterPair("CrossThreadDefault_vs_mimalloc", kCrossThreadDefault, kCrossThreadMimalloc);
    RegisterPair("jemalloc_vs_mimalloc", kJemalloc, kMimalloc);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    StartRuntime();
    benchmark::RunSpecifiedBenchmarks();
    PrintRatios();
    benchmark::Shutdown();
    StopRuntime();
    return 0;
}
