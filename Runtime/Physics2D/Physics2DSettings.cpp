// The 2D physics settings' stored form, clamps and their hand-over to the
// 2D world.
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// A value the packaged library keeps compiled in (angles in degrees, as
// stored), and whether a setting above it is still met.
struct CompiledTuning
{
    const char* name;
    float (Physics2DSettings::*get)() const;
    float libraryValue;
    // Limits are met whenever the library's own is lower; factors only when equal.
    bool isUpperLimit;
};

const CompiledTuning kCompiledTuning[] = {
    {"m_MaxLinearCorrection", &Physics2DSettings::GetMaxLinearCorrection, b2_maxLinearCorrection, false},
    {"m_MaxAngularCorrection", &Physics2DSettings::GetMaxAngularCorrection, 8.0f, false},
    {"m_BaumgarteScale", &Physics2DSettings::GetBaumgarteScale, 0.2f, false},
    {"m_BaumgarteTimeOfImpactScale", &Physics2DSettings::GetBaumgarteTimeOfImpactScale, 0.75f, false},
    {"m_MaxTranslationSpeed", &Physics2DSettings::GetMaxTranslationSpeed, b2_maxTranslation, true},
    {"m_MaxRotationSpeed", &Physics2DSettings::GetMaxRotationSpeed, 90.0f, true},
};
constexpr size_t kCompiledTuningCount = sizeof(kCompiledTuning) / sizeof(kCompiledTuning[0]);

// The value each warning was last given for, so applying the same settings
// again says nothing new.
float g_LastWarned[kCompiledTuningCount] = {};

void WarnAboutCompiledTuning(const Physics2DSettings& settings)
{
    for (size_t i = 0; i < kCompiledTuningCount; ++i)
    {
        const CompiledTuning& tuning = kCompiledTuning[i];
        const float value = (settings.*tuning.get)();
        const bool honoured = tuning.isUpperLimit ? value >= tuning.libraryValue : value == tuning.libraryValue;
        if (honoured)
        {
            g_LastWarned[i] = 0.0f;
            continue;
        }
        if (g_LastWarned[i] == value)
            continue;
        g_LastWarned[i] = value;
        LogWarning(FormatString("Physics2DSettings: %s is %g; the 2D physics library uses %g", tuning.name,
                                static_cast<double>(value), static_cast<double>(tuning.libraryValue))
                       .c_str());
    }
}

float ClampTuning(float value)
{
    return Physics2DLimits::Clamp(value, Physics2DSettings::kSmallestTuningValue,
                                  Physics2DSettings::kLargestTuningValue);
}

bool RefuseNonFiniteSetting(float value, const char* name)
{
    return Physics2DLimits::RefuseNonFinite(value, "Physics2DSettings", name);
}
}  // namespace

Physics2DSettings::Physics2DSettings(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    ResizeLayerMatrix();
}

template <class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER_WITH_FLAGS(m_Gravity, kMetaCompoundMathType);
    TRANSFER(m_DefaultMaterial);
    TRANSFER(m_VelocityIterations);
    TRANSFER(m_PositionIterations);
    TRANSFER(m_VelocityThreshold);
    TRANSFER(m_MaxLinearCorrection);
    TRANSFER(m_MaxAngularCorrection);
    TRANSFER(m_MaxTranslationSpeed);
    TRANSFER(m_MaxRotationSpeed);
    TRANSFER(m_MinPenetrationForPenalty);
    TRANSFER(m_BaumgarteScale);
    TRANSFER(m_BaumgarteTimeOfImpactScale);
    TRANSFER(m_TimeToSleep);
    TRANSFER(m_LinearSleepTolerance);
    TRANSFER(m_AngularSleepTolerance);
    TRANSFER(m_RaycastsHitTriggers);
    TRANSFER(m_RaycastsStartInColliders);
    // The old name "m_DeleteStopsCallbacks" is in the serialization's rename table.
    TRANSFER(m_ChangeStopsCallbacks);
    transfer.Align();
    TRANSFER_WITH_FLAGS(m_LayerCollisionMatrix, kMetaHidden);
}

IMPLEMENT_OBJECT_TRANSFERS(Physics2DSettings)

void Physics2DSettings::Reset()
{
    Super::Reset();
    m_Gravity = Vector2f(0.0f, kDefaultGravityY);
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_MinPenetrationForPenalty = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_RaycastsHitTriggers = true;
    m_RaycastsStartInColliders = true;
    m_ChangeStopsCallbacks = false;
    ApplySolverSettings();
    ResizeLayerMatrix();
}

void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // A non-finite gravity would turn every dynamic body's pose into NaN.
    if (!std::isfinite(m_Gravity.x))
        m_Gravity.x = 0.0f;
    if (!std::isfinite(m_Gravity.y))
        m_Gravity.y = 0.0f;
    m_VelocityIterations = m_VelocityIterations < 1 ? 1 : m_VelocityIterations;
    m_PositionIterations = m_PositionIterations < 1 ? 1 : m_PositionIterations;
    for (float* value : {&m_VelocityThreshold, &m_MaxLinearCorrection, &m_MaxAngularCorrection, &m_MaxTranslationSpeed,
                         &m_MaxRotationSpeed, &m_BaumgarteScale, &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep,
                         &m_LinearSleepTolerance, &m_AngularSleepTolerance})
        *value = ClampTuning(*value);
    m_MinPenetrationForPenalty = Physics2DLimits::Clamp(m_MinPenetrationForPenalty, kSmallestTuningValue, kLargestSkin);
    // The filter reads rows 0 to 31 inside the step, whatever the data held.
    ResizeLayerMatrix();
}

void Physics2DSettings::ResizeLayerMatrix() { m_LayerCollisionMatrix.resize(kLayerCount, kAllLayersCollide); }

void Physics2DSettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    ApplyGravity();
    ApplySolverSettings();
    ApplyQuerySettings();
}

void Physics2DSettings::ApplyQuerySettings() const
{
    if (Physics2DWorld* world = GetPhysics2DWorldPtr())
    {
        world->SetQueriesHitTriggers(m_RaycastsHitTriggers);
        world->SetQueriesStartInColliders(m_RaycastsStartInColliders);
    }
}

void Physics2DSettings::SetRaycastsHitTriggers(bool hit)
{
    m_RaycastsHitTriggers = hit;
    ApplyQuerySettings();
}

void Physics2DSettings::SetRaycastsStartInColliders(bool start)
{
    m_RaycastsStartInColliders = start;
    ApplyQuerySettings();
}

void Physics2DSettings::SetGravity(const Vector2f& gravity)
{
    if (RefuseNonFiniteSetting(gravity.x, "gravity") || RefuseNonFiniteSetting(gravity.y, "gravity"))
        return;
    m_Gravity = gravity;
    ApplyGravity();
}

void Physics2DSettings::SetVelocityIterations(int iterations)
{
    m_VelocityIterations = iterations < 1 ? 1 : iterations;
}

void Physics2DSettings::SetPositionIterations(int iterations)
{
    m_PositionIterations = iterations < 1 ? 1 : iterations;
}

void Physics2DSettings::SetTuningValue(float& field, float value, const char* name, float highest)
{
    if (RefuseNonFiniteSetting(value, name))
        return;
    field = Physics2DLimits::Clamp(value, kSmallestTuningValue, highest);
    ApplySolverSettings();
}

void Physics2DSettings::SetVelocityThreshold(float value)
{
    SetTuningValue(m_VelocityThreshold, value, "m_VelocityThreshold", kLargestTuningValue);
}

void Physics2DSettings::SetBaumgarteScale(float value)
{
    SetTuningValue(m_BaumgarteScale, value, "m_BaumgarteScale", kLargestTuningValue);
}

void Physics2DSettings::SetTimeToSleep(float value)
{
    SetTuningValue(m_TimeToSleep, value, "m_TimeToSleep", kLargestTuningValue);
}

void Physics2DSettings::SetMinPenetrationForPenalty(float value)
{
    SetTuningValue(m_MinPenetrationForPenalty, value, "m_MinPenetrationForPenalty", kLargestSkin);
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (layer1 < 0 || layer1 >= kLayerCount || layer2 < 0 || layer2 >= kLayerCount)
    {
        LogError(
            FormatString("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d", kLayerCount - 1)
                .c_str());
        return false;
    }
    MOXEL_ASSERT(m_LayerCollisionMatrix.size() == kLayerCount);
    return (m_LayerCollisionMatrix[static_cast<size_t>(layer1)] & (1u << layer2)) == 0;
}

void Physics2DSettings::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (layer1 < 0 || layer1 >= kLayerCount || layer2 < 0 || layer2 >= kLayerCount)
    {
        LogError(FormatString("Failed IgnoreLayerCollision : layer numbers must be between 0 and %d", kLayerCount - 1)
                     .c_str());
        return;
    }
    for (const auto& [row, bit] : {std::pair{layer1, layer2}, std::pair{layer2, layer1}})
    {
        uint32_t& entry = m_LayerCollisionMatrix[static_cast<size_t>(row)];
        entry = ignore ? (entry & ~(1u << bit)) : (entry | (1u << bit));
    }
}

void Physics2DSettings::ApplyGravity() const
{
    b2World* world = GetBox2DWorld();
    if (world == nullptr)
        return;
    world->SetGravity(b2Vec2(m_Gravity.x, m_Gravity.y));
    if (m_Gravity.x == 0.0f && m_Gravity.y == 0.0f)
        return;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f)
            body->SetAwake(true);
    }
}

void Physics2DSettings::ApplySolverSettings()
{
    if (Physics2DWorld* world = GetPhysics2DWorldPtr())
        world->SetRestitutionThreshold(m_VelocityThreshold);
    WarnAboutCompiledTuning(*this);
}

Physics2DSettings* GetPhysics2DSettingsPtr()
{
    return static_cast<Physics2DSettings*>(GetManagerFromContext(Physics2DSettings::kManagerContextSlot));
}

void InitializePhysics2DSettingsClass()
{
    GetGlobalCallbacks().didDestroySceneObjects.Register(&Physics2DWorld::RecreateIfEmpty);
    Physics2DWorld::Create();
}

void CleanupPhysics2DSettingsClass()
{
    GetGlobalCallbacks().didDestroySceneObjects.Unregister(&Physics2DWorld::RecreateIfEmpty);
    Physics2DWorld::Destroy();
}
