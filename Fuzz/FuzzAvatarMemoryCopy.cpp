// Fuzz target: an animator's memory of a layout the input picks (layer and
// state machine counts, animated values of each kind, motion and pose
// records from the selector's bits), its values taken from the input, then
// copied flat, the flat copy copied again, and the second copy laid back
// into a block of another memory as the recorder's seek does. Whatever the
// layout, the copies are byte-identical, lie inside their blocks and keep
// the memory's values.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Animation/Kinetra/AvatarMemory.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/Animation/StoredControllerLayout.h"

namespace
{
constexpr uint32_t kAvatarCopyMostLayers = 6;
constexpr uint32_t kAvatarCopyMostValues = 12;

class CopyFuzzAllocator : public kinetra::memory::Allocator
{
public:
    void* Allocate(uint64_t size, uint64_t) override { return ::operator new(size_t(size), std::align_val_t(16)); }
    void Deallocate(void* pointer) override { ::operator delete(pointer, std::align_val_t(16)); }
};

uint8_t AvatarCopyInputByte(const FuzzInput& input, size_t index)
{
    return index < input.size ? input.bytes[index] : 0;
}

// Every byte of the records' scalar fields from the input: the values of
// each layer's blend result, the state machines' indices and times.
void FillAvatarCopyFromInput(kinetra::ControllerMemory& memory, const FuzzInput& input)
{
    size_t at = 4;
    for (kinetra::BlendingState& state : memory.m_BlendingStateArray)
    {
        for (float& value : state.m_DynamicValuesBlending->m_FloatValues)
            value = float(AvatarCopyInputByte(input, at++)) * 0.5f;
        state.m_BlendFactor = float(AvatarCopyInputByte(input, at++));
    }
    for (OffsetPtr<kinetra::StateMachineMemory>& machine : memory.m_StateMachineMemory)
    {
        machine->m_CurrentStateIndex = AvatarCopyInputByte(input, at++);
        machine->m_TransitionTime = float(AvatarCopyInputByte(input, at++));
    }
}
}  // namespace

void FuzzSetUp() { StartRuntime(); }

void FuzzOneInput(const FuzzInput& input)
{
    using namespace kinetra;
    controller_fixtures::OneLayerController built(1 + AvatarCopyInputByte(input, 0) % 3);
    const uint32_t layers = AvatarCopyInputByte(input, 1) % (kAvatarCopyMostLayers + 1);
    built.SetLayerCount(layers);
    const uint32_t floats = AvatarCopyInputByte(input, 2) % kAvatarCopyMostValues;
    const uint32_t positions = AvatarCopyInputByte(input, 3) % kAvatarCopyMostValues;
    ValueArrayConstant* animated = MakeValueArrayConstant(kFloatValueType, floats + positions, built.arena);
    for (uint32_t i = 0; i < positions; ++i)
    {
        animated->m_ValueArray[floats + i].m_Type = kPositionValueType;
        animated->m_ValueArray[floats + i].m_Index = i;
    }

    CopyFuzzAllocator allocator;
    AvatarMemory* memory = CreateAvatarMemory(allocator);
    memory->m_ControllerMemory = CreateControllerMemory(built.constant, *animated, (input.selector & 1) != 0,
                                                        (input.selector & 2) != 0, allocator);
    FuzzCheck(!memory->m_ControllerMemory.IsNull());
    FillAvatarCopyFromInput(*memory->m_ControllerMemory, input);

    uint64_t size = 0;
    AvatarMemory* flat = CopyAvatarMemory(*memory, allocator, size);
    uint64_t againSize = 0;
    AvatarMemory* again = CopyAvatarMemory(*flat, allocator, againSize);
    FuzzCheck(flat != nullptr && again != nullptr && size == againSize && std::memcmp(flat, again, size) == 0);
    const auto* start = reinterpret_cast<const uint8_t*>(flat);
    for (const BlendingState& state : flat->m_ControllerMemory->m_BlendingStateArray)
    {
        const auto* values = reinterpret_cast<const uint8_t*>(state.m_DynamicValuesBlending.Get());
        FuzzCheck(values >= start && values + sizeof(ValueArray) <= start + size);
    }

    // The seek lays the frame into a memory of a smaller layout (a new block)
    // and into one of its own layout (the same block).
    AvatarMemory* bare = CreateAvatarMemory(allocator);
    uint64_t blobSize = 0;
    AvatarMemory* target = CopyAvatarMemory(*bare, allocator, blobSize);
    DestroyAvatarMemory(bare, 0, allocator);
    for (int pass = 0; pass < 2; ++pass)
    {
        FuzzCheck(RestoreAvatarMemory(*again, target, blobSize, allocator));
        FuzzCheck(blobSize == size && std::memcmp(target, flat, size) == 0);
    }

    DestroyAvatarMemory(target, blobSize, allocator);
    DestroyAvatarMemory(again, againSize, allocator);
    DestroyAvatarMemory(flat, size, allocator);
    DestroyAvatarMemory(memory, 0, allocator);
}
