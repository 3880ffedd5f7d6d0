// SliderJoint2D: lets its own body move along one axis of the connected
// body (or the world) at an angle in degrees, with a motor and translation
// limits. It keeps the bodies' relative angle as the hinge does.
#pragma once

#include "Runtime/Physics2D/AnchoredJoint2D.h"
#include "Runtime/Physics2D/JointSettings2D.h"

class SliderJoint2D : public AnchoredJoint2D
{
    DECLARE_OBJECT_CLASS(SliderJoint2D, AnchoredJoint2D, 234, false)
public:
    SliderJoint2D(MemLabelIdentifier label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

    void CheckConsistency() override;
    void Reset() override;
    void DestroyJoint(bool forgetState) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetAngle() const { return m_Angle; }
    void SetAngle(float degrees) { ChangeSetting(m_Angle, degrees); }
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use) { ChangeSetting(m_UseMotor, use); }
    // The speed goes through the degree factor as a hinge's does: content
    // authors slider speeds with it in mind.
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor) { ChangeSetting(m_Motor, motor); }
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use) { ChangeSetting(m_UseLimits, use); }
    const JointTranslationLimits2D& GetLimits() const { return m_TranslationLimits; }
    void SetLimits(const JointTranslationLimits2D& limits) { ChangeSetting(m_TranslationLimits, limits); }

protected:
    void CreateJoint() override;

private:
    float m_Angle = 0.0f;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointTranslationLimits2D m_TranslationLimits;
    SavedReferenceAngle2D m_ReferenceAngle;
};
