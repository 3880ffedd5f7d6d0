// WheelJoint2D: a wheel on a sprung suspension: its own body turns about its
// anchor, driven by a motor, and moves along the suspension's axis of the
// connected body. It needs a connected body: a wheel is never joined to the
// world.
#pragma once

#include "Runtime/Physics2D/AnchoredJoint2D.h"
#include "Runtime/Physics2D/JointSettings2D.h"

class WheelJoint2D : public AnchoredJoint2D
{
    DECLARE_OBJECT_CLASS(WheelJoint2D, AnchoredJoint2D, 235, false)
public:
    WheelJoint2D(MemLabelIdentifier label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

    void CheckConsistency() override;
    void Reset() override;
    void BodyMassChanged() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const JointSuspension2D& GetSuspension() const { return m_Suspension; }
    void SetSuspension(const JointSuspension2D& suspension) { ChangeSetting(m_Suspension, suspension); }
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use) { ChangeSetting(m_UseMotor, use); }
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor) { ChangeSetting(m_Motor, motor); }

protected:
    void CreateJoint() override;

private:
    JointSuspension2D m_Suspension;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
};
