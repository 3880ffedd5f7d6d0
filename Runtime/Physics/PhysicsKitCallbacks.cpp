/*
 * Connects the kit's memory, error and task callbacks to the engine's own services. A submitted
 * task goes to the job queue, or runs at once if its thread holds a CallerRunsTasks.
 * SimulateAndWait uses that second path for a scene step and then waits until its completion task
 * is released.
 */
#include "Runtime/Physics/PhysicsKitCallbacks.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr size_t kKitAlignment = 16;

// One flag per thread, so tasks submitted from other threads still go to the queue.
thread_local bool t_CallerRunsTasks = false;

// A task's release is its last touch by this thread: the kit's tasks signal
// their end there, and their owners may free them from then on.
void RunKitTask(void* userData)
{
    auto* task = static_cast<physx::PxBaseTask*>(userData);
    task->run();
    task->release();
}
}  // namespace

void* NovodexAllocator::allocate(size_t size, const char*, const char*, int line)
{
    return LabelAlloc(size, kKitAlignment, kMemPhysicsId, 0, "", line);
}

void NovodexAllocator::deallocate(void* ptr) { LabelFree(ptr, kMemPhysicsId); }

void ErrorStream::reportError(physx::PxErrorCode::Enum code, const char* message, const char* file, int line)
{
    if (code == physx::PxErrorCode::eDEBUG_WARNING || code == physx::PxErrorCode::ePERF_WARNING)
        return;
    const int mode = code == physx::PxErrorCode::eDEBUG_INFO ? kLogModeLog : kLogModeError;
    LogMessage(message, 0, file, line, mode);
}

// Remembers the earlier value, so that nested scopes restore it correctly.
PhysxJobDispatcher::CallerRunsTasks::CallerRunsTasks() : m_Outer(t_CallerRunsTasks) { t_CallerRunsTasks = true; }

PhysxJobDispatcher::CallerRunsTasks::~CallerRunsTasks() { t_CallerRunsTasks = m_Outer; }

void PhysxJobDispatcher::submitTask(physx::PxBaseTask& task)
{
    if (t_CallerRunsTasks)
        return RunKitTask(&task);
    JobFence fence;
    ScheduleJob(fence, &RunKitTask, &task);
}

physx::PxU32 PhysxJobDispatcher::getWorkerCount() const { return static_cast<physx::PxU32>(GetJobWorkerCount()); }

void CompletionTask::Wait() const
{
    // Runs other jobs while waiting, so the thread helps with work the step may depend on.
    while (!IsDone())
        RunPendingJobOrYield();
}

void CompletionTask::SimulateAndWait(physx::PxScene& scene, physx::PxReal elapsedTime)
{
    // Must come before simulate, or the last step's done flag would end the wait at once.
    Reset();
    {
        // The inner scope ends before Wait, so jobs run there submit their tasks normally.
        PhysxJobDispatcher::CallerRunsTasks callerRuns;
        scene.simulate(elapsedTime, this);
    }
    Wait();
}
