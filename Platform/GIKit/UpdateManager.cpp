// The kit's command queue, its worker thread and the solve's hand-over to
// the thread group.
#include "Platform/GIKit/UpdateManager.h"

#include <vector>

#include "Platform/GIKit/GeoMemory.h"

namespace Enlighten
{
namespace
{
// Each worker's share of a solve; one piece until systems take part.
class SystemSolveTask : public ThreadGroupTask
{
public:
    bool RunPiece(intptr_t /*workerParameter*/) override { return false; }
};
}  // namespace

void UpdateManagerWorker::Solve()
{
    if (m_ThreadGroup != nullptr && m_ThreadGroup->GetNumThreads() > 0)
    {
        SystemSolveTask task;
        std::vector<ThreadGroupJob> jobs(size_t(m_ThreadGroup->GetNumThreads()));
        // With four threads the jobs carry worker parameters 0 to 3 and share one task. Task and
        // jobs can live on this stack because Execute returns only when all jobs are done.
        for (size_t i = 0; i < jobs.size(); ++i)
            jobs[i] = ThreadGroupJob{&task, nullptr, intptr_t(i)};
        m_ThreadGroup->Execute(jobs.data());
    }
    m_RefreshRequest = 0;
    ++m_SolveCount;
}

void UpdateManagerWorker::Clear()
{
    m_Properties = UpdateManagerWorkerProperties();
    m_RefreshRequest = 0;
}

MultithreadCpuUpdateManager::MultithreadCpuUpdateManager(const UpdateManagerProperties& properties,
                                                         UpdateManagerThreading threading)
    : m_Properties(properties), m_Threading(threading), m_Worker(properties.m_ThreadGroup)
{
    // The group starts before the worker thread does, so the first queued solve finds it running.
    if (m_Properties.m_ThreadGroup != nullptr)
        m_Properties.m_ThreadGroup->Start();
    if (IsThreaded())
        m_WorkerThread = std::thread(&MultithreadCpuUpdateManager::RunCommands, this);
}

MultithreadCpuUpdateManager::~MultithreadCpuUpdateManager()
{
    if (m_WorkerThread.joinable())
    {
        {
            // Setting the flag under the mutex keeps the worker from missing it between testing
            // its condition and going to sleep.
            std::lock_guard<std::mutex> lock(m_QueueMutex);
            m_Quit = true;
        }
        m_QueueChanged.notify_all();
        // The worker finishes the remaining commands before it exits, and these may still use the
        // thread group, so the group is released only after the join.
        m_WorkerThread.join();
    }
    if (m_Properties.m_ThreadGroup != nullptr)
        m_Properties.m_ThreadGroup->Release();
}

void MultithreadCpuUpdateManager::Release()
{
    this->~MultithreadCpuUpdateManager();
    Geo::GeoAlignedFree(this);
}

void MultithreadCpuUpdateManager::Update()
{
    SendCommand(std::make_unique<WorkerFunctionCommand>(&UpdateManagerWorker::Solve));
}

// Waits only for what was queued before the call: with 5 queued and 3 executed it returns at 5,
// even if a sixth arrives meanwhile. A command must not call this on the worker thread, since its
// own count rises only after it returns.
void MultithreadCpuUpdateManager::FlushCommands()
{
    if (!IsThreaded())
        return;
    std::unique_lock<std::mutex> lock(m_QueueMutex);
    const uint64_t ticket = m_QueuedCount;
    m_QueueChanged.wait(lock, [&] { return m_ExecutedCount >= ticket; });
}

// The clear is itself queued, so commands sent earlier still run before it.
void MultithreadCpuUpdateManager::ClearAll()
{
    SendCommand(std::make_unique<WorkerFunctionCommand>(&UpdateManagerWorker::Clear));
    FlushCommands();
}

bool MultithreadCpuUpdateManager::SetWorkerProperties(const UpdateManagerWorkerProperties& properties)
{
    // NaN is refused too.
    if (!(properties.m_TimeSliceScale > 0.0f))
        return false;
    SendCommand(std::make_unique<WorkerFunctionParameterCommand<UpdateManagerWorkerProperties>>(
        &UpdateManagerWorker::SetWorkerProperties, properties));
    return true;
}

void MultithreadCpuUpdateManager::Refresh(int32_t request)
{
    SendCommand(std::make_unique<WorkerFunctionParameterCommand<int32_t>>(&UpdateManagerWorker::Refresh, request));
}

void MultithreadCpuUpdateManager::SendCommand(std::unique_ptr<Command> command)
{
    if (!IsThreaded())
    {
        command->Execute(m_Worker);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        m_Queue.push_back(std::move(command));
        ++m_QueuedCount;
    }
    // Flushing callers and the worker wait on the same condition variable, so waking just one
    // could miss the worker.
    m_QueueChanged.notify_all();
}

void MultithreadCpuUpdateManager::RunCommands()
{
    std::unique_lock<std::mutex> lock(m_QueueMutex);
    for (;;)
    {
        m_QueueChanged.wait(lock, [&] { return m_Quit || !m_Queue.empty(); });
        // The queue is run out before quitting, so nothing sent is lost.
        if (m_Queue.empty())
            return;
        std::unique_ptr<Command> command = std::move(m_Queue.front());
        m_Queue.pop_front();
        // Unlocked while the command runs, so other threads can keep queueing during a long solve.
        lock.unlock();
        command->Execute(m_Worker);
        command.reset();
        lock.lock();
        // Counted only after the command has run and been destroyed. Doing it under the mutex lets
        // a flushing thread see the worker state the command left.
        ++m_ExecutedCount;
        m_QueueChanged.notify_all();
    }
}
}  // namespace Enlighten
