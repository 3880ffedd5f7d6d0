// QualitySettings: the global manager (slot 11) holding the named quality
// levels and the index of the current one; the rest of the engine reads
// the current level's rendering trade-offs (shadows, textures, anti-
// aliasing, vertical sync, level of detail ...).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Support/CoreString.h"

// One quality level.
struct QualitySetting
{
    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    CoreString name;
    int32_t pixelLightCount = 0;
    int32_t shadows = 0;
    int32_t shadowResolution = 0;
    int32_t shadowProjection = 1;
    int32_t shadowCascades = 1;
    float shadowDistance = 15.0f;
    float shadowCascade2Split = 1.0f / 3.0f;
    Vector3f shadowCascade4Split{1.0f / 15.0f, 0.2f, 7.0f / 15.0f};
    int32_t blendWeights = 1;
    int32_t textureQuality = 1;
    int32_t anisotropicTextures = 0;
    int32_t antiAliasing = 0;
    int32_t vSyncCount = 0;
    bool softParticles = false;
    bool softVegetation = false;
    bool realtimeReflectionProbes = false;
    bool billboardsFaceCameraPosition = false;
    float lodBias = 0.3f;
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4;
};

class QualitySettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(QualitySettings, GlobalGameManager, 47, false)
public:
    using LevelList = std::vector<QualitySetting, stl_allocator<QualitySetting, kMemManagerId>>;

    // The default levels, lowest first.
    enum DefaultLevel : int32_t
    {
        kFastest,
        kFast,
        kSimple,
        kGood,
        kBeautiful,
        kFantastic,
        kDefaultLevelCount,
    };
    static QualitySetting MakeDefaultLevel(DefaultLevel level);

    // Starts with the six default levels, like Reset.
    QualitySettings(MemLabelIdentifier label, ObjectCreationMode mode);

    void Reset() override;
    // The level the player chose and the preferences keep
    // ("MoxelGraphicsQuality") becomes the current one.
    void AwakeFromLoad(int awakeMode) override;
    // Hands the current level's LOD bias and maximum LOD level to the global
    // LOD group manager; the maximum is raised to the stripped one while the
    // world is playing.
    void ApplySettings();
    // Clamps every level into its valid ranges and the current index into
    // the list, which gains the default "Good" level when empty.
    void CheckConsistency() override;

    const LevelList& GetLevels() const { return m_QualitySettings; }
    LevelList& GetLevels() { return m_QualitySettings; }
    int32_t GetCurrentIndex() const { return m_CurrentQuality; }
    void SetCurrentIndex(int32_t index) { m_CurrentQuality = index; }
    // Null when the list is empty or the index is outside it.
    const QualitySetting* GetCurrentLevel() const;
    // The current level's vertical-sync count; 0 without a current level.
    int32_t GetCurrentVSyncCount() const;
    int32_t GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    void SetStrippedMaximumLODLevel(int32_t level) { m_StrippedMaximumLODLevel = level; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Older layouts of the converting read.
    template <class TransferFunction>
    void ReadSixNamedLevels(TransferFunction& transfer);
    template <class TransferFunction>
    void ReadPlatformDefaults(TransferFunction& transfer);

    LevelList m_QualitySettings;
    int32_t m_StrippedMaximumLODLevel = 0;
    int32_t m_CurrentQuality = kFantastic;
};

// The manager in global-manager slot 11; null before the global managers are loaded.
QualitySettings* GetQualitySettings();
