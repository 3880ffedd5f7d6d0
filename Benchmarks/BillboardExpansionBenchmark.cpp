// 10,000 collected billboard instances of a quad outline, spread over a
// batch's four slots, expanded into a batch chunk (40-byte vertices and
// 16-bit indices) in plain memory:
// - ExpandBillboardInstances, as a flush writes the device's chunk;
// - peer: memcpy of the same output bytes from a finished chunk;
// - floor: the same stores of every vertex and index from one template
//   vertex and the outline's indices, without reading the records, the
//   slots or the running base vertex.
// After the table, prints ours and the floor as time ratios of the peer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Renderers/BillboardBatchManager.h"

namespace
{
// Measures how fast instance records become vertices and indices, against a bare copy and bare
// stores of equal size. One Instances object, built on first use, holds the outlines, the records
// and the output arrays for all three benchmarks. Two of them write those arrays in their timed
// loops, so the memcpy benchmark expands a chunk of its own first and does not depend on which ran
// before. Each iteration yields 40,000 vertices, few enough for 16-bit indices. main looks the
// timings up by the name strings, which must match the registered functions.
constexpr int kInstances = 10000;
constexpr int kOutlineVertices = 4;
constexpr int kOutlineIndices = 6;
constexpr int kVertexBytes = kInstances * kOutlineVertices * static_cast<int>(kBillboardVertexStride);
constexpr int kIndexCount = kInstances * kOutlineIndices;
const char* const kOurs = "BM_ExpandBillboardInstances";
const char* const kPeer = "BM_MemcpyChunkBytes";
const char* const kFloor = "BM_StoreFromTemplate";

struct Instances
{
    std::vector<BillboardAssetData> assets;
    std::vector<const BillboardAssetData*> slots;
    std::vector<float> records;
    std::vector<uint8_t> vertices = std::vector<uint8_t>(kVertexBytes);
    std::vector<uint16_t> indices = std::vector<uint16_t>(kIndexCount);

    Instances()
    {
        for (int s = 0; s < kBillboardBatchMaxMembers; ++s)
        {
            // This reference is good only until the next emplace_back, which may move the
            // elements, so the outline is filled within the same pass.
            BillboardAssetData& data = assets.emplace_back(kMemTempAllocId);
            for (const Vector2f corner : {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)})
                data.vertices.push_back(corner);
            for (const uint16_t index : {0, 1, 2, 0, 2, 3})
                data.indices.push_back(index);
        }
        // The pointers are taken in a second loop, once the vector has stopped growing; taken
        // earlier, they could dangle after a reallocation.
        for (const BillboardAssetData& data : assets)
            slots.push_back(&data);
        for (int i = 0; i < kInstances; ++i)
        {
            // The slot number goes in the top byte of the word. With four slots, instance 6 gets
            // slot 2 and the word 0x02000000. Neighbouring instances thus use different slots.
            const uint32_t slotWord = static_cast<uint32_t>(i % kBillboardBatchMaxMembers) << 24;
            float slotBits;
            // Copies the bits unchanged into the float record; a numeric conversion would store
            // 33554432.0f for slot 2, which has another bit pattern.
            std::memcpy(&slotBits, &slotWord, sizeof(slotBits));
            const float x = static_cast<float>(i % 100);
            const float z = static_cast<float>(i / 100);
            // For i = 250 this gives x = 50, z = 2, slot 2 and a seventh word of 0.5.
            const float record[kBillboardInstanceWords] = {x, 0.0f, z, slotBits, 1.0f, 1.2f, 0.01f * x, 0.0f};
            records.insert(records.end(), record, record + kBillboardInstanceWords);
        }
    }
};

Instances& Shared()
{
    static Instances s_Instances;
    return s_Instances;
}

void SetBytes(benchmark::State& state)
{
    // Each iteration counts 1,600,000 vertex bytes and 120,000 index bytes, 1,720,000 together,
    // the same for all three benchmarks.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            (kVertexBytes + kIndexCount * static_cast<int64_t>(sizeof(uint16_t))));
}

void BM_ExpandBillboardInstances(benchmark::State& state)
{
    Instances& in = Shared();
    for (auto _ : state)
    {
        int verticesWritten = 0;
        int indicesWritten = 0;
        // The record length is passed as a number of floats, not of instances.
        benchmark::DoNotOptimize(ExpandBillboardInstances(
            in.vertices.data(), in.indices.data(), 0, in.slots.data(), static_cast<int>(in.slots.size()),
            in.records.data(), static_cast<int>(in.records.size()), verticesWritten, indicesWritten));
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BM_MemcpyChunkBytes(benchmark::State& state)
{
    Instances& in = Shared();
    int verticesWritten = 0;
    int indicesWritten = 0;
    // Runs once outside the timed loop, so the copy below starts from a finished chunk.
    ExpandBillboardInstances(in.vertices.data(), in.indices.data(), 0, in.slots.data(),
                             static_cast<int>(in.slots.size()), in.records.data(), static_cast<int>(in.records.size()),
                             verticesWritten, indicesWritten);
    // The vectors zero their memory here, so its first touch is not part of the timing.
    std::vector<uint8_t> vertices(in.vertices.size());
    std::vector<uint16_t> indices(in.indices.size());
    for (auto _ : state)
    {
        std::memcpy(vertices.data(), in.vertices.data(), vertices.size());
        std::memcpy(indices.data(), in.indices.data(), indices.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BM_StoreFromTemplate(benchmark::State& state)
{
    Instances& in = Shared();
    float vertex[kBillboardVertexStride / sizeof(float)] = {1, 0, 2, 0, 0, 1, 1, 1.2f, 0.5f, 0};
    // All slots hold the same outline, so slot 0 alone gives the right index count, 6 per
    // instance.
    const BillboardAssetData& outline = *in.slots[0];
    for (auto _ : state)
    {
        uint16_t* indices = in.indices.data();
        for (int i = 0; i < kInstances; ++i)
            for (uint16_t index : outline.indices)
                *indices++ = index;
        uint8_t* vertices = in.vertices.data();
        for (int i = 0; i < kInstances; ++i)
            for (int v = 0; v < kOutlineVertices; ++v)
            {
                // The four copies take 12, 4, 8 and 16 bytes, which fill the 40-byte vertex
                // without a gap.
                std::memcpy(vertices, vertex, 3 * sizeof(float));
                std::memcpy(vertices + 12, &vertex[3], sizeof(uint32_t));
                std::memcpy(vertices + 16, &vertex[4], sizeof(Vector2f));
                std::memcpy(vertices + 24, &vertex[6], 4 * sizeof(float));
                vertices += kBillboardVertexStride;
            }
        benchmark::DoNotOptimize(in.vertices.data());
        benchmark::DoNotOptimize(in.indices.data());
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

BENCHMARK(BM_ExpandBillboardInstances);
BENCHMARK(BM_MemcpyChunkBytes);
BENCHMARK(BM_StoreFromTemplate);
}  // namespace

int main(int argc, char** argv)
{
    // In each entry the first name is divided by the second, so a ratio of 3 means three times the
    // memcpy's time.
    return RatioReporter::RunAll(argc, argv,
                                 {{"expanding / memcpy of the output (goal at most 3)", kOurs, kPeer},
                                  {"floor: stores from one template / memcpy", kFloor, kPeer}});
}
