// Reading a scene on the preload thread and activating it on the main thread.
#include "Runtime/Player/LoadSceneOperation.h"

#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GI/Enlighten/GISceneManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/LoadedSceneRecord.h"
#include "Runtime/Player/Loading/PreloadData.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/Loading/UnloadUnusedAssetsOperation.h"
#include "Runtime/Player/PlayerCameraServices.h"
#include "Runtime/Support/LogMessageOnce.h"
#include "Runtime/Textures/ProceduralTextureSystem.h"
#include "Runtime/Textures/RenderBufferManager.h"

namespace
{
// Brings a scene from disk to life in two stages. Perform reads the files and sorts what was
// loaded into the awake queue, for scene objects, and the integration queue, for the rest.
// IntegrateMainThread then sends the awake queue down the route of the loading mode and empties
// both queues. The activation routes shown here register the queue's instance IDs before waking
// anything, and wake the scene between the same pair of callbacks.
constexpr int64_t kPreloadDataLocalID = 1;
constexpr int32_t kUnloadAfterSceneMode = 1;
constexpr int kAwakeFromLoadFileMode = 3;
constexpr int kAwakeFromCodeReset = 0;
constexpr int kSceneLoadModeSingle = 0;
constexpr int kSceneLoadModeMainData = 2;
constexpr int kPhysicsManagerSlot = 9;
// These two level managers are the exceptions in IsSkipped: an additive scene brings its own.
constexpr int kLightmapSettingsClassID = 157;
constexpr int kNavMeshSettingsClassID = 196;
// Assets are woken with the rest of their file, not as scene objects.
constexpr int kNotSceneObjectClassIDs[] = {21 /*Material*/, 213 /*Sprite*/, 74 /*AnimationClip*/,
                                           27 /*Texture*/, 43 /*Mesh*/};
constexpr const char* kMainDataPath = "mainData";

// Derived classes count as well, so any kind of texture is ruled out by the single entry 27.
bool IsSceneObjectClass(int classID)
{
    for (int assetClassID : kNotSceneObjectClassIDs)
    {
        if (Object::ClassDerivesFrom(classID, assetClassID))
            return false;
    }
    return true;
}

// Skipped objects are not read at all. Global managers are left out in every mode, and level
// managers in additive mode. Class 157 is therefore loaded additively, while other level managers
// of that file, bar 196, are not.
bool IsSkipped(int classID, LoadSceneOperation::LoadingMode mode)
{
    if (Object::ClassDerivesFrom(classID, GlobalGameManager::kClassID))
        return true;
    return mode == LoadSceneOperation::kLoadAdditive && Object::ClassDerivesFrom(classID, LevelGameManager::kClassID) &&
           classID != kLightmapSettingsClassID && classID != kNavMeshSettingsClassID;
}

// The managers wake first, then every context slot is bound to its manager.
void RegisterManagers(AwakeQueue& queue)
{
    queue.AwakeKind(AwakeQueue::kManagerKind, kAwakeFromLoadFileMode);
    // Without this the AwakeAll that follows would wake the managers a second time.
    queue.ClearKind(AwakeQueue::kManagerKind);
    InstanceIDList nothingWaiting;
    RebindManagerContext(nothingWaiting);
}

// The queue must be registered already: the first callback receives it while its objects are still
// waiting to be woken.
void AwakeRegisteredScene(const char* scenePath, AwakeQueue& queue, int loadMode)
{
    GetGlobalCallbacks().beforeSceneAwake.Invoke(scenePath, queue, loadMode);
    queue.AwakeAll();
    GetGlobalCallbacks().afterSceneAwake.Invoke(scenePath, queue, loadMode);
}

void AwakePhysicsManager()
{
    if (Object* physics = GetManagerFromContext(kPhysicsManagerSlot))
        physics->AwakeFromLoad(kAwakeFromCodeReset);
}

// The delayed calls of the loaded scene, then the current quality level
// once more: the scene's cameras and LOD groups read it.
void RunAfterSceneLoadCalls()
{
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->Update(kRunAfterSceneLoad);
    if (QualitySettings* quality = GetQualitySettings())
        quality->ApplySettings();
}
}  // namespace

LoadSceneOperation::LoadSceneOperation(const std::string& scenePath, const std::string& sharedAssetsPath,
                                       int32_t sceneIndex, LoadingMode mode, bool mustCompleteNextFrame)
    : m_PreloadIDs(kMemSerializationId),
      m_SceneIndex(sceneIndex),
      m_ScenePath(scenePath),
      m_SharedAssetsPath(sharedAssetsPath),
      m_LoadingMode(mode),
      m_MustCompleteNextFrame(mustCompleteNextFrame),
      m_AwakeQueue(kMemSerializationId)
{
}

void LoadSceneOperation::LoadPreloadData()
{
    PersistentManager& manager = *GetPersistentManager();
    const int32_t instanceID = manager.InstanceIDForPathAndLocalID(m_SharedAssetsPath.c_str(), kPreloadDataLocalID);
    LockObjectCreation();
    // The object may be in memory from an earlier load; the disk is read only when it is not. The
    // lock covers just the lookup.
    Object* object = Object::IDToPointer(instanceID);
    UnlockObjectCreation();
    if (object == nullptr)
        object = manager.LoadObjectFromDisk(instanceID);
    PreloadData* preload = DynamicObjectCast<PreloadData>(object);
    // A missing object or one of another type leaves m_PreloadIDs empty, and Perform goes on
    // without preloaded assets.
    if (preload == nullptr)
        return;
    std::vector<int32_t> instanceIDs;
    for (const PPtr<Object>& asset : preload->m_Assets)
        instanceIDs.push_back(asset.GetInstanceID());
    std::vector<std::string> dependencies(preload->m_Dependencies.begin(), preload->m_Dependencies.end());
    // Works on plain vectors, which are copied to the member afterwards so that IDs added by the
    // expansion are kept.
    GetAssetBundleManager().ExpandPreloadDependencies(dependencies, instanceIDs);
    m_PreloadIDs.assign(instanceIDs.begin(), instanceIDs.end());
}

// Perform calls this with the persistent manager locked.
void LoadSceneOperation::SelectSceneObjects(DynamicArray<int64_t>& selected, DynamicArray<int32_t>& awakePositions)
{
    DynamicArray<int64_t> localIDs(kMemTempAllocId);
    DynamicArray<int32_t> classIDs(kMemTempAllocId);
    GetPersistentManager()->GetObjectLocalIDsAndClassIDsAtPath(m_ScenePath.c_str(), localIDs, classIDs);
    for (size_t i = 0; i < localIDs.size(); ++i)
    {
        if (IsSkipped(classIDs[i], m_LoadingMode))
            continue;
        // The position is taken before the push and counts in the selected list, not in the file.
        // A file with a global manager, a game object, a material and a transform selects the last
        // three and wakes positions 0 and 2.
        if (IsSceneObjectClass(classIDs[i]))
            awakePositions.push_back(static_cast<int32_t>(selected.size()));
        selected.push_back(localIDs[i]);
    }
}

void LoadSceneOperation::Perform()
{
    if (ProceduralTextureSystem* procedural = GetProceduralTextureSystem())
        procedural->NotifyLoadStarted();
    PersistentManager& manager = *GetPersistentManager();
    if (!m_SharedAssetsPath.empty())
        LoadPreloadData();
    // A stream error is logged but does not end the operation; loading goes on with what can be
    // read.
    const std::string error = manager.GetStreamLoadError(m_ScenePath.c_str()).c_str();
    if (!error.empty())
        LogError(error.c_str());

    DynamicArray<int64_t> selected(kMemTempAllocId);
    DynamicArray<int32_t> awakePositions(kMemTempAllocId);
    // Selection comes ahead of all loading because the progress total below needs the number of
    // scene objects.
    if (!m_ScenePath.empty())
    {
        manager.Lock();
        SelectSceneObjects(selected, awakePositions);
        manager.Unlock();
    }
    LoadProgress progress = MakeProgress(static_cast<float>(selected.size() + m_PreloadIDs.size()));
    manager.LoadObjects(m_PreloadIDs.data(), static_cast<int>(m_PreloadIDs.size()), progress);
    if (!m_SharedAssetsPath.empty())
        manager.LoadWholeFile(m_SharedAssetsPath.c_str(), nullptr, nullptr, -1, false, progress);
    // Hands over the assets loaded so far, before the scene's own objects join the pending ones.
    manager.QueuePendingInstanceIDs(m_IntegrationQueue);

    if (!m_ScenePath.empty())
    {
        manager.Lock();
        DynamicArray<int32_t> instanceIDs(kMemTempAllocId);
        instanceIDs.resize_initialized(selected.size(), 0);
        // Fills instanceIDs in step with selected, which is why both have the same size.
        manager.LoadWholeFile(m_ScenePath.c_str(), selected.data(), instanceIDs.data(),
                              static_cast<int>(selected.size()), true, progress);
        DynamicArray<int32_t> awakeIDs(kMemTempAllocId);
        // Turns positions into IDs: positions 0 and 2 of the IDs 10, 12, 14 give 10 and 14.
        for (int32_t position : awakePositions)
            awakeIDs.push_back(instanceIDs[position]);
        // Has to precede the next call. Scene objects are picked out of the pending ones first,
        // and what remains goes to the integration queue.
        manager.MovePendingToAwakeQueue(awakeIDs.data(), static_cast<int>(awakeIDs.size()), m_AwakeQueue);
        manager.QueuePendingInstanceIDs(m_IntegrationQueue);
        for (const std::string* path : {&m_ScenePath, &m_SharedAssetsPath})
        {
            if (!path->empty() && !manager.IsStreamLoaded(path->c_str()))
                manager.UnloadStream(path->c_str(), true);
        }
        manager.Unlock();
    }
    // The last tenth is left for IntegrateMainThread, which sets 1.0 once the scene has been
    // activated.
    m_Progress.store(0.9f, std::memory_order_relaxed);
}

void LoadSceneOperation::IntegrateMainThread()
{
    LoadOperation::IntegrateMainThread();
    switch (m_LoadingMode)
    {
    case kLoadSingle:
        // The record gets the whole operation and can reach the queue through GetAwakeQueue; the
        // other modes pass the queue directly.
        GetLoadedSceneRecord().LoadScene(*this);
        break;
    case kLoadAdditive:
        AwakeLoadedScene(m_ScenePath.c_str(), m_AwakeQueue, kLoadAdditive);
        break;
    case kLoadMainData:
        ActivateMainData(m_AwakeQueue);
        break;
    }
    GetPersistentManager()->CarryOutDueDestroys();
    // Cleared only after activation, which still reads the awake queue.
    m_PreloadIDs.clear();
    m_AwakeQueue.Clear();
    m_IntegrationQueue.FreeAllBlocks();
    m_Progress.store(1.0f, std::memory_order_relaxed);
}

LoadSceneOperation* CreateLoadSceneOperation(const std::string& scenePath, const std::string& sharedAssetsPath,
                                             int32_t sceneIndex, LoadSceneOperation::LoadingMode mode,
                                             bool mustCompleteNextFrame)
{
    auto* operation = new LoadSceneOperation(scenePath, sharedAssetsPath, sceneIndex, mode, mustCompleteNextFrame);
    GetPreloadManager().AddToQueue(operation);
    // Created after the load was queued, so it stands behind it. Its reference is dropped at once
    // because nobody here waits for it, while the load's reference goes to the caller.
    if (mode == LoadSceneOperation::kLoadSingle)
        CreateUnloadUnusedAssetsOperation(kUnloadAfterSceneMode)->Release();
    return operation;
}

void AwakeLoadedScene(const char* scenePath, AwakeQueue& queue, int loadMode)
{
    queue.RegisterInstanceIDs();
    AwakeRegisteredScene(scenePath, queue, loadMode);
}

void ActivateLoadedScene(const char* scenePath, AwakeQueue& queue)
{
    queue.RegisterInstanceIDs();
    // Managers are awake and bound to their slots before scene objects wake, so those can rely on
    // them.
    RegisterManagers(queue);
    AwakeRegisteredScene(scenePath, queue, kSceneLoadModeSingle);

    // With the legacy particle hooks installed, this also runs one legacy particle update on the
    // newly woken scene.
    GetGlobalCallbacks().afterSingleSceneLoad.Invoke();
    // The old scene's cameras and effects no longer want their temporaries.
    if (RenderBufferManager* pool = GetRenderBufferManager())
        pool->GarbageCollect(0);
    if (IsGfxDevice())
        GetGfxDevice().InvalidateState();
    // Messages limited to one appearance may show again in the new scene.
    ResetLogMessageOnce();
    ScriptingGCCollect();
    CompleteParticlesAndRenderers();
    AwakePhysicsManager();
    RunAfterSceneLoadCalls();
}

void ActivateMainData(AwakeQueue& queue)
{
    InstanceIDList levelManagers;
    CollectLevelGameManagerIDs(levelManagers);
    // The old level managers go before the file's objects are registered, so the rebinding in
    // RegisterManagers does not meet both sets.
    for (int32_t instanceID : levelManagers)
        DestroyObjectWithChecks(Object::IDToPointer(instanceID), false);
    queue.RegisterInstanceIDs();
    RegisterManagers(queue);
    // The callbacks get mode 2 here, which lets them tell this first load from a single one.
    AwakeRegisteredScene(kMainDataPath, queue, kSceneLoadModeMainData);
    AwakePhysicsManager();
    RunAfterSceneLoadCalls();
    CompleteParticlesAndRenderers();
    if (HasGISceneManager())
        GetGISceneManager()->NotifySceneLoaded(kMainDataPath);
}
