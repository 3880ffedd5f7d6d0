// MoxelDefaultAllocator: header-carrying blocks from the block heap.
#include "Runtime/Memory/MoxelDefaultAllocator.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Memory/BlockHeap.h"
#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Memory/ThreadBlockCache.h"

namespace
{
// Bits 0-55: requested size; bits 56-63: log2 of the header offset (16 or the alignment).
constexpr int kOffsetShift = 56;
constexpr uint64_t kSizeMask = (uint64_t(1) << kOffsetShift) - 1;
// Mixed into the check word so that stray data rarely passes for a header.
constexpr uint64_t kCheckSalt = 0x9E3779B97F4A7C15ull;

struct BlockHeader
{
    uint64_t sizeAndOffset;
    uint64_t check;
};
static_assert(sizeof(BlockHeader) == MoxelDefaultAllocator::kBlockOverheadBytes);

BlockHeader* HeaderOf(const void* pointer)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(pointer)) - sizeof(BlockHeader));
}

uint64_t CheckWord(const void* owner, const void* pointer) { return AddressOf(owner) ^ AddressOf(pointer) ^ kCheckSalt; }

size_t SizeOf(const BlockHeader* header) { return static_cast<size_t>(header->sizeAndOffset & kSizeMask); }
size_t OffsetOf(const BlockHeader* header) { return size_t(1) << (header->sizeAndOffset >> kOffsetShift); }
char* RawOf(void* pointer) { return static_cast<char*>(pointer) - OffsetOf(HeaderOf(pointer)); }

void* WriteHeader(const void* owner, char* raw, size_t offset, size_t size)
{
    char* pointer = raw + offset;
    BlockHeader* header = HeaderOf(pointer);
    header->sizeAndOffset = uint64_t(size) | (uint64_t(__builtin_ctzll(offset)) << kOffsetShift);
    header->check = CheckWord(owner, pointer);
    return pointer;
}

size_t OffsetFor(size_t alignment) { return std::max(alignment, sizeof(BlockHeader)); }

int64_t OverheadOf(const AllocationCounters::Totals& totals)
{
    return totals.overheadBytes + totals.blockCount * int64_t(sizeof(BlockHeader));
}
}

void* MoxelDefaultAllocator::Allocate(size_t size, size_t alignment)
{
    const size_t normalized = NormalizeAlignment(alignment);
    const size_t offset = OffsetFor(normalized);
    if (normalized == 0 || size > kSizeMask - offset)
        return nullptr;
    char* raw = static_cast<char*>(BlockHeapAllocate(size + offset, normalized));
    if (raw == nullptr)
        return nullptr;
    CountAdded(size, offset);
    return WriteHeader(this, raw, offset, size);
}

bool MoxelDefaultAllocator::Contains(const void* pointer) { return Owns(pointer); }

bool MoxelDefaultAllocator::Owns(const void* pointer) const
{
    if (pointer == nullptr || AddressOf(pointer) % kMinimumAlignment != 0 ||
        !BlockHeapHoldsBytesBelow(pointer, sizeof(BlockHeader)))
        return false;
    return HeaderOf(pointer)->check == CheckWord(this, pointer);
}

size_t MoxelDefaultAllocator::GetPtrSize(const void* pointer) { return Owns(pointer) ? SizeOf(HeaderOf(pointer)) : 0; }

// Takes the block out of the counters, spoils its check word, so a second
// release of it is refused, and gives it back to the heap. A block the
// thread's cache keeps has its check word overwritten there already.
void MoxelDefaultAllocator::Release(void* pointer)
{
    BlockHeader* header = HeaderOf(pointer);
    const size_t size = SizeOf(header);
    const size_t offset = OffsetOf(header);
    CountRemoved(size, offset);
    char* raw = static_cast<char*>(pointer) - offset;
    static_assert(sizeof(BlockHeader) == sizeof(ThreadBlockCache::FreeBlock));
    if (BlockHeapKeep(raw, size + offset, offset))
        return;
    header->check = 0;
    BlockHeapFree(raw, size + offset, offset);
}

bool MoxelDefaultAllocator::TryDeallocate(void* pointer)
{
    if (!Owns(pointer))
        return false;
    Release(pointer);
    return true;
}

// The direct path of LabelAlloc and LabelFree: what Allocate and
// TryDeallocate do for the minimum alignment, with no virtual call between.
// A block the thread keeps is taken or kept here with no call at all; any
// other case goes out of line as a tail call, so the common path saves no
// registers.
namespace
{
[[gnu::noinline]] void* DirectLabelAllocateFromHeap(MoxelDefaultAllocator* allocator, size_t size)
{
    if (size == 0)
        size = 1;
    return allocator->Allocate(size, kMinimumAlignment);
}

[[gnu::noinline]] bool DirectLabelReleaseAnyBlock(MoxelDefaultAllocator* allocator, void* pointer)
{
    return allocator->MoxelDefaultAllocator::TryDeallocate(pointer);
}
}

[[gnu::noinline]] void* MoxelDefaultAllocator::FinishKeptBlock(char* raw, size_t size)
{
    CountAdded(size, sizeof(BlockHeader));
    return WriteHeader(this, raw, sizeof(BlockHeader), size);
}

void* DirectLabelAllocate(MoxelDefaultAllocator* allocator, size_t size)
{
    // Sizes of 1 to 496 bytes: with the header, blocks the thread may keep.
    if (size - 1 >= ThreadBlockCache::kLargestCachedBytes - sizeof(BlockHeader))
        return DirectLabelAllocateFromHeap(allocator, size);
    char* raw = static_cast<char*>(BlockHeapTakeKept(size + sizeof(BlockHeader)));
    if (raw == nullptr)
        return DirectLabelAllocateFromHeap(allocator, size);
    if (allocator->m_KeepsCounters && !allocator->m_Counters.TryAddInline(int64_t(size), 1))
        return allocator->FinishKeptBlock(raw, size);
    return WriteHeader(allocator, raw, sizeof(BlockHeader), size);
}

bool DirectLabelRelease(MoxelDefaultAllocator* allocator, void* pointer)
{
    if (AddressOf(pointer) % kMinimumAlignment != 0 || !BlockHeapSurelyHoldsBytesBelow(pointer, sizeof(BlockHeader)))
        return DirectLabelReleaseAnyBlock(allocator, pointer);
    BlockHeader* header = HeaderOf(pointer);
    if (header->check != CheckWord(allocator, pointer))
        return false;
    const size_t size = SizeOf(header);
    const size_t bytes = size + sizeof(BlockHeader);
    CounterSlotPart* part = allocator->m_KeepsCounters ? allocator->m_Counters.CallingPart() : nullptr;
    // Where the thread keeps the block, its check word is overwritten there.
    if (OffsetOf(header) != sizeof(BlockHeader) || !ThreadBlockCache::IsCacheable(bytes) ||
        (allocator->m_KeepsCounters && part == nullptr) || !BlockHeapKeepIfRoom(RawOf(pointer), bytes))
        return DirectLabelReleaseAnyBlock(allocator, pointer);
    if (part != nullptr)
        AllocationCounters::RemoveFromPart(*part, int64_t(size), 1);
    return true;
}

void MoxelDefaultAllocator::Deallocate(void* pointer)
{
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
    BlockHeader* header = HeaderOf(pointer);
    const size_t oldSize = SizeOf(header);
    if (normalized <= kMinimumAlignment && OffsetOf(header) == sizeof(BlockHeader))
    {
        if (size > kSizeMask - sizeof(BlockHeader))
            return nullptr;
        // The old address must not pass for a block once the heap has moved it.
        const uint64_t check = header->check;
        header->check = 0;
        char* raw = static_cast<char*>(BlockHeapReallocate(RawOf(pointer), size + sizeof(BlockHeader)));
        if (raw == nullptr)
        {
            header->check = check;
            return nullptr;
        }
        if (m_KeepsCounters)
            m_Counters.Add(int64_t(size) - int64_t(oldSize), 0, 0);
        return WriteHeader(this, raw, sizeof(BlockHeader), size);
    }
    void* moved = Allocate(size, normalized);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, pointer, std::min(oldSize, size));
    Release(pointer);
    return moved;
}

size_t MoxelDefaultAllocator::GetUsedBytes() const { return static_cast<size_t>(m_Counters.Read().usedBytes); }

size_t MoxelDefaultAllocator::GetReservedBytes() const
{
    const AllocationCounters::Totals totals = m_Counters.Read();
    return static_cast<size_t>(totals.usedBytes + OverheadOf(totals));
}

size_t MoxelDefaultAllocator::GetPeakUsedBytes() const { return m_Counters.ReadPeak(); }

size_t MoxelDefaultAllocator::GetOverheadBytes() const { return static_cast<size_t>(OverheadOf(m_Counters.Read())); }

int32_t MoxelDefaultAllocator::GetAllocationCount() const
{
    return static_cast<int32_t>(m_Counters.Read().blockCount);
}
