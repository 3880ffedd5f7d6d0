// JobRecordPool: recycling of job records, and their release at shutdown.
#include "Runtime/Threading/JobRecordPool.h"

#include <mutex>
#include <new>
#include <type_traits>

#include "Runtime/Memory/LabelAllocation.h"

namespace
{
std::atomic<uint64_t> g_LastPoolId{0};
// The pool that exists, if any: a thread that ends hands its cache back to
// it, and drops a cache of any other (destroyed) pool. The pool's
// destruction and the ends of threads take turns on the mutex, so a thread
// ending meanwhile never hands records to a pool on its way out.
std::mutex g_LivePoolMutex;
JobRecordPool* g_LivePool = nullptr;
uint64_t g_LivePoolId = 0;
} // namespace

// A list of records linked through their next, owned by one thread.
template <class T>
struct CachedList
{
    T* first = nullptr;
    T* last = nullptr;
    int count = 0;

    T* Take()
    {
        T* record = first;
        if (record == nullptr)
            return nullptr;
        first = record->next.load(std::memory_order_relaxed);
        if (--count == 0)
            last = nullptr;
        return record;
    }

    void Add(T* chainFirst, T* chainLast, int chainCount)
    {
        chainLast->next.store(first, std::memory_order_relaxed);
        if (first == nullptr)
            last = chainLast;
        first = chainFirst;
        count += chainCount;
    }

    // Hands everything to the shared free list.
    void MoveTo(AtomicStack<T>& shared)
    {
        if (first != nullptr)
            shared.PushChain(first, last);
        *this = CachedList();
    }
};

// One thread's records of one kind: those it recycled itself, used first
// while they are still in its processor cache, and a whole free list taken
// from the shared one in one step when it ran out.
template <class T>
struct ThreadRecords
{
    CachedList<T> recycled;
    T* taken = nullptr;

    T* Take(AtomicStack<T>& shared)
    {
        if (T* record = recycled.Take())
            return record;
        if (taken == nullptr)
            taken = shared.PopAll();
        T* record = taken;
        if (record != nullptr)
        {
            taken = record->next.load(std::memory_order_relaxed);
            // Records from the shared list were last written by other
            // threads: the next one is fetched while this one is used.
            if (taken != nullptr)
                __builtin_prefetch(taken, 1);
        }
        return record;
    }

    void Recycle(T* first, T* last, int count, AtomicStack<T>& shared)
    {
        recycled.Add(first, last, count);
        if (recycled.count > JobRecordPool::kThreadCacheSize)
            recycled.MoveTo(shared);
    }

    void MoveTo(AtomicStack<T>& shared)
    {
        recycled.MoveTo(shared);
        if (taken == nullptr)
            return;
        T* last = taken;
        while (T* next = last->next.load(std::memory_order_relaxed))
            last = next;
        shared.PushChain(taken, last);
        taken = nullptr;
    }
};

struct JobRecordPool::LinkedGroup
{
    JobGroupLink link;
    JobGroup group;
};

struct JobRecordPool::ThreadCache
{
    uint64_t poolId = 0;
    ThreadRecords<JobNode> nodes;
    ThreadRecords<JobGroupLink> links;

    ~ThreadCache()
    {
        std::lock_guard<std::mutex> lock(g_LivePoolMutex);
        JobRecordPool* pool = g_LivePool;
        if (pool != nullptr && poolId == g_LivePoolId)
        {
            nodes.MoveTo(pool->m_FreeNodes);
            links.MoveTo(pool->m_FreeLinks);
        }
    }
};

JobRecordPool::JobRecordPool() : m_Id(g_LastPoolId.fetch_add(1) + 1)
{
    std::lock_guard<std::mutex> lock(g_LivePoolMutex);
    g_LivePoolId = m_Id;
    g_LivePool = this;
}

JobRecordPool::ThreadCache& JobRecordPool::LocalCache()
{
    thread_local ThreadCache cache;
    if (cache.poolId != m_Id)
    {
        // Records of a destroyed pool are gone with it: forgotten, not used.
        cache.nodes = ThreadRecords<JobNode>();
        cache.links = ThreadRecords<JobGroupLink>();
        cache.poolId = m_Id;
    }
    return cache;
}

void JobRecordPool::RecycleNodes(JobNode* first, JobNode* last)
{
    int count = 1;
    for (JobNode* node = first; node != last; node = node->next.load(std::memory_order_relaxed))
        ++count;
    LocalCache().nodes.Recycle(first, last, count, m_FreeNodes);
}

void JobRecordPool::RecycleLink(JobGroupLink* link)
{
    LocalCache().links.Recycle(link, link, 1, m_FreeLinks);
}

// Sits in front of every record; 16 bytes keep the record 16-byte aligned.
struct alignas(16) JobRecordPool::BlockHeader
{
    BlockHeader* nextBlock;
};

template <class T>
T* JobRecordPool::NewRecord()
{
    static_assert(std::is_trivially_destructible_v<T>, "records are freed without running destructors");
    // A record starts a cache line of its own, so records used by different
    // threads never share one.
    void* memory = LabelAlloc(sizeof(BlockHeader) + sizeof(T), 64, kMemThread);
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
    {
        std::lock_guard<std::mutex> lock(g_LivePoolMutex);
        g_LivePool = nullptr;
        g_LivePoolId = 0;
    }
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
    JobNode* node = LocalCache().nodes.Take(m_FreeNodes);
    return node != nullptr ? node : NewRecord<JobNode>();
}

JobGroupLink* JobRecordPool::TakeLinkWithGroup()
{
    if (JobGroupLink* link = LocalCache().links.Take(m_FreeLinks))
        return link;
    // Made side by side, so that taking the link brings the group's state
    // into the cache with it (until the group queue pairs them otherwise).
    LinkedGroup* record = NewRecord<LinkedGroup>();
    if (record == nullptr)
        return nullptr;
    JobGroupLink* link = &record->link;
    JobGroup* group = &record->group;
    link->group.store(group, std::memory_order_relaxed);
    group->link = link;
    return link;
}

JobGroupLink* JobRecordPool::NewLink() { return NewRecord<JobGroupLink>(); }
