// The loaded-scene record, resolving scenes for a load, and replacing the
// running scene in a single-mode load.
#include "Runtime/Player/LoadedSceneRecord.h"

#include <vector>

#include "Platform/Host/MonotonicClock.h"
#include "Platform/Host/PlayerPlatformHooks.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/GI/Enlighten/GISceneManager.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectQueries.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/SerializedObjectCopy.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// Hide flag 4: never destroyed by a single-mode load.
constexpr uint32_t kKeepMark = 4;
constexpr double kNanosecondsPerMillisecondF = 1000000.0;

LoadedSceneRecord g_LoadedSceneRecord;

// Starts at no scene, and frees the ID array before the memory system goes.
void ResetRecordToNoScene(void*) { g_LoadedSceneRecord.Reset(-1); }
struct RecordRegistration
{
    RecordRegistration() { RegisterStaticInitCleanup(&ResetRecordToNoScene, &ResetRecordToNoScene, 0, nullptr); }
} s_RecordRegistration;

bool CarriesKeepMark(const Object& object) { return (object.GetHideFlags() & kKeepMark) != 0; }

// The objects to spare: each marked object and everything it references.
// A stale ID is replaced by the last one, which is examined in its turn.
InstanceIDSet CollectKeepSet(DynamicArray<int32_t>& marked)
{
    InstanceIDSet keep;
    size_t i = 0;
    while (i < marked.size())
    {
        if (Object* object = Object::IDToPointer(marked[i]))
        {
            CollectReferencedObjects(*object, keep);
            ++i;
            continue;
        }
        marked[i] = marked.back();
        marked.pop_back();
    }
    return keep;
}

std::vector<int32_t> MarkKept(const InstanceIDSet& keep)
{
    std::vector<int32_t> markedHere;
    for (int32_t instanceID : keep)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object == nullptr || CarriesKeepMark(*object))
            continue;
        object->SetHideFlags(object->GetHideFlags() | kKeepMark);
        markedHere.push_back(instanceID);
    }
    return markedHere;
}

void UnmarkKept(const std::vector<int32_t>& markedHere)
{
    for (int32_t instanceID : markedHere)
    {
        if (Object* object = Object::IDToPointer(instanceID))
            object->SetHideFlags(object->GetHideFlags() & ~kKeepMark);
    }
}

bool HasRootTransform(Object& gameObject)
{
    Transform* transform = static_cast<Moxel::GameObject&>(gameObject).QueryTransform();
    return transform == nullptr || transform->GetParent() == nullptr;
}
}  // namespace

void LoadedSceneRecord::Reset(int32_t sceneIndex)
{
    DynamicArray<int32_t> released(kMemManagerId);
    m_DontDestroyOnLoad.swap(released);
    m_SceneIndex = sceneIndex;
    m_ScenePath.clear();
    m_IsAssetBundleScene = false;
    m_AssetBundleSceneName.clear();
    m_PendingAssetBundleSceneName.clear();
}

LoadedSceneRecord& GetLoadedSceneRecord() { return g_LoadedSceneRecord; }

int32_t GetLoadedSceneIndex() { return g_LoadedSceneRecord.m_SceneIndex; }

std::string GetLoadedSceneName()
{
    const LoadedSceneRecord& record = g_LoadedSceneRecord;
    if (record.m_SceneIndex >= 0)
    {
        const BuildSettings* settings = GetBuildSettingsPtr();
        return settings != nullptr ? std::string(settings->GetSceneName(record.m_SceneIndex).c_str()) : std::string();
    }
    return record.m_IsAssetBundleScene ? record.m_AssetBundleSceneName : std::string();
}

void DontDestroyOnLoad(Object& object) { g_LoadedSceneRecord.m_DontDestroyOnLoad.push_back(object.GetInstanceID()); }

bool ResolveSceneForLoad(const char* name, int32_t index, std::string& scenePath, std::string& sharedAssetsPath,
                         int32_t& resolvedIndex)
{
    scenePath.clear();
    sharedAssetsPath.clear();
    resolvedIndex = -1;
    const BuildSettings* settings = GetBuildSettingsPtr();
    if (index == -1)
    {
        const std::string bundlePath = GetAssetBundleManager().GetSceneStreamPath(name);
        PersistentManager* persistent = GetPersistentManager();
        if (!bundlePath.empty() && persistent != nullptr && persistent->IsStreamLoaded(bundlePath.c_str()))
        {
            scenePath = bundlePath;
            sharedAssetsPath = bundlePath + ".sharedAssets";
            g_LoadedSceneRecord.m_PendingAssetBundleSceneName = name;
            return true;
        }
        index = settings != nullptr ? settings->GetSceneIndex(name) : -1;
    }
    const std::string candidate =
        settings != nullptr && index >= 0 ? std::string(settings->GetSceneFileName(index).c_str()) : std::string();
    if (!candidate.empty() && IsFileCreated(candidate.c_str()))
    {
        scenePath = candidate;
        resolvedIndex = index;
        sharedAssetsPath = FormatString("sharedassets%d.assets", index);
        return true;
    }
    LogError(FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build "
                          "settings.\nTo add a level to the build settings use the menu File->Build Settings...",
                          name != nullptr ? name : "", index)
                 .c_str());
    return false;
}

void DestroySceneObjects()
{
    const MonotonicTicks start = GetMonotonicTicks();
    InstanceIDList gameObjects;
    Object::FindAllDerivedObjectIDs(Moxel::GameObject::kClassID, &gameObjects, false);
    std::erase_if(gameObjects, [](int32_t instanceID) {
        Object* object = Object::IDToPointer(instanceID);
        return object == nullptr || CarriesKeepMark(*object) || object->IsPersistent();
    });
    // Roots first: each takes its hierarchy along.
    for (int32_t instanceID : gameObjects)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object != nullptr && HasRootTransform(*object))
            DestroyObjectWithChecks(object, false);
    }
    for (int32_t instanceID : gameObjects)
        DestroyObjectWithChecks(Object::IDToPointer(instanceID), false);
    InstanceIDList levelManagers;
    CollectLevelGameManagerIDs(levelManagers);
    for (int32_t instanceID : levelManagers)
        DestroyObjectWithChecks(Object::IDToPointer(instanceID), false);
    GetGlobalCallbacks().didDestroySceneObjects.Invoke();
    const double milliseconds =
        static_cast<double>(TicksToNanoseconds(GetMonotonicTicks() - start)) / kNanosecondsPerMillisecondF;
    PrintConsole("UnloadTime: %f ms\n", milliseconds);
}

void LoadedSceneRecord::LoadScene(LoadSceneOperation& operation)
{
    ShellSceneActivationHook();
    const std::vector<int32_t> markedHere = MarkKept(CollectKeepSet(m_DontDestroyOnLoad));
    if (IAudio* audio = GetIAudio())
        audio->PauseVideoTextures();
    DestroySceneObjects();
    UnmarkKept(markedHere);

    m_SceneIndex = operation.GetSceneIndex();
    m_ScenePath = operation.GetScenePath();
    m_IsAssetBundleScene = false;
    if (m_SceneIndex < 0)
    {
        m_IsAssetBundleScene = true;
        m_AssetBundleSceneName = m_PendingAssetBundleSceneName;
        m_PendingAssetBundleSceneName.clear();
    }
    ActivateLoadedScene(m_ScenePath.c_str(), operation.GetAwakeQueue());

    MessageData sceneIndex = MessageData::ForInt(m_SceneIndex);
    SendMessageToAllActiveGameObjects(kOnLevelWasLoaded, sceneIndex);
    if (HasGISceneManager())
        GetGISceneManager()->NotifySceneLoaded(m_ScenePath.c_str());
    GetGlobalCallbacks().didLoadScene.Invoke();
    if (TimeManager* time = GetTimeManagerPtr())
        time->DidLoadScene();
}
