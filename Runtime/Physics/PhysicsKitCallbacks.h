// The objects the physics manager hands to the kit at start-up: the
// allocator over the engine's "Physics" label, the error stream into the
// engine's log, the CPU dispatcher over the job queue, and the completion
// task that tells the main thread a scene's step is done.
#pragma once

#include <atomic>

#include "Platform/PhysicsKit/PxFoundation.h"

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
    // One job that runs the task and then releases it; not waited for.
    void submitTask(physx::PxBaseTask& task) override;
    physx::PxU32 getWorkerCount() const override;
};

class CompletionTask final : public physx::PxLightCpuTask
{
public:
    void run() override { m_Done.store(true); }
    const char* getName() const override { return "Completion Task"; }
    bool IsDone() const { return m_Done.load(); }
    void Reset() { m_Done.store(false); }
    // Runs pending jobs (or yields) on the calling thread until run.
    void Wait() const;

private:
    std::atomic<bool> m_Done{false};
};
