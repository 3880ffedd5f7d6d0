// Culling 100,000 renderer scene nodes against a camera's six planes and a
// layer mask (about a tenth stay visible): CullScene on the job queue, its
// culling jobs alone, and the same layer and plane tests run with oneTBB's
// parallel_for over the same arrays, each block compacting its survivors
// and the blocks joined in order; floor: one thread running only the plane
// test over the bounds array. After the table, prints the ratios.
#include <benchmark/benchmark.h>
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Player/RuntimeStartup.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr int kNodes = 100000;
constexpr uint32_t kCullingMask = 0x7;

class BoxRenderer final : public BaseRenderer
{
public:
    BoxRenderer(const AABB& bounds, int layer) : BaseRenderer(1), m_Bounds(bounds), m_Layer(layer) {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    int GetSubsetIndex(int index) const override { return index; }
    void UpdateTransformInfo() override { m_WorldAABB = m_Bounds; }
    void SetSceneHandle(int) override {}

private:
    AABB m_Bounds;
    int m_Layer;
};

// The scene of boxes spread over a square kilometre, a camera looking over
// part of it.
struct CullingScene
{
    std::vector<std::unique_ptr<BoxRenderer>> renderers;
    SceneCullingParameters parameters;
    Plane planes[kFrustumPlaneCount] = {
        {Vector3f(1, 0, 0), 150.0f}, {Vector3f(-1, 0, 0), 150.0f},   {Vector3f(0, 1, 0), 50.0f},
        {Vector3f(0, -1, 0), 50.0f}, {Vector3f(0.1f, 0, 1), 150.0f}, {Vector3f(0, 0.05f, -1), 150.0f},
    };
    float groups[8 * 4] = {};
    int groupCount = PrepareOptimizedPlanes(planes, kFrustumPlaneCount, groups);

    CullingScene()
    {
        std::mt19937 random(67);
        std::uniform_real_distribution<float> position(-500.0f, 500.0f), height(-20.0f, 20.0f), extent(0.2f, 3.0f);
        std::uniform_int_distribution<int> layer(0, 3);
        RendererScene& scene = GetRendererScene();
        for (int i = 0; i < kNodes; ++i)
        {
            const AABB box{Vector3f(position(random), height(random), position(random)),
                           Vector3f(extent(random), extent(random), extent(random))};
            renderers.push_back(std::make_unique<BoxRenderer>(box, layer(random)));
            scene.AddRenderer(renderers.back().get());
        }
        parameters.SetCullingPlanes(planes, kFrustumPlaneCount);
        parameters.cullingMask = kCullingMask;
        parameters.renderers.lists[kRendererListDynamic] = {scene.GetDynamicBounds(), scene.GetDynamicNodes(),
                                                            scene.GetDynamicNodeCount()};
    }
};

CullingScene& Scene()
{
    static CullingScene scene;
    return scene;
}

void BM_CullScene(benchmark::State& state)
{
    const CullingScene& scene = Scene();
    int visible = 0;
    for (auto _ : state)
    {
        CullResults results;
        CullScene(scene.parameters, results);
        visible = static_cast<int>(results.visibleRenderers.size());
    }
    state.counters["visible"] = visible;
    state.SetItemsProcessed(state.iterations() * kNodes);
}

void BM_SceneCullingJobs(benchmark::State& state)
{
    const CullingScene& scene = Scene();
    int visible = 0;
    for (auto _ : state)
    {
        CullResults results;
        results.parameters = scene.parameters;
        results.PrepareVisibleLists(results.parameters.renderers);
        ScheduleSceneCullingJobs(results.occlusionFence, results.listFences, results.parameters, results);
        SyncJobFence(results.listFences.GetFence());
        visible = results.visibleIndices.visibleCount[kRendererListDynamic];
    }
    state.counters["visible"] = visible;
    state.SetItemsProcessed(state.iterations() * kNodes);
}

void BM_TBBParallelFor(benchmark::State& state)
{
    const CullingScene& scene = Scene();
    const RendererCullList& list = scene.parameters.renderers.lists[kRendererListDynamic];
    std::vector<int> output(static_cast<size_t>(list.count));
    JobBlockRange blocks[kMaxJobBlockRanges];
    int survivors[kMaxJobBlockRanges];
    int visible = 0;
    for (auto _ : state)
    {
        const int blockCount = SplitIntoJobBlocks(blocks, list.count, kMaxJobBlockRanges);
        tbb::parallel_for(0, blockCount, [&](int block) {
            const int first = static_cast<int>(blocks[block].startIndex);
            const int end = first + static_cast<int>(blocks[block].rangeSize);
            int kept = 0;
            for (int index = first; index < end; ++index)
            {
                const RendererSceneNode& node = list.nodes[index];
                if ((kCullingMask & (1u << node.layer)) == 0 || node.renderer == nullptr || node.removalPending != 0 ||
                    node.lodMask != 0)
                    continue;
                if (IntersectAABBPlaneBoundsOptimized(list.bounds[index], scene.groups, scene.groupCount))
                    output[static_cast<size_t>(first + kept++)] = index;
            }
            survivors[block] = kept;
        });
        int total = survivors[0];
        for (int block = 1; block < blockCount; ++block)
        {
            std::memmove(output.data() + total, output.data() + blocks[block].startIndex,
                         static_cast<size_t>(survivors[block]) * sizeof(int));
            total += survivors[block];
        }
        visible = total;
    }
    state.counters["visible"] = visible;
    state.SetItemsProcessed(state.iterations() * kNodes);
}

void BM_PlaneTestOneThread(benchmark::State& state)
{
    const CullingScene& scene = Scene();
    const RendererCullList& list = scene.parameters.renderers.lists[kRendererListDynamic];
    for (auto _ : state)
    {
        int visible = 0;
        for (int index = 0; index < list.count; ++index)
            visible += IntersectAABBPlaneBoundsOptimized(list.bounds[index], scene.groups, scene.groupCount) ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}

BENCHMARK(BM_CullScene)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SceneCullingJobs)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TBBParallelFor)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlaneTestOneThread)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv)
{
    StartRuntime();
    CreateJobQueue();
    const int result = RatioReporter::RunAll(
        argc, argv,
        {
            {"CullScene / oneTBB parallel_for of the same tests (goal <= 1.2)", "BM_CullScene", "BM_TBBParallelFor"},
            {"culling jobs alone / oneTBB parallel_for", "BM_SceneCullingJobs", "BM_TBBParallelFor"},
            {"CullScene / floor: one thread, plane test only", "BM_CullScene", "BM_PlaneTestOneThread"},
        });
    DestroyJobQueue();
    StopRuntime();
    return result;
}
