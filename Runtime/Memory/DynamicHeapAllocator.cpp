// DynamicHeapAllocator: pool requests go to the most recently used pool first,
// then to every pool from the least recently used, then to a new pool; what is
// too big for a pool becomes a large block with a size header.
#include "Runtime/Memory/DynamicHeapAllocator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Memory/SystemBlock.h"
#include "Runtime/Memory/TlsfHeap.h"

// Serves requests from TLSF heaps laid over larger blocks, and passes on to the system what the
// pools do not satisfy. Allocate rounds the request, picks one of two pool lists by size and falls
// back to AllocateLarge. A pool that serves a request is at the front of its list afterwards, and
// Allocate counts the live block there. Frees and queries find the owner by address, first among
// the pools, then among the large blocks. Methods that may hold the mutex call others that lock it
// again, so it must allow its holder to re-enter.
struct DynamicHeapAllocator::Pool
{
    Pool* previous;
    Pool* next;
    TlsfHeap heap;
    void* block;
    uint32_t size;
    uint32_t liveCount;
};

struct DynamicHeapAllocator::LargeBlock
{
    LargeBlock* next;
    void* pointer;
    size_t systemSize;
    size_t size;
};

namespace
{
// Holds the mutex only when asked to.
class ConditionalLock
{
public:
    // The choice is kept as a null or non-null pointer, so the destructor unlocks exactly when the
    // constructor locked.
    ConditionalLock(Mutex& mutex, bool lock) : m_Mutex(lock ? &mutex : nullptr)
    {
        if (m_Mutex != nullptr)
            m_Mutex->Lock();
    }
    ~ConditionalLock()
    {
        if (m_Mutex != nullptr)
            m_Mutex->Unlock();
    }
    ConditionalLock(const ConditionalLock&) = delete;
    ConditionalLock& operator=(const ConditionalLock&) = delete;

private:
    Mutex* m_Mutex;
};

// TLSF heaps hold blocks below 4 GiB only.
constexpr size_t kLargestPoolRequest = size_t(1) << 32;

bool PoolHolds(const void* block, size_t size, const void* pointer)
{
    return AddressOf(block) <= AddressOf(pointer) && AddressOf(pointer) < AddressOf(block) + size;
}

struct UsedBlockCount
{
    uint32_t count = 0;
};

void CountUsedBlock(void*, size_t, bool used, void* userData)
{
    static_cast<UsedBlockCount*>(userData)->count += used ? 1 : 0;
}
}

DynamicHeapAllocator::DynamicHeapAllocator(size_t blockSize, size_t splitSize, bool useLocking, const char* name)
    : BaseAllocator(name), m_BlockSize(blockSize), m_SplitSize(splitSize), m_UseLocking(useLocking)
{
}

DynamicHeapAllocator::~DynamicHeapAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    for (PoolList& list : m_PoolLists)
    {
        // ReleasePool unlinks the pool, which moves list.front on and lets the loop end. Blocks
        // still live in a pool go with it.
        while (list.front != nullptr)
            ReleasePool(list, list.front);
    }
    while (m_LargeBlocks != nullptr)
    {
        LargeBlock* large = m_LargeBlocks;
        m_LargeBlocks = large->next;
        SystemBlockFree(large->pointer);
        LowLevelAllocator::Free(large, sizeof(LargeBlock));
    }
}

size_t DynamicHeapAllocator::RoundPoolRequest(size_t size, size_t alignment)
{
    size_t aligned = AlignUp(size, alignment);
    if (aligned > 32)
    {
        // The step is the largest power of two not above aligned / 32. A size of 5000 at alignment
        // 16 becomes 5008; 5008 / 32 is 156, the step is 128 and the result 5120. Sizes up to 32
        // skip this, which also keeps a zero away from __builtin_clzll, whose result for it is
        // undefined.
        const size_t step = size_t(1) << (63 - __builtin_clzll(aligned / 32));
        aligned = AlignUp(aligned, step);
    }
    return aligned;
}

// With locking off, queries from other threads still lock. That pairs with the mutex which
// PushFront, Unlink and the changes to the large block list take regardless of m_UseLocking, so
// such a query does not meet a half-changed list.
bool DynamicHeapAllocator::NeedsLockForQuery() const { return m_UseLocking || !CurrentThreadIsMainThread(); }

void DynamicHeapAllocator::PushFront(PoolList& list, Pool* pool)
{
    Mutex::AutoLock lock(m_Mutex);
    pool->previous = nullptr;
    pool->next = list.front;
    if (list.front != nullptr)
        list.front->previous = pool;
    else
        list.back = pool;
    list.front = pool;
}

void DynamicHeapAllocator::Unlink(PoolList& list, Pool* pool)
{
    Mutex::AutoLock lock(m_Mutex);
    (pool->previous != nullptr ? pool->previous->next : list.front) = pool->next;
    (pool->next != nullptr ? pool->next->previous : list.back) = pool->previous;
}

DynamicHeapAllocator::Pool* DynamicHeapAllocator::CreatePool(PoolList& list, size_t request)
{
    size_t bytes = m_BlockSize;
    void* block = LowLevelAllocator::Malloc(bytes);
    // Under memory pressure a smaller pool will do, as long as it stays above twice the request.
    // With 1 MiB blocks and a request of 100 KiB, the tries are 1 MiB, 512 KiB and 256 KiB; 128
    // KiB is not above 200 KiB, so the halving ends.
    while (block == nullptr && bytes / 2 > 2 * request)
    {
        bytes /= 2;
        block = LowLevelAllocator::Malloc(bytes);
    }
    if (block == nullptr)
        return nullptr;
    Pool* pool = static_cast<Pool*>(LowLevelAllocator::Malloc(sizeof(Pool)));
    TlsfHeap heap = pool != nullptr ? tlsf_create(block, bytes) : nullptr;
    if (heap == nullptr)
    {
        LowLevelAllocator::Free(pool, sizeof(Pool));
        LowLevelAllocator::Free(block, bytes);
        return nullptr;
    }
    *pool = Pool{nullptr, nullptr, heap, block, static_cast<uint32_t>(bytes), 0};
    m_ReservedBytes += bytes;
    PushFront(list, pool);
    return pool;
}

void DynamicHeapAllocator::ReleasePool(PoolList& list, Pool* pool)
{
    // Unlinking comes first, so a query walking the lists under the mutex cannot reach a pool
    // whose memory is gone.
    Unlink(list, pool);
    tlsf_destroy(pool->heap);
    LowLevelAllocator::Free(pool->block, pool->size);
    m_ReservedBytes -= pool->size;
    LowLevelAllocator::Free(pool, sizeof(Pool));
}

void* DynamicHeapAllocator::AllocateFromAnyPool(PoolList& list, size_t size, size_t alignment)
{
    for (Pool* pool = list.back; pool != nullptr; pool = pool->previous)
    {
        void* pointer = tlsf_memalign(pool->heap, alignment, size);
        if (pointer != nullptr)
        {
            // The move to the front makes this pool the first choice for the next request, and
            // Allocate relies on it when it raises the live count. It also rewrites
            // pool->previous, so the walk cannot go on from here.
            Unlink(list, pool);
            PushFront(list, pool);
            return pointer;
        }
    }
    Pool* pool = CreatePool(list, size);
    return pool != nullptr ? tlsf_memalign(pool->heap, alignment, size) : nullptr;
}

void* DynamicHeapAllocator::AllocateLarge(size_t size, size_t alignment)
{
    void* pointer = SystemBlockAllocate(size, alignment);
    LargeBlock* large =
        pointer != nullptr ? static_cast<LargeBlock*>(LowLevelAllocator::Malloc(sizeof(LargeBlock))) : nullptr;
    if (large == nullptr)
    {
        SystemBlockFree(pointer);
        PrintConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
        return nullptr;
    }
    const size_t systemSize = SystemBlockSystemSize(size, alignment);
    *large = LargeBlock{nullptr, pointer, systemSize, size};
    // Reserved bytes grow by the requested size, while the surplus of the system block goes to
    // AddAllocation separately. TryDeallocate takes back the same amounts.
    m_ReservedBytes += size;
    {
        Mutex::AutoLock lock(m_Mutex);
        large->next = m_LargeBlocks;
        m_LargeBlocks = large;
    }
    AddAllocation(size, systemSize - size);
    return pointer;
}

void* DynamicHeapAllocator::Allocate(size_t size, size_t alignment)
{
    alignment = NormalizeAlignment(alignment);
    if (alignment == 0)
        return nullptr;
    ConditionalLock lock(m_Mutex, m_UseLocking);
    if (size < kLargestPoolRequest)
    {
        const size_t rounded = RoundPoolRequest(size, alignment);
        PoolList& list = m_PoolLists[rounded < m_SplitSize ? 0 : 1];
        void* pointer = nullptr;
        // With a block size of 1 MiB, a request of 100 KiB may try all pools of its list and then
        // a new one, one of 300 KiB tries the front pool alone, and one of 1 MiB goes straight to
        // AllocateLarge.
        if (size < m_BlockSize && list.front != nullptr)
            pointer = tlsf_memalign(list.front->heap, alignment, rounded);
        if (pointer == nullptr && size < m_BlockSize / 4)
            pointer = AllocateFromAnyPool(list, rounded, alignment);
        if (pointer != nullptr)
        {
            // The front pool is the one that served the request: it was tried directly, moved
            // there by AllocateFromAnyPool or put there by CreatePool. A change to that order
            // would count the block in the wrong pool.
            ++list.front->liveCount;
            AddAllocation(tlsf_block_size(pointer), 0);
            return pointer;
        }
    }
    return AllocateLarge(size, alignment);
}

// An address anywhere inside a pool's block matches, not just the start of an allocation. The list
// argument may be null when the caller needs the pool alone.
DynamicHeapAllocator::Pool* DynamicHeapAllocator::FindPool(const void* pointer, PoolList** list)
{
    for (PoolList& candidates : m_PoolLists)
    {
        for (Pool* pool = candidates.front; pool != nullptr; pool = pool->next)
        {
            if (PoolHolds(pool->block, pool->size, pointer))
            {
                if (list != nullptr)
                    *list = &candidates;
                return pool;
            }
        }
    }
    return nullptr;
}

// Returns the link that leads to the record, either m_LargeBlocks or the next field of the record
// before it, so TryDeallocate can unlink without a second search. An address inside a large block
// does not match.
DynamicHeapAllocator::LargeBlock** DynamicHeapAllocator::FindLarge(const void* pointer)
{
    for (LargeBlock** link = &m_LargeBlocks; *link != nullptr; link = &(*link)->next)
    {
        if ((*link)->pointer == pointer)
            return link;
    }
    return nullptr;
}

bool DynamicHeapAllocator::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return true;
    ConditionalLock lock(m_Mutex, m_UseLocking);
    PoolList* list = nullptr;
    if (Pool* pool = FindPool(pointer, &list))
    {
        // The size is read from the block itself, so this has to happen before tlsf_free.
        RemoveAllocation(tlsf_block_size(pointer), 0);
        --pool->liveCount;
        tlsf_free(pool->heap, pointer);
        if (pool->liveCount == 0)
            ReleasePool(*list, pool);
        return true;
    }
    LargeBlock** link = FindLarge(pointer);
    if (link == nullptr)
        return false;
    LargeBlock* large = *link;
    RemoveAllocation(large->size, large->systemSize - large->size);
    {
        Mutex::AutoLock listLock(m_Mutex);
        *link = large->next;
    }
    m_ReservedBytes -= large->size;
    SystemBlockFree(large->pointer);
    LowLevelAllocator::Free(large, sizeof(LargeBlock));
    return true;
}

void DynamicHeapAllocator::Deallocate(void* pointer)
{
    if (!TryDeallocate(pointer))
        LogForeignBlock(pointer);
}

void* DynamicHeapAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (size == 0)
    {
        Deallocate(pointer);
        return nullptr;
    }
    alignment = NormalizeAlignment(alignment);
    if (alignment == 0)
        return nullptr;
    ConditionalLock lock(m_Mutex, m_UseLocking);
    size_t oldSize;
    if (Pool* pool = FindPool(pointer, nullptr))
    {
        oldSize = tlsf_block_size(pointer);
        void* resized =
            size < kLargestPoolRequest ? tlsf_realloc(pool->heap, pointer, alignment, AlignUp(size, alignment)) : nullptr;
        if (resized != nullptr)
        {
            // The block is still one allocation of the same pool, so the byte total changes but
            // liveCount does not.
            AddUsedBytes(tlsf_block_size(resized));
            m_UsedBytes -= oldSize;
            return resized;
        }
    }
    else if (LargeBlock** link = FindLarge(pointer))
    {
        oldSize = (*link)->size;
    }
    else
    {
        LogForeignBlock(pointer);
        return nullptr;
    }
    // Large blocks come here whatever the new size, pool blocks when their heap could not resize
    // them. If this allocation fails, the old block stays live and remains the caller's.
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    // Copies what both blocks can hold: going from 100 bytes to 40 copies 40.
    memcpy(moved, pointer, std::min(oldSize, size));
    Deallocate(pointer);
    return moved;
}

bool DynamicHeapAllocator::Contains(const void* pointer)
{
    ConditionalLock lock(m_Mutex, NeedsLockForQuery());
    return FindPool(pointer, nullptr) != nullptr || FindLarge(pointer) != nullptr;
}

size_t DynamicHeapAllocator::GetPtrSize(const void* pointer)
{
    ConditionalLock lock(m_Mutex, NeedsLockForQuery());
    if (FindPool(pointer, nullptr) != nullptr)
        return tlsf_block_size(pointer);
    LargeBlock** link = FindLarge(pointer);
    return link != nullptr ? (*link)->size : 0;
}

bool DynamicHeapAllocator::CheckIntegrity()
{
    Mutex::AutoLock lock(m_Mutex);
    bool sound = true;
    for (PoolList& list : m_PoolLists)
    {
        for (Pool* pool = list.front; pool != nullptr; pool = pool->next)
        {
            UsedBlockCount used;
            tlsf_walk_heap(pool->heap, CountUsedBlock, &used);
            // A heap can pass tlsf_check and still disagree with liveCount, which decides when
            // TryDeallocate releases the pool, so both are compared. One failure keeps the result
            // false for the rest of the walk.
            sound = sound && tlsf_check(pool->heap) == 0 && used.count == pool->liveCount;
        }
    }
    return sound;
}
