// HLRTThreadGroup: the engine threads the GI kit runs its solve on. A fixed
// number of "EnlightenWorker" threads sleep on their wake semaphore until
// Execute hands each a job, and signal done when it has finished. A worker
// whose thread could not be started has its job run on the calling thread,
// so Execute always returns.
#pragma once

#include <cstdint>

#include "Platform/GIKit/IThreadGroup.h"
#include "Platform/Host/Semaphore.h"
#include "Runtime/Memory/DynamicArray.h"

class Thread;

class HLRTThreadGroup : public Enlighten::IThreadGroup
{
public:
    static constexpr const char* kWorkerThreadName = "EnlightenWorker";

    explicit HLRTThreadGroup(int32_t threadCount);
    ~HLRTThreadGroup() override;
    HLRTThreadGroup(const HLRTThreadGroup&) = delete;
    HLRTThreadGroup& operator=(const HLRTThreadGroup&) = delete;

    void Release() override;
    // Stops the workers that run, then starts a fresh set.
    void Start() override;
    void Stop() override;
    int32_t GetNumThreads() const override { return m_ThreadCount; }
    void Execute(Enlighten::ThreadGroupJob* jobs) override;

    // The workers whose threads run.
    int32_t GetRunningWorkerCount() const;

protected:
    struct WorkerSlot
    {
        Thread* thread = nullptr;
        Enlighten::ThreadGroupJob* job = nullptr;
        // Made once per start and never re-made while the thread runs: each
        // signal releases exactly one wait (a job or the quit request).
        Semaphore wake;
        Semaphore done;
        bool running = false;
    };

    // Starts the worker's thread; a false answer leaves the worker's jobs to
    // the calling thread of Execute.
    virtual bool StartWorkerThread(Thread& thread, WorkerSlot& slot);

private:
    static void* WorkerLoop(void* slot);
    bool WorkerRuns(size_t index) const;

    int32_t m_ThreadCount;
    DynamicArray<Thread*> m_Threads;
    DynamicArray<WorkerSlot*> m_Slots;
};

// The group of the given size, its threads not yet started.
HLRTThreadGroup* CreateHLRTThreadGroup(int32_t threadCount);
