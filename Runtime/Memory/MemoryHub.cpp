// The memory hub's routing: which allocator serves a request, which one a
// release goes to, and how a block moves between allocators on resize.
#include "Runtime/Memory/MemoryHub.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/BlockHeap.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Memory/MoxelDefaultBlock.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/TLSAllocator.h"

// Custom labels (110 and up) and negative values have no entry in m_Bindings, so the range test
// must come before the lookup; they count as not temporary.
bool MemoryHub::IsTemporaryLabel(MemLabelIdentifier label) const
{
    return label >= 0 && label < kMemLabelCount && (m_Bindings[label].flags & kTemporaryLabelFlag) != 0;
}

// Both callers hold m_CustomSlotMutex. A free slot stores an index from 1 to 512, so a value such
// as 37 gives null, while anything larger is read as an allocator's address.
BaseAllocator* MemoryHub::SlotAllocator(int slot) const
{
    const uintptr_t value = m_CustomSlots[slot];
    return value > uintptr_t(kCustomLabelSlotCount) ? reinterpret_cast<BaseAllocator*>(value) : nullptr;
}

BaseAllocator* MemoryHub::CustomSlotAllocator(MemLabelIdentifier label)
{
    // Widened to 64 bits so that a very negative label cannot overflow the subtraction. Label 110
    // gives slot 0 and label 621 gives slot 511, the last one.
    const int64_t slot = int64_t(label) - kFirstCustomMemLabel;
    if (slot < 0 || slot >= kCustomLabelSlotCount)
        return nullptr;
    Mutex::AutoLock lock(m_CustomSlotMutex);
    return SlotAllocator(static_cast<int>(slot));
}

BaseAllocator* MemoryHub::GetAllocatorForLabel(MemLabelIdentifier label)
{
    if (label >= 0 && label < kMemLabelCount)
        return m_Bindings[label].allocator;
    return CustomSlotAllocator(label);
}

BaseAllocator* MemoryHub::ResolveAllocator(MemLabelIdentifier label)
{
    if (BaseAllocator* allocator = GetAllocatorForLabel(label))
        return allocator;
    // An unknown label costs an error message, not the request. Default has had a binding since
    // the constructor ran, so callers get a usable allocator.
    LogMessage(FormatString("Memory label %d names no allocator; using label Default", label).c_str(), 0, "",
               __LINE__, kLogModeError);
    return m_Bindings[kMemDefaultId].allocator;
}

void* MemoryHub::FailAllocation(size_t size, size_t alignment, MemLabelIdentifier label, int options,
                                const char* file, int line)
{
    // The option silences the report only; the result is null either way.
    if ((options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        ReportOutOfMemory(size, alignment, label, line, file);
    return nullptr;
}

void* MemoryHub::Allocate(size_t size, size_t alignment, MemLabelIdentifier label, int options, const char* file,
                          int line)
{
    // With zero bytes served as one, a null result means failure and nothing else.
    if (size == 0)
        size = 1;
    const size_t normalized = NormalizeAlignment(alignment);
    // Outside the initialized period requests go straight to the fallback heap, and a failure is
    // returned without a report.
    if (!m_Initialized)
        return normalized != 0 ? m_FallbackHeap->Allocate(size, normalized) : nullptr;
    // The caller's own alignment is passed on here, because the normalized one may be 0 and would
    // hide the value that was refused.
    if (normalized == 0 || RefusesAllocation(size, label))
        return FailAllocation(size, alignment, label, options, file, line);
    if (label == kMemTempAllocId)
    {
        if (void* pointer = m_TempAllocator->Allocate(size, normalized))
            return pointer;
        // A request the temporary allocator turns down is served under Default, which is not the
        // temporary label, so this recursion goes one level deep. As a result, a block requested
        // under kMemTempAllocId may live in Default's allocator, and Deallocate and Reallocate
        // have to allow for that.
        return Allocate(size, normalized, kMemDefaultId, options, file, line);
    }
    if (void* pointer = ResolveAllocator(label)->Allocate(size, normalized))
        return pointer;
    return FailAllocation(size, normalized, label, options, file, line);
}

void MemoryHub::RefuseAllocationsAbove(MemLabelIdentifier label, size_t bytes)
{
    // One refusal is held at a time, so a second call replaces the first. With a limit of 100, a
    // request for 100 bytes passes and one for 101 is refused.
    m_RefusedLabel = label;
    m_RefusedAbove = bytes;
}

void MemoryHub::Deallocate(void* pointer, MemLabelIdentifier label)
{
    if (pointer == nullptr)
        return;
    if (!m_Initialized)
    {
        // All labels are bound to the fallback heap at this point, yet the block may come from a
        // retired allocator, so the label is ignored and the owner is searched for.
        DeallocateAnywhere(pointer);
        return;
    }
    if (label == kMemTempAllocId)
    {
        if (m_TempAllocator->TryDeallocate(pointer))
            return;
        // The block is not on the temporary allocator, so it is treated as one that Allocate
        // served under Default, and the general release below takes it.
        label = kMemDefaultId;
    }
    else if (IsTemporaryLabel(label))
    {
        m_Bindings[label].allocator->Deallocate(pointer);
        return;
    }
    // The label's own allocator is tried first because that avoids the search. A block released
    // under another label than its own still reaches its owner through the second step.
    if (!ResolveAllocator(label)->TryDeallocate(pointer))
        DeallocateAnywhere(pointer);
}

void MemoryHub::DeallocateAnywhere(void* pointer)
{
    if (pointer == nullptr)
        return;
    // A pointer that neither an owner nor the block heap recognises is taken for system memory,
    // and it is passed to free only while the hub is initialized.
    if (BaseAllocator* owner = FindOwningAllocator(pointer))
        owner->Deallocate(pointer);
    else if (BlockHeapHoldsBytesBelow(pointer, MoxelDefaultBlock::kHeaderBytes) || BlockHeapHoldsStrayAddress(pointer))
        // Inside the engine's own heap yet nobody's: released already, or
        // not the start of a block. The system must not get it.
        LogMessage(FormatString("Memory hub: block %p was not allocated here", pointer).c_str(), 0, "", __LINE__,
                   kLogModeError);
    else if (m_Initialized)
        free(pointer);
}

// The first allocator to claim the pointer wins. The temporary allocator is not among the
// registered ones and so is asked separately; the retired ones exist only after the main thread's
// ThreadCleanup.
BaseAllocator* MemoryHub::FindOwningAllocator(const void* pointer)
{
    for (int index = 0; index < m_RegisteredCount; ++index)
    {
        BaseAllocator* allocator = m_Registered[index];
        if (allocator != nullptr && allocator->IsActive() && allocator->Contains(pointer))
            return allocator;
    }
    if (m_FallbackHeap->Contains(pointer))
        return m_FallbackHeap;
    {
        Mutex::AutoLock lock(m_CustomSlotMutex);
        for (int slot = 0; slot < kCustomLabelSlotCount; ++slot)
        {
            BaseAllocator* allocator = SlotAllocator(slot);
            if (allocator != nullptr && allocator->Contains(pointer))
                return allocator;
        }
    }
    if (m_TempAllocator != nullptr && m_TempAllocator->Contains(pointer))
        return m_TempAllocator;
    for (int index = 0; index < m_RetiredCount; ++index)
    {
        if (m_Retired[index]->Contains(pointer))
            return m_Retired[index];
    }
    return nullptr;
}

// A block taken elsewhere: a new block under the label, the data copied, the
// old block released by its owner. A block nobody owns cannot be sized, so
// it is refused before anything is allocated.
void* MemoryHub::MoveBlock(void* pointer, size_t size, size_t alignment, MemLabelIdentifier label, int options,
                           const char* file, int line)
{
    BaseAllocator* owner = FindOwningAllocator(pointer);
    if (owner == nullptr)
    {
        LogMessage(FormatString("Cannot reallocate %p: no allocator owns it", pointer).c_str(), 0, "", __LINE__,
                   kLogModeError);
        return nullptr;
    }
    // Allocated before the old block is touched, so a failure leaves the caller's data where it
    // was.
    void* moved = Allocate(size, alignment, label, options, file, line);
    if (moved == nullptr)
        return nullptr;
    // Shrinking from 100 to 40 bytes copies 40; growing from 40 to 100 also copies 40 and leaves
    // the rest unset.
    memcpy(moved, pointer, std::min(owner->GetPtrSize(pointer), size));
    owner->Deallocate(pointer);
    return moved;
}

void* MemoryHub::Reallocate(void* pointer, size_t size, size_t alignment, MemLabelIdentifier label, int options,
                            const char* file, int line)
{
    if (pointer == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    // The null test above comes first, so a null pointer with size 0 allocates a one-byte block,
    // while a real block with size 0 is released. Null is then the normal result, not a failure.
    if (size == 0)
    {
        Deallocate(pointer, label);
        return nullptr;
    }
    const size_t normalized = NormalizeAlignment(alignment);
    if (normalized == 0)
        return FailAllocation(size, alignment, label, options, file, line);
    if (!m_Initialized)
    {
        // Fallback blocks are resized by their own heap. Others, such as those of retired
        // allocators, are moved into it, since Allocate uses that heap while the hub is not
        // initialized.
        if (m_FallbackHeap->Contains(pointer))
            return m_FallbackHeap->Reallocate(pointer, size, normalized);
        return MoveBlock(pointer, size, normalized, label, options, file, line);
    }
    if (label == kMemTempAllocId || IsTemporaryLabel(label))
    {
        BaseAllocator* allocator = label == kMemTempAllocId ? m_TempAllocator : m_Bindings[label].allocator;
        if (void* resized = allocator->Reallocate(pointer, size, normalized))
            return resized;
        // Under Default the ordinary route below applies: a block still in the temporary allocator
        // is moved out by MoveBlock, and one that already lives in Default's allocator is resized
        // there.
        return Reallocate(pointer, size, normalized, kMemDefaultId, options, file, line);
    }
    BaseAllocator* allocator = ResolveAllocator(label);
    // Checked first so that a null from Reallocate below means the resize failed, not that the
    // block belongs to another allocator.
    if (!allocator->Contains(pointer))
        return MoveBlock(pointer, size, normalized, label, options, file, line);
    if (void* resized = allocator->Reallocate(pointer, size, normalized))
        return resized;
    return FailAllocation(size, normalized, label, options, file, line);
}
