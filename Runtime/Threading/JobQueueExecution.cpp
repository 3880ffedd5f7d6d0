// JobQueue: running jobs, claiming groups, and the waits that help.
#include "Runtime/Threading/JobQueue.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "Runtime/Threading/AsymmetricBarrier.h"
#include "Runtime/Threading/AtomicOps.h"

namespace
{
JobNode* FirstOf(AtomicWord128 state) { return reinterpret_cast<JobNode*>(static_cast<uintptr_t>(LowHalf(state))); }

// Low 32 bits of a group version, as fences hold them.
uint32_t FenceBits(uint64_t version) { return static_cast<uint32_t>(version); }
} // namespace

namespace
{
// A deque entry is a job, or (low bit set) a group handed out as a whole.
// Both records are 16-byte aligned.
constexpr uintptr_t kGroupEntry = 1;

uintptr_t GroupEntry(JobGroup* group) { return reinterpret_cast<uintptr_t>(group) | kGroupEntry; }

// Where a thief starts its round of the other deques, so that thieves spread.
thread_local uint32_t t_StealStart = 0;
// The owner progress a thief saw at its last look at each deque.
thread_local uint32_t t_SeenOwnerProgress[JobQueue::kMaxWorkers + JobQueue::kOtherThreadDeques] = {};

// Where threads waiting long for a group sleep: one of a few places chosen
// by the group's address, shared by the groups that meet there.
struct SleepPlace
{
    std::mutex mutex;
    std::condition_variable changed;
};
constexpr size_t kSleepPlaces = 64;
SleepPlace g_SleepPlaces[kSleepPlaces];

SleepPlace& SleepPlaceOf(const JobGroup* group)
{
    return g_SleepPlaces[(reinterpret_cast<uintptr_t>(group) / alignof(JobGroup)) % kSleepPlaces];
}
} // namespace

void JobQueue::WakeSleepers(JobGroup* group)
{
    SleepPlace& place = SleepPlaceOf(group);
    // Taken so that a sleeper between its last look and its sleep cannot miss this.
    { std::lock_guard<std::mutex> lock(place.mutex); }
    place.changed.notify_all();
}

void JobQueue::SleepWhileRunning(JobGroup* group, uint32_t fenceVersion)
{
    // Not for long: the jobs waited for may still have to be found by this
    // thread when every other thread waits too.
    constexpr std::chrono::milliseconds kLongestSleep{1};
    SleepPlace& place = SleepPlaceOf(group);
    group->sleepers.fetch_add(1);
    AsymmetricHeavyBarrier();
    {
        std::unique_lock<std::mutex> lock(place.mutex);
        // Looked at after counting as a sleeper: a job finishing the group
        // from now on sees the count and wakes this thread.
        if (FenceBits(group->Version()) == fenceVersion - 1)
            place.changed.wait_for(lock, kLongestSleep);
    }
    group->sleepers.fetch_sub(1);
}

bool JobQueue::RunOneJob()
{
    const uintptr_t entry = TakeWork(false);
    if (entry == 0)
        return false;
    RunEntry(entry);
    return true;
}

uintptr_t JobQueue::TakeWork(bool patient)
{
    if (JobWorkDeque* own = LocalDeque())
    {
        if (const uintptr_t entry = own->Pop())
            return entry;
    }
    if (const uintptr_t entry = StealEntry(patient))
        return entry;
    if (JobNode* node = m_Pending.Pop())
        return reinterpret_cast<uintptr_t>(node);
    if (JobGroup* group = DequeueGroup())
        return GroupEntry(group);
    return 0;
}

void JobQueue::RunEntry(uintptr_t entry)
{
    if ((entry & kGroupEntry) != 0)
    {
        RunQueuedGroup(reinterpret_cast<JobGroup*>(entry & ~kGroupEntry));
        return;
    }
    JobNode* node = reinterpret_cast<JobNode*>(entry);
    // The group cannot finish while this job has not run, so its version is still the running one.
    ExecuteJob(node, node->Group()->Version() + 1, 1);
}

uintptr_t JobQueue::StealEntry(bool patient)
{
    const int32_t count = m_DequesInUse.load();
    if (count == 0)
        return 0;
    JobWorkDeque* own = LocalDeque();
    const uint32_t start = t_StealStart++;
    for (int32_t i = 0; i < count; ++i)
    {
        const uint32_t index = (start + static_cast<uint32_t>(i)) % static_cast<uint32_t>(count);
        JobWorkDeque& victim = m_Deques[index];
        if (&victim == own || victim.LooksEmpty())
            continue;
        // A group costs its owner a trip of its records between processor
        // caches when another thread runs it: worth it only when the owner
        // is held up, which it is when it made no progress since this
        // thread's last look. The jobs of a group already taken apart are
        // there to be shared.
        const uint32_t progress = victim.OwnerProgress();
        const bool ownerHeldUp = progress == t_SeenOwnerProgress[index];
        t_SeenOwnerProgress[index] = progress;
        const bool takeGroups = !patient || ownerHeldUp;
        if (const uintptr_t entry =
                victim.StealIf([takeGroups](uintptr_t found) { return takeGroups || (found & kGroupEntry) == 0; }))
        {
            // A victim with work is tried first next time.
            t_StealStart = start;
            return entry;
        }
    }
    return 0;
}

void JobQueue::PushJobs(JobNode* first, JobNode* last)
{
    if (JobWorkDeque* own = LocalDeque())
    {
        own->NoteOwnerProgress();
        for (JobNode* node = first;;)
        {
            // Read first: once pushed, the job may run and be recycled at once.
            JobNode* next = node == last ? nullptr : node->next.load(std::memory_order_relaxed);
            if (!own->Push(reinterpret_cast<uintptr_t>(node)))
                break;
            if (next == nullptr)
                return;
            first = node = next;
        }
    }
    m_Pending.PushChain(first, last);
}

void JobQueue::PushQueuedGroup(JobGroup* group)
{
    JobWorkDeque* own = LocalDeque();
    if (own != nullptr)
        own->NoteOwnerProgress();
    if (own == nullptr || !own->Push(GroupEntry(group)))
        m_GroupQueue.Enqueue(group->link);
}

bool JobQueue::ExecutePendingJob()
{
    JobNode* node = m_Pending.Pop();
    if (node == nullptr)
        return false;
    RunEntry(reinterpret_cast<uintptr_t>(node));
    return true;
}

bool JobQueue::ExecuteJob(JobNode* node, uint64_t finishingVersion, uint32_t decrement)
{
    JobGroup* group = node->Group();
    if (JobWorkDeque* own = LocalDeque())
        own->NoteOwnerProgress();
    if (group->dependency.group != nullptr)
        WaitForDependency(group->dependency);

    if ((node->index & JobNode::kIndexed) != 0)
    {
        // Whenever this thread has nothing left for thieves, it hands out
        // the indices after the next one, in halves; while it has, it runs
        // them itself and counts them against the group at once, sparing
        // the group's count a trip between processors per index.
        JobWorkDeque* own = LocalDeque();
        const uint32_t first = node->index & ~JobNode::kIndexed;
        uint32_t end = node->end;
        for (uint32_t index = first; index < end; ++index)
        {
            if (end - index > 1 && (own == nullptr || own->LooksEmpty()))
                end = SplitIndexRange(node, index, end);
            node->function.indexed(node->userData, index);
        }
        decrement += end - first - 1;
    }
    else
    {
        node->function.plain(node->userData);
    }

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
        // Nobody else changes a running group's state (its jobs are taken),
        // so the version is simply stored; a sleeper counted itself and then
        // passed the heavy barrier before it looks at the version.
        AtomicStoreHighHalf(&group->state, finishingVersion);
        AsymmetricLightBarrier();
        if (group->sleepers.load() != 0)
            WakeSleepers(group);
        if (remaining == 0)
            m_Records.RecycleLink(group->link);
    }
    m_Records.RecycleNodes(node, node);
    return finished;
}

uint32_t JobQueue::SplitIndexRange(JobNode* node, uint32_t next, uint32_t end)
{
    // A piece per worker, so that each thief reaches its share in one steal;
    // the farthest piece is handed out first, as thieves take the oldest.
    const uint32_t rest = end - next - 1;
    const uint32_t pieces = std::min(rest, std::max<uint32_t>(2, static_cast<uint32_t>(m_WorkerCount)));
    uint32_t handedOut = 0;
    for (uint32_t piece = pieces; piece > 0 && end - next > 1; --piece)
    {
        JobNode* upper = m_Records.TakeNode();
        if (upper == nullptr)
            break;
        const uint32_t begin = next + 1 + static_cast<uint32_t>(uint64_t{rest} * (piece - 1) / pieces);
        upper->function = node->function;
        upper->userData = node->userData;
        upper->index = begin | JobNode::kIndexed;
        upper->end = end;
        upper->group.store(node->Group(), std::memory_order_relaxed);
        upper->next.store(nullptr, std::memory_order_relaxed);
        PushJobs(upper, upper);
        handedOut += end - begin;
        end = begin;
    }
    WakeWorkers(handedOut);
    return end;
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
        return ExecuteJob(first, finishingVersion, decrement) ? 1 : -1;
    // None of the group's jobs has run yet, so the count is the number of jobs.
    const uint32_t restCount = (group->remaining.load() & ~JobGroup::kQueued) - 1;
    PushJobs(first->next.load(std::memory_order_relaxed), last);
    WakeWorkers(restCount);
    ExecuteJob(first, finishingVersion, decrement);
    return -1;
}

bool JobQueue::ExecuteQueuedGroup()
{
    JobGroup* group = DequeueGroup();
    if (group == nullptr)
        return false;
    RunQueuedGroup(group);
    return true;
}

JobGroup* JobQueue::DequeueGroup()
{
    JobGroupLink* link = m_GroupQueue.Dequeue();
    if (link == nullptr)
        return nullptr;
    // The dequeued node carries the group now; the one enqueued stays in the queue.
    JobGroup* group = link->group.load(std::memory_order_relaxed);
    group->link = link;
    return group;
}

void JobQueue::RunQueuedGroup(JobGroup* group)
{
    const AtomicWord128 state = AtomicLoadHalves(&group->state);
    if (FirstOf(state) != nullptr)
        ClaimAndRunGroup(group, state, JobGroup::kQueued | 1);
    else
        ReleaseQueueReference(group);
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
        if (node->Group() == group && FenceBits(group->Version()) == fenceVersion - 1)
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

JobNode* JobQueue::TakeJobOfGroup(JobGroup* group, uint32_t fenceVersion)
{
    // Jobs handed out belong to their group's running round, so the version
    // tells whether this is the round waited for.
    const auto ofGroup = [group, fenceVersion](uintptr_t entry)
    {
        return (entry & kGroupEntry) == 0 && reinterpret_cast<JobNode*>(entry)->Group() == group &&
               FenceBits(group->Version()) == fenceVersion - 1;
    };
    // This thread's own deque at both ends (the jobs handed out first are
    // often waited for first), then the oldest entries of the others'.
    JobWorkDeque* own = LocalDeque();
    if (own != nullptr)
    {
        if (const uintptr_t entry = own->PopIf(ofGroup))
            return reinterpret_cast<JobNode*>(entry);
    }
    const int32_t count = m_DequesInUse.load();
    for (int32_t i = 0; i < count; ++i)
    {
        JobWorkDeque& other = m_Deques[i];
        if (other.LooksEmpty())
            continue;
        if (const uintptr_t entry = other.StealIf(ofGroup))
            return reinterpret_cast<JobNode*>(entry);
    }
    return PopJobOfGroup(group, fenceVersion);
}

void JobQueue::ShareLocalWork()
{
    JobWorkDeque* own = LocalDeque();
    if (own == nullptr)
        return;
    uint32_t shared = 0;
    while (const uintptr_t entry = own->Pop())
    {
        if ((entry & kGroupEntry) != 0)
        {
            m_GroupQueue.Enqueue(reinterpret_cast<JobGroup*>(entry & ~kGroupEntry)->link);
        }
        else
        {
            JobNode* node = reinterpret_cast<JobNode*>(entry);
            m_Pending.Push(node);
        }
        ++shared;
    }
    if (shared != 0)
        WakeWorkers(shared);
}

void JobQueue::HelpUntilComplete(JobGroup* group, uint32_t fenceVersion)
{
    AtomicWord128 state = AtomicLoadHalves(&group->state);
    // Scheduled but not taken: claim it here. When the group is still the
    // newest entry of this thread's deque, the entry is taken too, so that
    // no other thread need touch the group again (the oldest entry too, as
    // when the jobs scheduled first are waited for first).
    if (FenceBits(HighHalf(state)) == fenceVersion - 2)
    {
        JobWorkDeque* own = LocalDeque();
        const uintptr_t entry = GroupEntry(group);
        const auto isEntry = [entry](uintptr_t found) { return found == entry; };
        const bool popped = own != nullptr && (own->PopIf(isEntry) != 0 || own->StealIf(isEntry) != 0);
        if (ClaimAndRunGroup(group, state, popped ? (JobGroup::kQueued | 1) : 1) == 1)
            return;
    }
    // Taken and running: run its jobs where they were handed out, or let the
    // threads running them get on.
    // Jobs that are running usually end within microseconds: spin first,
    // and only a long wait sleeps until the group's version changes.
    constexpr int kSpinRounds = 4000;
    int idleRounds = 0;
    uint64_t version = group->Version();
    while (FenceBits(version) == fenceVersion - 1)
    {
        if (JobNode* node = TakeJobOfGroup(group, fenceVersion))
        {
            if (ExecuteJob(node, version + 1, 1))
                return;
            idleRounds = 0;
        }
        else if (++idleRounds < kSpinRounds)
        {
            CpuRelax();
        }
        else
        {
            // The jobs waited for may lie under other work in a deque whose
            // owner waits too: put this thread's share where all can reach it.
            ShareLocalWork();
            SleepWhileRunning(group, fenceVersion);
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
