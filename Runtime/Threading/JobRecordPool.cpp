// JobRecordPool: recycling of job records, and their release at shutdown.
#include "Runtime/Threading/JobRecordPool.h"

#include <new>
#include <type_traits>

#include "Runtime/Memory/LabelAllocation.h"

// Sits in front of every record; 16 bytes keep the record 16-byte aligned.
struct alignas(16) JobRecordPool::BlockHeader
{
    BlockHeader* nextBlock;
};

template <class T>
T* JobRecordPool::NewRecord()
{
    static_assert(std::is_trivially_destructible_v<T>, "records are freed without running destructors");
    void* memory = LabelAlloc(sizeof(BlockHeader) + sizeof(T), 16, kMemThread);
    if (memory == nullptr)
        return nullptr;
    BlockHeader* block = static_cast<BlockHeader*>(memory);
    // Blocks are only ever added until shutdown, so a plain push cannot meet ABA.
    block->nextBlock = m_AllBlocks.load(std::memory_order_relaxed);
    while (!m_AllBlocks.compare_exchange_weak(block->nextBlock, block, std::memory_order_release,
                                              std::memory_order_relaxed))
    {
    }
    return new (block + 1) T();
}

JobRecordPool::~JobRecordPool()
{
    BlockHeader* block = m_AllBlocks.load(std::memory_order_acquire);
    while (block != nullptr)
    {
        BlockHeader* next = block->nextBlock;
        LabelFree(block, kMemThread);
        block = next;
    }
}

JobNode* JobRecordPool::TakeNode()
{
    JobNode* node = m_FreeNodes.Pop();
    return node != nullptr ? node : NewRecord<JobNode>();
}

JobGroupLink* JobRecordPool::TakeLinkWithGroup()
{
    if (JobGroupLink* link = m_FreeLinks.Pop())
        return link;
    JobGroupLink* link = NewRecord<JobGroupLink>();
    JobGroup* group = NewRecord<JobGroup>();
    // A record made without its partner stays listed and is freed at shutdown.
    if (link == nullptr || group == nullptr)
        return nullptr;
    link->group.store(group, std::memory_order_relaxed);
    group->link = link;
    return link;
}

JobGroupLink* JobRecordPool::NewLink() { return NewRecord<JobGroupLink>(); }
