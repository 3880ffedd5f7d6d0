// Picking the reflection probes of 10,000 renderers among 32 cube probes:
// ReflectionProbes::GetProbesForRenderer for each renderer box, against a
// flat structure-of-arrays loop doing the same overlap, weight, top-two pick
// and blend weight over the same boxes, and a floor: the same loop reading
// only the boxes (the overlap tests, no weights or ordering). After the
// table, prints the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Lighting/ReflectionProbe.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
// Scene builds the probes, the manager and the renderer boxes once, on first use, and the three
// benchmarks share them. The constructor also copies the manager's cube boxes into flat arrays, so
// the flat loops test the same geometry as GetProbesForRenderer. Each benchmark folds its results
// into one number handed to DoNotOptimize, which keeps the work from being removed. main starts
// the runtime before any of this and clears the probes before stopping it.
constexpr int kRenderers = 10000;
constexpr int kProbes = 32;
// Serves two ends: the lowest weight a candidate can have, and the tolerance on the squared weight
// difference in FlatPrecedes, where it amounts to a difference of about 0.0032.
constexpr float kMinimumWeight = 0.00001f;

// A shop floor 40 by 40 with probes of 4 to 12 units over it.
struct ProbeScene
{
    // A deque leaves earlier elements in place as it grows at the end, so references handed to the
    // manager stay valid; a vector could relocate them.
    std::deque<ReflectionProbe> probes;
    ReflectionProbes manager;
    std::vector<AABB> renderers;
    // The same probe boxes, flat.
    std::vector<float> minX, minY, minZ, maxX, maxY, maxZ, centerX, centerY, centerZ;
    std::vector<int32_t> importance;

    ProbeScene()
    {
        std::mt19937 random(215);
        std::uniform_real_distribution<float> across(-20.0f, 20.0f), size(4.0f, 12.0f), extent(0.2f, 1.5f);
        std::uniform_int_distribution<int> ranks(1, 3);
        for (int i = 0; i < kProbes; ++i)
        {
            ReflectionProbe& probe = probes.emplace_back(kMemBaseObjectId, kCreateAndRegister);
            // Reset comes before the setters so that it cannot overwrite the values drawn for this
            // probe.
            probe.Reset();
            // Without a transform the box stands at its offset.
            probe.SetBoxOffset(Vector3f(across(random), 1.5f, across(random)));
            probe.SetBoxSize(Vector3f(size(random), 4.0f, size(random)));
            probe.SetImportance(ranks(random));
            manager.AddProbe(probe);
        }
        manager.RebuildProbeData();
        for (const AABB& box : manager.GetCubeBoxes())
        {
            minX.push_back(box.center.x - box.extents.x);
            minY.push_back(box.center.y - box.extents.y);
            minZ.push_back(box.center.z - box.extents.z);
            maxX.push_back(box.center.x + box.extents.x);
            maxY.push_back(box.center.y + box.extents.y);
            maxZ.push_back(box.center.z + box.extents.z);
            centerX.push_back(box.center.x);
            centerY.push_back(box.center.y);
            centerZ.push_back(box.center.z);
        }
        // The flat loops pair importance[i] with box i, so this relies on GetCubeBoxes listing the
        // probes in the order they were added.
        for (const ReflectionProbe& probe : probes)
            importance.push_back(probe.GetImportance());
        for (int i = 0; i < kRenderers; ++i)
            renderers.push_back(AABB{Vector3f(across(random), extent(random), across(random)),
                                     Vector3f(extent(random), extent(random), extent(random))});
    }
};

ProbeScene& Scene()
{
    static ProbeScene scene;
    return scene;
}

void BM_GetProbesForRenderer(benchmark::State& state)
{
    ProbeScene& scene = Scene();
    ReflectionProbeBlendData out;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const AABB& bounds : scene.renderers)
        {
            scene.manager.GetProbesForRenderer(bounds, nullptr, kReflectionProbeUsageBlendProbes, out);
            sum += out.blendWeight;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}

struct Corners
{
    explicit Corners(const AABB& box) : low(box.center - box.extents), high(box.center + box.extents) {}
    Vector3f low;
    Vector3f high;
};

struct FlatCandidate
{
    // A negative index marks an empty slot; the other fields mean nothing until it is set.
    int index = -1;
    float weight = 0.0f;
    int32_t importance = 0;
    float distance = 0.0f;
};

bool FlatPrecedes(const FlatCandidate& a, const FlatCandidate& b)
{
    if (a.importance != b.importance)
        return a.importance > b.importance;
    const float difference = a.weight - b.weight;
    if (difference * difference > kMinimumWeight)
        return a.weight > b.weight;
    return a.distance < b.distance;
}

void BM_FlatOverlapAndPick(benchmark::State& state)
{
    ProbeScene& scene = Scene();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const AABB& bounds : scene.renderers)
        {
            const Corners box(bounds);
            const float lowX = box.low.x, lowY = box.low.y, lowZ = box.low.z;
            const float highX = box.high.x, highY = box.high.y, highZ = box.high.z;
            FlatCandidate first, second;
            for (int i = 0; i < kProbes; ++i)
            {
                // The comparisons are strict, so boxes that merely touch go on as overlapping,
                // with an overlap volume of zero.
                if (lowX > scene.maxX[i] || scene.minX[i] > highX || lowY > scene.maxY[i] || scene.minY[i] > highY ||
                    lowZ > scene.maxZ[i] || scene.minZ[i] > highZ)
                    continue;
                FlatCandidate candidate;
                candidate.index = i;
                // The weight is the volume of the overlap: 2 by 1 by 3 units gives 6. The lower
                // bound keeps touching boxes above zero, so the division in the blend below cannot
                // become 0 / 0.
                candidate.weight =
                    std::max(kMinimumWeight, (std::min(highX, scene.maxX[i]) - std::max(lowX, scene.minX[i])) *
                                                 (std::min(highY, scene.maxY[i]) - std::max(lowY, scene.minY[i])) *
                                                 (std::min(highZ, scene.maxZ[i]) - std::max(lowZ, scene.minZ[i])));
                candidate.importance = scene.importance[static_cast<size_t>(i)];
                const float dx = scene.centerX[i] - bounds.center.x, dy = scene.centerY[i] - bounds.center.y,
                            dz = scene.centerZ[i] - bounds.center.z;
                candidate.distance = dx * dx + dy * dy + dz * dz;
                if (first.index < 0 || FlatPrecedes(candidate, first))
                {
                    // The old first must move down before it is overwritten, or the runner-up is
                    // lost. Importances met in the order 1, 3, 2 leave 1 first, then 3 and 1, then
                    // 3 and 2.
                    second = first;
                    first = candidate;
                }
                else if (second.index < 0 || FlatPrecedes(candidate, second))
                    second = candidate;
            }
            // Between probes of equal importance the first gets its share of the two weights: 6
            // and 2 give 0.75. With one probe or none there is nothing to blend, and the sum grows
            // by 1.
            if (first.index >= 0 && second.index >= 0)
                sum +=
                    first.importance > second.importance ? first.weight : first.weight / (first.weight + second.weight);
            else
                sum += 1.0f;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}

void BM_FlatOverlapFloor(benchmark::State& state)
{
    ProbeScene& scene = Scene();
    for (auto _ : state)
    {
        int overlaps = 0;
        for (const AABB& bounds : scene.renderers)
        {
            const Corners box(bounds);
            const float lowX = box.low.x, lowY = box.low.y, lowZ = box.low.z;
            const float highX = box.high.x, highY = box.high.y, highZ = box.high.z;
            // Accepts the same boxes as the flat pick, touching ones included, but adds 0 or 1
            // instead of skipping ahead.
            for (int i = 0; i < kProbes; ++i)
                overlaps += lowX <= scene.maxX[i] && scene.minX[i] <= highX && lowY <= scene.maxY[i] &&
                            scene.minY[i] <= highY && lowZ <= scene.maxZ[i] && scene.minZ[i] <= highZ;
        }
        benchmark::DoNotOptimize(overlaps);
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}

BENCHMARK(BM_GetProbesForRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatOverlapAndPick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatOverlapFloor)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    StartRuntime();
    const int result = RatioReporter::RunAll(
        argc, argv,
        {
            {"GetProbesForRenderer / flat overlap-and-pick over the same boxes (goal <= 1.5)",
             "BM_GetProbesForRenderer", "BM_FlatOverlapAndPick"},
            {"GetProbesForRenderer / floor: the overlap tests alone", "BM_GetProbesForRenderer", "BM_FlatOverlapFloor"},
        });
    // The scene is a static, destroyed after main returns; clearing the probes here ends them
    // while the runtime is still up. If no benchmark ran, this call builds the scene first.
    Scene().probes.clear();
    StopRuntime();
    return result;
}
