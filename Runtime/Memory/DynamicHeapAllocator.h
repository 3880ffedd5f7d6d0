// DynamicHeapAllocator: pools of fixed-size system blocks, each run as a TLSF
// heap, plus separately taken large blocks. A pool lives exactly as long as it
// holds live blocks. The memory hub's fallback heap is one.
#pragma once

#include "Runtime/Core/Mutex.h"
#include "Runtime/Memory/BaseAllocator.h"

class DynamicHeapAllocator : public BaseAllocator
{
public:
    // Requests whose rounded size is below splitSize use the first pool list,
    // all others the second.
    DynamicHeapAllocator(size_t blockSize, size_t splitSize, bool useLocking, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) override;
    // TLSF consistency of every pool and agreement of its live count.
    bool CheckIntegrity() override;

    // The size a pool request is rounded to: at most 32 steps per power of two.
    static size_t RoundPoolRequest(size_t size, size_t alignment);

private:
    struct Pool;
    struct LargeBlock;
    struct PoolList
    {
        Pool* front = nullptr;
        Pool* back = nullptr;
    };

    void* AllocateFromAnyPool(PoolList& list, size_t size, size_t alignment);
    Pool* CreatePool(PoolList& list, size_t request);
    void ReleasePool(PoolList& list, Pool* pool);
    void* AllocateLarge(size_t size, size_t alignment);
    Pool* FindPool(const void* pointer, PoolList** list);
    LargeBlock** FindLarge(const void* pointer);
    void PushFront(PoolList& list, Pool* pool);
    void Unlink(PoolList& list, Pool* pool);
    bool NeedsLockForQuery() const;

    const size_t m_BlockSize;
    const size_t m_SplitSize;
    const bool m_UseLocking;
    PoolList m_PoolLists[2];
    LargeBlock* m_LargeBlocks = nullptr;
    Mutex m_Mutex;
};
