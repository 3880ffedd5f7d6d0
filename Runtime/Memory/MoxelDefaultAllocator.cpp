// MoxelDefaultAllocator: header-carrying blocks from the block heap.
#include "Runtime/Memory/MoxelDefaultAllocator.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Memory/BlockHeap.h"
#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Memory/ThreadBlockCache.h"

namespace
{
// The header lies directly below the caller's pointer, so the offset needs room for it. An
// alignment larger than the header becomes the offset itself, which keeps raw plus offset aligned.
size_t OffsetFor(size_t alignment) { return std::max(alignment, MoxelDefaultBlock::kHeaderBytes); }

// Header bytes are not stored in the counters but worked out from the block count.
int64_t OverheadOf(const AllocationCounters::Totals& totals)
{
    return totals.overheadBytes + totals.blockCount * int64_t(MoxelDefaultBlock::kHeaderBytes);
}
} // namespace

void* MoxelDefaultAllocator::Allocate(size_t size, size_t alignment)
{
    const size_t normalized = NormalizeAlignment(alignment);
    const size_t offset = OffsetFor(normalized);
    // Comparing against the mask minus the offset keeps size + offset within what the header's
    // size field can hold, without first computing a sum that could overflow.
    if (normalized == 0 || size > MoxelDefaultBlock::kSizeMask - offset)
        return nullptr;
    char* raw = static_cast<char*>(BlockHeapAllocate(size + offset, normalized));
    if (raw == nullptr)
        return nullptr;
    CountAdded(size, offset);
    return MoxelDefaultBlock::WriteHeader(m_CheckKey, raw, offset, size);
}

bool MoxelDefaultAllocator::Contains(const void* pointer) { return Owns(pointer); }

// The header may be read only once the heap confirms that the bytes below the pointer are its own;
// an arbitrary address could fault. The check word depends on this allocator's key and on the
// address, so a header copied elsewhere does not match.
bool MoxelDefaultAllocator::Owns(const void* pointer) const
{
    if (pointer == nullptr || AddressOf(pointer) % kMinimumAlignment != 0 ||
        !BlockHeapHoldsBytesBelow(pointer, MoxelDefaultBlock::kHeaderBytes))
        return false;
    return MoxelDefaultBlock::HeaderOf(pointer)->check == MoxelDefaultBlock::CheckWord(m_CheckKey, pointer);
}

size_t MoxelDefaultAllocator::GetPtrSize(const void* pointer)
{
    // Zero stands for a block that is not this allocator's.
    return Owns(pointer) ? MoxelDefaultBlock::SizeOf(MoxelDefaultBlock::HeaderOf(pointer)) : 0;
}

// Takes the block out of the counters, spoils its check word, so a second
// release of it is refused, and gives it back to the heap. A block the
// thread's cache keeps has its check word overwritten there already.
void MoxelDefaultAllocator::Release(void* pointer)
{
    MoxelDefaultBlock::Header* header = MoxelDefaultBlock::HeaderOf(pointer);
    // Size and offset are read before the block is given back, because the cache overwrites the
    // header.
    const size_t size = MoxelDefaultBlock::SizeOf(header);
    const size_t offset = MoxelDefaultBlock::OffsetOf(header);
    CountRemoved(size, offset);
    char* raw = static_cast<char*>(pointer) - offset;
    static_assert(MoxelDefaultBlock::kHeaderBytes == sizeof(ThreadBlockCache::FreeBlock));
    // True means the thread's cache has taken the block, and it must not be touched again here.
    if (BlockHeapKeep(raw, size + offset, offset))
        return;
    // Must precede BlockHeapFree, after which the memory belongs to the heap.
    header->check = 0;
    BlockHeapFree(raw, size + offset, offset);
}

bool MoxelDefaultAllocator::TryDeallocate(void* pointer)
{
    // Returns false without a message, so that the hub can go on to look for another owner.
    if (!Owns(pointer))
        return false;
    Release(pointer);
    return true;
}

// Does the second half of Allocate for a block already in hand: counts it and writes its header.
// The raw block must have room for the header plus size bytes.
void* MoxelDefaultAllocator::FinishKeptBlock(char* raw, size_t size)
{
    CountAdded(size, MoxelDefaultBlock::kHeaderBytes);
    return MoxelDefaultBlock::WriteHeader(m_CheckKey, raw, MoxelDefaultBlock::kHeaderBytes, size);
}

void MoxelDefaultAllocator::Deallocate(void* pointer)
{
    // Null is ignored; a block that is not ours is logged and left alone.
    if (pointer != nullptr && !TryDeallocate(pointer))
        LogForeignBlock(pointer);
}

void* MoxelDefaultAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (!Owns(pointer))
    {
        LogForeignBlock(pointer);
        return nullptr;
    }
    const size_t normalized = NormalizeAlignment(alignment);
    MoxelDefaultBlock::Header* header = MoxelDefaultBlock::HeaderOf(pointer);
    const size_t oldSize = MoxelDefaultBlock::SizeOf(header);
    // Only blocks with the plain header offset are resized by the heap. A larger alignment,
    // requested now or used when the block was made, takes the copying path below, where Allocate
    // sets the alignment up afresh.
    if (normalized <= kMinimumAlignment && MoxelDefaultBlock::OffsetOf(header) == MoxelDefaultBlock::kHeaderBytes)
    {
        if (size > MoxelDefaultBlock::kSizeMask - MoxelDefaultBlock::kHeaderBytes)
            return nullptr;
        // The old address must not pass for a block once the heap has moved it.
        const uint64_t check = header->check;
        header->check = 0;
        char* raw = static_cast<char*>(
            BlockHeapReallocate(MoxelDefaultBlock::RawOf(pointer), size + MoxelDefaultBlock::kHeaderBytes));
        if (raw == nullptr)
        {
            // The block is still at its old address, so putting the check word back makes it valid
            // for the caller again.
            header->check = check;
            return nullptr;
        }
        // Only the used bytes change, not the overhead or the block count. Shrinking from 160 to
        // 100 adds -60, hence the signed arithmetic.
        m_Counters.Add(int64_t(size) - int64_t(oldSize), 0, 0);
        // Needed even if the block did not move, since the check word was cleared and the size has
        // changed.
        return MoxelDefaultBlock::WriteHeader(m_CheckKey, raw, MoxelDefaultBlock::kHeaderBytes, size);
    }
    void* moved = Allocate(size, normalized);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, pointer, std::min(oldSize, size));
    // Released only after the copy; if Allocate fails above, the old block stays valid and
    // counted.
    Release(pointer);
    return moved;
}

AllocationCounters::Totals MoxelDefaultAllocator::ReportedTotals() const
{
    // An allocator that keeps no counters reports zeros, so the figures derived from these totals
    // are zero as well.
    return m_KeepsCounters ? m_Counters.Read() : AllocationCounters::Totals{0, 0, 0};
}

size_t MoxelDefaultAllocator::GetUsedBytes() const { return static_cast<size_t>(ReportedTotals().usedBytes); }

size_t MoxelDefaultAllocator::GetReservedBytes() const
{
    const AllocationCounters::Totals totals = ReportedTotals();
    return static_cast<size_t>(totals.usedBytes + OverheadOf(totals));
}

size_t MoxelDefaultAllocator::GetPeakUsedBytes() const { return m_KeepsCounters ? m_Counters.ReadPeak() : 0; }

size_t MoxelDefaultAllocator::GetOverheadBytes() const { return static_cast<size_t>(OverheadOf(ReportedTotals())); }

int32_t MoxelDefaultAllocator::GetAllocationCount() const
{
    return static_cast<int32_t>(ReportedTotals().blockCount);
}
