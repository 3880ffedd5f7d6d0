// Reading a controller constant of 8 layers over 8 state machines of 50
// states each (400 states), every state playing a freeform 2D blend tree of
// four clips, through the plain read into a reserved arena and the one
// validation pass, beside memcpy of its stored bytes; the same read without
// the validation is the floor row. Then the constant's own mix of
// allocation sizes and alignments, replayed on a fresh ChainedAllocator
// beside std::pmr::monotonic_buffer_resource, each through its interface,
// from the default block size and in one block that holds them all.
// After the table, prints each row's time as a ratio of its peer's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory_resource>
#include <utility>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Tests/Runtime/Animation/StoredControllerLayout.h"

namespace
{
using kinetra::memory::ChainedAllocator;

constexpr uint32_t kLayerCount = 8;
constexpr uint32_t kStatesPerMachine = 50;
// BuildController lists the tree's children as 1 to 4 by hand, so a change here has to be made
// there too.
constexpr uint32_t kLeavesPerTree = 4;
constexpr uint64_t kBlockSize = 4096;

struct StoredConstant
{
    static const char* GetTypeString() { return "ControllerConstant"; }
    // Points into an arena and owns nothing. Transfer dereferences it, so it has to be set before
    // a write and before a read alike.
    kinetra::ControllerConstant* constant = nullptr;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(*constant, "m_Controller");
    }
};

// The arena owns the result, so the pointer is good while the arena lives. An array is sized with
// Add or Resize before its elements are touched.
kinetra::ControllerConstant* BuildController(ChainedAllocator& arena)
{
    using namespace controller_fixtures;
    auto* constant = NewInArena<kinetra::ControllerConstant>(arena);
    Add(constant->m_LayerArray, arena, kLayerCount);
    Add(constant->m_StateMachineArray, arena, kLayerCount);
    // Children are indices into this vector: the root is entry 0 and names 1 to 4, so the four
    // leaves have to follow it directly.
    std::vector<TreeNode> tree = {{kinetra::kBlendFreeformDirectional2D, {1, 2, 3, 4}, false}};
    for (uint32_t leaf = 0; leaf < kLeavesPerTree; ++leaf)
        tree.push_back({0, {}, true});
    for (uint32_t layer = 0; layer < kLayerCount; ++layer)
    {
        constant->m_LayerArray[layer]->m_StateMachineIndex = layer;
        kinetra::StateMachineConstant& machine = *constant->m_StateMachineArray[layer];
        machine.m_MotionSetCount = 1;
        Add(machine.m_StateConstantArray, arena, kStatesPerMachine);
        for (uint32_t s = 0; s < kStatesPerMachine; ++s)
        {
            kinetra::StateConstant& state = *machine.m_StateConstantArray[s];
            // The transitions form a ring: state 0 leads to 1 and state 49 back to 0, so the
            // destination stays a valid state index.
            Add(state.m_TransitionConstantArray, arena, 1)->m_DestinationState = (s + 1) % kStatesPerMachine;
            Add(state.m_TransitionConstantArray[0]->m_ConditionConstantArray, arena, 1);
            state.m_BlendTreeConstantIndexArray.Resize(arena, 1);
            // The machine's one motion set goes with one entry in the index and leaf arrays, and
            // that leaf entry holds four IDs for the tree's four leaves.
            state.m_LeafInfoArray.Resize(arena, 1);
            state.m_LeafInfoArray[0].m_IDArray.Resize(arena, kLeavesPerTree);
            state.m_BlendTreeConstantArray.Resize(arena, 1);
            state.m_BlendTreeConstantArray[0] = MakeTree(arena, tree);
        }
    }
    constant->m_Values = kinetra::MakeValueArrayConstant(kinetra::kFloatValueType, 2, arena);
    // Made from m_Values, so it has to come second.
    constant->m_DefaultValues = kinetra::MakeValueArray(*constant->m_Values, arena);
    return constant;
}

// Built on the first call, ahead of the timed loops. The arena and the constant in it are gone
// when the lambda returns; the stored bytes are what stays.
const DynamicArray<uint8_t>& StoredBytes()
{
    static const DynamicArray<uint8_t> bytes = [] {
        ExecuteStaticInitializations();
        ChainedAllocator arena(kBlockSize);
        StoredConstant stored{BuildController(arena)};
        DynamicArray<uint8_t> written;
        MemoryCacheWriter writer(written);
        BinaryWriteTransfer transfer(0);
        transfer.SetAllocator(&arena);
        transfer.GetCachedWriter().InitWrite(writer);
        transfer.Transfer(stored, "Base");
        transfer.GetCachedWriter().CompleteWriting();
        return written;
    }();
    return bytes;
}

// Notes every request the read makes.
class RecordingAllocator : public kinetra::memory::Allocator
{
public:
    // A request is noted in the order it comes and then served from a real arena, since the read
    // writes into the memory it gets.
    void* Allocate(uint64_t size, uint64_t alignment) override
    {
        requests.push_back({size, alignment});
        return m_Arena.Allocate(size, alignment);
    }
    // Memory goes back when the arena is destroyed, so a single free does nothing and isn't noted.
    void Deallocate(void*) override {}
    std::vector<std::pair<uint64_t, uint64_t>> requests;

private:
    ChainedAllocator m_Arena{kBlockSize};
};

kinetra::ControllerConstant* ReadConstant(const DynamicArray<uint8_t>& bytes, kinetra::memory::Allocator& allocator)
{
    // The root is allocated here, through the same allocator and ahead of the transfer, so it is
    // among the recorded requests. The result lives in that allocator's memory.
    StoredConstant read{NewInArena<kinetra::ControllerConstant>(allocator)};
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(0, kMemSerializationId);
    transfer.SetAllocator(&allocator);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    transfer.Transfer(read, "Base");
    transfer.GetCachedReader().End();
    return read.constant;
}

const std::vector<std::pair<uint64_t, uint64_t>>& ConstantRequests()
{
    static const std::vector<std::pair<uint64_t, uint64_t>> requests = [] {
        RecordingAllocator recording;
        // The constant read here is dropped, as its memory goes with the recorder; the list of
        // requests is copied out for the allocator benchmarks.
        ReadConstant(StoredBytes(), recording);
        return recording.requests;
    }();
    return requests;
}

template <bool kValidate>
void ReadController(benchmark::State& state)
{
    const DynamicArray<uint8_t>& bytes = StoredBytes();
    std::vector<uint32_t> dropped;
    for (auto _ : state)
    {
        ChainedAllocator arena(kBlockSize);
        // Sets aside twice the stored size, as pointers and alignment can make the constant larger
        // in memory than in the stream. Making, reserving and freeing the arena are part of the
        // timed iteration.
        arena.Reserve(bytes.size() * 2);
        kinetra::ControllerConstant* constant = ReadConstant(bytes, arena);
        if constexpr (kValidate)
        {
            // The list keeps its storage between iterations but starts empty for the validation.
            dropped.clear();
            const std::string fault = kinetra::ValidateControllerConstant(*constant, kLeavesPerTree, dropped);
            benchmark::DoNotOptimize(fault.data());
        }
        benchmark::DoNotOptimize(constant);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}

// Plain functions around the template, so the rows carry the names main looks up.
void BM_ReadAndValidateController(benchmark::State& state) { ReadController<true>(state); }
void BM_ReadControllerWithoutValidation(benchmark::State& state) { ReadController<false>(state); }

void BM_MemcpyOfStoredBytes(benchmark::State& state)
{
    const DynamicArray<uint8_t>& bytes = StoredBytes();
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}

// The bytes the constant's requests need at most, each as its size plus its alignment − 1.
uint64_t ReservedBytes()
{
    // The worst padding before a request is its alignment − 1: 24 bytes at alignment 16 count as
    // 39, wherever the previous request ended.
    uint64_t total = 0;
    for (const auto& [size, alignment] : ConstantRequests())
        total += size + alignment - 1;
    return total;
}

// With `reserved`, one block holds every request, as a stored size gives
// an asset; without, blocks of the default size (the monotonic resource
// grows its own geometrically).
template <bool kReserved>
void ChainedAllocatorMix(benchmark::State& state)
{
    const auto& requests = ConstantRequests();
    const uint64_t reserved = ReservedBytes();
    for (auto _ : state)
    {
        ChainedAllocator arena(kBlockSize);
        if constexpr (kReserved)
            arena.Reserve(reserved);
        // Through the interface, as the transfers reach the arena.
        kinetra::memory::Allocator& allocator = arena;
        // Letting the address escape is meant to hide the class behind the reference from the
        // optimizer, so the calls below stay virtual.
        benchmark::DoNotOptimize(&allocator);
        // The memory is handed out and left unwritten, so the row times the requests, plus making
        // and freeing the arena.
        for (const auto& [size, alignment] : requests)
            benchmark::DoNotOptimize(allocator.Allocate(size, alignment));
    }
    state.counters["requests"] = double(requests.size());
}

template <bool kReserved>
void MonotonicResourceMix(benchmark::State& state)
{
    const auto& requests = ConstantRequests();
    const uint64_t reserved = ReservedBytes();
    for (auto _ : state)
    {
        // The size given is the least size of the first buffer, which comes from the default
        // memory resource during the timed iteration. Nothing is returned until the resource is
        // destroyed at the iteration's end.
        std::pmr::monotonic_buffer_resource arena(kReserved ? reserved : kBlockSize);
        std::pmr::memory_resource& resource = arena;
        benchmark::DoNotOptimize(&resource);
        for (const auto& [size, alignment] : requests)
            benchmark::DoNotOptimize(resource.allocate(size, alignment));
    }
    state.counters["requests"] = double(requests.size());
}

void BM_ChainedAllocatorMix(benchmark::State& state) { ChainedAllocatorMix<false>(state); }
void BM_MonotonicResourceMix(benchmark::State& state) { MonotonicResourceMix<false>(state); }
void BM_ChainedAllocatorMixInOneBlock(benchmark::State& state) { ChainedAllocatorMix<true>(state); }
void BM_MonotonicResourceMixInOneBlock(benchmark::State& state) { MonotonicResourceMix<true>(state); }

BENCHMARK(BM_ReadAndValidateController);
BENCHMARK(BM_ReadControllerWithoutValidation);
BENCHMARK(BM_MemcpyOfStoredBytes);
BENCHMARK(BM_ChainedAllocatorMix);
BENCHMARK(BM_MonotonicResourceMix);
BENCHMARK(BM_ChainedAllocatorMixInOneBlock);
BENCHMARK(BM_MonotonicResourceMixInOneBlock);
}  // namespace

int main(int argc, char** argv)
{
    // The third pair isolates the validation: 1.20 there would mean it adds a fifth to the read's
    // time. The last two set the arenas side by side, first at the default block size, then with
    // one block.
    return RatioReporter::RunAll(
        argc, argv,
        {{"read and validate / memcpy", "BM_ReadAndValidateController", "BM_MemcpyOfStoredBytes"},
         {"read without validation (floor) / memcpy", "BM_ReadControllerWithoutValidation", "BM_MemcpyOfStoredBytes"},
         {"read and validate / read without validation", "BM_ReadAndValidateController",
          "BM_ReadControllerWithoutValidation"},
         {"ChainedAllocator / pmr monotonic", "BM_ChainedAllocatorMix", "BM_MonotonicResourceMix"},
         {"ChainedAllocator / pmr monotonic, one block", "BM_ChainedAllocatorMixInOneBlock",
          "BM_MonotonicResourceMixInOneBlock"}});
}
