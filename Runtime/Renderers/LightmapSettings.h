// LightmapSettings: the scene's level manager (manager slot 22) for its
// baked and realtime GI: the lightmap texture pairs, the directional mode,
// the scene's light probes, the GI settings, the realtime-GI scene mapping
// and the realtime GI's share of worker threads. The render loops get the
// lightmaps' device textures by index from tables built on load, so binding
// a renderer's lightmaps resolves nothing; an additively loaded scene's
// lightmaps are appended here and its renderers' indices shifted.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Renderers/EnlightenSceneMapping.h"
#include "Runtime/Serialize/PPtr.h"

class AwakeQueue;
class LightProbes;
class Texture2D;
struct SphericalHarmonicsL2;
struct Vector3f;

// Lightmaps past this many are dropped on appending.
constexpr int kMaxLightmapCount = 254;
// The manager context slot of the scene's lightmap settings.
constexpr int kLightmapSettingsSlot = 22;
// m_LightmapsMode values.
enum LightmapsMode : int32_t
{
    kLightmapsModeNonDirectional = 0,
    kLightmapsModeCombinedDirectional = 1,
    kLightmapsModeSeparateDirectional = 2,
};

struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
};

struct GISettings
{
    float m_BounceScale = 1.0f;
    float m_IndirectOutputScale = 1.0f;
    float m_AlbedoBoost = 1.0f;
    float m_TemporalCoherenceThreshold = 1.0f;
    // 0 a dynamic environment, 1 a fixed one.
    uint32_t m_EnvironmentLightingMode = 0;
    bool m_EnableBakedLightmaps = true;
    bool m_EnableRealtimeLightmaps = true;
};

// Device texture handles of one lightmap: colour and directional.
struct LightmapTextures
{
    int32_t lightmap = 0;
    int32_t indirect = 0;
};

// Device texture handles of one realtime lightmap atlas.
struct DynamicLightmapTextures
{
    int32_t lightmap = 0;
    int32_t directionality = 0;
    int32_t normal = 0;
};

class LightmapSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(LightmapSettings, LevelGameManager, 157, false)
public:
    // Loading threads make settings objects: the list of all of them is locked.
    LightmapSettings(MemLabelIdentifier label, ObjectCreationMode mode);
    ~LightmapSettings() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Class callbacks: the additive-load merge hook and the probes query.
    static void InitializeClass();
    static void CleanupClass();

    // Mode, CPU share and GI settings; lightmaps, probes and mapping stay.
    void Reset() override;
    // Rebuilds the lightmap texture table.
    void AwakeFromLoad(int awakeMode) override;

    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const std::vector<LightmapData>& lightmaps);
    int GetLightmapCount() const { return static_cast<int>(m_Lightmaps.size()); }
    // Appends within the limit of 254; logs what it had to drop.
    void AppendLightmaps(const std::vector<LightmapData>& lightmaps);
    void UpdateLightmapTextures();

    // The pair at a static index; both handles 0 at or past the table's end.
    const LightmapTextures& GetLightmapTexture(uint32_t index) const;
    // The triple at a dynamic index; all 0 at or past the table's end.
    const DynamicLightmapTextures& GetDynamicLightmapTexture(uint32_t index) const;
    void SetDynamicLightmapTextures(const DynamicLightmapTextures* textures, int count);

    int32_t GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int32_t mode) { m_LightmapsMode = mode; }
    const GISettings& GetGISettings() const { return m_GISettings; }
    GISettings& GetGISettings() { return m_GISettings; }
    int32_t GetRuntimeCPUUsage() const { return m_RuntimeCPUUsage; }
    // 1, or 2 for the legacy lightmap workflow, which runs no realtime GI.
    int32_t GetGIMode() const { return m_GIMode; }
    void SetGIMode(int32_t mode) { m_GIMode = mode; }
    EnlightenSceneMapping& GetEnlightenSceneMapping() { return m_EnlightenSceneMapping; }
    const EnlightenSceneMapping& GetEnlightenSceneMapping() const { return m_EnlightenSceneMapping; }

    // Null for no reference or a missing object.
    LightProbes* GetLightProbes() const;
    int32_t GetLightProbesInstanceID() const { return m_LightProbes.GetInstanceID(); }
    void SetLightProbes(int32_t instanceID) { m_LightProbes.SetInstanceID(instanceID); }
    bool HasLightProbes() const;
    bool HasLightProbeTetrahedra() const;
    // The probe queries with the realtime terms scaled by m_IndirectOutputScale.
    void GetInterpolatedLightProbe(const Vector3f& position, int& tetrahedron, SphericalHarmonicsL2& out) const;
    bool GetLightProbe(uint32_t index, SphericalHarmonicsL2& out) const;

    // "moxel_Lightmap_HDR": the first lightmap's decode values.
    Vector4f GetLightmapDecodeValues() const;
    // "moxel_DynamicLightmap_HDR".
    Vector4f GetDynamicLightmapDecodeValues() const;

    // The oldest settings object alive other than `settings`; null for none.
    static LightmapSettings* FindOtherThan(const LightmapSettings& settings);

private:
    ListNode<LightmapSettings> m_AllSettingsNode{this};
    std::vector<LightmapTextures> m_LightmapTextures;
    std::vector<DynamicLightmapTextures> m_DynamicLightmapTextures;
    PPtr<LightProbes> m_LightProbes;
    std::vector<LightmapData> m_Lightmaps;
    int32_t m_LightmapsMode = kLightmapsModeCombinedDirectional;
    GISettings m_GISettings;
    EnlightenSceneMapping m_EnlightenSceneMapping;
    int32_t m_RuntimeCPUUsage = 25;
    int32_t m_GIMode = 1;
};

// The active settings (slot 22); null while the scene's managers do not exist.
LightmapSettings* GetLightmapSettings();
// The active settings' GI settings; the defaults without settings.
const GISettings& GetGISettings();
// The first live LightmapSettings among the loaded managers.
LightmapSettings* FindLoadedLightmapSettings(const AwakeQueue& loadedObjects);
// Load modes 1 and 5 (additive): the loaded scene's lightmaps join the
// active settings, its renderers' indices shifted past the active ones, and
// the loaded settings object is destroyed. Other modes do nothing.
void LightmapSettingsSceneLoadHook(const char* scenePath, AwakeQueue& loadedObjects, int loadMode);
