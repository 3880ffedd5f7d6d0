// The GI kit's worker threads: start, hand-over of jobs, and stop.
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"

#include <pthread.h>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Threading/Thread.h"

// Runs one job per slot for the kit, on worker threads where they could be started and on the
// caller otherwise. Start makes a thread and a slot for each index, Execute fills the slots and
// wakes the workers, and Stop ends and deletes them. A slot's job belongs to the worker between
// the wake and the done signal and to the caller outside that span. A negative thread count
// becomes 0.
HLRTThreadGroup::HLRTThreadGroup(int32_t threadCount) : m_ThreadCount(threadCount < 0 ? 0 : threadCount) {}

HLRTThreadGroup::~HLRTThreadGroup() { Stop(); }

// Deletes the object itself, and the destructor joins the workers first; the caller must not touch
// the group afterwards.
void HLRTThreadGroup::Release() { LabelDeleteObject(this, kMemGIId); }

void HLRTThreadGroup::Start()
{
    Stop();
    m_Threads.resize_initialized(static_cast<size_t>(m_ThreadCount), nullptr);
    m_Slots.resize_initialized(static_cast<size_t>(m_ThreadCount), nullptr);
    for (int32_t index = 0; index < m_ThreadCount; ++index)
    {
        m_Threads[index] = LabelNewObject<Thread>(kMemGIId);
        m_Slots[index] = LabelNewObject<WorkerSlot>(kMemGIId);
    }
    PrintConsole("Setting up %d worker threads for Enlighten.\n", m_ThreadCount);
    for (int32_t index = 0; index < m_ThreadCount; ++index)
    {
        WorkerSlot& slot = *m_Slots[index];
        // The slot is filled before the thread starts, because WorkerLoop reads slot.thread at
        // once.
        slot.thread = m_Threads[index];
        slot.job = nullptr;
        slot.thread->SetName(kWorkerThreadName);
        slot.running = StartWorkerThread(*slot.thread, slot);
    }
}

bool HLRTThreadGroup::StartWorkerThread(Thread& thread, WorkerSlot& slot)
{
    thread.Run(WorkerLoop, &slot);
    // The loop only ends on a quit request, so a started thread still runs here.
    return thread.IsRunning();
}

void* HLRTThreadGroup::WorkerLoop(void* argument)
{
    WorkerSlot& slot = *static_cast<WorkerSlot*>(argument);
    Thread& thread = *slot.thread;
    thread.SetPriority(Thread::kBelowNormalPriority);
    PrintConsole("  Thread -> id: %lx -> priority: %d \n", static_cast<unsigned long>(pthread_self()),
                 static_cast<int>(thread.GetPriority()));
    while (!thread.IsQuitSignaled())
    {
        slot.wake.WaitForSignal();
        // Stop uses the same semaphore as Execute, so a woken worker checks for the quit request
        // before it looks for a job.
        if (thread.IsQuitSignaled())
            break;
        if (slot.job != nullptr)
            Enlighten::RunThreadGroupJob(*slot.job);
        // Cleared before done is signalled: from then on Execute may store the next job, which a
        // later clear would wipe out.
        slot.job = nullptr;
        slot.done.Signal();
    }
    return nullptr;
}

void HLRTThreadGroup::Execute(Enlighten::ThreadGroupJob* jobs)
{
    if (m_Slots.empty())
        return;
    MOXEL_ASSERT(jobs != nullptr);
    // The array needs one job per slot. With 4 slots and worker 2 not running, jobs 0, 1 and 3 are
    // handed out, job 2 runs below on the caller, and three done signals are awaited.
    for (size_t index = 0; index < m_Slots.size(); ++index)
    {
        if (!WorkerRuns(index))
            continue;
        WorkerSlot& slot = *m_Slots[index];
        slot.job = &jobs[index];
        // Reset comes before the wake, or a quick worker's done signal could be lost and the wait
        // below would not end.
        slot.done.Reset();
        slot.wake.Signal();
    }
    for (size_t index = 0; index < m_Slots.size(); ++index)
    {
        if (!WorkerRuns(index))
            Enlighten::RunThreadGroupJob(jobs[index]);
    }
    for (size_t index = 0; index < m_Slots.size(); ++index)
    {
        if (WorkerRuns(index))
            m_Slots[index]->done.WaitForSignal();
    }
}

// Stop leaves null slots in the array, so an Execute after it runs each job on the calling thread.
bool HLRTThreadGroup::WorkerRuns(size_t index) const { return m_Slots[index] != nullptr && m_Slots[index]->running; }

int32_t HLRTThreadGroup::GetRunningWorkerCount() const
{
    int32_t count = 0;
    for (size_t index = 0; index < m_Slots.size(); ++index)
        count += WorkerRuns(index) ? 1 : 0;
    return count;
}

void HLRTThreadGroup::Stop()
{
    for (WorkerSlot* slot : m_Slots)
    {
        if (slot == nullptr || !slot->running)
            continue;
        // Quit is set before the wake; a worker woken first could find no request and go back to
        // sleep, and WaitForExit would hang.
        slot->thread->SignalQuit();
        slot->wake.Signal();
        slot->thread->WaitForExit();
    }
    for (Thread*& thread : m_Threads)
    {
        if (thread != nullptr)
            LabelDeleteObject(thread, kMemGIId);
        thread = nullptr;
    }
    for (WorkerSlot*& slot : m_Slots)
    {
        if (slot != nullptr)
            LabelDeleteObject(slot, kMemGIId);
        slot = nullptr;
    }
}

HLRTThreadGroup* CreateHLRTThreadGroup(int32_t threadCount)
{
    return LabelNewObject<HLRTThreadGroup>(kMemGIId, threadCount);
}
