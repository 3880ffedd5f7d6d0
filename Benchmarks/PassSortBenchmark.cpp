// The forward loop's sort of 20,000 opaque pass entries (about 13,000
// objects of 16 materials on 4 shaders, with lightmaps, static batches,
// distances and up to two passes each):
// - SortPassEntries, which packs each entry's key chain from its queue entry
//   and sorts those;
// - peer: std::sort of packed 64-bit keys that give the same order for this
//   data (the fields squeezed to the widths these values need);
// - floor: an 8-bit LSD radix sort of the same packed keys.
// After the table, prints both ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Renderers/ForwardRenderLoop.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Object indices and entry positions must both stay under 32768, because Pack gives each of them
// 15 bits. With 20,000 entries and at least one entry per object both fit; past 32768 entries the
// fields would spill into their neighbours.
constexpr size_t kEntries = 20000;
constexpr int kShaders = 4;
constexpr int kMaterialsPerShader = 4;

struct SortData
{
    std::vector<Shader*> shaders;
    std::vector<Material*> materials;
    RenderObjectQueue queue;
    std::vector<RenderPassEntry> entries;
    std::vector<uint64_t> packed;
    // Each material's rank among the materials, and each shader's.
    std::vector<int> materialRank;
    std::vector<int> shaderRank;

    // The registration calls come before the first ProduceObject, the ranks need every object to
    // exist, and Pack runs last because it reads the entries, the queue and both rank tables.
    SortData()
    {
        ExecuteStaticInitializations();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Shader>();
        RegisterClassCallbacksOf<Material>();
        Object::RunClassRegistration();
        for (int s = 0; s < kShaders; ++s)
            shaders.push_back(ProduceObject<Shader>());
        for (int m = 0; m < kShaders * kMaterialsPerShader; ++m)
            materials.push_back(ProduceObject<Material>());
        // A fixed seed makes the engine deliver the same sequence on every run, so ratios from
        // different runs compare the same data.
        std::mt19937 random(7);
        // The loop ends on the number of entries, not of objects. Each turn pushes one queue
        // entry, so i is also that object's index in the queue.
        for (int i = 0; entries.size() < kEntries; ++i)
        {
            RenderObjectData data;
            const int material = static_cast<int>(random() % materials.size());
            data.material = materials[static_cast<size_t>(material)];
            // Materials are grouped by shader: material 13 belongs to shader 13 / 4 = 3. Pack
            // repeats this division, so the two must change together.
            data.shader = shaders[static_cast<size_t>(material / kMaterialsPerShader)];
            data.queue = 2000;
            // About a quarter of the objects get the all-ones value and the rest 0 to 2, which
            // leaves 3 free to stand for all-ones in the packed key.
            data.lightmapIndices = random() % 4 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(random() % 3);
            data.staticBatchKey = static_cast<int32_t>(random() % 5);
            // Distances run from -0.25 down to -100 in quarter steps. A float holds these exactly,
            // so Pack can turn them into whole numbers without rounding.
            data.sortDistance = -static_cast<float>(1 + random() % 400) * 0.25f;
            queue.push_back(data);
            const uint32_t first = MakePassWord(0, 4) | kForwardFirstPassBit;
            // The room check keeps a two-pass object from overshooting: with 19,999 entries
            // present it falls to the single-entry branch, and the total ends at exactly 20,000.
            if (random() % 2 == 0 && entries.size() + 2 <= kEntries)
            {
                entries.push_back({i, first | kForwardMultiPassBit});
                entries.push_back({i, MakePassWord(1, 5) | kForwardMultiPassBit});
            }
            else
                entries.push_back({i, first});
        }
        for (const Shader* shader : shaders)
            shaderRank.push_back(Rank(shader->GetInstanceID(), shaders));
        for (const Material* material : materials)
            materialRank.push_back(Rank(material->GetInstanceID(), materials));
        Pack();
    }

    // Counts the objects with a smaller instance ID, which gives the place in ascending ID order.
    // Ranks keep the order of the IDs while needing only 2 bits for a shader and 4 for a material.
    template <class T> static int Rank(int32_t id, const std::vector<T*>& objects)
    {
        return static_cast<int>(
            std::count_if(objects.begin(), objects.end(), [id](const T* o) { return o->GetInstanceID() < id; }));
    }

    static uint32_t FloatBits(float value)
    {
        // Copying the bytes reads the bit pattern without breaking the aliasing rules, as a
        // pointer cast would.
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return bits;
    }

    // The opaque order in 64 bits for this data: first pass (1), distance
    // band (8), lightmap (2), static batch descending (3), shader (2),
    // material (4), pass (1), exact distance descending (9 of the quarter
    // steps), object index (15) and the entry's position (15), by which the
    // check finds the entry again.
    void Pack()
    {
        packed.clear();
        for (size_t e = 0; e < entries.size(); ++e)
        {
            const RenderPassEntry& entry = entries[e];
            const RenderObjectData& data = queue[static_cast<size_t>(entry.objectIndex)];
            const uint64_t notFirst = (entry.passWord & kForwardFirstPassBit) != 0 ? 0 : 1;
            // The top byte holds the sign and the upper seven exponent bits, so close distances
            // share a band: -0.5 to -1.75 give 0xBF, -2 to -7.75 give 0xC0, and -100 gives 0xC2.
            const uint64_t band = FloatBits(data.sortDistance) >> 24;
            const uint64_t lightmap = data.lightmapIndices == 0xFFFFFFFFu ? 3 : data.lightmapIndices;
            // Subtracting from 7 turns descending order into ascending: batch key 4 becomes 3 and
            // sorts ahead of batch key 0, which becomes 7.
            const uint64_t batch = 7 - static_cast<uint64_t>(data.staticBatchKey);
            const size_t materialIndex =
                static_cast<size_t>(std::find(materials.begin(), materials.end(), data.material) - materials.begin());
            const uint64_t shader = static_cast<uint64_t>(shaderRank[materialIndex / kMaterialsPerShader]);
            const uint64_t material = static_cast<uint64_t>(materialRank[materialIndex]);
            const uint64_t pass = static_cast<uint64_t>(PassWordIndex(entry.passWord));
            // Negating puts the larger sortDistance first: -0.25 becomes 1 and -100 becomes 400,
            // which fits in 9 bits.
            const uint64_t distance = static_cast<uint64_t>(-data.sortDistance * 4.0f);
            // Fields are shifted in from the most to the least significant, so an earlier one
            // outranks all later ones. The widths add up to 60 bits, and the top four stay zero.
            uint64_t key = notFirst;
            key = (key << 8) | band;
            key = (key << 2) | lightmap;
            key = (key << 3) | batch;
            key = (key << 2) | shader;
            key = (key << 4) | material;
            key = (key << 1) | pass;
            key = (key << 9) | distance;
            key = (key << 15) | static_cast<uint64_t>(entry.objectIndex);
            // The position makes each key unique, so an unstable sort still has just one possible
            // result.
            key = (key << 15) | e;
            packed.push_back(key);
        }
    }
};

SortData& Data()
{
    // Built on the first call, which main makes through SameOrder, so the setup falls outside the
    // timed loops.
    static SortData data;
    return data;
}

void BM_SortPassEntries(benchmark::State& state)
{
    SortData& data = Data();
    std::vector<RenderPassEntry> entries;
    for (auto _ : state)
    {
        // Each iteration must start from the unsorted entries. The copy is kept off the clock;
        // without it, later iterations would sort sorted data.
        state.PauseTiming();
        entries = data.entries;
        state.ResumeTiming();
        SortPassEntries(entries, data.queue, PassSortOrder::kForwardOpaque);
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_SortPassEntries);

void BM_StdSortPackedKeys(benchmark::State& state)
{
    SortData& data = Data();
    std::vector<uint64_t> keys;
    for (auto _ : state)
    {
        state.PauseTiming();
        keys = data.packed;
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_StdSortPackedKeys);

void BM_RadixSortPackedKeys(benchmark::State& state)
{
    SortData& data = Data();
    std::vector<uint64_t> keys;
    std::vector<uint64_t> scratch(data.packed.size());
    for (auto _ : state)
    {
        state.PauseTiming();
        keys = data.packed;
        state.ResumeTiming();
        for (int shift = 0; shift < 64; shift += 8)
        {
            // Counts are stored one slot up, so the running sum leaves each bucket's start at its
            // own index. For digits 2, 0, 2 the starts are 0 for digit 0 and 1 for digit 2.
            std::array<size_t, 257> counts{};
            for (uint64_t key : keys)
                ++counts[((key >> shift) & 0xFF) + 1];
            for (size_t i = 1; i < counts.size(); ++i)
                counts[i] += counts[i - 1];
            // Walking the keys in order keeps equal digits in their earlier order, which the later
            // passes on higher bytes rely on.
            for (uint64_t key : keys)
                scratch[counts[(key >> shift) & 0xFF]++] = key;
            // Eight passes make an even number of swaps, so the sorted result ends in the buffer
            // that keys had at the start.
            keys.swap(scratch);
        }
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_RadixSortPackedKeys);

// The packed order is the loop's order: checked once before timing.
bool SameOrder()
{
    SortData& data = Data();
    std::vector<RenderPassEntry> entries = data.entries;
    SortPassEntries(entries, data.queue, PassSortOrder::kForwardOpaque);
    std::vector<uint64_t> keys = data.packed;
    std::sort(keys.begin(), keys.end());
    for (size_t i = 0; i < keys.size(); ++i)
    {
        // The low 15 bits are the entry's position before sorting, which leads back to the entry
        // that this key was made from.
        const RenderPassEntry& expected = data.entries[static_cast<size_t>(keys[i] & 0x7FFF)];
        if (expected.objectIndex != entries[i].objectIndex || expected.passWord != entries[i].passWord)
            return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    // Runs before any timing: if the two sorts disagreed, the ratios would compare different work,
    // so the program stops with an error code.
    if (!SameOrder())
    {
        std::fprintf(stderr, "the packed keys do not give the loop's order\n");
        return 1;
    }
    return RatioReporter::RunAll(
        argc, argv,
        {{"pass-entry sort / std::sort of packed keys", "BM_SortPassEntries", "BM_StdSortPackedKeys"},
         {"floor: radix sort / std::sort of packed keys", "BM_RadixSortPackedKeys", "BM_StdSortPackedKeys"}});
}
