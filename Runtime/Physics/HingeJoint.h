// HingeJoint: lets its body turn about one axis through its anchor, with
// angle limits, a spring towards a target angle and a motor. Its kit joint
// is a revolute joint, or a D6 joint with a driven twist while the spring
// is on and the motor off; a re-creation keeps the previous frames.
#pragma once

#include "Runtime/Physics/Joint.h"

class HingeJoint : public Joint
{
    DECLARE_OBJECT_CLASS(HingeJoint, Joint, 59, false)
public:
    static constexpr float kLargestTargetDegrees = 180.0f;

    HingeJoint(MemLabelIdentifier label, ObjectCreationMode mode) : Joint(label, mode) {}

    void Create() override;
    void CheckConsistency() override;

    const JointLimits& GetLimits() const { return m_Limits; }
    void SetLimits(const JointLimits& limits);
    const JointSpring& GetSpring() const { return m_Spring; }
    void SetSpring(const JointSpring& spring);
    const JointMotor& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor& motor);
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool value);
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool value);
    bool GetUseSpring() const { return m_UseSpring; }
    void SetUseSpring(bool value);
    bool GetUseD6ForSpring() const { return m_UseD6ForSpring; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void CreateKitJoint();
    void ApplyLimitFlag();
    void ApplyLimits();
    void ApplySpring();
    void ApplyMotor();
    // Applies a stored change to a live kit joint by creating it again.
    void Recreate();

    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits = false;
    bool m_UseMotor = false;
    bool m_UseSpring = false;
    bool m_UseD6ForSpring = false;
};
