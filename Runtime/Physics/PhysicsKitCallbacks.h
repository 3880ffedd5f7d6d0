// The objects the physics manager hands to the kit at start-up: the
// allocator over the engine's "Physics" label, the error stream into the
// engine's log, the CPU dispatcher over the job queue, and the completion
// task that tells the main thread a scene's step is done.
#pragma once

#include <atomic>

#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxScene.h"

class NovodexAllocator final : public physx::PxAllocatorCallback
{
public:
    void* allocate(size_t size, const char* typeName, const char* filename, int line) override;
    void deallocate(void* ptr) override;
};

class ErrorStream final : public physx::PxErrorCallback
{
public:
    // Debug and performance warnings are dropped, debug information is a
    // plain log, everything else an error at the kit's file and line.
    void reportError(physx::PxErrorCode::Enum code, const char* message, const char* file, int line) override;
};

class PhysxJobDispatcher final : public physx::PxCpuDispatcher
{
public:
    // While one lives, tasks submitted from its thread run there before
    // submitTask returns: for a caller that would only wait for them.
    class CallerRunsTasks
    {
    public:
        CallerRunsTasks();
        ~CallerRunsTasks();
        CallerRunsTasks(const CallerRunsTasks&) = delete;
        CallerRunsTasks& operator=(const CallerRunsTasks&) = delete;

    private:
        bool m_Outer;
    };

    // One job that runs the task and then releases it; not waited for.
    void submitTask(physx::PxBaseTask& task) override;
    physx::PxU32 getWorkerCount() const override;
};

// Done once released, the last thing the thread that ran it does with it,
// so its owner may free it as soon as IsDone.
class CompletionTask final : public physx::PxLightCpuTask
{
public:
    void run() override {}
    void release() override { m_Done.store(true, std::memory_order_release); }
    const char* getName() const override { return "Completion Task"; }
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    void Reset() { m_Done.store(false); }
    // Runs pending jobs (or yields) on the calling thread until released.
    void Wait() const;
    // One step of the scene with this task as its completion, waited for.
    // A step is one task that the caller would only wait for, so it runs on
    // the calling thread rather than being handed to a worker.
    void SimulateAndWait(physx::PxScene& scene, physx::PxReal elapsedTime);

private:
    std::atomic<bool> m_Done{false};
};
