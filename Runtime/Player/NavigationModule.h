// The navigation module: its registration with the engine's modules, the
// class callbacks that make and free the navigation manager, and the hook
// that merges the navigation data of additively loaded scenes into the
// active scene's settings.
#pragma once

class AwakeQueue;
struct RuntimeCallbackRegistry;

void InstallNavigationModule();
void RegisterNavigationModule(RuntimeCallbackRegistry& registry);

// The NavMeshSettings class's initialize and cleanup callbacks.
void InitializeNavMeshSettingsClass();
void CleanupNavMeshSettingsClass();

// Runs before a loaded scene's objects are awoken; only additive loads
// (modes 1 and 5) merge.
void MergeAdditiveSceneNavigation(const char* scenePath, AwakeQueue& loadedObjects, int loadMode);
