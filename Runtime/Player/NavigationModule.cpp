// The navigation module's callbacks and its additive-scene hook.
#include "Runtime/Player/NavigationModule.h"

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/Player/LoadedSceneRecord.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr int kAdditiveLoadMode = 1;
constexpr int kLoadModeSecondaryBit = 4;

void NoNavigationModuleWork() {}

// Hook 1, after the fixed steps and before the scripts' Update.
void UpdateNavigation()
{
    const TimeManager* time = GetTimeManagerPtr();
    if (NavigationManager* manager = GetNavigationManager())
        manager->Update(time != nullptr ? time->GetActiveTime().deltaTime : 0.0f);
}

// Hook 2, after Update and the delayed calls, before LateUpdate.
void UpdateNavigationObstacles()
{
    NavigationManager* manager = GetNavigationManager();
    const TimeManager* time = GetTimeManagerPtr();
    if (manager != nullptr)
        manager->UpdateObstacles(time != nullptr ? time->GetActiveTime().deltaTime : 0.0f);
}

void InitializeNavigationModule() { GetGlobalCallbacks().beforeSceneAwake.Register(&MergeAdditiveSceneNavigation); }
}  // namespace

void InstallNavigationModule() { SetBuiltinModuleRegistration(BuiltinModule::kNavigation, &RegisterNavigationModule); }

void RegisterNavigationModule(RuntimeCallbackRegistry& registry)
{
    registry.RegisterModule(&NoNavigationModuleWork, &InitializeNavigationModule, &NoNavigationModuleWork);
}

void InitializeNavMeshSettingsClass()
{
    NavMeshSettings::SetLoadedSceneNameFunction(&GetLoadedSceneName);
    NavigationManager::Create();
    GetPlayerLoopCallbacks().NavMeshUpdate = &UpdateNavigation;
    GetPlayerLoopCallbacks().NavMeshLateUpdate = &UpdateNavigationObstacles;
}

void CleanupNavMeshSettingsClass()
{
    GetPlayerLoopCallbacks().NavMeshUpdate = nullptr;
    GetPlayerLoopCallbacks().NavMeshLateUpdate = nullptr;
    NavigationManager::Destroy();
}

void MergeAdditiveSceneNavigation(const char* scenePath, AwakeQueue& loadedObjects, int loadMode)
{
    if ((loadMode & ~kLoadModeSecondaryBit) != kAdditiveLoadMode)
        return;
    NavMeshSettings* loaded = nullptr;
    for (size_t i = 0; i < loadedObjects.GetKindCount(AwakeQueue::kManagerKind) && loaded == nullptr; ++i)
        loaded = DynamicObjectCast<NavMeshSettings>(
            InstanceIDToObject(loadedObjects.GetInstanceIDAt(AwakeQueue::kManagerKind, i)));
    if (loaded == nullptr)
        return;
    // Without settings of the scene already present there is nothing to
    // merge into: the loaded settings stay and, as the only ones, load their
    // own data on awake.
    NavMeshSettings* active = GetNavMeshSettings();
    if (active == nullptr || active == loaded)
        return;
    active->MergeAdditive(scenePath, *loaded);
    DestroyObjectWithChecks(loaded, false);
}
