// Labelled small-block allocation and release beside mimalloc, jemalloc and
// glibc's malloc, on one thread and on four, inside a started runtime; also
// releases from another thread than the allocating one. After the table the
// labelled rows are printed as ratios of mimalloc's time per block (medians
// when runs are repeated), the Default rows also as ratios of glibc's.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <unistd.h>
#include <mimalloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "Runtime/Core/ThreadId.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/ThreadMemory.h"
#include "Runtime/Player/RuntimeStartup.h"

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

struct Batch
{
    void* blocks[kBatch];
};

// A batch left waiting from the last run of one allocator's rows.
void DrainMailbox(std::atomic<Batch*>& mailbox, void (*release)(void*))
{
    if (Batch* batch = mailbox.exchange(nullptr))
    {
        for (void* block : batch->blocks)
            release(block);
        delete batch;
    }
}

// Each iteration allocates a batch, swaps it with the one waiting in a shared
// mailbox and releases what it got: with several threads most releases are
// of blocks another thread allocated.
template <class Allocate>
void RunCrossThread(benchmark::State& state, std::atomic<Batch*>& mailbox, Allocate allocate, void (*release)(void*))
{
    const size_t size = static_cast<size_t>(state.range(0));
    // No other thread of the run touches the mailbox before the loop starts.
    if (state.thread_index() == 0)
        DrainMailbox(mailbox, release);
    Batch* batch = new Batch;
    for (auto _ : state)
    {
        for (void*& block : batch->blocks)
            block = allocate(size);
        batch = mailbox.exchange(batch, std::memory_order_acq_rel);
        if (batch == nullptr)
        {
            batch = new Batch;
            continue;
        }
        for (void* block : batch->blocks)
            release(block);
    }
    delete batch;
    state.SetItemsProcessed(state.iterations() * kBatch);
}

std::atomic<Batch*> g_MimallocMailbox{nullptr};
std::atomic<Batch*> g_DefaultMailbox{nullptr};

void* DefaultAlloc(size_t size) { return LabelAlloc(size, 16, kMemDefault); }
void DefaultFree(void* block) { LabelFree(block, kMemDefault); }
void* JobAlloc(size_t size) { return LabelAlloc(size, 16, kMemTempJobAlloc); }
void JobFree(void* block) { LabelFree(block, kMemTempJobAlloc); }
void* JeAlloc(size_t size) { return GetJemalloc().allocate(size, 0); }
void JeFree(void* block) { GetJemalloc().release(block, 0); }

void BM_Glibc(benchmark::State& state)
{
    const Glibc& glibc = GetGlibc();
    if (glibc.allocate == nullptr || glibc.release == nullptr || glibc.allocate == &malloc)
    {
        state.SkipWithError("glibc's own malloc could not be found");
        return;
    }
    RunBatches(state, glibc.allocate, glibc.release);
}
void BM_Mimalloc(benchmark::State& state) { RunBatches(state, mi_malloc, mi_free); }
void BM_Jemalloc(benchmark::State& state)
{
    if (GetJemalloc().allocate == nullptr)
    {
        state.SkipWithError("libjemalloc.so.2 could not be loaded");
        return;
    }
    RunBatches(state, JeAlloc, JeFree);
}
void BM_LabelAllocDefault(benchmark::State& state) { RunBatches(state, DefaultAlloc, DefaultFree); }
void BM_LabelAllocTempJob(benchmark::State& state) { RunBatches(state, JobAlloc, JobFree); }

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

void BM_CrossThreadMimalloc(benchmark::State& state) { RunCrossThread(state, g_MimallocMailbox, mi_malloc, mi_free); }
void BM_CrossThreadDefault(benchmark::State& state)
{
    RunCrossThread(state, g_DefaultMailbox, DefaultAlloc, DefaultFree);
}

void SmallSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(16)->Arg(64)->Arg(256)->Threads(1)->Threads(4)->UseRealTime();
}

// Collects ns per block of every row and prints each labelled row beside the
// mimalloc row of the same size and thread count.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            // Of repeated runs' aggregates only the median is a time per block.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const auto items = run.counters.find("items_per_second");
            if (!run.error_occurred && items != run.counters.end() && items->second.value > 0)
                m_NsPerBlock[run.benchmark_name()] = 1e9 / items->second.value;
        }
    }

    void PrintRatios() const
    {
        std::printf("\nns per block, and ratio to mimalloc (and for Default to glibc) on the same row\n");
        for (const auto& [name, ns] : m_NsPerBlock)
        {
            const std::string peer = PeerOf(name);
            const auto found = m_NsPerBlock.find(peer);
            if (peer.empty() || found == m_NsPerBlock.end())
                continue;
            std::printf("%-56s %8.2f ns  mimalloc %8.2f ns  ratio %.2f", name.c_str(), ns, found->second,
                        ns / found->second);
            // The Default label must also never be slower than glibc.
            const auto glibc = m_NsPerBlock.find(GlibcPeerOf(name));
            if (glibc != m_NsPerBlock.end())
                std::printf("  glibc %8.2f ns  ratio %.2f", glibc->second, ns / glibc->second);
            std::printf("\n");
        }
    }

private:
    static std::string GlibcPeerOf(const std::string& name)
    {
        const std::string prefix = "BM_LabelAllocDefault/";
        return name.rfind(prefix, 0) == 0 ? "BM_Glibc/" + name.substr(prefix.size()) : std::string();
    }

    static std::string PeerOf(const std::string& name)
    {
        for (const char* ours : {"BM_LabelAllocDefault", "BM_LabelAllocTempJob", "BM_LabelAllocTemp", "BM_Glibc",
                                 "BM_Jemalloc"})
        {
            const std::string prefix = std::string(ours) + "/";
            if (name.rfind(prefix, 0) == 0)
                return "BM_Mimalloc/" + name.substr(prefix.size());
        }
        if (name.rfind("BM_CrossThreadDefault/", 0) == 0)
            return "BM_CrossThreadMimalloc/" + name.substr(std::string("BM_CrossThreadDefault/").size());
        return {};
    }

    std::map<std::string, double> m_NsPerBlock;
};
}

BENCHMARK(BM_Glibc)->Apply(SmallSizes);
BENCHMARK(BM_Mimalloc)->Apply(SmallSizes);
BENCHMARK(BM_Jemalloc)->Apply(SmallSizes);
BENCHMARK(BM_LabelAllocDefault)->Apply(SmallSizes);
BENCHMARK(BM_LabelAllocTempJob)->Apply(SmallSizes);
BENCHMARK(BM_LabelAllocTemp)->Apply(SmallSizes);
BENCHMARK(BM_CrossThreadMimalloc)->Apply(SmallSizes);
BENCHMARK(BM_CrossThreadDefault)->Apply(SmallSizes);

int main(int argc, char** argv)
{
    RestartWithRoomForJemalloc(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    StartRuntime();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    DrainMailbox(g_MimallocMailbox, mi_free);
    DrainMailbox(g_DefaultMailbox, DefaultFree);
    benchmark::Shutdown();
    StopRuntime();
    return 0;
}
