// Culling 100,000 renderer scene nodes against a camera's six planes and a
// layer mask (about a tenth stay visible): CullScene on the job queue, its
// culling jobs alone, and the same layer and plane tests run with oneTBB's
// parallel_for over the same arrays, each block compacting its survivors
// and the blocks joined in order; floor: one thread running only the plane
// test over the bounds array. Then the whole chain (layer, LOD, planes and
// spherical layer distances, a tenth of the nodes in LOD groups the camera
// shows nothing of) the same three ways, its floor one thread running the
// chain over pre-packed arrays. After the table, prints the ratios.
#include <benchmark/benchmark.h>
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "Benchmarks/BoxRenderer.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// Builds one shared scene of random boxes on first use, then times several ways of culling it,
// each reading the same bounds and node arrays. Two parameter sets drive the runs: one with mask
// and planes, and a copy of it that adds spherical layer distances. Survivors come out as indices
// into those arrays, and most runs report their number as the "visible" counter, a quick check
// that rival rows did equal work. The runtime and the job queue have to be up before the first
// benchmark runs, since the scene and the jobs rely on them.
constexpr int kNodes = 100000;
constexpr uint32_t kCullingMask = 0x7;
// Has to match the range the layers are drawn from (0 to 3), because a node's layer indexes
// kLayerDistances directly. The mask 0x7 admits layers 0 to 2, so layer 3 falls at the mask and
// its distance of 100 is never reached.
constexpr int kLayers = 4;
// Per layer, for the whole chain; 0 keeps the layer at any distance.
constexpr float kLayerDistances[kLayers] = {0.0f, 300.0f, 200.0f, 100.0f};
// One node in this many is in a LOD group.
constexpr int kLODGroupSpacing = 10;

// The scene of boxes spread over a square kilometre, a camera looking over
// part of it.
struct CullingScene
{
    // Owns the renderers, while the scene is handed raw pointers. Holding each through a
    // unique_ptr keeps its address fixed when the vector grows.
    std::vector<std::unique_ptr<BoxRenderer>> renderers;
    SceneCullingParameters parameters;
    // The planes keep x within about -150 to 150 and z within roughly the same, so about 0.3 * 0.3
    // = 9% of the square passes. The y planes at 50 reject nothing, as heights stay within 20 and
    // extents within 3.
    Plane planes[kFrustumPlaneCount] = {
        {Vector3f(1, 0, 0), 150.0f}, {Vector3f(-1, 0, 0), 150.0f},   {Vector3f(0, 1, 0), 50.0f},
        {Vector3f(0, -1, 0), 50.0f}, {Vector3f(0.1f, 0, 1), 150.0f}, {Vector3f(0, 0.05f, -1), 150.0f},
    };
    float groups[8 * 4] = {};
    // Members initialise in declaration order, so this has to stay below both arrays: it reads
    // planes and fills groups. Declared above groups, its output would be wiped by that array's
    // own zero initialiser.
    int groupCount = PrepareOptimizedPlanes(planes, kFrustumPlaneCount, groups);

    // The whole chain's parameters and the nodes packed for the floor: layer
    // bit, LOD mask, squared layer distance.
    SceneCullingParameters allTests;
    // The three packed arrays run parallel to the dynamic list: entry i describes the node and
    // bounds at index i.
    std::vector<uint32_t> packedLayerBits;
    std::vector<uint32_t> packedLODMasks;
    std::vector<float> packedDistances;
    Vector3f cameraPosition = Vector3f(0.0f, 0.0f, 0.0f);

    CullingScene()
    {
        // The fixed seed gives every run of the same build the same scene, so times and visible
        // counts can be compared between runs.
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
        // Marks nodes 0, 10, 20 and so on, one to a group, giving 10,000 groups. The index is 16
        // bits wide, so kNodes / kLODGroupSpacing has to stay within 65,536. Both parameter sets
        // cull these nodes, not only the whole chain.
        for (int i = 0; i < kNodes; i += kLODGroupSpacing)
        {
            RendererSceneNode& node = scene.GetNode(i);
            node.lodMask = 1;
            node.lodGroupIndex = static_cast<uint16_t>(i / kLODGroupSpacing);
        }
        parameters.SetCullingPlanes(planes, kFrustumPlaneCount);
        parameters.cullingMask = kCullingMask;
        // The node count is taken by value here, so this has to follow the loop that adds
        // renderers; nodes added later would not be culled.
        parameters.renderers.lists[kRendererListDynamic] = {scene.GetDynamicBounds(), scene.GetDynamicNodes(),
                                                            scene.GetDynamicNodeCount()};
        // Copied once planes, mask and lists are set, so that both sets cull the same nodes and
        // differ only in the distance test.
        allTests = parameters;
        allTests.layerCullMode = kLayerCullSpherical;
        allTests.cameraPosition = cameraPosition;
        std::copy(std::begin(kLayerDistances), std::end(kLayerDistances), allTests.layerCullDistances);
        const RendererCullList& list = parameters.renderers.lists[kRendererListDynamic];
        for (int i = 0; i < list.count; ++i)
        {
            const RendererSceneNode& node = list.nodes[i];
            packedLayerBits.push_back(1u << node.layer);
            packedLODMasks.push_back(node.lodMask);
            const float distance = kLayerDistances[node.layer];
            // Squaring leaves 0 as 0, so the "no limit" marker survives packing; 300 becomes
            // 90,000 and is compared with a squared length, with no square root.
            packedDistances.push_back(distance * distance);
        }
    }

    // The whole chain for one node, as the culling jobs run it.
    bool PassesAllTests(const RendererCullList& list, int index) const
    {
        const RendererSceneNode& node = list.nodes[index];
        // The node's own fields are tested first, so a node on a hidden layer or in a LOD group
        // costs no plane test.
        if ((kCullingMask & (1u << node.layer)) == 0 || node.renderer == nullptr || node.removalPending != 0 ||
            node.lodMask != 0)
            return false;
        const AABB& box = list.bounds[index];
        if (!IntersectAABBPlaneBoundsOptimized(box, groups, groupCount))
            return false;
        // The distance runs to the box's centre, whatever its extent. The farthest corner the
        // planes leave is about 223 units from the camera, so layer 1's limit of 300 drops nothing
        // here and layer 2's 200 only trims the corners.
        const float distance = kLayerDistances[node.layer];
        return distance == 0.0f || SqrMagnitude(box.center - cameraPosition) <= distance * distance;
    }
};

// Built on the first call and kept, because each construction adds another 100,000 renderers to
// the runtime's scene. The benchmarks call it ahead of their timed loops, so construction is not
// measured.
CullingScene& Scene()
{
    static CullingScene scene;
    return scene;
}

void RunCullScene(benchmark::State& state, const SceneCullingParameters& parameters)
{
    int visible = 0;
    for (auto _ : state)
    {
        // Made anew in each iteration, so setting up and destroying the results counts towards the
        // time.
        CullResults results;
        CullScene(parameters, results);
        visible = static_cast<int>(results.visibleRenderers.size());
    }
    state.counters["visible"] = visible;
    // Items are nodes examined, not nodes kept, so the rates of all rows share one base.
    state.SetItemsProcessed(state.iterations() * kNodes);
}

void BM_CullScene(benchmark::State& state) { RunCullScene(state, Scene().parameters); }

void BM_SceneCullingJobs(benchmark::State& state)
{
    const CullingScene& scene = Scene();
    int visible = 0;
    for (auto _ : state)
    {
        CullResults results;
        // The jobs are given the copy inside results, and the visible lists are prepared from it
        // before any job is scheduled to fill them.
        results.parameters = scene.parameters;
        results.PrepareVisibleLists(results.parameters.renderers);
        ScheduleSceneCullingJobs(results.occlusionFence, results.listFences, results.parameters, results);
        // Waits for the list jobs before the count is read and before results goes out of scope at
        // the end of the iteration.
        SyncJobFence(results.listFences.GetFence());
        visible = results.visibleIndices.visibleCount[kRendererListDynamic];
    }
    state.counters["visible"] = visible;
    state.SetItemsProcessed(state.iterations() * kNodes);
}

// The tests with oneTBB's parallel_for: each block compacts its survivors,
// the blocks are joined in order.
template <class Passes> int CullWithTBB(const RendererCullList& list, std::vector<int>& output, Passes passes)
{
    // Each block has its own survivor slot and its own stretch of output, so the tasks share no
    // writes and need no lock.
    JobBlockRange blocks[kMaxJobBlockRanges];
    int survivors[kMaxJobBlockRanges];
    const int blockCount = SplitIntoJobBlocks(blocks, list.count, kMaxJobBlockRanges);
    tbb::parallel_for(0, blockCount, [&](int block) {
        const int first = static_cast<int>(blocks[block].startIndex);
        const int end = first + static_cast<int>(blocks[block].rangeSize);
        int kept = 0;
        for (int index = first; index < end; ++index)
        {
            // A block has never kept more than it has examined, so first + kept stays at or below
            // index and inside the block's stretch. The output needs list.count entries even when
            // few nodes survive.
            if (passes(index))
                output[static_cast<size_t>(first + kept++)] = index;
        }
        survivors[block] = kept;
    });
    int total = survivors[0];
    for (int block = 1; block < blockCount; ++block)
    {
        // With blocks starting at 0 and 100 that kept 30 and 40, the second's 40 indices move from
        // 100 to 30 and the total becomes 70. The target never lies past the source, so going in
        // ascending order overwrites no block still to be moved; the two ranges can overlap, hence
        // memmove.
        std::memmove(output.data() + total, output.data() + blocks[block].startIndex,
                     static_cast<size_t>(survivors[block]) * sizeof(int));
        total += survivors[block];
    }
    return total;
}

void BM_TBBParallelFor(benchmark::State& state)
{
    const CullingScene& scene = Scene();
    const RendererCullList& list = scene.parameters.renderers.lists[kRendererListDynamic];
    // Allocated once outside the timed loop and reused by every iteration.
    std::vector<int> output(static_cast<size_t>(list.count));
    int visible = 0;
    for (auto _ : state)
    {
        visible = CullWithTBB(list, output, [&](int index) {
            const RendererSceneNode& node = list.nodes[index];
            return (kCullingMask & (1u << node.layer)) != 0 && node.renderer != nullptr && node.removalPending == 0 &&
                   node.lodMask == 0 &&
                   IntersectAABBPlaneBoundsOptimized(list.bounds[index], scene.groups, scene.groupCount);
        });
    }
    state.counters["visible"] = visible;
    state.SetItemsProcessed(state.iterations() * kNodes);
}

void BM_CullSceneAllTests(benchmark::State& state) { RunCullScene(state, Scene().allTests); }

void BM_TBBAllTests(benchmark::State& state)
{
    const CullingScene& scene = Scene();
    const RendererCullList& list = scene.allTests.renderers.lists[kRendererListDynamic];
    std::vector<int> output(static_cast<size_t>(list.count));
    int visible = 0;
    for (auto _ : state)
        visible = CullWithTBB(list, output, [&](int index) { return scene.PassesAllTests(list, index); });
    state.counters["visible"] = visible;
    state.SetItemsProcessed(state.iterations() * kNodes);
}

void BM_AllTestsOneThread(benchmark::State& state)
{
    const CullingScene& scene = Scene();
    const RendererCullList& list = scene.allTests.renderers.lists[kRendererListDynamic];
    std::vector<int> output(static_cast<size_t>(list.count));
    int visible = 0;
    for (auto _ : state)
    {
        int kept = 0;
        for (int index = 0; index < list.count; ++index)
        {
            const auto at = static_cast<size_t>(index);
            // Reads only the packed arrays and leaves out the renderer and removal checks, so the
            // node structs are never touched.
            if ((kCullingMask & scene.packedLayerBits[at]) == 0 || scene.packedLODMasks[at] != 0)
                continue;
            const AABB& box = list.bounds[index];
            if (!IntersectAABBPlaneBoundsOptimized(box, scene.groups, scene.groupCount))
                continue;
            const float squared = scene.packedDistances[at];
            if (squared == 0.0f || SqrMagnitude(box.center - scene.cameraPosition) <= squared)
                output[static_cast<size_t>(kept++)] = index;
        }
        visible = kept;
        // Keeps the compiler from discarding the index writes as unused.
        benchmark::DoNotOptimize(output.data());
    }
    state.counters["visible"] = visible;
    state.SetItemsProcessed(state.iterations() * kNodes);
}

// Tests every node whatever its layer or LOD mask and stores no indices. Its count therefore
// covers more than the other rows' and is not reported.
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

// Wall time, because the culling work is spread over worker threads that the calling thread's CPU
// time would miss.
BENCHMARK(BM_CullScene)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SceneCullingJobs)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TBBParallelFor)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlaneTestOneThread)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CullSceneAllTests)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TBBAllTests)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_AllTestsOneThread)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv)
{
    StartRuntime();
    CreateJobQueue();
    // The second and third strings of each row name benchmark functions registered above, so
    // renaming one means changing it here too.
    const int result = RatioReporter::RunAll(
        argc, argv,
        {
            {"CullScene / oneTBB parallel_for of the same tests (goal <= 1.2)", "BM_CullScene", "BM_TBBParallelFor"},
            {"culling jobs alone / oneTBB parallel_for", "BM_SceneCullingJobs", "BM_TBBParallelFor"},
            {"CullScene / floor: one thread, plane test only", "BM_CullScene", "BM_PlaneTestOneThread"},
            {"CullScene, layer + LOD + planes + distance / oneTBB parallel_for (goal <= 1.2)", "BM_CullSceneAllTests",
             "BM_TBBAllTests"},
            {"CullScene, all tests / floor: one thread over pre-packed arrays", "BM_CullSceneAllTests",
             "BM_AllTestsOneThread"},
        });
    // Torn down in the reverse order of the start, with the result held until both are done.
    DestroyJobQueue();
    StopRuntime();
    return result;
}
