// A cycle collection over 100,000 live script objects: 1,000 screens of 100
// nodes, each node linked to the next and back to its screen's first node
// (so every screen is a cycle), all reached from one array a C++ reference
// holds. The floor row is the liveness walk alone over the same objects,
// from the same root and the static fields; the collection adds counting
// the references among all objects and reading the registry. A third row
// collects the same objects after their last outside reference is dropped.
#include <benchmark/benchmark.h>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/CycleCollector.h"
#include "Platform/ScriptRuntime/Domain.h"
#include "Platform/ScriptRuntime/Liveness.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "RatioReporter.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace benchcycles
{
class ScreenNode : public ostrac::Object
{
public:
    ostrac::Ref<ScreenNode> next;
    ostrac::Ref<ScreenNode> screen;
};
}  // namespace benchcycles

OSTRAC_CLASS(benchcycles::ScreenNode, ostrac::Object, "CycleBenchmark.dll", "", "ScreenNode")
{
    OSTRAC_FIELDS(next, screen);
}

namespace
{
using benchcycles::ScreenNode;
using ostrac::Ref;

constexpr int32_t kScreens = 1000;
constexpr int32_t kNodesPerScreen = 100;
constexpr int32_t kObjects = kScreens * kNodesPerScreen;

// The runtime started once, without the screens an earlier run dropped.
void StartWithEmptyScriptHeap()
{
    static const bool started = [] {
        StartRuntime();
        ostrac::InitializeRuntime("Cycle Benchmark");
        return true;
    }();
    benchmark::DoNotOptimize(started);
    ostrac::CollectCycles();
}

ostrac::Array<Ref<ScreenNode>> BuildScreens()
{
    ostrac::Array<Ref<ScreenNode>> screens = ostrac::Array<Ref<ScreenNode>>::Create(kScreens);
    for (int32_t s = 0; s < kScreens; ++s)
    {
        Ref<ScreenNode> first = ostrac::New<ScreenNode>();
        Ref<ScreenNode> last = first;
        for (int32_t n = 1; n < kNodesPerScreen; ++n)
        {
            Ref<ScreenNode> node = ostrac::New<ScreenNode>();
            node->screen = first;
            last->next = node;
            last = node;
        }
        last->next = first;
        screens[s] = first;
    }
    return screens;
}

void CountReached(ostrac::Object**, int32_t count, void* total) { *static_cast<int64_t*>(total) += count; }

void BM_LivenessWalkFloor(benchmark::State& state)
{
    StartWithEmptyScriptHeap();
    ostrac::Array<Ref<ScreenNode>> screens = BuildScreens();
    int64_t reached = 0;
    for (auto _ : state)
    {
        reached = 0;
        ostrac::LivenessState* walk = ostrac::LivenessBegin(nullptr, 4096, &CountReached, &reached);
        ostrac::LivenessFromStatics(walk);
        ostrac::LivenessFromRoot(screens.GetObject(), walk);
        ostrac::LivenessEnd(walk);
    }
    if (reached != kObjects + 1)
        state.SkipWithError("the walk did not reach every object");
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_CycleCollectionAllLive(benchmark::State& state)
{
    StartWithEmptyScriptHeap();
    ostrac::Array<Ref<ScreenNode>> screens = BuildScreens();
    int32_t reclaimed = 0;
    for (auto _ : state)
        reclaimed += ostrac::CollectCycles();
    if (reclaimed != 0)
        state.SkipWithError("a live object was reclaimed");
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_CycleCollectionAllDropped(benchmark::State& state)
{
    StartWithEmptyScriptHeap();
    for (auto _ : state)
    {
        state.PauseTiming();
        BuildScreens();
        state.ResumeTiming();
        if (ostrac::CollectCycles() != kObjects)
            state.SkipWithError("the dropped screens were not all reclaimed");
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

BENCHMARK(BM_LivenessWalkFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CycleCollectionAllLive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CycleCollectionAllDropped)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {{"collection over live objects / liveness walk", "BM_CycleCollectionAllLive", "BM_LivenessWalkFloor"},
         {"collection reclaiming them / liveness walk", "BM_CycleCollectionAllDropped", "BM_LivenessWalkFloor"}});
}
