// Materials and property blocks beside their peers, in one process:
// - the material's content checksum beside zlib's crc32 over the same
//   bytes, with the gathering of those bytes alone as the floor row;
// - property blocks of 1,000 renderers, 4 to 8 properties each, filled,
//   searched for every property and hashed, beside absl::flat_hash_map
//   keyed by property name doing the same, with a scan over a plain array
//   of the same name IDs as the floor row.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <absl/container/flat_hash_map.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
// A material of the room's kind, with a detail texture, a few floats and colours.
constexpr int kTexEnvs = 3;
constexpr int kFloats = 8;
constexpr int kColors = 6;
constexpr int kRenderers = 1000;
// Both bounds are inclusive; Renderers() adds 1 to their difference before taking the remainder.
constexpr int kMinProperties = 4;
constexpr int kMaxProperties = 8;

Material& BenchMaterial()
{
    // The lambda runs once, on the first call. The benchmarks call this function before their
    // loops, so startup and filling are not timed.
    static Material* s_Material = [] {
        // The order matters: the runtime starts and the classes are registered before the object
        // model starts, and only then is a Material produced.
        StartRuntime();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Material>();
        StartObjectModel();
        Material* material = ProduceObject<Material>();
        // The sheet is held by reference, so the entries below are written into the material
        // itself; a copy would leave the checksum without them.
        MoxelPropertySheet& saved = material->GetSavedProperties();
        for (int i = 0; i < kTexEnvs; ++i)
            saved.m_TexEnvs[GetPropertyNameIndex(("_Tex" + std::to_string(i)).c_str())].m_Scale = Vector2f(2.0f, 2.0f);
        // Steps of 0.125 are exact in binary, so _Float0 to _Float7 hold exactly 0 to 0.875.
        for (int i = 0; i < kFloats; ++i)
            saved.m_Floats[GetPropertyNameIndex(("_Float" + std::to_string(i)).c_str())] = 0.125f * i;
        for (int i = 0; i < kColors; ++i)
            saved.m_Colors[GetPropertyNameIndex(("_Color" + std::to_string(i)).c_str())] =
                ColorRGBAf{0.1f * i, 0.2f, 0.3f, 1.0f};
        material->SetKeywordsFromString("BENCH_A BENCH_B");
        return material;
    }();
    return *s_Material;
}

void BM_MaterialComputeCRC(benchmark::State& state)
{
    const Material& material = BenchMaterial();
    for (auto _ : state)
        benchmark::DoNotOptimize(material.ComputeCRC());
}

void BM_ZlibCrc32OfMaterialBytes(benchmark::State& state)
{
    std::string bytes;
    // Gathered once before the loop, so the timing covers crc32 alone, over the same content that
    // the floor row gathers.
    BenchMaterial().AppendCRCInput(bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

void BM_GatherCRCInputFloor(benchmark::State& state)
{
    const Material& material = BenchMaterial();
    for (auto _ : state)
    {
        // A new string each pass makes the floor include the allocations, and since the call
        // appends, it also keeps the bytes of earlier passes out.
        std::string bytes;
        material.AppendCRCInput(bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}

// Each renderer's properties: a few floats and vectors under name IDs.
struct RendererProperties
{
    // names[i] and isVector[i] describe the same property, so the two vectors must grow together.
    std::vector<int> names;
    std::vector<bool> isVector;
};

const std::vector<RendererProperties>& Renderers()
{
    static const std::vector<RendererProperties> s_Renderers = [] {
        // The raw generator output is fixed by the C++ standard for a given seed, and it is
        // reduced with remainders instead of a library distribution, so the property sets are the
        // same on every run.
        std::mt19937 random(11);
        std::vector<RendererProperties> renderers(kRenderers);
        for (RendererProperties& renderer : renderers)
        {
            // The remainder by 5 gives 0 to 4, so a renderer gets 4 to 8 properties.
            const int count = kMinProperties + static_cast<int>(random() % (kMaxProperties - kMinProperties + 1));
            for (int i = 0; i < count; ++i)
            {
                // IDs run from 100 to 296 and are unsorted. They can repeat within a renderer: a
                // draw of 1 at i = 0 and a draw of 0 at i = 3 both give 103.
                renderer.names.push_back(100 + static_cast<int>(random() % 64) * 3 + i);
                renderer.isVector.push_back(random() % 2 == 0);
            }
        }
        return renderers;
    }();
    return s_Renderers;
}

// A vector property takes all four values; a float property takes the one at i % 4, so property 5
// gets 0.5.
constexpr float kValues[4] = {0.25f, 0.5f, 0.75f, 1.0f};

void BM_PropertyBlockFillFindHash(benchmark::State& state)
{
    const std::vector<RendererProperties>& renderers = Renderers();
    ShaderPropertyBlock block;
    for (auto _ : state)
        for (const RendererProperties& renderer : renderers)
        {
            // One block serves all the renderers, so it is emptied before each one to keep the
            // last renderer's properties out of the searches and the hash.
            block.Clear();
            for (size_t i = 0; i < renderer.names.size(); ++i)
                if (renderer.isVector[i])
                    block.AddVector(renderer.names[i], kValues);
                else
                    block.AddFloat(renderer.names[i], kValues[i % 4]);
            // Each property is looked up as the kind it was added as, so the isVector test here
            // must mirror the one in the fill loop.
            for (size_t i = 0; i < renderer.names.size(); ++i)
                benchmark::DoNotOptimize(renderer.isVector[i] ? block.Find(renderer.names[i], 1, 4)
                                                              : block.FindFloat(renderer.names[i]));
            benchmark::DoNotOptimize(block.ComputeHash());
        }
    // An item is one renderer with its whole fill, search and hash, not one property.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRenderers);
}

void BM_FlatHashMapFillFindHash(benchmark::State& state)
{
    const std::vector<RendererProperties>& renderers = Renderers();
    absl::flat_hash_map<int, std::array<float, 4>> map;
    std::vector<float> hashed;
    for (auto _ : state)
        for (const RendererProperties& renderer : renderers)
        {
            map.clear();
            // Floats are padded with zeros to four values, so each entry adds 16 bytes to the hash
            // input. A repeated name overwrites its earlier entry.
            for (size_t i = 0; i < renderer.names.size(); ++i)
                map[renderer.names[i]] = renderer.isVector[i]
                                             ? std::array<float, 4>{kValues[0], kValues[1], kValues[2], kValues[3]}
                                             : std::array<float, 4>{kValues[i % 4], 0, 0, 0};
            for (int name : renderer.names)
                benchmark::DoNotOptimize(map.find(name));
            // Clearing a std::vector keeps its capacity, so after the largest renderer the
            // gathering no longer allocates.
            hashed.clear();
            // The map's iteration order is unspecified, so the hash stands for the work of hashing
            // and is not a stable value to compare.
            for (const auto& [name, value] : map)
                hashed.insert(hashed.end(), value.begin(), value.end());
            benchmark::DoNotOptimize(MurmurHash2(hashed.data(), hashed.size() * sizeof(float), 0x9747b28c));
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRenderers);
}

void BM_PlainNameArrayScanFloor(benchmark::State& state)
{
    const std::vector<RendererProperties>& renderers = Renderers();
    for (auto _ : state)
        for (const RendererProperties& renderer : renderers)
            for (int name : renderer.names)
            {
                // The name comes from the array being scanned, so a match is certain. With four
                // distinct names the searches take 1, 2, 3 and 4 comparisons, 10 in all.
                size_t found = 0;
                while (found < renderer.names.size() && renderer.names[found] != name)
                    ++found;
                benchmark::DoNotOptimize(found);
            }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRenderers);
}

BENCHMARK(BM_MaterialComputeCRC);
BENCHMARK(BM_ZlibCrc32OfMaterialBytes);
BENCHMARK(BM_GatherCRCInputFloor);
BENCHMARK(BM_PropertyBlockFillFindHash);
BENCHMARK(BM_FlatHashMapFillFindHash);
BENCHMARK(BM_PlainNameArrayScanFloor);
}  // namespace

int main(int argc, char** argv)
{
    // Each row divides the first named benchmark by the second. The names must match the
    // registered functions, so renaming a benchmark means changing its string here too.
    return RatioReporter::RunAll(
        argc, argv,
        {{"ComputeCRC / zlib crc32 over the same bytes (goal <= 1.2)", "BM_MaterialComputeCRC",
          "BM_ZlibCrc32OfMaterialBytes"},
         {"gathering floor / zlib crc32", "BM_GatherCRCInputFloor", "BM_ZlibCrc32OfMaterialBytes"},
         {"property block / flat_hash_map (goal <= 1)", "BM_PropertyBlockFillFindHash", "BM_FlatHashMapFillFindHash"},
         {"name-array scan floor / flat_hash_map", "BM_PlainNameArrayScanFloor", "BM_FlatHashMapFillFindHash"}});
}
