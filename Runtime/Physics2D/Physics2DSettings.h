// Physics2DSettings: the global manager (class 19, manager context slot 16)
// of the project's 2D physics: gravity, the default material, the solver's
// iterations and tuning values, the query and callback switches and the
// 32-row layer collision matrix. Its class callbacks make and unmake the 2D
// world; its awake pushes gravity and tuning into the world.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/PPtr.h"

class PhysicsMaterial2D;

template <>
inline const char* PPtr<PhysicsMaterial2D>::GetTypeString()
{
    return "PPtr<PhysicsMaterial2D>";
}

class Physics2DSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(Physics2DSettings, GlobalGameManager, 19, false)
public:
    static constexpr int kManagerContextSlot = 16;
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayersCollide = 0xFFFFFFFFu;
    static constexpr float kDefaultGravityY = -9.81f;
    static constexpr float kSmallestTuningValue = 0.0001f;
    static constexpr float kLargestTuningValue = 1000000.0f;
    // The shapes' skin (m_MinPenetrationForPenalty) stays below a unit.
    static constexpr float kLargestSkin = 1.0f;

    Physics2DSettings(MemLabelIdentifier label, ObjectCreationMode mode);

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const Vector2f& GetGravity() const { return m_Gravity; }
    // Non-finite components are refused with a logged error.
    void SetGravity(const Vector2f& gravity);
    int32_t GetDefaultMaterialInstanceID() const { return m_DefaultMaterial.GetInstanceID(); }
    void SetDefaultMaterial(PPtr<PhysicsMaterial2D> material) { m_DefaultMaterial = material; }
    int GetVelocityIterations() const { return m_VelocityIterations; }
    int GetPositionIterations() const { return m_PositionIterations; }
    void SetVelocityIterations(int iterations);
    void SetPositionIterations(int iterations);
    float GetVelocityThreshold() const { return m_VelocityThreshold; }
    float GetMaxLinearCorrection() const { return m_MaxLinearCorrection; }
    float GetMaxAngularCorrection() const { return m_MaxAngularCorrection; }
    float GetMaxTranslationSpeed() const { return m_MaxTranslationSpeed; }
    float GetMaxRotationSpeed() const { return m_MaxRotationSpeed; }
    float GetMinPenetrationForPenalty() const { return m_MinPenetrationForPenalty; }
    float GetBaumgarteScale() const { return m_BaumgarteScale; }
    float GetBaumgarteTimeOfImpactScale() const { return m_BaumgarteTimeOfImpactScale; }
    float GetTimeToSleep() const { return m_TimeToSleep; }
    float GetLinearSleepTolerance() const { return m_LinearSleepTolerance; }
    float GetAngularSleepTolerance() const { return m_AngularSleepTolerance; }
    // Each tuning setter clamps as the stored value is clamped (a non-finite
    // value is refused with a logged error) and applies the solver settings.
    void SetVelocityThreshold(float value);
    void SetBaumgarteScale(float value);
    void SetTimeToSleep(float value);
    void SetMinPenetrationForPenalty(float value);
    // The query switches reach the world's queries at once.
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool hit);
    bool GetRaycastsStartInColliders() const { return m_RaycastsStartInColliders; }
    void SetRaycastsStartInColliders(bool start);
    // Whether a collision pair stops its messages once a callback changed
    // one of its colliders or bodies.
    bool GetChangeStopsCallbacks() const { return m_ChangeStopsCallbacks; }
    void SetChangeStopsCallbacks(bool stops) { m_ChangeStopsCallbacks = stops; }
    const std::vector<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }

    // True when bit layer2 of row layer1 is clear; layers outside 0-31 are
    // logged and answer false.
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);

    // Sets the world's gravity; any gravity but (0, 0) wakes every dynamic
    // body whose gravity scale is not 0.
    void ApplyGravity() const;
    // Hands the tuning values to the world: the velocity threshold to every
    // fixture and live contact, the sleep values to the island pass; the
    // values the library keeps compiled in are logged once each when they
    // differ from what it can do.
    void ApplySolverSettings();
    void ApplyQuerySettings() const;

private:
    void ResizeLayerMatrix();
    void SetTuningValue(float& field, float value, const char* name, float highest);

    Vector2f m_Gravity{0.0f, kDefaultGravityY};
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int m_VelocityIterations = 8;
    int m_PositionIterations = 3;
    float m_VelocityThreshold = 1.0f;
    float m_MaxLinearCorrection = 0.2f;
    float m_MaxAngularCorrection = 8.0f;
    float m_MaxTranslationSpeed = 100.0f;
    float m_MaxRotationSpeed = 360.0f;
    float m_MinPenetrationForPenalty = 0.01f;
    float m_BaumgarteScale = 0.2f;
    float m_BaumgarteTimeOfImpactScale = 0.75f;
    float m_TimeToSleep = 0.5f;
    float m_LinearSleepTolerance = 0.01f;
    float m_AngularSleepTolerance = 2.0f;
    bool m_RaycastsHitTriggers = true;
    bool m_RaycastsStartInColliders = true;
    bool m_ChangeStopsCallbacks = false;
    std::vector<uint32_t> m_LayerCollisionMatrix;
};

// The loaded settings; null before they are loaded.
Physics2DSettings* GetPhysics2DSettingsPtr();

// The class callbacks: the world and its rebuild hook.
void InitializePhysics2DSettingsClass();
void CleanupPhysics2DSettingsClass();
