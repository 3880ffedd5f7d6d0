// SceneSettings: the scene's occlusion data manager (manager slot 19). It
// holds the data the occlusion module loaded from the stored bytes, and the
// scene's static renderers and occlusion portals, which the data's object
// and portal numbers index. The stored bytes are not kept: a read turns them
// into loaded data, a write takes them back from it. Whenever its data is
// loaded or the manager goes, the renderer scene lays its nodes out again
// before the next cull.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/PPtr.h"

class Renderer;
template <> inline const char* PPtr<Renderer>::GetTypeString() { return "PPtr<Renderer>"; }

namespace OcclusionKit
{
class Tome;
}  // namespace OcclusionKit

class SceneSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(SceneSettings, LevelGameManager, 29, false)
public:
    SceneSettings(MemLabelIdentifier label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    // Frees data still held by settings that were never cleaned up.
    ~SceneSettings() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;

    // Loaded occlusion data exists.
    bool HasData() const { return m_OcclusionData != nullptr; }
    const OcclusionKit::Tome* GetOcclusionData() const { return m_OcclusionData; }
    // Drops the current data, then loads the bytes through the occlusion
    // module (none for empty bytes or without the module).
    void SetOcclusionData(const uint8_t* bytes, size_t size);

    const std::vector<PPtr<Renderer>>& GetStaticRenderers() const { return m_PVSObjectsArray; }
    void SetStaticRenderers(const std::vector<PPtr<Renderer>>& renderers) { m_PVSObjectsArray = renderers; }
    const std::vector<PPtr<OcclusionPortal>>& GetPortals() const { return m_PVSPortalsArray; }
    void SetPortals(const std::vector<PPtr<OcclusionPortal>>& portals) { m_PVSPortalsArray = portals; }

private:
    void ReleaseOcclusionData();
    std::vector<uint8_t> GetOcclusionDataBytes() const;

    OcclusionKit::Tome* m_OcclusionData = nullptr;
    std::vector<PPtr<Renderer>> m_PVSObjectsArray;
    std::vector<PPtr<OcclusionPortal>> m_PVSPortalsArray;
};

// Null while the scene has none.
SceneSettings* GetSceneSettings();
