// The records the job queue moves between its lock-free lists: a job
// (JobNode), a group of jobs waited for through one fence (JobGroup), and the
// link that carries a group through the group queue and the free lists
// (JobGroupLink). Internal to the job queue.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Threading/AtomicOps128.h"
#include "Runtime/Threading/JobFence.h"

struct JobNode
{
    // Bit 31 of the index word: the job is indexed, called as
    // function.indexed(user data, index) for every index from bits 0-30 up
    // to end; clear: function.plain. The thread that runs an indexed job
    // hands the upper half of its indices out as a job of their own, again
    // and again until one index is left, whenever it has no other work for
    // thieves: a thief takes half of what is left in one steal.
    static constexpr uint32_t kIndexed = 0x80000000u;

    std::atomic<JobNode*> next{nullptr};
    union
    {
        JobFunc plain;
        JobForEachFunc indexed;
    } function{nullptr};
    void* userData = nullptr;
    uint32_t index = 0;
    uint32_t end = 0;
    // Atomic because a thread looking for its own group's jobs reads it on
    // entries another thread may take and recycle meanwhile.
    std::atomic<JobGroup*> group{nullptr};

    JobGroup* Group() const { return group.load(std::memory_order_relaxed); }
};

struct JobGroupLink
{
    std::atomic<JobGroupLink*> next{nullptr};
    std::atomic<JobGroup*> group{nullptr};
};

struct alignas(16) JobGroup
{
    // Bit 31 of the remaining count: the group queue still holds the group's
    // link, and the one who dequeues it clears the bit and may recycle it.
    static constexpr uint32_t kQueued = 0x80000000u;

    // (first job not yet taken, version). The version is even while the
    // group is idle or finished, odd while its jobs are taken and running.
    volatile AtomicWord128 state = 0;
    std::atomic<uint32_t> remaining{0};
    JobNode* last = nullptr;
    JobCombineFunc combine = nullptr;
    void* combineData = nullptr;
    JobGroupLink* link = nullptr;
    JobFence dependency;
    // Threads blocked until the version changes; the job that finishes the
    // group wakes them when there are any.
    std::atomic<uint32_t> sleepers{0};

    JobNode* FirstNode() const
    {
        return reinterpret_cast<JobNode*>(static_cast<uintptr_t>(AtomicLoadLowHalf(&state)));
    }
    uint64_t Version() const { return AtomicLoadHighHalf(&state); }
};

// Fence versions are the low 32 bits of a group version, compared so that
// they stay ordered across wrap-around.
inline bool JobVersionReached(uint64_t groupVersion, uint32_t fenceVersion)
{
    return static_cast<int32_t>(static_cast<uint32_t>(groupVersion) - fenceVersion) >= 0;
}
