// ThreadsafeLinearAllocator: fixed-size blocks for TempJobAlloc, each owned
// and filled by one thread at a time with plain bumps; any thread may release
// what it got. A block is reused once every allocation in it is released;
// what does not fit, or finds no free block, goes to TempOverflow.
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

    // Gives up the calling thread's block (a thread that ends does so by itself).
    void ThreadCleanup() override;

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

    // The calling thread's block; -1 before its first request and while
    // every request of it overflows.
    int32_t GetCurrentBlockIndex() const;
    uint32_t GetBlockCount() const { return m_BlockCount.load(); }
    uint32_t GetOverflowCount() const { return m_OverflowCount.load(); }

    struct OwnedBlock;

private:
    struct Block
    {
        char* memory;
        // Written only by the owning thread.
        std::atomic<uint32_t> usedOffset;
        // Allocations not yet released, plus kOwnerBias while a thread owns
        // the block (whose own allocations it adds when it gives it up).
        std::atomic<int64_t> liveCount;
        // Each owner writes its block's offset on every request: with the
        // records this far apart no two of them share a cache line, however
        // the array is aligned.
        char padding[128 - sizeof(char*) - 2 * sizeof(int64_t)];
    };
    friend struct LinearAllocatorRegistry;
    friend void* DirectJobAllocate(ThreadsafeLinearAllocator* allocator, size_t size);
    friend bool DirectJobRelease(ThreadsafeLinearAllocator* allocator, void* pointer);

    void* AllocateOverflow(size_t size, size_t total, size_t alignment);
    void* AllocateWithNewBlock(size_t size, size_t total, size_t alignment);
    void* FinishBlock(char* rangeStart, size_t size, size_t alignment, uint32_t kind);
    void* BumpOwnedBlock(OwnedBlock& owned, size_t size, size_t total, size_t alignment);
    void ReleaseToOwnedBlock(OwnedBlock& owned);
    // Under m_Mutex: gives the thread a free block (a new one if need be), or none.
    void AdoptFreeBlock(OwnedBlock& owned);
    bool TryAdoptBlock(OwnedBlock& owned, uint32_t index);
    void GiveUpBlock(OwnedBlock& owned);
    void ReleaseOverflow(void* pointer, uint32_t info);

    const uint32_t m_BlockSize;
    const uint32_t m_MaxBlockCount;
    // Tells this allocator from an earlier one at the same address.
    const uint64_t m_Serial;
    ThreadsafeLinearAllocator* m_NextLive = nullptr;
    Block* m_Blocks;
    std::atomic<uint32_t> m_BlockCount{0};
    std::atomic<uint32_t> m_OverflowCount{0};
    Mutex m_Mutex;
    // The overflow blocks handed out, for an exact ownership answer.
    PointerTable m_OverflowBlocks;
};
