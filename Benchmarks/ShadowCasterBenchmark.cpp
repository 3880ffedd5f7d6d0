// Shadow casters. Culling: 100,000 renderer scene nodes for four shadowed
// directional lights, each light's caster planes built from the camera's
// shadowed view: the caster culling jobs (one fence per light) against the
// same frustum, layer and caster filters run with oneTBB's parallel_for per
// light; floor: one thread running the plane test and the caster flag over
// pre-packed bounds and flags. Sorting: 20,000 caster passes sorted by their
// 64-bit keys, against std::sort of the bare keys; floor: one radix pass
// (the low byte) over the keys. After the table, prints the ratios.
#include <benchmark/benchmark.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "Benchmarks/BoxRenderer.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/ScreenProjection.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ShadowCasterCulling.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Renderers/ShadowCasterDrawing.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr int kNodes = 100000;
constexpr int kLights = 4;
constexpr int kSortItems = 20000;
constexpr int kLayers = 4;

struct CasterScene
{
    // Held by pointer because the scene is given raw renderer addresses, which must not change
    // while this vector grows.
    std::vector<std::unique_ptr<BoxRenderer>> renderers;
    // A deque leaves existing lights in place as more are appended, and Prepare hands out their
    // addresses.
    std::deque<Light> lights;
    SceneCullingParameters parameters;
    ShadowCullInfo camera;
    // Per light, its caster planes prepared for the plane test.
    SceneCullingParameters lightParameters[kLights];
    // One byte per node in the order of the dynamic list, so an index from the plane test can be
    // used here directly.
    std::vector<uint8_t> packedCasts;

    CasterScene()
    {
        std::mt19937 random(71);
        std::uniform_real_distribution<float> position(-500.0f, 500.0f), height(0.0f, 20.0f), extent(0.2f, 3.0f);
        std::uniform_int_distribution<int> layer(0, kLayers - 1);
        RendererScene& scene = GetRendererScene();
        for (int i = 0; i < kNodes; ++i)
        {
            // Centres spread over 1,000 by 1,000 units on the ground and 20 in height, so a large
            // share lies outside the camera's 150 unit shadow range.
            const AABB box{Vector3f(position(random), height(random), position(random)),
                           Vector3f(extent(random), extent(random), extent(random))};
            renderers.push_back(std::make_unique<BoxRenderer>(box, layer(random)));
            // A fifth of the renderers cast no shadows.
            renderers.back()->SetCastShadows(i % 5 == 0 ? 0 : 1);
            scene.AddRenderer(renderers.back().get());
        }
        // Taken after the last AddRenderer, so the array pointers and the count describe the
        // complete list. The copies made per light and per iteration point at these same arrays.
        parameters.renderers.lists[kRendererListDynamic] = {scene.GetDynamicBounds(), scene.GetDynamicNodes(),
                                                            scene.GetDynamicNodeCount()};
        parameters.renderingPath = 1;
        const RendererCullList& list = parameters.renderers.lists[kRendererListDynamic];
        // Read through the list's nodes and not through the creation loop's index, so the flags
        // follow the list's order whatever order the scene keeps.
        for (int i = 0; i < list.count; ++i)
            packedCasts.push_back(list.nodes[i].renderer->GetCastShadows() != 0 ? 1 : 0);

        // A camera 10 up at the origin looking along +z with a 150 shadow distance.
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
        Matrix4x4f view;
        // View space looks down its negative z axis, so z is mirrored, and the translation lowers
        // the world by the camera's height. The world point (0, 10, 5) becomes (0, 0, -5),
        // straight ahead of the camera.
        view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        view.Get(1, 3) = -10.0f;
        camera.viewDirection = Vector3f(0, 0, 1);
        camera.position = Vector3f(0, 10, 0);
        camera.nearPlane = 0.3f;
        camera.farPlane = 1000.0f;
        camera.shadowDistance = 150.0f;
        camera.cullingWorldToClip = projection * view;
        // Needs the combined matrix from the line above. Both directions are filled in because the
        // light planes are later calculated from this camera record.
        InvertMatrix4x4Full(camera.cullingWorldToClip, camera.cullingClipToWorld);
        ExtractProjectionPlanes(camera.cullingWorldToClip, camera.shadowCullPlanes);
        // Replaces the extracted far plane at 1,000 with one at the shadow distance, so it has to
        // follow the extraction. With the normal pointing back at the camera, z = 150 gives -150 +
        // 150 = 0, on the plane, and z = 200 gives -50, outside.
        camera.shadowCullPlanes[kFrustumPlaneFar] = Plane{Vector3f(0, 0, -1), 150.0f};
        for (int i = 0; i < kLights; ++i)
        {
            Light& light = lights.emplace_back(kMemBaseObjectId, kCreateAndRegister);
            light.Reset();
            light.SetType(kLightDirectional);
            // The planes the culling jobs build for the light.
            Matrix4x4f lightToWorld;
            // The light supplies world to light, while the plane calculation takes the opposite
            // direction.
            InvertMatrix4x4Affine(light.GetWorldToLightMatrix(), lightToWorld);
            ShadowCasterPlanes planes;
            CalculateLightCullingPlanes(camera, kLightDirectional, lightToWorld, planes);
            // Starts from the shared parameters so that the node lists and filter settings stay
            // equal for the lights, then replaces the culling planes alone.
            lightParameters[i] = parameters;
            lightParameters[i].SetCullingPlanes(planes.planes, planes.count);
        }
    }

    // Fresh cull results with one shadow entry per light.
    void Prepare(CullResults& results) const
    {
        results.parameters = parameters;
        results.shadowCullInfo = camera;
        // Room for all entries up front, so appending does not move the ones already added.
        results.shadowEntries.reserve(kLights);
        for (int i = 0; i < kLights; ++i)
        {
            VisibleLight visible;
            // The const_cast is needed because this method is const while VisibleLight holds a
            // mutable pointer. The light still belongs to the scene's deque and must outlive the
            // results.
            visible.light = const_cast<Light*>(&lights[static_cast<size_t>(i)]);
            visible.type = kLightDirectional;
            // Light and entry refer to each other by index: visible light i names shadow entry i,
            // and that entry names light i. Both lists must therefore be filled in the same order.
            visible.shadowEntry = i;
            results.lights.lights.push_back(visible);
            results.shadowEntries.emplace_back().lightIndex = i;
        }
    }
};

CasterScene& Scene()
{
    // Constructed on first use, not at program start, because building it registers renderers and
    // lights and so has to wait until main has started the runtime.
    static CasterScene scene;
    return scene;
}

int TotalCasters(const CullResults& results)
{
    // The counts are written by the culling jobs, so call this after the entries' fences have been
    // synced.
    int total = 0;
    for (const ShadowEntry& entry : results.shadowEntries)
        total += entry.casterCount[kRendererListDynamic];
    return total;
}

void BM_CullShadowCasters(benchmark::State& state)
{
    const CasterScene& scene = Scene();
    int casters = 0;
    for (auto _ : state)
    {
        // Each iteration starts from empty results, so building and destroying them is part of the
        // measured time.
        CullResults results;
        scene.Prepare(results);
        CullShadowCastersWithOcclusion(kLights, results.parameters, results);
        // Waits for every light before the counts are read and before results goes out of scope,
        // since the jobs work on its entries.
        for (ShadowEntry& entry : results.shadowEntries)
            SyncJobFence(entry.fence);
        casters = TotalCasters(results);
    }
    state.counters["casters"] = casters;
    // Counts one item per node and light, 400,000 an iteration, however many nodes survive.
    state.SetItemsProcessed(state.iterations() * kNodes * kLights);
}

// The same filters with oneTBB's parallel_for per light: each block
// compacts its survivors, the blocks are joined in order.
void BM_TBBCasterFilters(benchmark::State& state)
{
    CasterScene& scene = Scene();
    const RendererCullList& list = scene.parameters.renderers.lists[kRendererListDynamic];
    // One query serves all lights and blocks, which read it concurrently; it is filled in before
    // the parallel loop starts.
    ShadowCasterQuery query;
    query.camera = &scene.camera;
    // Sized for the case where every node survives. The buffers are allocated outside the timed
    // loop and reused by each iteration.
    std::vector<int> output[kLights];
    for (auto& out : output)
        out.resize(static_cast<size_t>(list.count));
    int casters = 0;
    for (auto _ : state)
    {
        casters = 0;
        for (int light = 0; light < kLights; ++light)
        {
            const SceneCullingParameters& cull = scene.lightParameters[light];
            JobBlockRange blocks[kMaxJobBlockRanges];
            int survivors[kMaxJobBlockRanges];
            const int blockCount = SplitIntoJobBlocks(blocks, list.count, kMaxJobBlockRanges);
            int* out = output[light].data();
            tbb::parallel_for(0, blockCount, [&](int block) {
                const int first = static_cast<int>(blocks[block].startIndex);
                const int end = first + static_cast<int>(blocks[block].rangeSize);
                // A block writes at the offset of its own first node. It can keep no more nodes
                // than it was given, so blocks never write into each other's part and need no
                // lock.
                int* kept = out + first;
                int count = SelectNodesInFrustumRange(kept, cull, list.bounds, first, end);
                // The filters run in turn on the same array, each taking the count the previous
                // one left, so later filters see fewer nodes.
                count = FilterNodesByLayerAndDistance(cull, list.nodes, list.bounds, kept, count);
                survivors[block] = FilterShadowCasters(kept, count, list.nodes, list.bounds, query);
            });
            // Block 0's survivors already lie at the front, so joining begins with block 1.
            int total = survivors[0];
            for (int block = 1; block < blockCount; ++block)
            {
                // Closes the gaps from left to right. If block 0 keeps 40 of 100 nodes and block 1
                // keeps 30, those 30 move from offset 100 to 40 and the total becomes 70. The
                // total never passes the block's start, so no unmoved survivor is overwritten;
                // memmove is needed because the two ranges can overlap.
                std::memmove(out + total, out + blocks[block].startIndex,
                             static_cast<size_t>(survivors[block]) * sizeof(int));
                total += survivors[block];
            }
            casters += total;
        }
    }
    state.counters["casters"] = casters;
    state.SetItemsProcessed(state.iterations() * kNodes * kLights);
}

void BM_CasterFloorOneThread(benchmark::State& state)
{
    const CasterScene& scene = Scene();
    const RendererCullList& list = scene.parameters.renderers.lists[kRendererListDynamic];
    std::vector<int> output(static_cast<size_t>(list.count));
    int casters = 0;
    for (auto _ : state)
    {
        casters = 0;
        for (int light = 0; light < kLights; ++light)
        {
            const SceneCullingParameters& cull = scene.lightParameters[light];
            // Applies the plane test alone. The layer and caster query filters are left out, so
            // the count can be higher than in the oneTBB row.
            const int count = SelectNodesInFrustumRange(output.data(), cull, list.bounds, 0, list.count);
            int kept = 0;
            // Compacts in place: kept never runs ahead of k, so a write lands on an entry that has
            // already been read.
            for (int k = 0; k < count; ++k)
                if (scene.packedCasts[static_cast<size_t>(output[static_cast<size_t>(k)])] != 0)
                    output[static_cast<size_t>(kept++)] = output[static_cast<size_t>(k)];
            casters += kept;
        }
        benchmark::DoNotOptimize(output.data());
    }
    state.counters["casters"] = casters;
    state.SetItemsProcessed(state.iterations() * kNodes * kLights);
}

// Keys as the caster sort makes them: a few material states, meshes and depths.
std::vector<ShadowDrawItem> SortItems()
{
    std::mt19937 random(73);
    // Narrow ranges make many keys share their state or mesh: 20,000 items draw from 32 states and
    // 256 meshes.
    std::uniform_int_distribution<uint32_t> state(0, 31), mesh(0, 255), depth(0, 16383);
    std::vector<ShadowDrawItem> items;
    for (int i = 0; i < kSortItems; ++i)
        items.push_back(ShadowDrawItem{
            ShadowCasterSortKey(i % 7 == 0, state(random) * 0x1000193u, mesh(random), depth(random)), i, i});
    return items;
}

void BM_SortShadowDrawItems(benchmark::State& state)
{
    const std::vector<ShadowDrawItem> source = SortItems();
    std::vector<ShadowDrawItem> items;
    for (auto _ : state)
    {
        // Restores the unsorted order, as the sort works in place and would otherwise get sorted
        // input from the second iteration on. The copy is timed here and in the std::sort row.
        items = source;
        SortShadowDrawItems(items.data(), static_cast<int>(items.size()));
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * kSortItems);
}

void BM_StdSortKeys(benchmark::State& state)
{
    // Takes the keys alone, so this row moves 8 bytes per element and not a whole draw item.
    std::vector<uint64_t> source;
    for (const ShadowDrawItem& item : SortItems())
        source.push_back(item.key);
    std::vector<uint64_t> keys;
    for (auto _ : state)
    {
        keys = source;
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * kSortItems);
}

void BM_RadixPassFloor(benchmark::State& state)
{
    std::vector<uint64_t> source;
    for (const ShadowDrawItem& item : SortItems())
        source.push_back(item.key);
    std::vector<uint64_t> keys(source.size());
    for (auto _ : state)
    {
        // One slot more than there are byte values, because counts are stored shifted up by one.
        // After the running sum below, counts[b] is the first output position for byte b. With
        // three keys ending in 0 and two ending in 1, byte 0 starts at 0, byte 1 at 3 and byte 2
        // at 5.
        int counts[257] = {};
        for (uint64_t key : source)
            ++counts[(key & 0xFF) + 1];
        for (int i = 1; i < 257; ++i)
            counts[i] += counts[i - 1];
        // Advances the bucket's position after each write. Keys with the same low byte keep their
        // source order, the stability a radix sort needs between passes.
        for (uint64_t key : source)
            keys[static_cast<size_t>(counts[key & 0xFF]++)] = key;
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * kSortItems);
}

// Wall-clock time is used because the work runs on several threads; the calling thread's CPU time
// would miss the workers' share. The one-thread rows use the same clock to keep the ratios
// comparable.
BENCHMARK(BM_CullShadowCasters)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TBBCasterFilters)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CasterFloorOneThread)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SortShadowDrawItems)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StdSortKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RadixPassFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv)
{
    // The runtime and the job queue must be up before any row runs, since the rows build the scene
    // and schedule jobs.
    StartRuntime();
    CreateJobQueue();
    const int result = RatioReporter::RunAll(
        argc, argv,
        {
            {"caster culling, four lights / oneTBB parallel_for of the same filters (goal <= 1.2)",
             "BM_CullShadowCasters", "BM_TBBCasterFilters"},
            {"caster culling / floor: one thread over pre-packed bounds", "BM_CullShadowCasters",
             "BM_CasterFloorOneThread"},
            {"caster sort / std::sort of the 64-bit keys (goal <= 1.3)", "BM_SortShadowDrawItems", "BM_StdSortKeys"},
            {"caster sort / floor: one radix pass over the keys", "BM_SortShadowDrawItems", "BM_RadixPassFloor"},
        });
    // The scene is a static that would be destroyed after main returns, so its lights are released
    // while the runtime still exists. If a filter skipped the culling rows, this call builds the
    // scene first.
    Scene().lights.clear();
    DestroyJobQueue();
    StopRuntime();
    return result;
}
