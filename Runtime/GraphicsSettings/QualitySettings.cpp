// The default quality levels, the range checks of stored levels and the
// current level's queries.
#include "Runtime/GraphicsSettings/QualitySettings.h"

#include <algorithm>

#include "Runtime/GraphicsSettings/QualitySettingsTransfer.h"
#include "Runtime/LOD/LODGroupManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Support/Preferences.h"

namespace
{
// Builds quality levels from a table, forces stored ones into range and passes the current level's
// LOD values to the LOD group manager. Construction fills the list through Reset; after a load,
// AwakeFromLoad picks the index and then applies it. Changing the index by its setter only stores
// it, so ApplySettings has to follow before the LOD manager sees the change. Readers go through
// GetCurrentLevel, whose null result covers an empty list or a bad index.
constexpr int kQualitySettingsSlot = 11;

// Per default level, the fields that differ between levels.
struct DefaultLevelValues
{
    const char* name;
    int32_t pixelLightCount;
    int32_t shadows;
    int32_t shadowResolution;
    int32_t shadowCascades;
    float shadowDistance;
    int32_t blendWeights;
    int32_t textureQuality;
    int32_t anisotropicTextures;
    int32_t antiAliasing;
    int32_t vSyncCount;
    bool softParticles;
    bool sceneExtras;  // soft vegetation, realtime reflection probes, billboards facing the camera
    float lodBias;
    int32_t particleRaycastBudget;
};

// Rows must stay in DefaultLevel order, since MakeDefaultLevel uses the enum value as the row
// index. The values are positional, so a new field in the struct needs a value at the same place
// in each row.
constexpr DefaultLevelValues kDefaultLevels[QualitySettings::kDefaultLevelCount] = {
    {"Fastest", 0, 0, 0, 1, 15.0f, 1, 1, 0, 0, 0, false, false, 0.3f, 4},
    {"Fast", 0, 0, 0, 1, 20.0f, 2, 0, 0, 0, 0, false, false, 0.4f, 16},
    {"Simple", 1, 1, 0, 1, 20.0f, 2, 0, 1, 0, 0, false, false, 0.7f, 64},
    {"Good", 2, 2, 1, 2, 40.0f, 2, 0, 1, 0, 1, false, true, 1.0f, 256},
    {"Beautiful", 3, 2, 2, 2, 70.0f, 4, 0, 2, 2, 1, true, true, 1.5f, 1024},
    {"Fantastic", 4, 2, 2, 4, 150.0f, 4, 0, 2, 2, 1, true, true, 2.0f, 4096},
};

constexpr int32_t kMaximumShadowType = 2;
constexpr int32_t kMaximumShadowResolution = 3;
constexpr int32_t kMaximumShadowProjection = 1;
constexpr int32_t kMaximumTextureQuality = 10;
constexpr int32_t kMaximumAnisotropicMode = 3;
constexpr int32_t kMaximumVSyncCount = 2;
constexpr int32_t kMaximumLODLevel = 7;

// 1, 2 or 4: 3 becomes 2.
int32_t ClampToOneTwoOrFour(int32_t value)
{
    // Clamping first leaves 3 as the only value still to be mapped: -2 becomes 1, 7 becomes 4 and
    // 3 becomes 2.
    value = std::clamp(value, 1, 4);
    return value == 3 ? 2 : value;
}

// Sample counts 0, 2, 4 or 8.
int32_t ClampAntiAliasing(int32_t samples)
{
    // Rounds down to the next count in the set, so 3 gives 2, 7 gives 4 and 16 gives 8; 1 and
    // negative values turn it off.
    if (samples <= 1)
        return 0;
    if (samples < 4)
        return 2;
    if (samples < 8)
        return 4;
    return 8;
}

// NaN fails the comparison and becomes 0 too.
float AtLeastZero(float value) { return value >= 0.0f ? value : 0.0f; }

void ClampLevel(QualitySetting& level)
{
    level.pixelLightCount = std::max(level.pixelLightCount, 0);
    level.shadows = std::clamp(level.shadows, 0, kMaximumShadowType);
    level.shadowResolution = std::clamp(level.shadowResolution, 0, kMaximumShadowResolution);
    level.shadowProjection = std::clamp(level.shadowProjection, 0, kMaximumShadowProjection);
    level.shadowCascades = ClampToOneTwoOrFour(level.shadowCascades);
    level.antiAliasing = ClampAntiAliasing(level.antiAliasing);
    level.shadowDistance = AtLeastZero(level.shadowDistance);
    level.blendWeights = ClampToOneTwoOrFour(level.blendWeights);
    level.textureQuality = std::clamp(level.textureQuality, 0, kMaximumTextureQuality);
    level.anisotropicTextures = std::clamp(level.anisotropicTextures, 0, kMaximumAnisotropicMode);
    level.vSyncCount = std::clamp(level.vSyncCount, 0, kMaximumVSyncCount);
    // Written as a comparison rather than std::max so that NaN, which compares false, ends up as
    // 0.
    level.lodBias = level.lodBias > 0.0f ? level.lodBias : 0.0f;
    level.maximumLODLevel = std::clamp(level.maximumLODLevel, 0, kMaximumLODLevel);
}
}  // namespace

// The index is not checked, so it must be below kDefaultLevelCount.
QualitySetting QualitySettings::MakeDefaultLevel(DefaultLevel index)
{
    const DefaultLevelValues& values = kDefaultLevels[index];
    // Fields the table lacks keep their member initialisers: shadow projection 1, the cascade
    // splits and maximum LOD level 0.
    QualitySetting level;
    level.name = values.name;
    level.pixelLightCount = values.pixelLightCount;
    level.shadows = values.shadows;
    level.shadowResolution = values.shadowResolution;
    level.shadowCascades = values.shadowCascades;
    level.shadowDistance = values.shadowDistance;
    level.blendWeights = values.blendWeights;
    level.textureQuality = values.textureQuality;
    level.anisotropicTextures = values.anisotropicTextures;
    level.antiAliasing = values.antiAliasing;
    level.vSyncCount = values.vSyncCount;
    level.softParticles = values.softParticles;
    level.softVegetation = level.realtimeReflectionProbes = level.billboardsFaceCameraPosition = values.sceneExtras;
    level.lodBias = values.lodBias;
    level.particleRaycastBudget = values.particleRaycastBudget;
    return level;
}

QualitySettings::QualitySettings(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // Virtual dispatch in a constructor stops at this class, so an override in a derived class
    // would not run here.
    Reset();
}

void QualitySettings::Reset()
{
    GlobalGameManager::Reset();
    // Without the clear, a Reset after construction would append to the six levels already there
    // and leave twelve.
    m_QualitySettings.clear();
    for (int32_t level = 0; level < kDefaultLevelCount; ++level)
        m_QualitySettings.push_back(MakeDefaultLevel(static_cast<DefaultLevel>(level)));
    m_CurrentQuality = kFantastic;
}

void QualitySettings::AwakeFromLoad(int awakeMode)
{
    GlobalGameManager::AwakeFromLoad(awakeMode);
    // Chosen before ApplySettings runs, so that the LOD manager gets the values of the preferred
    // level and not those of the stored index.
    m_CurrentQuality = GetPreferredQualityLevel(m_CurrentQuality, static_cast<int32_t>(m_QualitySettings.size()));
    ApplySettings();
}

void QualitySettings::ApplySettings()
{
    const QualitySetting* level = GetCurrentLevel();
    LODGroupManager* lodGroups = GetLODGroupManager();
    // With either one missing, nothing is handed over and the LOD manager, if there is one, keeps
    // its former values.
    if (level == nullptr || lodGroups == nullptr)
        return;
    lodGroups->SetLODBias(level->lodBias);
    // A build that stripped the finer levels never selects them while playing.
    int32_t maximumLODLevel = level->maximumLODLevel;
    // With a stripped maximum of 2, a level asking for 0 gets 2 while playing and a level asking
    // for 3 keeps 3. The level itself is not modified.
    if (IsWorldPlaying())
        maximumLODLevel = std::max(maximumLODLevel, m_StrippedMaximumLODLevel);
    lodGroups->SetMaximumLODLevel(maximumLODLevel);
}

void QualitySettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // Has to come before the index clamp: an empty list would give an upper bound of -1, below the
    // lower bound 0, which std::clamp does not allow. With just the added level, an index of 5
    // becomes 0.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(MakeDefaultLevel(kGood));
    for (QualitySetting& level : m_QualitySettings)
        ClampLevel(level);
    m_CurrentQuality = std::clamp(m_CurrentQuality, 0, static_cast<int32_t>(m_QualitySettings.size()) - 1);
}

const QualitySetting* QualitySettings::GetCurrentLevel() const
{
    if (m_CurrentQuality < 0 || static_cast<size_t>(m_CurrentQuality) >= m_QualitySettings.size())
        return nullptr;
    // Points into the vector, so the result must not be kept across a Reset or another change to
    // the list.
    return &m_QualitySettings[m_CurrentQuality];
}

int32_t QualitySettings::GetCurrentVSyncCount() const
{
    const QualitySetting* level = GetCurrentLevel();
    return level != nullptr ? level->vSyncCount : 0;
}

QualitySettings* GetQualitySettings()
{
    return static_cast<QualitySettings*>(GetManagerFromContext(kQualitySettingsSlot));
}

IMPLEMENT_OBJECT_TRANSFERS(QualitySettings)
