// JobRecordPool: where the job queue takes its records and gives them back.
// Each thread keeps a small cache of the records it recycled and takes its
// records from there first, so a thread that runs what it scheduled reuses
// records that are still in its own processor cache. Caches that grow past a
// bound, and those of threads that end, go as one chain onto two lock-free
// free lists (jobs, and links each still holding a group). No record is
// returned to the memory hub while the queue lives: racing threads may still
// read a record they saw a moment ago.
// Every record ever made is also listed, so that shutdown frees them all,
// including those still held by work that never ran.
#pragma once

#include <atomic>
#include <cstddef>

#include "Runtime/Threading/AtomicStack.h"
#include "Runtime/Threading/JobRecords.h"

class JobRecordPool
{
public:
    // Records a thread keeps of each kind before it shares them.
    static constexpr int kThreadCacheSize = 64;

    JobRecordPool();
    ~JobRecordPool();
    JobRecordPool(const JobRecordPool&) = delete;
    JobRecordPool& operator=(const JobRecordPool&) = delete;

    // Null when memory runs out.
    JobNode* TakeNode();
    // A link holding its group; null when memory runs out.
    JobGroupLink* TakeLinkWithGroup();
    // A link with no group (the group queue's first dummy).
    JobGroupLink* NewLink();

    void RecycleNodes(JobNode* first, JobNode* last);
    void RecycleLink(JobGroupLink* link);

private:
    struct BlockHeader;
    struct LinkedGroup;
    struct ThreadCache;

    // The calling thread's cache, emptied first when it held records of
    // another pool.
    ThreadCache& LocalCache();

    template <class T>
    T* NewRecord();

    AtomicStack<JobNode> m_FreeNodes;
    AtomicStack<JobGroupLink> m_FreeLinks;
    std::atomic<BlockHeader*> m_AllBlocks{nullptr};
    // Told apart from every earlier pool, whose records a cache may still name.
    const uint64_t m_Id;
};
