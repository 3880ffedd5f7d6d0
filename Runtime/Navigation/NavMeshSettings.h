// NavMeshSettings: the scene's manager (manager slot 23) naming the baked
// navigation data it uses. On awake it loads that data into the navigation
// manager, keyed by the scene it came from; data of additively loaded
// scenes is merged into it; destroying it unloads all it loaded.
// NavMeshObsolete: the asset class of the old navigation format, read only
// to tell the user to rebake.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/PPtr.h"

class NavMeshObsolete : public NamedObject
{
    DECLARE_OBJECT_CLASS(NavMeshObsolete, NamedObject, 194, false)
public:
    NavMeshObsolete(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class NavMeshSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(NavMeshSettings, LevelGameManager, 196, false)
public:
    using LoadedSceneNameFunction = std::string (*)();

    explicit NavMeshSettings(MemLabelIdentifier label, ObjectCreationMode mode);

    // The scene key of the data loaded on awake; the player installs it.
    static void SetLoadedSceneNameFunction(LoadedSceneNameFunction function);
    // Live settings objects; loading on awake happens only while there is one.
    static int GetLiveCount();

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int awakeMode) override;

    // Whether the data reference names an existing asset.
    bool HasData() const;
    // Loads the data under the key unless the key is loaded already.
    void LoadIfAbsent(const std::string& key, PPtr<NavMeshData> data);
    // Takes over the other settings' data under the scene path.
    void MergeAdditive(const std::string& scenePath, NavMeshSettings& other);
    void UnloadAll();

    PPtr<NavMeshData> GetNavMeshData() const { return m_NavMeshData; }
    void SetNavMeshData(PPtr<NavMeshData> data) { m_NavMeshData = data; }
    const std::map<std::string, uint32_t>& GetLoadedSurfaces() const { return m_LoadedSurfaces; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void LoadOnAwake();

    PPtr<NavMeshData> m_NavMeshData;
    std::map<std::string, uint32_t> m_LoadedSurfaces;
};

// Null while the scene's managers do not exist.
NavMeshSettings* GetNavMeshSettings();
