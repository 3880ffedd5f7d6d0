// MoxelDefaultAllocator: serves most labels from the block heap. Each block
// carries a 16-byte header (size, alignment offset and an owner check word),
// so a release needs no table and no lock, and ownership of any pointer is
// answered from the header once the heap says the bytes below it are its own.
// IphoneNewLabelAllocator, behind global new and delete, is the same
// allocator without statistics.
#pragma once

#include "Runtime/Memory/AllocationCounters.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/BlockHeap.h"
#include "Runtime/Memory/MoxelDefaultBlock.h"

class MoxelDefaultAllocator : public BaseAllocator
{
public:
    // The header in front of every block; larger alignments pad it to the
    // alignment.
    static constexpr size_t kBlockOverheadBytes = MoxelDefaultBlock::kHeaderBytes;

    explicit MoxelDefaultAllocator(const char* name) : MoxelDefaultAllocator(name, true) {}

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    // A pointer it does not own is refused with a logged error.
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    // The requested size; 0 for a pointer it does not own.
    size_t GetPtrSize(const void* pointer) override;

    // Whether LabelAlloc and LabelFree may take and keep its blocks inline.
    bool ServesDirectPath() const { return m_Counters.HasThreadParts(); }

    size_t GetUsedBytes() const override;
    size_t GetReservedBytes() const override;
    size_t GetPeakUsedBytes() const override;
    size_t GetOverheadBytes() const override;
    int32_t GetAllocationCount() const override;

protected:
    // keepsCounters false: the allocator reports no figures (it still counts,
    // so that the inline paths need not ask).
    MoxelDefaultAllocator(const char* name, bool keepsCounters)
        : BaseAllocator(name), m_CheckKey(MoxelDefaultBlock::CheckKey(this)), m_KeepsCounters(keepsCounters)
    {
    }

private:
    friend void* TakeKeptDefaultBlock(MoxelDefaultAllocator* allocator, size_t size);
    friend bool KeepDefaultBlock(MoxelDefaultAllocator* allocator, void* pointer);

    bool Owns(const void* pointer) const;
    // Counts a kept block the direct path took and gives it its header; out
    // of line and never null, so the inline path leaves through a tail call.
    [[gnu::noinline, gnu::returns_nonnull]] void* FinishKeptBlock(char* raw, size_t size);
    // Inline: the direct paths count every block. The header of every block
    // is counted through the block count; the overhead counter holds only
    // the padding that larger alignments add to it.
    void CountAdded(size_t usedBytes, size_t offsetBytes)
    {
        m_Counters.Add(int64_t(usedBytes), int64_t(offsetBytes) - int64_t(kBlockOverheadBytes), 1);
    }
    void CountRemoved(size_t usedBytes, size_t offsetBytes)
    {
        m_Counters.Remove(int64_t(usedBytes), int64_t(offsetBytes) - int64_t(kBlockOverheadBytes), 1);
    }
    void Release(void* pointer);
    // The counters' totals, or zeros where the allocator reports none.
    AllocationCounters::Totals ReportedTotals() const;

    AllocationCounters m_Counters;
    const uint64_t m_CheckKey;
    const bool m_KeepsCounters;
};

// The direct path of LabelAlloc and LabelFree for the minimum alignment, for
// an allocator that ServesDirectPath: a block the calling thread keeps is
// taken or kept with no call, header and counters included. Null or false,
// with nothing done, where the allocator's own path must serve the request.
inline void* TakeKeptDefaultBlock(MoxelDefaultAllocator* allocator, size_t size)
{
    using namespace MoxelDefaultBlock;
    // Sizes of 1 to 496 bytes: with the header, blocks the thread may keep.
    if (size - 1 >= ThreadBlockCache::kLargestCachedBytes - kHeaderBytes)
        return nullptr;
    char* raw = static_cast<char*>(ThreadBlockCache::Take(size + kHeaderBytes));
    if (raw == nullptr)
        return nullptr;
    // The block came from the thread's cache, so the thread has a record.
    if (!allocator->m_Counters.TryAddInline(int64_t(size), 1))
        return allocator->FinishKeptBlock(raw, size);
    return WriteHeader(allocator->m_CheckKey, raw, kHeaderBytes, size);
}

inline bool KeepDefaultBlock(MoxelDefaultAllocator* allocator, void* pointer)
{
    using namespace MoxelDefaultBlock;
    if (!BlockHeapSurelyHoldsBytesBelowAligned(pointer, kHeaderBytes))
        return false;
    Header* header = HeaderOf(pointer);
    if (header->check != CheckWord(allocator->m_CheckKey, pointer))
        return false;
    // One comparison: the header sits at the block start (no offset bits) and
    // the block is small enough to keep.
    const uint64_t size = header->sizeAndOffset;
    if (size - 1 >= ThreadBlockCache::kLargestCachedBytes - kHeaderBytes)
        return false;
    // Where the thread keeps the block, its check word is overwritten there,
    // so a second release of it is refused.
    if (!ThreadBlockCache::KeepIfRoom(static_cast<char*>(pointer) - kHeaderBytes, size + kHeaderBytes))
        return false;
    AllocationCounters::RemoveFromPart(allocator->m_Counters.KeepingThreadPart(), int64_t(size), 1);
    return true;
}

// IphoneNewLabelAllocator: the allocator behind global new and delete. It
// takes plain system blocks and keeps no statistics; ownership and block
// sizes are recorded by the engine, not asked of the C library, whose block
// size query is not safe for pointers it did not hand out.
class IphoneNewLabelAllocator : public MoxelDefaultAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name) : MoxelDefaultAllocator(name, false) {}
};
