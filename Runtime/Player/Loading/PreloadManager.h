// PreloadManager: runs load and unload operations one at a time on the
// preload thread "MoxelPreload" and integrates them on the main thread in
// the order the thread took them, within a per-frame time budget that the
// thread's priority selects. Its mutex guards only the two operation lists
// and is never held while an operation performs or integrates.
#pragma once

#include <atomic>
#include <cstdint>

#include "Platform/Host/Semaphore.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Threading/Thread.h"

class PreloadManagerOperation;

class PreloadManager
{
public:
    enum IntegrateFlags : int
    {
        kIntegrateStopping = 1,
        kIntegrateBlocking = 2,
    };

    // The thread's stack; sanitizer builds need several times more.
    static constexpr uint32_t kReleaseStackSize = 131072;
    static constexpr size_t kThreadTempAllocatorSize = 262144;
    static uint32_t GetThreadStackSize();

    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes a reference for the queue.
    void AddToQueue(PreloadManagerOperation* operation);
    // The player loop's call, once a frame.
    void UpdatePreloading();
    void WaitForAllOperationsToComplete();
    // Integrates what the thread has taken, then stops the thread; queued
    // operations are released unperformed.
    void Stop();
    void IntegrateStep(int flags);

    bool IsLoadingOrQueued();
    Thread::ThreadPriority GetThreadPriority() const { return m_Thread.GetPriority(); }
    void SetThreadPriority(Thread::ThreadPriority priority) { m_Thread.SetPriority(priority); }
    bool IsThreadRunning() const { return m_Thread.IsRunning(); }

private:
    static void* ThreadEntry(void* manager);
    void RunThread();
    void PerformNextOperation();
    void StartThreadIfNeeded();
    void FinishIntegration(PreloadManagerOperation& operation);
    // Whether the operation integration waits on has been performed.
    bool IsNextOperationPerformed();

    Thread m_Thread;
    Semaphore m_QueueSignal;
    Semaphore m_ThreadMayContinue;
    // Given each time the thread has performed an operation.
    Semaphore m_OperationPerformed;
    Mutex m_Mutex;
    DynamicArray<PreloadManagerOperation*> m_Queue;
    DynamicArray<PreloadManagerOperation*> m_Integrating;
    ScriptingDomainPtr m_ScriptingDomain = nullptr;
    std::atomic<bool> m_Stopping{false};
};

// Milliseconds of integration per frame for a thread priority.
int32_t IntegrationBudgetForPriority(int32_t priority);

// Created on first use; the thread starts when something is queued.
PreloadManager& GetPreloadManager();
// Null before first use and after deletion.
PreloadManager* GetPreloadManagerPtr();
void DeletePreloadManager();
