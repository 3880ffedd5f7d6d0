// JobRecordPool: where the job queue takes its records and gives them back.
// Records are recycled through two lock-free free lists (jobs, and links
// each still holding a group) and never returned to the memory hub while the
// queue lives: racing threads may still read a record they saw a moment ago.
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
    JobRecordPool() = default;
    ~JobRecordPool();
    JobRecordPool(const JobRecordPool&) = delete;
    JobRecordPool& operator=(const JobRecordPool&) = delete;

    // Null when memory runs out.
    JobNode* TakeNode();
    // A link holding its group; null when memory runs out.
    JobGroupLink* TakeLinkWithGroup();
    // A link with no group (the group queue's first dummy).
    JobGroupLink* NewLink();

    void RecycleNodes(JobNode* first, JobNode* last) { m_FreeNodes.PushChain(first, last); }
    void RecycleLink(JobGroupLink* link) { m_FreeLinks.Push(link); }

private:
    struct BlockHeader;

    template <class T>
    T* NewRecord();

    AtomicStack<JobNode> m_FreeNodes;
    AtomicStack<JobGroupLink> m_FreeLinks;
    std::atomic<BlockHeader*> m_AllBlocks{nullptr};
};
