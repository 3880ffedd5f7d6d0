// Creating, destroying and flattening an animator's memory.
#include "Runtime/Animation/Kinetra/AvatarMemory.h"

#include <cstring>
#include <type_traits>

#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/BlobWrite.h"

namespace kinetra
{
AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator) { return NewInArena<AvatarMemory>(allocator); }

namespace
{
bool CreateBlendingState(BlendingState& state, const ValueArrayConstant& animatedValues, bool motionNeeded,
                         bool humanoid, memory::Allocator& allocator)
{
    state.m_DynamicValuesBlending = MakeValueArray(animatedValues, allocator);
    state.m_DynamicValuesBlendingMask = MakeValueArrayMask(animatedValues, allocator);
    bool complete = !state.m_DynamicValuesBlending.IsNull() && !state.m_DynamicValuesBlendingMask.IsNull();
    if (motionNeeded)
    {
        state.m_MotionBlending = NewInArena<MotionOutput>(allocator);
        complete = complete && !state.m_MotionBlending.IsNull();
    }
    if (humanoid)
    {
        state.m_HumanPoseBlending = NewInArena<HumanPose>(allocator);
        complete = complete && !state.m_HumanPoseBlending.IsNull();
    }
    return complete;
}

void DestroyBlendingState(BlendingState& state, memory::Allocator& allocator)
{
    FreeValueArray(state.m_DynamicValuesBlending.Get(), allocator);
    FreeValueArrayMask(state.m_DynamicValuesBlendingMask.Get(), allocator);
    DeallocateIfAny(allocator, state.m_MotionBlending.Get());
    DeallocateIfAny(allocator, state.m_HumanPoseBlending.Get());
}
}  // namespace

ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const ValueArrayConstant& animatedValues,
                                         bool motionNeeded, bool humanoid, memory::Allocator& allocator)
{
    auto* memory = NewInArena<ControllerMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    const uint32_t layers = controller.m_LayerArray.size();
    const uint32_t machines = controller.m_StateMachineArray.size();
    bool complete = memory->m_StateMachineMemory.Resize(allocator, machines) &&
                    memory->m_InteruptedTransitionsBlendingStateArray.Resize(allocator, layers) &&
                    memory->m_BlendingStateArray.Resize(allocator, layers) &&
                    memory->m_LayerWeights.Resize(allocator, layers);
    if (complete && !controller.m_Values.IsNull())
    {
        memory->m_Values = MakeValueArray(*controller.m_Values, allocator);
        complete = !memory->m_Values.IsNull();
        if (complete && !controller.m_DefaultValues.IsNull())
            CopyAllValues(*controller.m_DefaultValues, *memory->m_Values);
    }
    for (uint32_t layer = 0; complete && layer < layers; ++layer)
    {
        memory->m_LayerWeights[layer] = controller.m_LayerArray[layer]->m_DefaultWeight;
        complete = CreateBlendingState(memory->m_BlendingStateArray[layer], animatedValues, motionNeeded, humanoid,
                                       allocator) &&
                   CreateBlendingState(memory->m_InteruptedTransitionsBlendingStateArray[layer], animatedValues,
                                       motionNeeded, humanoid, allocator);
    }
    for (uint32_t machine = 0; complete && machine < machines; ++machine)
    {
        memory->m_StateMachineMemory[machine] =
            CreateStateMachineMemory(*controller.m_StateMachineArray[machine], allocator);
        complete = !memory->m_StateMachineMemory[machine].IsNull();
    }
    if (!complete)
    {
        DestroyControllerMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    for (OffsetPtr<StateMachineMemory>& machine : memory->m_StateMachineMemory)
        DestroyStateMachineMemory(machine.Get(), allocator);
    for (BlendingState& state : memory->m_InteruptedTransitionsBlendingStateArray)
        DestroyBlendingState(state, allocator);
    for (BlendingState& state : memory->m_BlendingStateArray)
        DestroyBlendingState(state, allocator);
    FreeValueArray(memory->m_Values.Get(), allocator);
    DeallocateArrays(allocator, memory->m_StateMachineMemory.begin(),
                     memory->m_InteruptedTransitionsBlendingStateArray.begin(), memory->m_BlendingStateArray.begin(),
                     memory->m_LayerWeights.begin());
    allocator.Deallocate(memory);
}

void DestroyAvatarMemory(AvatarMemory* memory, uint64_t blobSize, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    if (blobSize == 0)
        DestroyControllerMemory(memory->m_ControllerMemory.Get(), allocator);
    allocator.Deallocate(memory);
}

// Visits the memory's records as their transfers list the fields and lays
// each field out as the record holds it: at its own alignment, a record
// ending at its size, a pointer's target appended after its owner's block.
// The records are only read.
class AvatarMemoryFlattening
{
public:
    explicit AvatarMemoryFlattening(BlobWrite& blob) : m_Blob(blob) {}

    bool Succeeded() const { return m_Succeeded; }

    // Stored alignment is the records' own; nothing to add.
    void Align() {}

    template <class T>
    void Transfer(T& value, const char*)
    {
        Place(alignof(T));
        if constexpr (std::is_same_v<T, bool>)
            Note(m_Blob.Write(static_cast<uint8_t>(value)));
        else if constexpr (std::is_arithmetic_v<T>)
            Note(m_Blob.Write(value));
        else
            value.Transfer(*this);
        Place(alignof(T));
    }

    template <class T>
    void Transfer(OffsetPtr<T>& pointer, const char*)
    {
        TransferElements(pointer, pointer.IsNull() ? 0 : 1);
    }

    template <class T>
    void Transfer(OffsetPtrArray<T>& array, const char*)
    {
        Place(alignof(OffsetPtrArray<T>));
        Transfer(array.count, "count");
        TransferElements(array.data, array.count);
    }

    template <class T, size_t N>
    void Transfer(StaticArray<T, N>& array, const char*)
    {
        for (T& element : array.values)
            Transfer(element, "data");
    }

    void Transfer(ValueArrayMask& mask, const char*)
    {
        for (uint32_t& count : mask.counts)
            Transfer(count, "count");
        for (uint32_t slot = 0; slot < kValueArraySlotCount; ++slot)
            TransferElements(static_cast<OffsetPtr<uint8_t>&>(mask.masks[slot]), mask.counts[slot]);
    }

private:
    void Note(bool written) { m_Succeeded = m_Succeeded && written; }
    void Place(size_t alignment) { Note(m_Blob.Align(static_cast<int64_t>(alignment))); }

    // The pointer at the cursor, and its `count` targets in a block of their own.
    template <class T>
    void TransferElements(OffsetPtr<T>& first, uint32_t count)
    {
        Place(alignof(OffsetPtr<T>));
        Note(m_Blob.WriteOffsetPtr(count != 0, nullptr, alignof(T)));
        if (count == 0 || !m_Succeeded)
            return;
        Note(m_Blob.Push(static_cast<int64_t>(sizeof(T)) * count, first.Get(), alignof(T)));
        if (!m_Succeeded)
            return;
        for (uint32_t i = 0; i < count; ++i)
            Transfer(first.Get()[i], "data");
        m_Blob.Pop();
    }

    BlobWrite& m_Blob;
    bool m_Succeeded = true;
};

AvatarMemory* CopyAvatarMemory(const AvatarMemory& memory, memory::Allocator& allocator, uint64_t& size)
{
    DynamicArray<uint8_t> flat;
    BlobWrite blob(flat, 0, BlobWrite::kNativeTarget);
    AvatarMemoryFlattening flattening(blob);
    blob.Push(sizeof(AvatarMemory), &memory, alignof(AvatarMemory));
    const_cast<AvatarMemory&>(memory).Transfer(flattening);
    blob.Pop();
    size = flat.size();
    // Only a broken contract between the records and their transfers fails here.
    MOXEL_ASSERT(flattening.Succeeded());
    if (!flattening.Succeeded())
        return nullptr;
    void* block = allocator.Allocate(size, alignof(AvatarMemory));
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, flat.data(), size);
    return static_cast<AvatarMemory*>(block);
}

bool FlattenAvatarMemory(AvatarMemory*& memory, uint64_t& blobSize, memory::Allocator& allocator)
{
    if (memory == nullptr || blobSize != 0)
        return memory != nullptr;
    uint64_t size = 0;
    AvatarMemory* flat = CopyAvatarMemory(*memory, allocator, size);
    DestroyAvatarMemory(memory, 0, allocator);
    memory = flat;
    blobSize = flat != nullptr ? size : 0;
    return flat != nullptr;
}

bool RestoreAvatarMemory(const AvatarMemory& frame, AvatarMemory*& memory, uint64_t& blobSize,
                         memory::Allocator& allocator)
{
    MOXEL_ASSERT(memory == nullptr || blobSize != 0);
    uint64_t size = 0;
    if (memory != nullptr)
    {
        memory::InPlaceAllocator inPlace(memory, blobSize);
        if (AvatarMemory* copy = CopyAvatarMemory(frame, inPlace, size))
        {
            memory = copy;
            return true;
        }
        allocator.Deallocate(memory);
    }
    memory = CopyAvatarMemory(frame, allocator, size);
    blobSize = memory != nullptr ? size : 0;
    return memory != nullptr;
}
}  // namespace kinetra
