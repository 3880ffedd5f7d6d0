// BuildSettings: the global manager that describes the build the data
// belongs to: the scenes in build order and the files that hold them, the
// data's engine version, switches fixed at build time, the rendering APIs
// to try, and the content hashes of classes and scripts the data was built
// against. Read once at start-up, then read-only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Support/CoreString.h"
#include "Runtime/Support/Hash128.h"

class BuildSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(BuildSettings, GlobalGameManager, 141, false)
public:
    using StringList = std::vector<CoreString, stl_allocator<CoreString, kMemManagerId>>;
    using ClassHashMap =
        std::map<int32_t, Hash128, std::less<int32_t>, stl_allocator<std::pair<const int32_t, Hash128>, kMemManagerId>>;
    using ScriptHashMap =
        std::map<Hash128, Hash128, std::less<Hash128>, stl_allocator<std::pair<const Hash128, Hash128>, kMemManagerId>>;

    // Codes of m_GraphicsAPIs that the shell understands.
    enum GraphicsAPI : int32_t
    {
        kGraphicsAPIOpenGLES2 = 8,
        kGraphicsAPIOpenGLES3 = 11,
        kGraphicsAPIMetal = 16,
    };

    BuildSettings(MemLabelIdentifier label, ObjectCreationMode mode);

    // Names the scene files ("mainData", then "level0", "level1", ...) and
    // parses the version; an empty list becomes one empty scene.
    void AwakeFromLoad(int awakeMode) override;

    // Empty for an index out of range.
    CoreString GetSceneFileName(int32_t index) const;
    // The scene's path reduced to its file name without extension.
    CoreString GetSceneName(int32_t index) const;
    // The first scene whose name equals name, ignoring ASCII case; -1 when none.
    int32_t GetSceneIndex(const char* name) const;
    // All-zero when not recorded.
    Hash128 GetRuntimeClassHash(int32_t classID) const;
    Hash128 GetScriptHash(const Hash128& key) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    StringList scenes;
    StringList preloadedPlugins;
    bool hasShadows = true;
    bool hasSoftShadows = true;
    bool hasLocalLightShadows = true;
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    bool hasClusterRendering = false;
    CoreString m_Version;
    CoreString m_AuthToken;
    ClassHashMap runtimeClassHashes;
    ScriptHashMap scriptHashes;
    std::vector<int32_t, stl_allocator<int32_t, kMemManagerId>> m_GraphicsAPIs;

    // Not serialized.
    StringList m_SceneFileNames;
    int32_t m_IntVersion = 0;

private:
    // Flag bytes of the stored layout that nothing reads, kept for writing back.
    bool m_KeptFlags[9] = {};
};

// The manager in global-manager slot 10; only once the global managers exist.
BuildSettings& GetBuildSettings();
// The same, null before the global managers are loaded.
BuildSettings* GetBuildSettingsPtr();
