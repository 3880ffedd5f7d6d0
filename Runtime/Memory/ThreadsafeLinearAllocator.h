// ThreadsafeLinearAllocator: fixed-size blocks for TempJobAlloc, each owned
// and filled by one thread at a time with plain bumps; any thread may release
// what it got. A block is reused once every allocation in it is released;
// what does not fit, or finds no free block, goes to TempOverflow.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/ExecutableThreadLocal.h"
#include "Runtime/Memory/MemoryAlignment.h"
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

    // The part of Allocate for the minimum alignment served from the block
    // the calling thread owns: null where Allocate must be asked (no block,
    // or it is full). Inline, so that LabelAlloc takes a job block with no call.
    inline void* AllocateInOwnBlock(size_t size);
    // The part of Deallocate for blocks of the block the calling thread owns:
    // false, with nothing done, for any other pointer. Inline likewise.
    inline bool ReleaseInOwnBlock(void* pointer);

    // The calling thread's block; -1 before its first request and while
    // every request of it overflows.
    int32_t GetCurrentBlockIndex() const;
    uint32_t GetBlockCount() const { return m_BlockCount.load(); }
    uint32_t GetOverflowCount() const { return m_OverflowCount.load(); }

    // Allocators a thread keeps a block of at once.
    static constexpr int kOwnedBlockSlots = 4;
    struct OwnedBlock;

private:
    // Each block handed out has a 16-byte header: the requested size (64
    // bits), an info word (bit 0 overflow, bits 1-8 block index, bits 9-31
    // distance from the reserved range's start) and a guard.
    static constexpr size_t kHeaderBytes = 16;
    static constexpr uint32_t kGuard = 0xCACEF00D;
    static constexpr uint32_t kReleasedGuard = 0xCDCDCDCD;
    static constexpr int kDistanceShift = 9;
    struct Header
    {
        uint64_t size;
        uint32_t info;
        uint32_t guard;
    };
    static_assert(sizeof(Header) == kHeaderBytes);
    // From the address: the header lies outside whatever object the caller's
    // pointer is known to point into.
    static Header* HeaderOf(const void* pointer) { return reinterpret_cast<Header*>(AddressOf(pointer) - kHeaderBytes); }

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

    void* AllocateOverflow(size_t size, size_t total, size_t alignment);
    void* AllocateWithNewBlock(size_t size, size_t total, size_t alignment);
    static void* FinishBlock(char* rangeStart, size_t size, size_t alignment, uint32_t kind)
    {
        char* pointer =
            reinterpret_cast<char*>(AlignDown(AddressOf(rangeStart) + alignment + kHeaderBytes - 1, alignment));
        const uint32_t distance = static_cast<uint32_t>(pointer - rangeStart);
        *HeaderOf(pointer) = Header{size, (distance << kDistanceShift) | kind, kGuard};
        return pointer;
    }
    inline void* BumpOwnedBlock(OwnedBlock& owned, size_t size, size_t total, size_t alignment);
    inline void ReleaseToOwnedBlock(OwnedBlock& owned);
    // Whether the slot is the calling thread's for this allocator: serials
    // tell allocators apart, even one made where another was destroyed.
    bool IsSlotOf(const OwnedBlock& owned) const;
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

// The block a thread owns in one allocator; block null (index -1): it has none.
struct ThreadsafeLinearAllocator::OwnedBlock
{
    const ThreadsafeLinearAllocator* allocator;
    uint64_t serial;
    Block* block;
    int32_t index;
    // Allocations this thread made in the block, less those it released.
    uint32_t liveHere;
};

// The calling thread's blocks, the one claimed last first.
MOXEL_EXECUTABLE_THREAD_LOCAL extern constinit thread_local
    ThreadsafeLinearAllocator::OwnedBlock t_OwnedLinearBlocks[ThreadsafeLinearAllocator::kOwnedBlockSlots];

inline bool ThreadsafeLinearAllocator::IsSlotOf(const OwnedBlock& owned) const
{
    return owned.allocator == this && owned.serial == m_Serial;
}

void* ThreadsafeLinearAllocator::BumpOwnedBlock(OwnedBlock& owned, size_t size, size_t total, size_t alignment)
{
    Block& block = *owned.block;
    const uint32_t offset = block.usedOffset.load(std::memory_order_relaxed);
    if (total > m_BlockSize - offset)
        return nullptr;
    block.usedOffset.store(offset + static_cast<uint32_t>(total), std::memory_order_relaxed);
    ++owned.liveHere;
    return FinishBlock(block.memory + offset, size, alignment, static_cast<uint32_t>(owned.index) << 1);
}

void ThreadsafeLinearAllocator::ReleaseToOwnedBlock(OwnedBlock& owned)
{
    if (--owned.liveHere == 0)
        owned.block->usedOffset.store(0, std::memory_order_relaxed);
}

// Only the slot claimed last is looked at: a thread that uses this allocator
// most finds it there, and any other case takes the full path.
void* ThreadsafeLinearAllocator::AllocateInOwnBlock(size_t size)
{
    OwnedBlock& owned = t_OwnedLinearBlocks[0];
    if (!IsSlotOf(owned) || owned.block == nullptr || size >= m_BlockSize)
        return nullptr;
    const size_t served = size + (size == 0);
    return BumpOwnedBlock(owned, served, served + kMinimumAlignment + kHeaderBytes - 1, kMinimumAlignment);
}

bool ThreadsafeLinearAllocator::ReleaseInOwnBlock(void* pointer)
{
    OwnedBlock& owned = t_OwnedLinearBlocks[0];
    if (!IsSlotOf(owned) || owned.block == nullptr)
        return false;
    if (AddressOf(pointer) - AddressOf(owned.block->memory) >= m_BlockSize)
        return false;
    Header* header = HeaderOf(pointer);
    if (header->guard != kGuard)
        return false;
    header->guard = kReleasedGuard;
    ReleaseToOwnedBlock(owned);
    return true;
}
