// HingeJoint2D: lets its two anchors turn about one point, with a motor and
// angle limits in degrees. It keeps the bodies' relative angle when it is
// made again after they moved, and measures it anew after a deactivation.
#pragma once

#include "Runtime/Physics2D/AnchoredJoint2D.h"
#include "Runtime/Physics2D/JointSettings2D.h"

class HingeJoint2D : public AnchoredJoint2D
{
    DECLARE_OBJECT_CLASS(HingeJoint2D, AnchoredJoint2D, 233, false)
public:
    HingeJoint2D(MemLabelIdentifier label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

    void CheckConsistency() override;
    void Reset() override;
    void DestroyJoint(bool forgetState) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use) { ChangeSetting(m_UseMotor, use); }
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor) { ChangeSetting(m_Motor, motor); }
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use) { ChangeSetting(m_UseLimits, use); }
    const JointAngleLimits2D& GetLimits() const { return m_AngleLimits; }
    void SetLimits(const JointAngleLimits2D& limits) { ChangeSetting(m_AngleLimits, limits); }

protected:
    void CreateJoint() override;

private:
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointAngleLimits2D m_AngleLimits;
    SavedReferenceAngle2D m_ReferenceAngle;
};
