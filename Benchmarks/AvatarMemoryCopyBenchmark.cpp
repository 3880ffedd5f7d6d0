// CopyAvatarMemory of an animator's memory with an 8-layer controller
// memory (one state machine, animated values of 32 floats, 8 positions and
// 8 rotations, motion records) into a buffer of its size, as the recorder
// and the seek copy it, beside memcpy of the same flat block, and its size
// pass alone as the floor. Prints the copy's time as ratios of both.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Animation/Kinetra/AvatarMemory.h"
#include "Tests/Runtime/Animation/StoredControllerLayout.h"

namespace
{
using namespace kinetra;

constexpr uint32_t kLayerCount = 8;
const char* const kOurs = "BM_CopyAvatarMemory";
const char* const kPeer = "BM_MemcpyFlatBlock";
const char* const kFloor = "BM_FlatSizePass";

class CopyHeapAllocator : public memory::Allocator
{
public:
    void* Allocate(uint64_t size, uint64_t) override { return ::operator new(size_t(size), std::align_val_t(16)); }
    void Deallocate(void* pointer) override { ::operator delete(pointer, std::align_val_t(16)); }
};

// A tree memory of the 8-layer controller and its flat size.
struct EightLayerMemory
{
    controller_fixtures::OneLayerController built{4};
    CopyHeapAllocator allocator;
    AvatarMemory* memory = nullptr;
    uint64_t flatSize = 0;

    EightLayerMemory()
    {
        built.SetLayerCount(kLayerCount);
        ValueArrayConstant* animated = MakeValueArrayConstant(kFloatValueType, 48, built.arena);
        for (uint32_t i = 32; i < 48; ++i)
        {
            animated->m_ValueArray[i].m_Type = i < 40 ? kPositionValueType : kRotationValueType;
            animated->m_ValueArray[i].m_Index = (i - 32) % 8;
        }
        memory = CreateAvatarMemory(allocator);
        memory->m_ControllerMemory = CreateControllerMemory(built.constant, *animated, true, false, allocator);
        AvatarMemory* flat = CopyAvatarMemory(*memory, allocator, flatSize);
        DestroyAvatarMemory(flat, flatSize, allocator);
    }
    ~EightLayerMemory() { DestroyAvatarMemory(memory, 0, allocator); }
};

EightLayerMemory& Memory()
{
    static EightLayerMemory memory;
    return memory;
}

void BM_CopyAvatarMemory(benchmark::State& state)
{
    EightLayerMemory& source = Memory();
    std::vector<uint8_t> buffer(source.flatSize + 16);
    void* block = buffer.data() + (16 - reinterpret_cast<uintptr_t>(buffer.data()) % 16) % 16;
    for (auto _ : state)
    {
        memory::InPlaceAllocator inPlace(block, source.flatSize);
        uint64_t size = 0;
        benchmark::DoNotOptimize(CopyAvatarMemory(*source.memory, inPlace, size));
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = double(source.flatSize);
}

void BM_MemcpyFlatBlock(benchmark::State& state)
{
    EightLayerMemory& source = Memory();
    uint64_t size = 0;
    AvatarMemory* flat = CopyAvatarMemory(*source.memory, source.allocator, size);
    std::vector<uint8_t> buffer(size);
    for (auto _ : state)
    {
        std::memcpy(buffer.data(), flat, size);
        benchmark::ClobberMemory();
    }
    DestroyAvatarMemory(flat, size, source.allocator);
}

// The floor: the walk over the records that finds the flat size, which the
// copy runs before it writes.
void BM_FlatSizePass(benchmark::State& state)
{
    EightLayerMemory& source = Memory();
    for (auto _ : state)
        benchmark::DoNotOptimize(GetAvatarMemoryFlatSize(*source.memory));
}

BENCHMARK(BM_CopyAvatarMemory);
BENCHMARK(BM_MemcpyFlatBlock);
BENCHMARK(BM_FlatSizePass);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv,
                                 {{"CopyAvatarMemory of 8 layers / memcpy", kOurs, kPeer},
                                  {"CopyAvatarMemory of 8 layers / its size pass", kOurs, kFloor}});
}
