// StackAllocator: one system block used as a stack by a single thread, for
// short-lived memory. Releases below the top are marked and reclaimed when
// everything above them is gone; what does not fit overflows to the allocator
// bound to TempJobAlloc. Not thread-safe: one thread uses an instance.
#pragma once

#include "Runtime/Memory/BaseAllocator.h"

class StackAllocator : public BaseAllocator
{
public:
    // A block the system refuses leaves the stack empty: every request overflows.
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    // False only for a block neither in the stack nor owned by the overflow allocator.
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) override;
    // Grows the block after a period of overflow, once the stack is empty.
    void FrameMaintenance(bool cleanup) override;

    // The part of Allocate served from the stack's own block: null when the
    // request does not fit there (the caller then takes the full path).
    void* AllocateInBlock(size_t size, size_t alignment);
    // The part of TryDeallocate for blocks in the stack's own block: false,
    // with nothing done, for any other pointer.
    bool ReleaseInBlock(void* pointer);

    // Gives the empty stack a block of exactly size bytes; false (block kept)
    // when the stack is not empty or the system refuses.
    bool Resize(size_t size);

    bool IsEmpty() const { return m_Top == nullptr; }
    size_t GetBlockSize() const { return m_BlockSize; }
    size_t GetOverflowBytes() const { return m_OverflowBytes; }
    size_t GetOverflowPeakBytes() const { return m_OverflowPeakBytes; }

private:
    // AllocateInBlock for a normalized alignment; inline, so that a constant
    // one folds the arithmetic.
    [[gnu::always_inline]] inline void* AllocateInBlockAligned(size_t size, size_t alignment);
    bool InBlock(const void* pointer) const;
    // Makes top the top block (null: the stack is empty) and records where it ends.
    void SetTop(char* top);
    void CountOverflow(size_t bytesAdded, size_t bytesRemoved);
    BaseAllocator* OverflowAllocator() const;

    char* m_Block = nullptr;
    size_t m_BlockSize = 0;
    char* m_Top = nullptr;
    // The end of the top block, or the block start while the stack is empty:
    // a request reads it instead of the top's header.
    char* m_TopEnd = nullptr;
    size_t m_OverflowBytes = 0;
    size_t m_OverflowPeakBytes = 0;
};
