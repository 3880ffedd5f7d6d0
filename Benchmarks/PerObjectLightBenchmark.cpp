// Building the per-object light lists of 10,000 visible nodes among 16
// lights (14 point lights and 2 directional ones, a shadowed sun among
// them): CullPerObjectLights on the job queue, the same tests, importances
// and sorts run with oneTBB's parallel_for over the same blocks and joined
// in block order, and a floor: one thread running the same loop over
// pre-packed node and light arrays. After the table, prints the ratios.
#include <benchmark/benchmark.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "Benchmarks/BoxRenderer.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/PerObjectLightCulling.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Threading/JobBlockRange.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr int kNodes = 10000;
constexpr int kPointLights = 14;
constexpr int kDirectionalLights = 2;
constexpr int kLights = kPointLights + kDirectionalLights;
// Only a guess for reserving memory: a node touched by more lights still gets all its entries, at
// the cost of a reallocation.
constexpr int kEntriesReservedPerNode = 5;
constexpr int kLightNodePairsPerJob = 500;

// A room of boxes 100 by 100 with lamps over it and two suns.
struct LitScene
{
    // Nodes keep raw pointers to these renderers. Each renderer has its own allocation, so growth
    // of the vector does not move it.
    std::vector<std::unique_ptr<BoxRenderer>> renderers;
    std::vector<VisibleNode> nodes;
    // The entries in set point at these lights. Adding at the end of a deque leaves existing
    // elements where they are; a growing vector would leave those pointers dangling.
    std::deque<Light> lights;
    VisibleLightSet set;

    LitScene()
    {
        std::mt19937 random(70);
        std::uniform_real_distribution<float> across(-50.0f, 50.0f), extent(0.2f, 1.5f), range(12.0f, 25.0f);
        for (int i = 0; i < kNodes; ++i)
        {
            renderers.push_back(std::make_unique<BoxRenderer>());
            VisibleNode& node = nodes.emplace_back();
            node.renderer = renderers.back().get();
            const Vector3f center(across(random), 0.0f, across(random));
            const Vector3f half(extent(random), extent(random), extent(random));
            // The matrix only translates, so the local box is the same box centred on the origin.
            // Both boxes and the matrix must agree, since Touches tests one and then the other.
            node.transformInfo.worldAABB = AABB{center, half};
            node.transformInfo.localAABB = AABB{Vector3f(0.0f, 0.0f, 0.0f), half};
            node.transformInfo.worldMatrix.SetTranslate(center);
        }
        // Directional lights go in first and take indices 0 and 1; the point lights follow at 2 to
        // 15. Their base importances are 0.8 and 0.5, and only the first has shadows.
        for (int i = 0; i < kDirectionalLights; ++i)
        {
            VisibleLight& sun = set.lights.emplace_back();
            sun.type = kLightDirectional;
            sun.baseImportance = 0.8f - 0.3f * static_cast<float>(i);
            sun.shadowType = i == 0 ? 1 : kLightShadowsNone;
        }
        set.directionalCount = kDirectionalLights;
        for (int i = 0; i < kPointLights; ++i)
        {
            Light& light = lights.emplace_back(kMemBaseObjectId, kCreateAndRegister);
            light.Reset();
            light.SetRange(range(random));
            VisibleLight& lamp = set.lights.emplace_back();
            lamp.light = &light;
            lamp.type = kLightPoint;
            // The range is read back from the Light, so the entry in the set carries the value
            // that the Light itself reports.
            lamp.range = light.GetRange();
            lamp.position[0] = across(random);
            lamp.position[1] = 3.0f;
            lamp.position[2] = across(random);
            lamp.baseImportance = 0.5f + 0.05f * static_cast<float>(i);
            // Lamps 0 and 7 are marked important, and the base importances climb from 0.5 to 1.15,
            // so the sorts have differing values to order.
            lamp.renderMode = i % 7 == 0 ? kLightRenderModeImportant : kLightRenderModeAuto;
        }
        // The counts are kept by hand and must match what the two loops appended.
        set.localCount = kPointLights;
        set.onScreenPointCount = kPointLights;
    }
};

LitScene& Scene()
{
    // The scene is first built inside RunAll or, if no benchmark ran, by the clean-up in main;
    // either way the runtime has already started. All three benchmarks share it and leave it
    // unchanged.
    static LitScene scene;
    return scene;
}

// The tests CullPerObjectLights runs for a point or directional light of
// the set on one node.
bool Touches(const VisibleLight& light, const TransformInfo& info)
{
    if (light.type == kLightDirectional)
        return true;
    const Sphere sphere{Vector3f(light.position[0], light.position[1], light.position[2]), light.range};
    // The world box test runs first and spares the transformed box test for the lights it rejects.
    return IntersectAABBSphere(info.worldAABB, sphere) &&
           IntersectTransformedAABBSphere(info.localAABB, info.worldMatrix, info.transformType, sphere);
}

void BM_CullPerObjectLights(benchmark::State& state)
{
    LitScene& scene = Scene();
    // The lists live outside the loop, so an iteration can reuse the storage left by the one
    // before.
    PerObjectLights lists;
    PerObjectLightFacts facts;
    facts.renderingPath = 1;
    for (auto _ : state)
    {
        JobFence fence;
        CullPerObjectLights(fence, facts, scene.nodes.data(), kNodes, scene.set, lists);
        // Waiting inside the loop puts the jobs' whole work on the clock and ensures that lists is
        // no longer being written when the next iteration starts.
        SyncJobFence(fence);
    }
    // Each of the three benchmarks reports its entry count, so a difference in the work done shows
    // up in the table.
    state.counters["entries"] = static_cast<double>(lists.entries.size());
    state.SetItemsProcessed(state.iterations() * kNodes);
}

void BM_TBBParallelFor(benchmark::State& state)
{
    LitScene& scene = Scene();
    const auto& lights = scene.set.lights;
    std::vector<ObjectLightEntry> entries;
    std::vector<int32_t> offsets(kNodes + 1);
    std::vector<uint8_t> offScreen(kNodes);
    std::vector<ObjectLightEntry> blockEntries[kMaxJobBlockRanges];
    JobBlockRange blocks[kMaxJobBlockRanges];
    for (auto _ : state)
    {
        // Rounds up the number of light and node pairs over the pairs per job: 16 * 10,000 / 500
        // gives 320 jobs. The next call then gets 10,000 / 320 = 31 nodes.
        const int64_t jobs =
            std::max<int64_t>((int64_t{kLights} * kNodes + kLightNodePairsPerJob - 1) / kLightNodePairsPerJob, 1);
        const int blockCount =
            BuildJobBlockRanges(blocks, kNodes, static_cast<int>(std::max<int64_t>(kNodes / jobs, 1)));
        // Tasks need no lock: each one writes only its own element of blockEntries and the offsets
        // of its own nodes.
        tbb::parallel_for(0, blockCount, [&](int block) {
            // Filled apart from the other blocks' lists, as ours are.
            std::vector<ObjectLightEntry> own;
            // Swapping takes over the buffer from the last iteration, so its capacity is reused.
            // While filling, the changing end pointer sits on the task's stack, not beside other
            // tasks' vectors on a shared cache line.
            own.swap(blockEntries[block]);
            own.clear();
            const int first = static_cast<int>(blocks[block].startIndex);
            const int end = first + static_cast<int>(blocks[block].rangeSize);
            own.reserve(static_cast<size_t>(end - first) * kEntriesReservedPerNode);
            for (int i = first; i < end; ++i)
            {
                // The offset counts from the start of this block's list, because the sizes of the
                // earlier blocks are not known yet. The join below makes it absolute.
                offsets[static_cast<size_t>(i)] = static_cast<int32_t>(own.size());
                const VisibleNode& node = scene.nodes[static_cast<size_t>(i)];
                const size_t nodeStart = own.size();
                // Masking with 31 keeps the shift within the width of the word.
                const uint32_t layerBit = 1u << (static_cast<uint32_t>(node.renderer->GetLayer()) & 31u);
                const bool bakeLit = node.renderer->GetLightmapIndexInt() < kFirstNonLightmapIndex;
                for (int k = 0; k < kLights; ++k)
                {
                    const VisibleLight& light = lights[static_cast<size_t>(k)];
                    // The mask and bake tests cost little and come before the geometry. A node
                    // with a lightmap index below the limit skips lights whose bakeState is 1.
                    if ((light.cullingMask & layerBit) == 0 || (bakeLit && light.bakeState == 1) ||
                        !Touches(light, node.transformInfo))
                        continue;
                    own.push_back(
                        ObjectLightEntry{k, LightImportanceForNode(light, node.transformInfo.worldAABB.center)});
                }
                // Sorts only the entries that this node added. The pointers are taken after the
                // pushes, since a push may move the buffer.
                SortObjectLightEntries(own.data() + nodeStart, own.data() + own.size());
                offScreen[static_cast<size_t>(i)] = 0;
            }
            blockEntries[block].swap(own);
        });
        entries.clear();
        for (int block = 0; block < blockCount; ++block)
        {
            // The base is the joined size before this block is appended. If block 0 made 40
            // entries, block 1's first node moves from offset 0 to 40.
            const auto base = static_cast<int32_t>(entries.size());
            const int first = static_cast<int>(blocks[block].startIndex);
            for (int i = first; i < first + static_cast<int>(blocks[block].rangeSize); ++i)
                offsets[static_cast<size_t>(i)] += base;
            entries.insert(entries.end(), blockEntries[block].begin(), blockEntries[block].end());
        }
        // The extra last offset closes the final node's range, so node i always owns the entries
        // from offsets[i] up to offsets[i + 1].
        offsets.back() = static_cast<int32_t>(entries.size());
    }
    state.counters["entries"] = static_cast<double>(entries.size());
    state.SetItemsProcessed(state.iterations() * kNodes);
}

// What the floor's loop reads of a light, packed.
struct PackedLight
{
    Vector3f position;
    float range;
    float baseImportance;
    // Worked out once per light, so the inner loop multiplies where it would otherwise divide:
    // range 20 gives 0.0025.
    float inverseSquaredRange;
    float bonus;
    bool directional;
    bool shadowed;
};

void BM_OneThreadPacked(benchmark::State& state)
{
    LitScene& scene = Scene();
    std::vector<PackedLight> packed;
    // Packing happens before the timed loop. A range of zero gets an inverse of zero, which avoids
    // a division by zero.
    for (const VisibleLight& light : scene.set.lights)
        packed.push_back(PackedLight{
            Vector3f(light.position[0], light.position[1], light.position[2]), light.range, light.baseImportance,
            light.range > 0.0f ? 1.0f / (light.range * light.range) : 0.0f, LightRenderModeBonus(light.renderMode),
            light.type == kLightDirectional, light.shadowType != kLightShadowsNone});
    // Copying the transforms side by side lets the loop walk one plain array without following
    // renderer pointers. It also makes no layer or bake tests.
    std::vector<TransformInfo> infos;
    for (const VisibleNode& node : scene.nodes)
        infos.push_back(node.transformInfo);
    std::vector<ObjectLightEntry> entries;
    std::vector<int32_t> offsets(kNodes + 1);
    entries.reserve(static_cast<size_t>(kNodes) * kEntriesReservedPerNode);
    for (auto _ : state)
    {
        entries.clear();
        for (int i = 0; i < kNodes; ++i)
        {
            offsets[static_cast<size_t>(i)] = static_cast<int32_t>(entries.size());
            const TransformInfo& info = infos[static_cast<size_t>(i)];
            const size_t nodeStart = entries.size();
            for (int k = 0; k < kLights; ++k)
            {
                const PackedLight& light = packed[static_cast<size_t>(k)];
                float importance = light.baseImportance;
                // Directional lights skip the sphere tests and the falloff. The shadowed one is
                // raised to 0.8 * 16 = 12.8, while the other stays at 0.5.
                if (light.directional)
                    importance *= light.shadowed ? 16.0f : 1.0f;
                else
                {
                    const Sphere sphere{light.position, light.range};
                    if (!IntersectAABBSphere(info.worldAABB, sphere) ||
                        !IntersectTransformedAABBSphere(info.localAABB, info.worldMatrix, info.transformType, sphere))
                        continue;
                    // The falloff depends on squared distance over squared range. A lamp of base
                    // 0.5 and range 20 at distance 10 gives 0.5 / (1 + 25 * 0.25), about 0.069.
                    importance /=
                        1.0f + 25.0f * SqrMagnitude(info.worldAABB.center - light.position) * light.inverseSquaredRange;
                }
                // The bonus is added after the falloff, so distance does not shrink it.
                entries.push_back(ObjectLightEntry{k, importance + light.bonus});
            }
            SortObjectLightEntries(entries.data() + nodeStart, entries.data() + entries.size());
        }
        offsets.back() = static_cast<int32_t>(entries.size());
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["entries"] = static_cast<double>(entries.size());
    state.SetItemsProcessed(state.iterations() * kNodes);
}

// Wall-clock time is measured because worker threads do much of the work, and the calling thread's
// CPU time would leave that out.
BENCHMARK(BM_CullPerObjectLights)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TBBParallelFor)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_OneThreadPacked)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv)
{
    StartRuntime();
    CreateJobQueue();
    const int result =
        RatioReporter::RunAll(argc, argv,
                              {
                                  {"CullPerObjectLights / oneTBB parallel_for of the same work (goal <= 1.2)",
                                   "BM_CullPerObjectLights", "BM_TBBParallelFor"},
                                  {"CullPerObjectLights / floor: one thread over pre-packed arrays",
                                   "BM_CullPerObjectLights", "BM_OneThreadPacked"},
                              });
    // The scene is a function static and outlives main, so its lights are destroyed here while the
    // runtime is still up. The set then holds stale light pointers, so no benchmark may run after
    // this.
    Scene().lights.clear();
    DestroyJobQueue();
    StopRuntime();
    return result;
}
