// LoadedSceneRecord: which scene is loaded (its build index and path, or the
// asset bundle it came from) and the objects marked to survive single-mode
// loads. One per process; main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Memory/DynamicArray.h"

class AwakeQueue;
class Object;
class LoadSceneOperation;

struct LoadedSceneRecord
{
    int32_t m_SceneIndex = -1;
    std::string m_ScenePath;
    // Duplicates allowed; IDs of objects gone are dropped at the next load.
    DynamicArray<int32_t> m_DontDestroyOnLoad{kMemManagerId};
    bool m_IsAssetBundleScene = false;
    std::string m_AssetBundleSceneName;
    std::string m_PendingAssetBundleSceneName;

    // Empties the record (releasing the ID array) for the scene index.
    void Reset(int32_t sceneIndex);
    // Replaces the running scene with the operation's, sparing what is
    // marked to survive.
    void LoadScene(LoadSceneOperation& operation);
};

LoadedSceneRecord& GetLoadedSceneRecord();

int32_t GetLoadedSceneIndex();
// The build settings' name of the scene, the bundle scene's name, or empty.
std::string GetLoadedSceneName();
void DontDestroyOnLoad(Object& object);

// Index -1 resolves by name. False, with the build-settings error logged,
// when the scene is neither in a loaded asset bundle nor in the build.
bool ResolveSceneForLoad(const char* name, int32_t index, std::string& scenePath, std::string& sharedAssetsPath,
                         int32_t& resolvedIndex);

// Destroys every game object neither kept nor stored in a file, then the
// level managers, and prints the time it took.
void DestroySceneObjects();
