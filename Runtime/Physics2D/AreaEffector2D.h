// AreaEffector2D: pushes every dynamic body touching its colliders in one
// direction (an angle in degrees, in the world or turned with the
// effector), with a random variation of the magnitude each step and drags.
#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/EffectorRandom.h"

class AreaEffector2D : public Effector2D
{
    DECLARE_OBJECT_CLASS(AreaEffector2D, Effector2D, 249, false)
public:
    enum ForceTarget : uint8_t
    {
        kTargetBody = 0,
        kTargetCollider = 1
    };
    static constexpr float kLargestAngle = 359.9999f;

    AreaEffector2D(MemLabelIdentifier label, ObjectCreationMode mode) : Effector2D(label, mode) {}

    // The older name of the force angle.
    static void InitializeClass();

    void CheckConsistency() override;
    void Reset() override;
    void ApplyForces(float fixedDeltaTime) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The setters clamp as the stored values are clamped.
    bool GetUseGlobalAngle() const { return m_UseGlobalAngle; }
    void SetUseGlobalAngle(bool global) { m_UseGlobalAngle = global; }
    float GetForceAngle() const { return m_ForceAngle; }
    void SetForceAngle(float degrees);
    float GetForceMagnitude() const { return m_ForceMagnitude; }
    void SetForceMagnitude(float magnitude);
    float GetForceVariation() const { return m_ForceVariation; }
    void SetForceVariation(float variation);
    float GetDrag() const { return m_Drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    uint8_t GetForceTarget() const { return m_ForceTarget; }
    void SetForceTarget(uint8_t target);

private:
    bool m_UseGlobalAngle = false;
    float m_ForceAngle = 0.0f;
    float m_ForceMagnitude = 10.0f;
    float m_ForceVariation = 0.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.0f;
    uint8_t m_ForceTarget = kTargetBody;
    EffectorRandom m_Random;
};
