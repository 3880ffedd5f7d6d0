// The preload thread, its queue and the main thread's integration steps.
#include "Runtime/Player/Loading/PreloadManager.h"

#include "Platform/Host/MonotonicClock.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/Memory/MemoryHub.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/Loading/PreloadManagerOperation.h"
#include "Runtime/Textures/ProceduralTextureSystem.h"
#include "Runtime/Textures/Texture.h"

namespace
{
constexpr const char* kPreloadThreadName = "MoxelPreload";
constexpr double kWaitStepSeconds = 0.01;
constexpr int32_t kIntegrationBudgets[] = {2, 4, 10, 4, 50};
constexpr int32_t kOtherPriorityBudget = 4;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr uint32_t kSanitizerStackFactor = 8;
#else
constexpr uint32_t kSanitizerStackFactor = 1;
#endif

PreloadManager* g_PreloadManager = nullptr;
}  // namespace

int32_t IntegrationBudgetForPriority(int32_t priority)
{
    if (priority < 0 || priority >= static_cast<int32_t>(std::size(kIntegrationBudgets)))
        return kOtherPriorityBudget;
    return kIntegrationBudgets[priority];
}

uint32_t PreloadManager::GetThreadStackSize() { return kReleaseStackSize * kSanitizerStackFactor; }

PreloadManager::PreloadManager() : m_Queue(kMemManagerId), m_Integrating(kMemManagerId)
{
    m_Thread.SetName(kPreloadThreadName);
    m_Thread.SetPriority(Thread::kBelowNormalPriority);
}

PreloadManager::~PreloadManager() { Stop(); }

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    MOXEL_ASSERT(operation != nullptr);
    Mutex::AutoLock lock(m_Mutex);
    operation->Retain();
    m_Queue.push_back(operation);
    m_QueueSignal.Signal();
}

void* PreloadManager::ThreadEntry(void* manager)
{
    static_cast<PreloadManager*>(manager)->RunThread();
    return nullptr;
}

void PreloadManager::RunThread()
{
    GetMemoryHub().ResizeThreadTempAllocator(kThreadTempAllocatorSize);
    ScriptingThreadPtr scriptingThread = nullptr;
    if (m_ScriptingDomain != nullptr)
        scriptingThread = ScriptingThreadAttach();
    m_ScriptingDomain = nullptr;
    for (;;)
    {
        m_QueueSignal.WaitForSignal();
        if (m_Thread.IsQuitSignaled())
            break;
        PerformNextOperation();
        GetMemoryHub().ThreadFrameMaintenance();
    }
    if (scriptingThread != nullptr)
        ScriptingThreadDetach(scriptingThread);
}

void PreloadManager::PerformNextOperation()
{
    PreloadManagerOperation* operation = nullptr;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (m_Queue.empty())
            return;
        size_t best = 0;
        for (size_t i = 1; i < m_Queue.size(); ++i)
        {
            if (m_Queue[i]->GetPriority() > m_Queue[best]->GetPriority())
                best = i;
        }
        operation = m_Queue[best];
        MOXEL_ASSERT(operation->GetStatus() == PreloadManagerOperation::kStatusQueued);
        m_Queue.erase(m_Queue.begin() + best);
        m_Integrating.push_back(operation);
    }
    operation->Perform();
    const bool mayContinue = operation->AllowThreadToContinue();
    operation->SetStatus(PreloadManagerOperation::kStatusPerformed);
    m_OperationPerformed.Signal();
    if (!mayContinue)
        m_ThreadMayContinue.WaitForSignal();
}

void PreloadManager::StartThreadIfNeeded()
{
    if (m_Thread.IsRunning() || m_Stopping.load())
        return;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (m_Queue.empty())
            return;
    }
    m_ScriptingDomain = ScriptingGetDomain();
    m_Thread.Run(&ThreadEntry, this, GetThreadStackSize());
}

void PreloadManager::IntegrateStep(int flags)
{
    // Integration makes objects live, which only the main thread may do.
    MOXEL_ASSERT_MAIN_THREAD();
    const bool stopping = (flags & kIntegrateStopping) != 0;
    if (!stopping)
        StartThreadIfNeeded();
    Texture2D::UploadPendingTextures();
    ProceduralTextureSystem* procedural = GetProceduralTextureSystem();
    if (procedural != nullptr && !procedural->IsIdle())
        procedural->UpdateMainThread(stopping);

    PreloadManagerOperation* operation = nullptr;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (m_Integrating.empty())
            return;
        operation = m_Integrating[0];
    }
    // Read before slicing: only a step that began after Perform had ended
    // may complete the operation, or objects queued late would be missed.
    const int32_t status = operation->GetStatus();
    const MonotonicTicks start = GetMonotonicTicks();
    const bool finished = operation->IntegrateTimeSliced(IntegrationBudgetForPriority(GetThreadPriority()));
    operation->AddIntegrationTicks(GetMonotonicTicks() - start);
    if (!finished || status != PreloadManagerOperation::kStatusPerformed)
        return;
    if (stopping || (flags & kIntegrateBlocking) != 0 || operation->GetAllowSceneActivation())
        FinishIntegration(*operation);
}

void PreloadManager::FinishIntegration(PreloadManagerOperation& operation)
{
    MOXEL_ASSERT_MAIN_THREAD();
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Integrating.erase(m_Integrating.begin());
    }
    operation.IntegrateMainThread();
    if (!operation.AllowThreadToContinue())
        m_ThreadMayContinue.Signal();
    operation.SetStatus(PreloadManagerOperation::kStatusIntegrated);
    operation.InvokeCoroutine();
    operation.Release();
}

bool PreloadManager::IsLoadingOrQueued()
{
    Mutex::AutoLock lock(m_Mutex);
    return !m_Queue.empty() || !m_Integrating.empty();
}

void PreloadManager::UpdatePreloading()
{
    // Asked under the lock, waited for without it: the thread needs the lock
    // to take its next operation.
    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_Mutex);
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete |= operation->MustCompleteNextFrame();
        for (PreloadManagerOperation* operation : m_Integrating)
            mustComplete |= operation->MustCompleteNextFrame();
    }
    if (mustComplete)
        WaitForAllOperationsToComplete();
    else
        IntegrateStep(0);
}

void PreloadManager::WaitForAllOperationsToComplete()
{
    const Thread::ThreadPriority previous = GetThreadPriority();
    SetThreadPriority(Thread::kHighPriority);
    // Signals of operations performed while nobody waited are stale; a
    // signal dropped here belongs to an operation the check below sees
    // performed.
    m_OperationPerformed.Reset();
    while (IsLoadingOrQueued())
    {
        IntegrateStep(kIntegrateBlocking);
        if (!IsLoadingOrQueued())
            break;
        // Woken by the thread rather than polling at a fixed step: a blocking
        // load takes what its work takes.
        if (!IsNextOperationPerformed())
            m_OperationPerformed.WaitForSignal();
    }
    SetThreadPriority(previous);
}

bool PreloadManager::IsNextOperationPerformed()
{
    Mutex::AutoLock lock(m_Mutex);
    return !m_Integrating.empty() &&
           m_Integrating[0]->GetStatus() == PreloadManagerOperation::kStatusPerformed;
}

void PreloadManager::Stop()
{
    m_Stopping.store(true);
    m_Thread.SignalQuit();
    m_QueueSignal.Signal();
    for (;;)
    {
        bool integrating = false;
        {
            Mutex::AutoLock lock(m_Mutex);
            integrating = !m_Integrating.empty();
        }
        if (!m_Thread.IsRunning() && !integrating)
            break;
        IntegrateStep(kIntegrateStopping);
        Thread::Sleep(kWaitStepSeconds);
    }
    m_Thread.WaitForExit();
    {
        Mutex::AutoLock lock(m_Mutex);
        for (PreloadManagerOperation* operation : m_Queue)
        {
            operation->CleanupCoroutine();
            operation->Release();
        }
        m_Queue.clear();
        m_ScriptingDomain = nullptr;
    }
    m_Stopping.store(false);
}

PreloadManager& GetPreloadManager()
{
    if (g_PreloadManager == nullptr)
        g_PreloadManager = new PreloadManager();
    return *g_PreloadManager;
}

PreloadManager* GetPreloadManagerPtr() { return g_PreloadManager; }

void DeletePreloadManager()
{
    delete g_PreloadManager;
    g_PreloadManager = nullptr;
}
