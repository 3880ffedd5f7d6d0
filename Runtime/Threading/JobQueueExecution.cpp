// JobQueue: running jobs, claiming groups, and the waits that help.
#include "Runtime/Threading/JobQueue.h"

#include <sched.h>

#include "Runtime/Threading/AtomicOps.h"

namespace
{
JobNode* FirstOf(AtomicWord128 state) { return reinterpret_cast<JobNode*>(static_cast<uintptr_t>(LowHalf(state))); }

// Low 32 bits of a group version, as fences hold them.
uint32_t FenceBits(uint64_t version) { return static_cast<uint32_t>(version); }
} // namespace

bool JobQueue::RunOneJob() { return ExecutePendingJob() || ExecuteQueuedGroup(); }

bool JobQueue::ExecutePendingJob()
{
    JobNode* node = m_Pending.Pop();
    if (node == nullptr)
        return false;
    // The group cannot finish while this job has not run, so its version is still the running one.
    ExecuteJob(node, node->group->Version() + 1, 1);
    return true;
}

bool JobQueue::ExecuteJob(JobNode* node, uint64_t finishingVersion, uint32_t decrement)
{
    JobGroup* group = node->group;
    if (group->dependency.group != nullptr)
        WaitForDependency(group->dependency);

    if ((node->index & JobNode::kIndexed) != 0)
        node->function.indexed(node->userData, node->index & ~JobNode::kIndexed);
    else
        node->function.plain(node->userData);

    // After this, unless this job finished the group, the group may be
    // recycled by others at any moment: it is not touched again.
    const uint32_t remaining = group->remaining.fetch_sub(decrement) - decrement;
    const bool finished = (remaining & ~JobGroup::kQueued) == 0;
    if (finished)
    {
        if (group->combine != nullptr)
            group->combine(group->combineData);
        // The final version releases the waiters. While the group queue still
        // holds the link, whoever dequeues it may re-attach it meanwhile and
        // recycles it once this version is stored; otherwise it is ours.
        AtomicWord128 expected = MakeAtomicWord128(0, finishingVersion - 1);
        AtomicCompareExchange128(&group->state, MakeAtomicWord128(0, finishingVersion), &expected);
        if (remaining == 0)
            m_Records.RecycleLink(group->link);
    }
    m_Records.RecycleNodes(node, node);
    return finished;
}

int JobQueue::ClaimAndRunGroup(JobGroup* group, AtomicWord128 expected, uint32_t decrement)
{
    JobNode* first = ClaimJobs(group, expected);
    if (first == nullptr)
    {
        if ((decrement & JobGroup::kQueued) != 0)
            ReleaseQueueReference(group);
        return 0;
    }
    const uint64_t finishingVersion = HighHalf(expected) + 2;
    JobNode* last = group->last;
    if (first == last)
    {
        ExecuteJob(first, finishingVersion, decrement);
        return 1;
    }
    // None of the group's jobs has run yet, so the count is the number of jobs.
    const uint32_t restCount = (group->remaining.load() & ~JobGroup::kQueued) - 1;
    m_Pending.PushChain(first->next.load(std::memory_order_relaxed), last);
    WakeWorkers(restCount);
    ExecuteJob(first, finishingVersion, decrement);
    return -1;
}

bool JobQueue::ExecuteQueuedGroup()
{
    JobGroupLink* link = m_GroupQueue.Dequeue();
    if (link == nullptr)
        return false;
    // The dequeued node carries the group now; the one enqueued stays in the queue.
    JobGroup* group = link->group.load(std::memory_order_relaxed);
    group->link = link;
    const AtomicWord128 state = AtomicLoadHalves(&group->state);
    if (FirstOf(state) != nullptr)
        ClaimAndRunGroup(group, state, JobGroup::kQueued | 1);
    else
        ReleaseQueueReference(group);
    return true;
}

void JobQueue::ReleaseQueueReference(JobGroup* group)
{
    // Adding bit 31 clears it.
    if (group->remaining.fetch_add(JobGroup::kQueued) + JobGroup::kQueued != 0)
        return;
    // The last job has counted itself but may not have stored the final version yet.
    while ((group->Version() & 1) != 0)
        sched_yield();
    m_Records.RecycleLink(group->link);
}

void JobQueue::MoveQueuedGroupToPending()
{
    JobGroupLink* link = m_GroupQueue.Dequeue();
    if (link == nullptr)
        return;
    JobGroup* group = link->group.load(std::memory_order_relaxed);
    group->link = link;
    if (JobNode* first = ClaimJobs(group, AtomicLoadHalves(&group->state)))
        m_Pending.PushChain(first, group->last);
    ReleaseQueueReference(group);
}

JobNode* JobQueue::PopJobOfGroup(JobGroup* group, uint32_t fenceVersion)
{
    JobNode* found = nullptr;
    JobNode* heldFirst = nullptr;
    JobNode* heldLast = nullptr;
    uint32_t heldCount = 0;
    while (JobNode* node = m_Pending.Pop())
    {
        // Jobs on the pending stack belong to their group's running round,
        // so the version tells whether this is the round waited for.
        if (node->group == group && FenceBits(group->Version()) == fenceVersion - 1)
        {
            found = node;
            break;
        }
        node->next.store(nullptr, std::memory_order_relaxed);
        if (heldLast != nullptr)
            heldLast->next.store(node, std::memory_order_relaxed);
        else
            heldFirst = node;
        heldLast = node;
        ++heldCount;
    }
    if (heldFirst != nullptr)
    {
        m_Pending.PushChain(heldFirst, heldLast);
        WakeWorkers(heldCount);
    }
    return found;
}

void JobQueue::HelpUntilComplete(JobGroup* group, uint32_t fenceVersion)
{
    AtomicWord128 state = AtomicLoadHalves(&group->state);
    // Scheduled but not taken: claim it here.
    if (FenceBits(HighHalf(state)) == fenceVersion - 2 && ClaimAndRunGroup(group, state, 1) == 1)
        return;
    // Taken and running: run its jobs from the pending stack, or let the
    // threads running them get on.
    // Jobs that are running usually end within microseconds: spin first,
    // and only a long wait gives the processor away.
    constexpr int kSpinRounds = 4000;
    int idleRounds = 0;
    uint64_t version = group->Version();
    while (FenceBits(version) == fenceVersion - 1)
    {
        if (JobNode* node = PopJobOfGroup(group, fenceVersion))
        {
            if (ExecuteJob(node, version + 1, 1))
                return;
        }
        else if (++idleRounds < kSpinRounds)
        {
            CpuRelax();
        }
        else
        {
            sched_yield();
        }
        version = group->Version();
    }
}

void JobQueue::WaitForGroup(JobGroup* group, uint32_t fenceVersion)
{
    if (group != nullptr)
        HelpUntilComplete(group, fenceVersion);
    if (m_WorkerCount == 0)
        MoveQueuedGroupToPending();
}
