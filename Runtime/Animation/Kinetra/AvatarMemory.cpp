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
// Handles an animator's memory in two forms, told apart by a blob size kept beside the pointer: 0
// for a tree of separate allocations, otherwise the size of the single block that holds
// everything. CreateControllerMemory builds the tree form. CopyAvatarMemory turns either form into
// a block by walking the records twice, once to count and once to write, and both flattening and
// restoring rest on it. Destruction needs the right blob size, because the two forms are freed
// differently.
AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator) { return NewInArena<AvatarMemory>(allocator); }

namespace
{
// Motion and human pose are made only on demand; otherwise their pointers stay null without
// counting as a failure. A false result leaves the pieces made so far in the state, for
// DestroyBlendingState to free.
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

// Also runs on states whose creation broke off, so each of the four pointers may be null.
void DestroyBlendingState(BlendingState& state, memory::Allocator& allocator)
{
    FreeValueArray(state.m_DynamicValuesBlending.Get(), allocator);
    FreeValueArrayMask(state.m_DynamicValuesBlendingMask.Get(), allocator);
    DeallocateIfAny(allocator, state.m_MotionBlending.Get());
    DeallocateIfAny(allocator, state.m_HumanPoseBlending.Get());
}
}  // namespace

// The flag `complete` carries the first failure through: the later steps are skipped and the
// half-built memory goes to DestroyControllerMemory, so the caller gets a whole memory or null.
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
    // A controller without values counts as complete too, and the memory's m_Values then stays
    // null.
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

// Takes whole and partly built memories in separate pieces. Elements go first, then the arrays
// that hold them, then the record with the array pointers; in another order, pointers still needed
// would lie in freed memory.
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
    // In a flat memory the controller memory lies inside the root's own block, and freeing it
    // piece by piece would hand the allocator pointers it did not give out.
    if (blobSize == 0)
        DestroyControllerMemory(memory->m_ControllerMemory.Get(), allocator);
    allocator.Deallocate(memory);
}

// Records without pointers, laid out as they are: copied whole.
template <class T>
constexpr bool kIsPlainRecord =
    std::is_arithmetic_v<T> || std::is_same_v<T, math::float4> || std::is_same_v<T, math::xform> ||
    std::is_same_v<T, MotionOutput> || std::is_same_v<T, HumanPose>;

// The size a flattening lays out: only where blocks start and end counts,
// placed as BlobWrite places them, so nothing is written.
class FlatSizeCount
{
public:
    bool Push(int64_t size, const void*, int64_t alignment)
    {
        // With 20 bytes counted, a block of 24 at alignment 16 starts at 32 and ends at 56. The
        // whole block is counted here, which is why the writes and alignments below add nothing.
        m_End = ((m_End + alignment - 1) & ~(alignment - 1)) + size;
        return true;
    }
    void Pop() {}
    bool Align(int64_t) { return true; }
    bool WriteBytes(const void*, int64_t) { return true; }
    bool WriteOffsetPtr(bool, BlobWrite::OffsetPtrRecord*, int64_t) { return true; }
    int64_t GetSize() const { return m_End; }

private:
    int64_t m_End = 0;
};

// Visits the memory's records as their transfers list the fields and lays
// each field out as the record holds it: at its own alignment, a record
// ending at its size, a pointer's target appended after its owner's block.
// The records are only read; the sink is a BlobWrite or a FlatSizeCount.
template <class Sink>
class AvatarMemoryFlattening
{
public:
    explicit AvatarMemoryFlattening(Sink& blob) : m_Blob(blob) {}

    // Lays out the whole memory from its root.
    void Flatten(const AvatarMemory& memory)
    {
        m_Blob.Push(sizeof(AvatarMemory), &memory, alignof(AvatarMemory));
        const_cast<AvatarMemory&>(memory).Transfer(*this);
        m_Blob.Pop();
    }

    bool Succeeded() const { return m_Succeeded; }

    // Stored alignment is the records' own; nothing to add.
    void Align() {}

    template <class T>
    void Transfer(T& value, const char*)
    {
        // Fields land where these calls put them, so the order of a transfer must match the
        // record's layout: the finished block is cast back to AvatarMemory.
        Place(alignof(T));
        if constexpr (kIsPlainRecord<T>)
        {
            Note(m_Blob.WriteBytes(&value, sizeof(T)));
        }
        else
        {
            value.Transfer(*this);
            // A record ends at its size, padding included.
            Place(alignof(T));
        }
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
        // The counts are laid out before the first mask pointer. A mask target is one byte, so a
        // count of 12 appends a block of 12 bytes.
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
        // Written for an empty target too, because the pointer still takes up its place in the
        // record; only the block behind it is left out.
        Note(m_Blob.WriteOffsetPtr(count != 0, nullptr, alignof(T)));
        if (count == 0 || !m_Succeeded)
            return;
        const int64_t size = static_cast<int64_t>(sizeof(T)) * count;
        Note(m_Blob.Push(size, first.Get(), alignof(T)));
        if (!m_Succeeded)
            return;
        if constexpr (kIsPlainRecord<T>)
            Note(m_Blob.WriteBytes(first.Get(), size));
        else
            for (uint32_t i = 0; i < count; ++i)
                Transfer(first.Get()[i], "data");
        // Goes back to the owner's block, so that the next field follows the pointer and not its
        // target.
        m_Blob.Pop();
    }

    Sink& m_Blob;
    bool m_Succeeded = true;
};

uint64_t GetAvatarMemoryFlatSize(const AvatarMemory& memory)
{
    FlatSizeCount count;
    AvatarMemoryFlattening<FlatSizeCount>(count).Flatten(memory);
    return static_cast<uint64_t>(count.GetSize());
}

AvatarMemory* CopyAvatarMemory(const AvatarMemory& memory, memory::Allocator& allocator, uint64_t& size)
{
    // The size first, so that the buffer never grows while it is written.
    const uint64_t flatSize = GetAvatarMemoryFlatSize(memory);
    DynamicArray<uint8_t> flat;
    flat.reserve(static_cast<size_t>(flatSize));
    BlobWrite blob(flat, 0, BlobWrite::kNativeTarget);
    AvatarMemoryFlattening<BlobWrite> flattening(blob);
    flattening.Flatten(memory);
    // Set before the allocation, so it can be nonzero after a null result; the callers store 0
    // themselves in that case.
    size = flat.size();
    MOXEL_ASSERT(size == flatSize);
    // Only a broken contract between the records and their transfers fails here.
    MOXEL_ASSERT(flattening.Succeeded());
    if (!flattening.Succeeded())
        return nullptr;
    void* block = allocator.Allocate(size, alignof(AvatarMemory));
    if (block == nullptr)
        return nullptr;
    // The block is used at another address than it was built at, so the pointers in it must hold
    // wherever it lies.
    std::memcpy(block, flat.data(), size);
    return static_cast<AvatarMemory*>(block);
}

bool FlattenAvatarMemory(AvatarMemory*& memory, uint64_t& blobSize, memory::Allocator& allocator)
{
    if (memory == nullptr || blobSize != 0)
        return memory != nullptr;
    uint64_t size = 0;
    AvatarMemory* flat = CopyAvatarMemory(*memory, allocator, size);
    // The copy has to come first, as it reads the old memory. That memory goes even when the copy
    // failed, and the caller is then left with null and a size of 0.
    DestroyAvatarMemory(memory, 0, allocator);
    memory = flat;
    blobSize = flat != nullptr ? size : 0;
    return flat != nullptr;
}

bool RestoreAvatarMemory(const AvatarMemory& frame, AvatarMemory*& memory, uint64_t& blobSize,
                         memory::Allocator& allocator)
{
    // Only a flat memory can be restored into: blobSize serves as the buffer's capacity, and the
    // free further down releases a single block.
    MOXEL_ASSERT(memory == nullptr || blobSize != 0);
    uint64_t size = 0;
    if (memory != nullptr)
    {
        memory::InPlaceAllocator inPlace(memory, blobSize);
        if (AvatarMemory* copy = CopyAvatarMemory(frame, inPlace, size))
        {
            // The blob size stays that of the block, not of the frame. A 3000-byte frame laid into
            // 4096 bytes leaves 4096, so a later frame of 4000 still fits without a new block.
            memory = copy;
            return true;
        }
        // The frame is read again below, so it must not be the memory freed here. If the new copy
        // fails as well, the caller ends with null and 0, and the old state is gone.
        allocator.Deallocate(memory);
    }
    memory = CopyAvatarMemory(frame, allocator, size);
    blobSize = memory != nullptr ? size : 0;
    return memory != nullptr;
}
}  // namespace kinetra
