// FixedSizePool: a page-based pool of equal-sized blocks with constant-time
// allocation and release. Blocks carry no header; a free block's first 8
// bytes link it to the next. No lock: one owner at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Memory/DynamicArray.h"

class FixedSizePool
{
public:
    // Block sizes below 8 become 8; the page size is rounded up to a multiple
    // of 4,096 and to at least one block. No page is taken until the first
    // allocation. The name only identifies the pool to its callers.
    FixedSizePool(const char* name, uint32_t blockSize, uint32_t pageSize, MemLabelIdentifier label,
                  uint32_t alignment = 16);
    ~FixedSizePool();
    FixedSizePool(const FixedSizePool&) = delete;
    FixedSizePool& operator=(const FixedSizePool&) = delete;

    // Null, with a logged error, for a size above the block size or when no
    // page can be taken.
    void* Allocate(size_t size);
    // Null is ignored. Blocks go back to the pool, never to the system.
    void Deallocate(void* block);

    uint32_t GetBlockSize() const { return m_BlockSize; }
    uint32_t GetPageSize() const { return m_PageSize; }
    uint32_t GetBlocksPerPage() const { return m_BlocksPerPage; }
    size_t GetPageCount() const { return m_Pages.size(); }

private:
    bool AddPage();

    uint32_t m_BlockSize;
    uint32_t m_PageSize;
    uint32_t m_BlocksPerPage;
    DynamicArray<void*> m_Pages;
    void* m_FreeList = nullptr;
    uint32_t m_Alignment;
    MemLabelIdentifier m_Label;
};

// Hands a pool allocated under PoolAlloc to the process-wide pool list, which
// destroys it in the clean-up pass. False, with a logged error and the pool
// left with the caller, when the list does not exist (outside the time
// between the init and clean-up passes).
bool RegisterFixedSizePool(FixedSizePool* pool);
