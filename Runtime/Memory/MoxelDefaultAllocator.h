// MoxelDefaultAllocator: serves most labels from the block heap. Each block
// carries a 16-byte header (size, alignment offset and an owner check word),
// so a release needs no table and no lock, and ownership of any pointer is
// answered from the header once the heap says the bytes below it are its own.
#pragma once

#include "Runtime/Memory/AllocationCounters.h"
#include "Runtime/Memory/BaseAllocator.h"

class MoxelDefaultAllocator : public BaseAllocator
{
public:
    // The header in front of every block; larger alignments pad it to the alignment.
    static constexpr size_t kBlockOverheadBytes = 16;

    explicit MoxelDefaultAllocator(const char* name) : MoxelDefaultAllocator(name, true) {}

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    // A pointer it does not own is refused with a logged error.
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    // The requested size; 0 for a pointer it does not own.
    size_t GetPtrSize(const void* pointer) override;

    size_t GetUsedBytes() const override;
    size_t GetReservedBytes() const override;
    size_t GetPeakUsedBytes() const override;
    size_t GetOverheadBytes() const override;
    int32_t GetAllocationCount() const override;

protected:
    // keepsCounters false: the allocator tracks ownership only.
    MoxelDefaultAllocator(const char* name, bool keepsCounters) : BaseAllocator(name), m_KeepsCounters(keepsCounters) {}

private:
    friend void* DirectLabelAllocate(MoxelDefaultAllocator* allocator, size_t size);
    friend bool DirectLabelRelease(MoxelDefaultAllocator* allocator, void* pointer);

    bool Owns(const void* pointer) const;
    // Counts a kept block the direct path took and gives it its header.
    void* FinishKeptBlock(char* raw, size_t size);
    // Inline: the direct paths count every block. The header of every block
    // is counted through the block count; the overhead counter holds only
    // the padding that larger alignments add to it.
    void CountAdded(size_t usedBytes, size_t offsetBytes)
    {
        if (m_KeepsCounters)
            m_Counters.Add(int64_t(usedBytes), int64_t(offsetBytes) - int64_t(kBlockOverheadBytes), 1);
    }
    void CountRemoved(size_t usedBytes, size_t offsetBytes)
    {
        if (m_KeepsCounters)
            m_Counters.Remove(int64_t(usedBytes), int64_t(offsetBytes) - int64_t(kBlockOverheadBytes), 1);
    }
    void Release(void* pointer);

    AllocationCounters m_Counters;
    const bool m_KeepsCounters;
};
