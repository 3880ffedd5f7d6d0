// FixedSizePool pages and free list, and the process-wide pool list.
#include "Runtime/Support/FixedSizePool.h"

#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/RuntimeStaticSlot.h"

namespace
{
// A free block must have room for the link to the next one, an 8-byte pointer.
constexpr uint32_t kMinimumBlockSize = 8;
constexpr uint32_t kPageGranularity = 4096;

// The largest multiple of 4,096 that fits in 32 bits; rounding up anything above it would
// overflow.
constexpr uint32_t kLargestPageSize = 0xFFFFF000u;

uint32_t RoundUpToPages(uint32_t size)
{
    if (size > kLargestPageSize)
        return kLargestPageSize;
    // A size of 5,000 gives 2 pages, so 8,192 bytes; a size of 0 still gives one page.
    uint32_t pages = (size + kPageGranularity - 1) / kPageGranularity;
    return (pages != 0 ? pages : 1) * kPageGranularity;
}

// Block sizes need not be multiples of 8, so links are copied bytewise
// rather than stored through a possibly misaligned pointer.
void* ReadLink(const void* block)
{
    void* next;
    memcpy(&next, block, sizeof(next));
    return next;
}

void WriteLink(void* block, void* next) { memcpy(block, &next, sizeof(next)); }

// Owns the pools added to it and deletes them with itself, so a registered pool must not be
// deleted elsewhere.
class FixedSizePoolList
{
public:
    ~FixedSizePoolList()
    {
        for (FixedSizePool* pool : m_Pools)
            LabelDeleteObject(pool, kMemPoolAllocId);
    }
    void Add(FixedSizePool* pool) { m_Pools.push_back(pool); }

private:
    DynamicArray<FixedSizePool*> m_Pools{kMemPoolAllocId};
};

constinit RuntimeStaticSlot<FixedSizePoolList> g_PoolList(kMemPoolAllocId, 16);
RuntimeStaticSlotRegistration g_PoolListRegistration(g_PoolList, "FixedSizePool", "PoolList",
                                                     kRuntimeStaticCreateAtInit, 0);
}

// The initialisers build on each other in member declaration order: block size, page size, blocks
// per page. A block size of 24 with a page size of 1,000 gives a 4,096-byte page and 170 blocks,
// leaving 16 bytes unused. A block size above the largest page gives 0 blocks per page, which
// AddPage refuses.
FixedSizePool::FixedSizePool(const char*, uint32_t blockSize, uint32_t pageSize, MemLabelIdentifier label,
                             uint32_t alignment)
    : m_BlockSize(blockSize < kMinimumBlockSize ? kMinimumBlockSize : blockSize),
      m_PageSize(RoundUpToPages(pageSize > m_BlockSize ? pageSize : m_BlockSize)),
      m_BlocksPerPage(m_PageSize / m_BlockSize),
      m_Pages(label),
      m_Alignment(alignment),
      m_Label(label)
{
}

// Blocks still in use disappear with their pages, so no pointer from Allocate may be used after
// this.
FixedSizePool::~FixedSizePool()
{
    for (void* page : m_Pages)
        LabelFree(page, m_Label);
    m_Pages.clear();
    m_FreeList = nullptr;
}

bool FixedSizePool::AddPage()
{
    // Blocks larger than the largest page fit no page at all.
    char* page = m_BlocksPerPage == 0 ? nullptr
                                      : static_cast<char*>(LabelAlloc(m_PageSize, m_Alignment, m_Label,
                                                                      kAllocateOptionReturnNullIfOutOfMemory));
    if (page == nullptr)
    {
        LogMessage("out of memory!", 0, "", 0, kLogModeError);
        return false;
    }
    m_Pages.push_back(page);
    // Links the blocks in address order. The last one is linked separately to the previous free
    // list, and then the page's first block becomes the new head.
    for (uint32_t i = 0; i + 1 < m_BlocksPerPage; ++i)
        WriteLink(page + i * m_BlockSize, page + (i + 1) * m_BlockSize);
    WriteLink(page + (m_BlocksPerPage - 1) * m_BlockSize, m_FreeList);
    m_FreeList = page;
    return true;
}

void* FixedSizePool::Allocate(size_t size)
{
    if (size > m_BlockSize)
    {
        LogMessage(FormatString("requested larger amount than block size! requested: %d, blocksize: %d",
                                static_cast<int>(size), static_cast<int>(m_BlockSize))
                       .c_str(),
                   0, "", 0, kLogModeError);
        return nullptr;
    }
    if (m_FreeList == nullptr && !AddPage())
        return nullptr;
    // Takes the most recently released block first. Its link has to be read now, because the
    // caller will overwrite those bytes.
    void* block = m_FreeList;
    m_FreeList = ReadLink(block);
    return block;
}

// The block must come from this pool and be released once: a second release in a row would link it
// to itself, and Allocate would then hand it out repeatedly.
void FixedSizePool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    WriteLink(block, m_FreeList);
    m_FreeList = block;
}

bool RegisterFixedSizePool(FixedSizePool* pool)
{
    if (pool == nullptr)
        return false;
    FixedSizePoolList* list = g_PoolList.Get();
    if (list == nullptr)
    {
        LogMessage("Cannot register a fixed-size pool: the pool list does not exist", 0, "", 0, kLogModeError);
        return false;
    }
    list->Add(pool);
    return true;
}
