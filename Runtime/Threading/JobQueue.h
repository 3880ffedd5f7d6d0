// JobQueue: the process's pool of "MoxelWorker" threads and the lock-free
// lists through which jobs reach them. Jobs come in groups; a group is either
// handed out job by job, where every thread takes jobs one by one, or as a
// whole, where the thread that takes it claims the whole group. A loop's
// group is one job over all its indices, which the threads running it cut
// into pieces for the others as they go (see JobNode).
//
// With workers, every thread that schedules or runs jobs keeps its own work
// deque: what it hands out goes to the bottom of it, it takes its own work
// back from there, and idle threads steal from the top of the others' (a
// whole group only from an owner that seems held up, or before sleeping:
// an owner getting through its work runs its groups sooner itself). The
// shared lists (the pending stack of jobs and the group queue) take what a
// full deque or a thread without one cannot hold, the batches, and, without
// workers, all of the work.
//
// A thread waiting for a group helps: it claims the group if nobody has,
// runs its jobs from its own deque, the tops of the others' and the pending
// stack, and otherwise spins a little, then sleeps until the group's version
// changes (briefly, then it looks again). A worker that finds nothing keeps
// looking a little before it sleeps (often when it is one of the first two
// looking, else seldom and at once when several jobs are handed out
// together); new work wakes one sleeper when nobody looks and no wake-up is
// under way, and a worker that turns busy while nobody else looks wakes the
// next. Dependencies are enforced when a job runs: its thread first helps
// finish the dependency.
//
// Other areas schedule through JobScheduling.h; this class is for the
// scheduling front ends (JobScheduling, JobBatchDispatcher, JobFenceList) and
// for whoever sets the workers' priority.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Threading/AtomicQueue.h"
#include "Runtime/Threading/AtomicStack.h"
#include "Runtime/Threading/JobRecordPool.h"
#include "Runtime/Threading/JobRecords.h"
#include "Runtime/Threading/JobWorkDeque.h"
#include "Runtime/Threading/JobWorkerSemaphore.h"
#include "Runtime/Threading/Thread.h"

class JobQueue
{
public:
    static constexpr int kMaxWorkers = 128;
    // Deques for threads other than the workers, given back when those
    // threads end; threads past these use the shared lists.
    static constexpr int kOtherThreadDeques = 64;

    // Starts the workers at once.
    explicit JobQueue(int workerCount);
    // Stops the workers at their next check, even with work pending, and
    // frees every record.
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    int GetWorkerCount() const { return m_WorkerCount; }
    void SetWorkerPriority(Thread::ThreadPriority priority);

    // A group of jobCount chained jobs (1 or more) for the caller to fill in,
    // run only after dependency is complete; no combine function. As one
    // index range, the group holds a single indexed job for the caller to
    // give all jobCount indices. Null when memory runs out.
    JobGroup* AllocateGroup(int jobCount, const JobFence& dependency, bool indexRange);
    // Hands a filled group to the threads (straight onto the pending stack
    // when direct) and answers its fence.
    JobFence ScheduleGroup(JobGroup* group, bool direct);
    // Hands groups first..last, chained through their links' next and marked
    // queued, to the workers in one step.
    void ScheduleGroups(JobGroup* first, JobGroup* last);

    // Returns once the group has reached fenceVersion, running its jobs (and
    // those of its dependencies) meanwhile. Without workers it also moves one
    // queued group onto the pending stack, so queued work moves on through
    // later waits.
    void WaitForGroup(JobGroup* group, uint32_t fenceVersion);
    // Runs one pending job or one queued group; answers whether there was one.
    bool RunOneJob();
    // Whether the calling thread has a deque of its own (taken on its first
    // use of the queue): every thread has while, besides the workers, fewer
    // than kOtherThreadDeques threads that have one are still running.
    bool CallingThreadHasOwnDeque() { return LocalDeque() != nullptr; }

private:
    // Gives a thread's deque back when the thread ends.
    struct DequeReturnAtThreadEnd;

    static void* WorkerLoop(void* queue);

    // Looks for work for a short while, often when few workers look already,
    // else seldom; answers the work found (a deque entry), or 0. The worker
    // counts as spinning while it looks, so schedulers need not wake it.
    uintptr_t SpinForWork(bool woken);
    // Pauses the processor that many times, or until several jobs are
    // handed out at once.
    void PauseUntilBurst(int pauses);
    bool ExecutePendingJob();
    bool ExecuteQueuedGroup();
    // The calling thread's deque, made its own on first use; null without
    // workers or when every deque is taken.
    JobWorkDeque* LocalDeque();
    // A worker's deque: the next of the workers' own, by starting order.
    void TakeWorkerDeque();
    // A free deque of those for other threads, to be given back when the
    // calling thread ends; null when every one is taken.
    JobWorkDeque* TakeOtherThreadDeque();
    // At the end of a thread other than a worker: its deque's work goes to
    // the shared lists, where the workers run it, and the deque is free for
    // threads to come.
    void ReturnLocalDeque();
    // Hands the jobs first..last out one by one: to the calling thread's
    // deque while it has room, the rest onto the pending stack.
    void PushJobs(JobNode* first, JobNode* last);
    // Hands a group, already marked queued, out as a whole.
    void PushQueuedGroup(JobGroup* group);
    // Work to run from anywhere, as a deque entry (see RunEntry); 0 when
    // there is none. A patient taker leaves the groups in another thread's
    // deque to their owner while the owner gets through its work.
    uintptr_t TakeWork(bool patient);
    // An entry stolen from another thread's deque, or 0.
    uintptr_t StealEntry(bool patient);
    // A queued group off the group queue, with its link re-attached; null
    // when the queue is empty.
    JobGroup* DequeueGroup();
    // Runs a deque entry: a job, or a queued group to claim.
    void RunEntry(uintptr_t entry);
    // A queued group taken off a deque or the group queue: claims and runs it
    // if its jobs are still there, else drops the queue's hold on it.
    void RunQueuedGroup(JobGroup* group);
    // A job of the group's running round from the calling thread's deque,
    // the tops of the other deques or the pending stack; null when none.
    JobNode* TakeJobOfGroup(JobGroup* group, uint32_t fenceVersion);
    // Moves what the calling thread's deque holds onto the shared lists, so
    // that every waiting thread can reach it: what a long wait does, since
    // the jobs it waits for may lie under work of other groups there.
    void ShareLocalWork();
    // A long wait: sleeps until the group's version changes from running,
    // or a moment has passed.
    void SleepWhileRunning(JobGroup* group, uint32_t fenceVersion);
    void WakeSleepers(JobGroup* group);
    // Runs one job; answers whether it finished its group.
    bool ExecuteJob(JobNode* node, uint64_t finishingVersion, uint32_t decrement);
    // Hands the upper halves of an indexed job's indices after next, up to
    // end, out as jobs of their own until only next is left (or records run
    // out); answers the end of the indices the job keeps.
    uint32_t SplitIndexRange(JobNode* node, uint32_t next, uint32_t end);
    // Takes the group's untaken jobs if its state is still expected: the
    // first of them, or null when someone else took them.
    JobNode* ClaimJobs(JobGroup* group, AtomicWord128 expected);
    // 1: claimed the group and finished it with its first job; -1: claimed,
    // ran the first job while the rest were handed out; 0: someone else had
    // them.
    int ClaimAndRunGroup(JobGroup* group, AtomicWord128 expected, uint32_t decrement);
    // The part of a wait that helps: claims or runs jobs of the group until
    // it is complete.
    void HelpUntilComplete(JobGroup* group, uint32_t fenceVersion);
    // A job whose dependency is unfinished helps finish it first.
    void WaitForDependency(const JobFence& dependency) { HelpUntilComplete(dependency.group, dependency.version); }
    JobNode* PopJobOfGroup(JobGroup* group, uint32_t fenceVersion);
    void MoveQueuedGroupToPending();
    // The group queue no longer holds the group's link: the link is recycled
    // once the group is also finished.
    void ReleaseQueueReference(JobGroup* group);
    // Called after jobCount jobs were handed out.
    void WakeWorkers(uint32_t jobCount);
    void WakeOneWorker();

    // Declared first so that it is destroyed last, after the workers are joined.
    JobRecordPool m_Records;
    AtomicStack<JobNode> m_Pending;
    // The group queue's first dummy; it circulates as a link like any other.
    JobGroupLink m_FirstDummy;
    AtomicQueue<JobGroupLink, JobGroup*, &JobGroupLink::group> m_GroupQueue;
    JobWorkerSemaphore m_WorkerSemaphore;
    std::atomic<int32_t> m_Spinning{0};
    // 1 from a wake-up until the woken worker counts as spinning.
    std::atomic<int32_t> m_Waking{0};
    std::atomic<int32_t> m_Quit{0};
    // Changes whenever several jobs are handed out at once; rare lookers
    // watch it. On a line of its own, which only such hand-outs write.
    alignas(64) std::atomic<uint32_t> m_Bursts{0};
    int m_WorkerCount = 0;
    // Told apart from any earlier queue, so a thread's note of its deque in
    // a destroyed queue is never used.
    const uint64_t m_Id;
    // The workers' deques, then those for other threads.
    JobWorkDeque* m_Deques = nullptr;
    int32_t m_FirstOtherThreadDeque = 0;
    std::atomic<int32_t> m_WorkersStarted{0};
    // Bit i: the i-th deque for other threads is free.
    std::atomic<uint64_t> m_FreeOtherThreadDeques{0};
    // The deques from the first up to this one are the only ones that may
    // hold work; thieves look at no others.
    std::atomic<int32_t> m_DequesInUse{0};
    Thread m_Workers[kMaxWorkers];
};

// The queue made by CreateJobQueue; null before it and after DestroyJobQueue.
JobQueue* GetJobQueue();

// How every scheduling call starts: syncs what the caller's fence held, then
// makes a group of jobCount (1 or more) jobs run after dependency, as one
// index range when asked (see JobQueue::AllocateGroup). Null (logged) when
// there is no queue or memory runs out: the caller then runs the jobs itself.
JobGroup* BeginJobGroup(JobFence& fence, int jobCount, const JobFence& dependency, bool indexRange = false);
