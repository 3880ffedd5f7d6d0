// ThreadsafeLinearAllocator: fixed-size blocks shared by all threads and
// filled by atomic bumps, for TempJobAlloc. A block is reused once every
// allocation in it is released; what does not fit goes to TempOverflow.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/PointerTable.h"

class ThreadsafeLinearAllocator : public BaseAllocator
{
public:
    // At most 256 blocks (the header's index field).
    ThreadsafeLinearAllocator(uint32_t blockSize, uint32_t maxBlockCount, const char* name);
    ~ThreadsafeLinearAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    // Blocks never shrink: a fitting request keeps the pointer.
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    // Inside one of the blocks, or one of this allocator's overflow blocks.
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) override;

    size_t GetUsedBytes() const override;
    size_t GetReservedBytes() const override;

    // Current block index; -1 while every request overflows.
    int32_t GetCurrentBlockIndex() const { return m_CurrentBlock.load(); }
    uint32_t GetBlockCount() const { return m_BlockCount.load(); }
    uint32_t GetOverflowCount() const { return m_OverflowCount.load(); }

private:
    struct Block
    {
        char* memory;
        std::atomic<uint32_t> usedOffset;
        std::atomic<uint32_t> liveCount;
    };

    void* AllocateOverflow(size_t size, size_t total, size_t alignment);
    void* FinishBlock(char* rangeStart, size_t size, size_t alignment, uint32_t kind);
    bool SwitchToFreeBlock();
    bool TryResetBlock(uint32_t index);
    void MakeCurrent(uint32_t index);
    void ReleaseOverflow(void* pointer, uint32_t info);

    const uint32_t m_BlockSize;
    const uint32_t m_MaxBlockCount;
    Block* m_Blocks;
    std::atomic<int32_t> m_CurrentBlock{-1};
    std::atomic<uint32_t> m_BlockCount{0};
    std::atomic<uint32_t> m_OverflowCount{0};
    Mutex m_Mutex;
    // The overflow blocks handed out, for an exact ownership answer.
    PointerTable m_OverflowBlocks;
};
