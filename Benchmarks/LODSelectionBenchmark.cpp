// LOD selection for 10,000 groups and one perspective camera: the
// manager's CalculateLODMasks (fade bands included) against a
// structure-of-arrays pass that computes the same level choice without
// fades; floor: one pass that reads every group's reference point and
// writes its mask. The manager's pass must not allocate.
#include <random>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/LOD/LODGroupManager.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryHub.h"

namespace
{
// Both the manager's entries and the plain columns are built from this count. The manager holds
// one more entry than there are groups: entry 0 is no group, so group g of the columns is entry g
// + 1 of the manager and of the masks.
constexpr int kGroups = 10000;
constexpr int kLevels = 3;
// Must stay in descending order. A level ends at world size / height, so falling heights give
// rising distances, and the search for the first matching level depends on that.
const float kHeights[kLevels] = {0.6f, 0.3f, 0.1f};

class BenchmarkGroup : public LODGroupEntryOwner
{
public:
    // One owner object stands for all 10,000 groups, so there is no single index it could keep.
    void SetLODGroupIndex(int) override {}
    void DescribeLODLevels(LODGroupDescription& out) const override
    {
        out = LODGroupDescription{};
        out.fadeMode = 1;
        out.levelCount = kLevels;
        for (int i = 0; i < kLevels; ++i)
        {
            out.screenRelativeHeights[i] = kHeights[i];
            out.fadeTransitionWidths[i] = 0.2f;
        }
    }
};

// The same groups as plain columns.
struct GroupColumns
{
    // distanceSqr[level][g] is the squared distance at which that level of group g ends. All
    // columns are indexed from 0, without the manager's extra entry.
    std::vector<float> x, y, z, cullingDistanceSqr;
    std::vector<float> distanceSqr[kLevels];
};

struct SelectionData
{
    LODGroupManager manager;
    BenchmarkGroup group;
    GroupColumns columns;
    std::vector<uint8_t> masks;
    std::vector<float> fades;
    CameraLODParameters camera;

    SelectionData()
    {
        // The fixed seed makes runs of one build measure the same scene. The columns copy the
        // finished point instead of drawing again, so both sides hold equal positions whatever
        // order the constructor's arguments are evaluated in.
        std::mt19937 random(205);
        std::uniform_real_distribution<float> position(-60.0f, 60.0f), size(0.5f, 4.0f);
        manager.Reserve(kGroups + 1);
        for (int i = 0; i < kGroups; ++i)
        {
            const Vector3f point(position(random), position(random) * 0.1f, position(random));
            const float worldSize = size(random);
            manager.AddLODGroup(&group, point, worldSize);
            columns.x.push_back(point.x);
            columns.y.push_back(point.y);
            columns.z.push_back(point.z);
            for (int level = 0; level < kLevels; ++level)
            {
                // A world size of 3 gives distances of 5, 10 and 30, stored as 25, 100 and 900.
                // The last one also serves as the culling distance.
                const float distance = worldSize / kHeights[level];
                columns.distanceSqr[level].push_back(distance * distance);
            }
            columns.cullingDistanceSqr.push_back(columns.distanceSqr[kLevels - 1].back());
        }
        // Sized only after the groups are added, because the count includes entry 0 and the passes
        // write up to index kGroups.
        masks.assign(manager.GetEntryCount(), 0);
        fades.assign(manager.GetEntryCount(), 0.0f);
        camera.cameraPosition = Vector3f(3.0f, 1.5f, -4.0f);
    }
};

SelectionData& Data()
{
    // Built on the first call, which each benchmark makes before its timed loop, so setup is not
    // measured. The benchmarks share the mask array, and each overwrites it.
    static SelectionData data;
    return data;
}

int64_t CountAllocations()
{
    MemoryHub& hub = GetMemoryHub();
    int64_t count = 0;
    for (int i = 0; i < hub.GetRegisteredAllocatorCount(); ++i)
        count += hub.GetRegisteredAllocator(i)->GetAllocationCount();
    return count;
}

void BM_CalculateLODMasks(benchmark::State& state)
{
    SelectionData& data = Data();
    int64_t allocations = 0;
    for (auto _ : state)
    {
        // Both counts are taken inside the timed loop, so their cost is part of this row's time.
        const int64_t before = CountAllocations();
        data.manager.CalculateLODMasks(data.camera, data.masks.data(), data.fades.data(), 0.016f);
        allocations += CountAllocations() - before;
        benchmark::DoNotOptimize(data.masks.data());
        benchmark::ClobberMemory();
    }
    // The total is divided by the iterations: 3 allocations in 1,000 updates show as 0.003, so a
    // rare allocation appears as a small fraction.
    state.counters["allocations/update"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * kGroups);
}

void BM_StructureOfArraysSelection(benchmark::State& state)
{
    SelectionData& data = Data();
    const GroupColumns& columns = data.columns;
    const float k = 2.0f * 0.57735027f;
    const float k2 = k * k;
    const Vector3f camera = data.camera.cameraPosition;
    for (auto _ : state)
    {
        // The same two walks over the allocators as in the manager's row, so that both sides of
        // the ratio carry this cost.
        const int64_t before = CountAllocations();
        for (int g = 0; g < kGroups; ++g)
        {
            const float dx = columns.x[g] - camera.x, dy = columns.y[g] - camera.y, dz = columns.z[g] - camera.z;
            // Scaling the squared distance once per group leaves the level distances untouched and
            // needs no square root. With k2 about 1.333, a group 6 units away gives 48; for the
            // limits 25, 100 and 900 that selects level 1, mask 2.
            const float r2 = (dx * dx + dy * dy + dz * dz) * k2;
            // Bit 3, one past the last level, marks a group beyond its culling distance. A group
            // exactly at that distance enters the branch, matches no level and gets mask 0.
            uint8_t mask = 1u << kLevels;
            if (!(r2 > columns.cullingDistanceSqr[g]))
            {
                mask = 0;
                for (int level = 0; level < kLevels; ++level)
                {
                    if (r2 < columns.distanceSqr[level][g])
                    {
                        mask = static_cast<uint8_t>(1u << level);
                        break;
                    }
                }
            }
            data.masks[g + 1] = mask;
        }
        benchmark::DoNotOptimize(before);
        benchmark::DoNotOptimize(CountAllocations());
        benchmark::DoNotOptimize(data.masks.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGroups);
}

void BM_ReadPointsWriteMasks(benchmark::State& state)
{
    SelectionData& data = Data();
    for (auto _ : state)
    {
        // The written value depends on the point, so the read cannot be optimised away.
        for (size_t g = 1; g < data.manager.GetEntryCount(); ++g)
            data.masks[g] = data.manager.GetEntry(g).worldReferencePoint.x > 0.0f ? 1 : 2;
        benchmark::DoNotOptimize(data.masks.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGroups);
}

BENCHMARK(BM_CalculateLODMasks);
BENCHMARK(BM_StructureOfArraysSelection);
BENCHMARK(BM_ReadPointsWriteMasks);
}  // namespace

int main(int argc, char** argv)
{
    // The second and third strings are the function names that BENCHMARK registers, so renaming a
    // benchmark means changing them here too.
    return RatioReporter::RunAll(argc, argv,
                                 {
                                     {"CalculateLODMasks / structure-of-arrays selection without fades (goal <= 1.3)",
                                      "BM_CalculateLODMasks", "BM_StructureOfArraysSelection"},
                                     {"CalculateLODMasks / floor reading points and writing masks",
                                      "BM_CalculateLODMasks", "BM_ReadPointsWriteMasks"},
                                 });
}
