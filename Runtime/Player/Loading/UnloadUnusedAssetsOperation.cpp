// The two halves of unloading unused assets.
#include "Runtime/Player/Loading/UnloadUnusedAssetsOperation.h"

#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/Loading/UnloadUnusedAssets.h"

// Splits the work into a stream cleanup and a later asset pass, which sets the progress to 1 once
// it has finished.
void UnloadUnusedAssetsOperation::Perform() { GetPersistentManager()->UnloadUnusedStreams(); }

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    UnloadUnusedAssets();
    m_Progress.store(1.0f, std::memory_order_relaxed);
}

UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(int32_t mode)
{
    auto* operation = new UnloadUnusedAssetsOperation(mode);
    // The queue takes its own reference, so the one from new remains for the caller.
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
