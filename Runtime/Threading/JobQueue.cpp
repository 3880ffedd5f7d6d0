// JobQueue: the workers' life, and how groups are made and handed to them.
#include "Runtime/Threading/JobQueue.h"

#include <sched.h>

#include <algorithm>
#include <bit>
#include <mutex>
#include <new>
#include <type_traits>

#include "Platform/Host/ProcessorCount.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Threading/AsymmetricBarrier.h"
#include "Runtime/Threading/AtomicOps.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
JobQueue* g_JobQueue = nullptr;
std::atomic<uint64_t> g_LastQueueId{0};

// The calling thread's deque and the queue it belongs to.
struct LocalDequeNote
{
    uint64_t queueId = 0;
    JobWorkDeque* deque = nullptr;
};
thread_local LocalDequeNote t_LocalDeque;

// A thread that ends gives its deque back to the queue only while that queue
// lives: the queue's destruction and the ends of threads take turns here.
std::mutex g_LiveQueueMutex;
JobQueue* g_LiveQueue = nullptr;
} // namespace

struct JobQueue::DequeReturnAtThreadEnd
{
    ~DequeReturnAtThreadEnd()
    {
        std::lock_guard<std::mutex> lock(g_LiveQueueMutex);
        if (g_LiveQueue != nullptr)
            g_LiveQueue->ReturnLocalDeque();
    }
};

JobQueue::JobQueue(int workerCount)
    : m_GroupQueue(&m_FirstDummy), m_WorkerSemaphore(std::clamp(workerCount, 0, kMaxWorkers)),
      m_Id(g_LastQueueId.fetch_add(1) + 1)
{
    const int wanted = std::clamp(workerCount, 0, kMaxWorkers);
    EnableAsymmetricBarrier();
    // Without workers all work stays on the shared lists, where each wait
    // moves one more queued group along.
    if (wanted > 0)
    {
        const int32_t count = wanted + kOtherThreadDeques;
        void* memory = LabelAlloc(sizeof(JobWorkDeque) * static_cast<size_t>(count), alignof(JobWorkDeque), kMemThread);
        if (memory != nullptr)
        {
            m_Deques = static_cast<JobWorkDeque*>(memory);
            for (int32_t i = 0; i < count; ++i)
                new (&m_Deques[i]) JobWorkDeque();
            m_FirstOtherThreadDeque = wanted;
            m_DequesInUse.store(wanted);
            static_assert(kOtherThreadDeques == 64, "one bit per deque for other threads");
            m_FreeOtherThreadDeques.store(~uint64_t{0});
        }
    }
    // A worker that could not be started (logged by Thread) is not counted,
    // so that waits know whether anyone else will run queued work.
    while (m_WorkerCount < wanted)
    {
        Thread& worker = m_Workers[m_WorkerCount];
        worker.SetName("MoxelWorker");
        worker.Run(WorkerLoop, this, 0, -1);
        if (!worker.IsRunning())
            break;
        ++m_WorkerCount;
    }
    // With no worker running, the work stays on the shared lists as without workers.
    if (m_WorkerCount == 0)
        m_FreeOtherThreadDeques.store(0);
    std::lock_guard<std::mutex> lock(g_LiveQueueMutex);
    g_LiveQueue = this;
}

JobQueue::~JobQueue()
{
    m_Quit.store(1);
    for (int i = 0; i < m_WorkerCount; ++i)
        m_WorkerSemaphore.Signal();
    for (int i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].WaitForExit(Thread::kWaitForExitSignalQuit);
    {
        std::lock_guard<std::mutex> lock(g_LiveQueueMutex);
        g_LiveQueue = nullptr;
    }
    // Entries left in the deques are records the pool frees.
    static_assert(std::is_trivially_destructible_v<JobWorkDeque>, "deques are freed without running destructors");
    LabelFree(m_Deques, kMemThread);
}

JobWorkDeque* JobQueue::LocalDeque()
{
    LocalDequeNote& note = t_LocalDeque;
    if (note.queueId == m_Id)
        return note.deque;
    note.queueId = m_Id;
    note.deque = TakeOtherThreadDeque();
    return note.deque;
}

void JobQueue::TakeWorkerDeque()
{
    const int32_t index = m_WorkersStarted.fetch_add(1);
    t_LocalDeque.queueId = m_Id;
    t_LocalDeque.deque = index < m_FirstOtherThreadDeque ? &m_Deques[index] : nullptr;
}

JobWorkDeque* JobQueue::TakeOtherThreadDeque()
{
    uint64_t free = m_FreeOtherThreadDeques.load();
    while (free != 0)
    {
        const uint64_t lowest = free & (~free + 1);
        if (!m_FreeOtherThreadDeques.compare_exchange_weak(free, free & ~lowest))
            continue;
        const int32_t index = m_FirstOtherThreadDeque + std::countr_zero(lowest);
        int32_t inUse = m_DequesInUse.load();
        while (inUse <= index && !m_DequesInUse.compare_exchange_weak(inUse, index + 1))
        {
        }
        // Made the first time only; destroyed, and so run, when the thread ends.
        thread_local DequeReturnAtThreadEnd atThreadEnd;
        static_cast<void>(atThreadEnd);
        return &m_Deques[index];
    }
    return nullptr;
}

void JobQueue::ReturnLocalDeque()
{
    LocalDequeNote& note = t_LocalDeque;
    if (note.queueId != m_Id || note.deque == nullptr)
        return;
    ShareLocalWork();
    const int64_t index = note.deque - m_Deques - m_FirstOtherThreadDeque;
    // Whatever the thread still does on its way out uses the shared lists.
    note.deque = nullptr;
    m_FreeOtherThreadDeques.fetch_or(uint64_t{1} << index);
}

void* JobQueue::WorkerLoop(void* data)
{
    JobQueue& queue = *static_cast<JobQueue*>(data);
    queue.TakeWorkerDeque();
    bool woken = false;
    while (queue.m_Quit.load() != 1)
    {
        uintptr_t entry = woken ? 0 : queue.TakeWork(true);
        if (entry == 0)
            entry = queue.SpinForWork(woken);
        if (entry == 0)
        {
            queue.m_WorkerSemaphore.Wait();
            woken = true;
            continue;
        }
        woken = false;
        // This worker turns busy: when that leaves nobody looking for work
        // while some sleep, one of them is woken to look, so workers join a
        // burst of work one after another rather than all at every schedule.
        if (queue.m_Spinning.load() == 0 && queue.m_WorkerSemaphore.HasSleepers())
            queue.WakeOneWorker();
        queue.RunEntry(entry);
    }
    return nullptr;
}

void JobQueue::SetWorkerPriority(Thread::ThreadPriority priority)
{
    for (int i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].SetPriority(priority);
}

uintptr_t JobQueue::SpinForWork(bool woken)
{
    // Long enough to bridge the gap between the jobs of a frame, short
    // enough that an idle engine sleeps soon. The first two workers to look
    // do so every couple of microseconds; the others only every ten or so,
    // or at once when several jobs are handed out together: workers all
    // looking often would steal the jobs their own threads were about to run
    // and keep the others' deques moving between processor caches. Yet they
    // stay awake: waking a sleeping worker takes tens of microseconds, as
    // long as a whole parallel loop, so a burst of parallel work soon after
    // this one finds them still looking. They yield the processor between
    // looks, so that on a busy machine they do not keep the threads with work
    // from running.
    constexpr int32_t kMaxFrequentLookers = 2;
    constexpr int kFrequentLooks = 48;
    constexpr int kPausesBetweenFrequentLooks = 64;
    constexpr int kRareLooks = 16;
    constexpr int kPausesBetweenRareLooks = 512;
    // Counted before the wake-up is marked as used, so that a scheduler sees
    // one or the other.
    const bool frequent = m_Spinning.fetch_add(1) < kMaxFrequentLookers;
    if (woken)
        m_Waking.store(0);
    const int looks = frequent ? kFrequentLooks : kRareLooks;
    uintptr_t entry = 0;
    for (int look = 0; look < looks && m_Quit.load(std::memory_order_relaxed) != 1; ++look)
    {
        entry = TakeWork(true);
        if (entry != 0)
            break;
        if (frequent)
        {
            for (int i = 0; i < kPausesBetweenFrequentLooks; ++i)
                CpuRelax();
        }
        else
        {
            sched_yield();
            PauseUntilBurst(kPausesBetweenRareLooks);
        }
    }
    m_Spinning.fetch_sub(1);
    if (entry != 0)
        return entry;
    // Work handed out while this worker counted as spinning woke nobody, and
    // its pusher did not wait for its push to be seen: after this barrier it
    // is, and it is looked for once more before sleeping, this time also
    // where an owner busy with other work may not come back to it soon.
    AsymmetricHeavyBarrier();
    return TakeWork(false);
}

void JobQueue::PauseUntilBurst(int pauses)
{
    constexpr int kPausesBetweenChecks = 16;
    const uint32_t bursts = m_Bursts.load(std::memory_order_relaxed);
    for (int i = 0; i < pauses && m_Bursts.load(std::memory_order_relaxed) == bursts; i += kPausesBetweenChecks)
    {
        for (int j = 0; j < kPausesBetweenChecks; ++j)
            CpuRelax();
    }
}

void JobQueue::WakeWorkers(uint32_t jobCount)
{
    if (jobCount == 0)
        return;
    // A plain increment: concurrent ones may merge, and any change will do.
    if (jobCount > 1)
        m_Bursts.store(m_Bursts.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    // The counts are read after the work was published (ordered by the
    // spinner's heavy barrier), so a spinner counted here has yet to make its
    // last look for work. Only the change from nobody looking wakes
    // workers; while some look, the workers that find work wake the next ones.
    AsymmetricLightBarrier();
    const int32_t spinning = m_Spinning.load();
    if (spinning == 0)
        WakeOneWorker();
    // A burst that finds workers asleep (the first parallel loop after a
    // stretch of serial work) would be run mostly by its own thread while
    // the wake-ups passed from worker to worker, tens of microseconds each:
    // the sleepers it can use beyond those looking are woken together.
    const int32_t helpers = static_cast<int32_t>(std::min(jobCount - 1, static_cast<uint32_t>(m_WorkerCount)));
    for (int32_t awake = std::max(spinning, 1); awake < helpers && m_WorkerSemaphore.HasSleepers(); ++awake)
        m_WorkerSemaphore.Signal();
}

void JobQueue::WakeOneWorker()
{
    // One wake-up at a time: until the woken worker counts itself as
    // spinning, it is the one that will look.
    if (m_Waking.load() == 0 && m_Waking.exchange(1) == 0)
        m_WorkerSemaphore.Signal();
}

JobGroup* JobQueue::AllocateGroup(int jobCount, const JobFence& dependency, bool indexRange)
{
    JobGroupLink* link = m_Records.TakeLinkWithGroup();
    if (link == nullptr)
        return nullptr;
    JobGroup* group = link->group.load(std::memory_order_relaxed);
    group->link = link;
    link->next.store(nullptr, std::memory_order_relaxed);

    JobNode* first = nullptr;
    JobNode* last = nullptr;
    const int nodeCount = indexRange ? 1 : jobCount;
    for (int i = 0; i < nodeCount; ++i)
    {
        JobNode* node = m_Records.TakeNode();
        if (node == nullptr)
        {
            if (first != nullptr)
                m_Records.RecycleNodes(first, last);
            m_Records.RecycleLink(link);
            return nullptr;
        }
        node->group.store(group, std::memory_order_relaxed);
        node->next.store(nullptr, std::memory_order_relaxed);
        if (last != nullptr)
            last->next.store(node, std::memory_order_relaxed);
        else
            first = node;
        last = node;
    }

    group->last = last;
    group->remaining.store(static_cast<uint32_t>(jobCount), std::memory_order_relaxed);
    group->combine = nullptr;
    group->combineData = nullptr;
    group->dependency = dependency;
    // A recycled group keeps its even version, so its old fences read as
    // complete. Nobody claims a finished group's jobs, so the first job is
    // stored alone; handing the group out publishes it.
    AtomicStoreLowHalf(&group->state, reinterpret_cast<uintptr_t>(first));
    return group;
}

JobNode* JobQueue::ClaimJobs(JobGroup* group, AtomicWord128 expected)
{
    JobNode* first = reinterpret_cast<JobNode*>(static_cast<uintptr_t>(LowHalf(expected)));
    if (first == nullptr)
        return nullptr;
    const AtomicWord128 taken = MakeAtomicWord128(0, HighHalf(expected) + 1);
    return AtomicCompareExchange128(&group->state, taken, &expected) ? first : nullptr;
}

JobFence JobQueue::ScheduleGroup(JobGroup* group, bool direct)
{
    // Read before the group is handed out: from then on it may finish and be
    // recycled at any moment.
    const AtomicWord128 state = AtomicLoadHalves(&group->state);
    const uint32_t jobCount = group->remaining.load();
    JobFence fence;
    fence.group = group;
    fence.version = static_cast<uint32_t>(HighHalf(state) + 2);

    if (direct)
    {
        JobNode* first = ClaimJobs(group, state);
        PushJobs(first, group->last);
    }
    else
    {
        // Not yet handed out, so no other thread counts on it.
        group->remaining.store(jobCount | JobGroup::kQueued, std::memory_order_relaxed);
        PushQueuedGroup(group);
    }
    WakeWorkers(jobCount);
    return fence;
}

void JobQueue::ScheduleGroups(JobGroup* first, JobGroup* last)
{
    uint32_t jobCount = 0;
    for (JobGroupLink* link = first->link;; link = link->next.load(std::memory_order_relaxed))
    {
        jobCount += link->group.load(std::memory_order_relaxed)->remaining.load() & ~JobGroup::kQueued;
        if (link == last->link)
            break;
    }
    m_GroupQueue.EnqueueChain(first->link, last->link);
    WakeWorkers(jobCount);
}

JobQueue* GetJobQueue() { return g_JobQueue; }

void CreateJobQueue()
{
    if (g_JobQueue != nullptr)
    {
        LogError("CreateJobQueue: the job queue already exists", __LINE__);
        return;
    }
    const int workerCount = std::min(GetProcessorCount() - 1, JobQueue::kMaxWorkers);
    g_JobQueue = LabelNewObject<JobQueue>(kMemThread, workerCount);
    if (g_JobQueue == nullptr)
        LogError("CreateJobQueue: out of memory; jobs will run on the threads that schedule them", __LINE__);
}

void DestroyJobQueue()
{
    // Cleared only after the workers are joined: jobs still running may wait or schedule.
    LabelDeleteObject(g_JobQueue, kMemThread);
    g_JobQueue = nullptr;
}

JobGroup* BeginJobGroup(JobFence& fence, int jobCount, const JobFence& dependency, bool indexRange)
{
    // Copied first: the dependency may be the very fence synced next.
    const JobFence waitFor = dependency;
    if (fence.group != nullptr)
        SyncJobFence(fence);
    if (g_JobQueue == nullptr)
    {
        LogError("Jobs were scheduled with no job queue; they run on the calling thread", __LINE__);
        return nullptr;
    }
    JobGroup* group = g_JobQueue->AllocateGroup(jobCount, waitFor, indexRange);
    if (group == nullptr)
        LogError("Out of memory for jobs; they run on the calling thread", __LINE__);
    return group;
}

int GetJobWorkerCount() { return g_JobQueue != nullptr ? g_JobQueue->GetWorkerCount() : 0; }
