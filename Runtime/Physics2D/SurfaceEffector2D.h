// SurfaceEffector2D: a conveyor surface. Each step it drives every dynamic
// body touching its colliders along the surface towards a speed (with a
// random variation per contact), closing a share of the gap; it can switch
// the contacts' friction and bounce off.
#pragma once

#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/EffectorRandom.h"

class SurfaceEffector2D : public Effector2D
{
    DECLARE_OBJECT_CLASS(SurfaceEffector2D, Effector2D, 252, false)
public:
    SurfaceEffector2D(MemLabelIdentifier label, ObjectCreationMode mode) : Effector2D(label, mode) {}

    void CheckConsistency() override;
    void Reset() override;
    void ApplyForces(float fixedDeltaTime) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The setters clamp as the stored values are clamped; a value that is
    // not finite takes its default.
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed);
    float GetSpeedVariation() const { return m_SpeedVariation; }
    void SetSpeedVariation(float variation);
    float GetForceScale() const { return m_ForceScale; }
    void SetForceScale(float scale);
    bool GetUseContactForce() const { return m_UseContactForce; }
    void SetUseContactForce(bool use) { m_UseContactForce = use; }
    bool GetUseFriction() const { return m_UseFriction; }
    void SetUseFriction(bool use) { m_UseFriction = use; }
    bool GetUseBounce() const { return m_UseBounce; }
    void SetUseBounce(bool use) { m_UseBounce = use; }

protected:
    void OnContactBegin(EffectorContact2D& record) override;

private:
    float m_Speed = 1.0f;
    float m_SpeedVariation = 0.0f;
    float m_ForceScale = 0.1f;
    bool m_UseContactForce = false;
    bool m_UseFriction = true;
    bool m_UseBounce = true;
    EffectorRandom m_Random;
};
