// LoadSceneOperation: reads a scene file and its shared-assets file on the
// preload thread, holds at progress 0.9 until activation is allowed, then
// activates the scene on the main thread as a single, additive or main-data
// load.
#pragma once

#include <string>

#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Player/Loading/LoadOperation.h"

class LoadSceneOperation : public LoadOperation
{
public:
    enum LoadingMode : int32_t
    {
        kLoadSingle = 0,
        kLoadAdditive = 1,
        kLoadMainData = 2,
    };

    LoadSceneOperation(const std::string& scenePath, const std::string& sharedAssetsPath, int32_t sceneIndex,
                       LoadingMode mode, bool mustCompleteNextFrame);

    bool GetAllowSceneActivation() override { return m_AllowSceneActivation.load() != 0; }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation.store(allow ? 1 : 0); }
    void Perform() override;
    void IntegrateMainThread() override;
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

    int32_t GetSceneIndex() const { return m_SceneIndex; }
    const std::string& GetScenePath() const { return m_ScenePath; }
    LoadingMode GetLoadingMode() const { return m_LoadingMode; }
    AwakeQueue& GetAwakeQueue() { return m_AwakeQueue; }

private:
    void LoadPreloadData();
    // The scene's local IDs to load, and the positions among them of the
    // objects to wake.
    void SelectSceneObjects(DynamicArray<int64_t>& selected, DynamicArray<int32_t>& awakePositions);

    std::atomic<int32_t> m_AllowSceneActivation{1};
    DynamicArray<int32_t> m_PreloadIDs;
    int32_t m_SceneIndex;
    std::string m_ScenePath;
    std::string m_SharedAssetsPath;
    LoadingMode m_LoadingMode;
    bool m_MustCompleteNextFrame;
    AwakeQueue m_AwakeQueue;
};

// Queues the operation, and behind a single-mode load an unload of unused
// assets. The caller owns one reference.
LoadSceneOperation* CreateLoadSceneOperation(const std::string& scenePath, const std::string& sharedAssetsPath,
                                             int32_t sceneIndex, LoadSceneOperation::LoadingMode mode,
                                             bool mustCompleteNextFrame);

// Registers the queue's objects, then wakes them between the scene-awake callbacks.
void AwakeLoadedScene(const char* scenePath, AwakeQueue& queue, int loadMode);
// Single mode: the managers first, then the scene, then the after-load upkeep.
void ActivateLoadedScene(const char* scenePath, AwakeQueue& queue);
// The first load: the global managers' data file brings up scene 0.
void ActivateMainData(AwakeQueue& queue);
