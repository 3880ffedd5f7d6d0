// Loading a list of objects on the preload thread and integrating them.
#include "Runtime/Player/Loading/LoadOperation.h"

#include "Platform/Host/MonotonicClock.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Textures/ProceduralTextureSystem.h"
#include "Runtime/Textures/Texture.h"

namespace
{
constexpr float kLoadedProgressShare = 0.9f;
constexpr int kTextureClassID = 27;
constexpr int kMeshClassID = 43;
constexpr int kAnimationClipClassID = 74;
constexpr uint64_t kNanosecondsPerMillisecond = 1000000;

int64_t WholeMillisecondsSince(MonotonicTicks start)
{
    return static_cast<int64_t>(TicksToNanoseconds(GetMonotonicTicks() - start) / kNanosecondsPerMillisecond);
}
}  // namespace

LoadOperation::LoadOperation() : m_LoadIDs(kMemSerializationId), m_IntegrationQueue(kMemSerializationId) {}

LoadOperation::~LoadOperation() = default;

LoadProgress LoadOperation::MakeProgress(float total)
{
    LoadProgress progress;
    progress.progress = &m_Progress;
    progress.scale = kLoadedProgressShare;
    progress.total = total;
    progress.queue = &m_IntegrationQueue;
    progress.queueForIntegration = &QueueForMainThreadIntegration;
    return progress;
}

void LoadOperation::Perform()
{
    if (ProceduralTextureSystem* procedural = GetProceduralTextureSystem())
        procedural->NotifyLoadStarted();
    PersistentManager& manager = *GetPersistentManager();
    LoadProgress progress = MakeProgress(static_cast<float>(m_LoadIDs.size()));
    manager.Lock();
    manager.LoadObjects(m_LoadIDs.data(), static_cast<int>(m_LoadIDs.size()), progress);
    manager.QueuePendingInstanceIDs(m_IntegrationQueue);
    manager.Unlock();
    m_LoadIDs.clear();
    m_Progress.store(1.0f, std::memory_order_relaxed);
}

bool LoadOperation::IntegrateTimeSliced(int32_t budgetMilliseconds)
{
    if (!IntegrateQueuedObjects(m_IntegrationQueue, budgetMilliseconds))
        return false;
    if (ProceduralTextureSystem* procedural = GetProceduralTextureSystem())
        return procedural->IsIdle();
    return true;
}

void LoadOperation::IntegrateMainThread()
{
    Texture2D::UploadPendingTextures();
    m_IntegrationQueue.FreeAllBlocks();
}

void QueueForMainThreadIntegration(Object& object, IntegrationQueue& queue)
{
    if (object.IsDerivedFrom(kTextureClassID) || object.IsDerivedFrom(kMeshClassID) ||
        object.IsDerivedFrom(kAnimationClipClassID))
        queue.Push(object.GetInstanceID());
}

bool IntegrateQueuedObjects(IntegrationQueue& queue, int32_t budgetMilliseconds)
{
    if (queue.IsEmpty())
        return true;
    PersistentManager& manager = *GetPersistentManager();
    if (!manager.TryLockIntegration())
        return false;
    const MonotonicTicks start = GetMonotonicTicks();
    while (WholeMillisecondsSince(start) < budgetMilliseconds)
    {
        int32_t instanceID = 0;
        if (!queue.Pop(instanceID))
            break;
        // Releases the integration mutex.
        manager.TakeCompletedObject(instanceID);
        if (!manager.TryLockIntegration())
            return false;
    }
    manager.UnlockIntegration();
    return false;
}
