// CharacterJoint: a ball-and-socket joint with a twist range about its axis
// and a swing cone about its swing axis and their cross product, through a
// kit D6 joint with the linear axes locked. The kit holds one twist pair
// and one cone, so the limit setters share them: the last writer of a
// shared member wins.
#pragma once

#include "Runtime/Physics/Joint.h"

class CharacterJoint : public Joint
{
    DECLARE_OBJECT_CLASS(CharacterJoint, Joint, 144, false)
public:
    static constexpr float kLargestTwistDegrees = 180.0f;
    static constexpr float kLargestSwingDegrees = 180.0f;

    CharacterJoint(MemLabelIdentifier label, ObjectCreationMode mode) : Joint(label, mode) {}

    void Create() override;
    void CheckConsistency() override;
    void Reset() override;
    void GetWorldAnchorAndAxes(Vector3f& anchor, Vector3f& axis, Vector3f& secondary) const override;
    virtual void SetSwingAxis(const Vector3f& axis);

    void SetLowTwistLimit(const SoftJointLimit& limit);
    void SetHighTwistLimit(const SoftJointLimit& limit);
    void SetSwing1Limit(const SoftJointLimit& limit);
    void SetSwing2Limit(const SoftJointLimit& limit);
    void SetTwistLimitSpring(const SoftJointLimitSpring& spring);
    void SetSwingLimitSpring(const SoftJointLimitSpring& spring);
    void SetEnableProjection(bool value) { m_EnableProjection = value; }
    void SetProjectionDistance(float distance) { m_ProjectionDistance = distance; }
    void SetProjectionAngle(float degrees) { m_ProjectionAngle = degrees; }

    const Vector3f& GetSwingAxis() const { return m_SwingAxis; }
    const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
    const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
    const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
    const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }
    const SoftJointLimitSpring& GetTwistLimitSpring() const { return m_TwistLimitSpring; }
    const SoftJointLimitSpring& GetSwingLimitSpring() const { return m_SwingLimitSpring; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    physx::PxD6Joint* KitD6() const { return static_cast<physx::PxD6Joint*>(m_KitJoint); }
    void WriteTwistEnd(bool high);
    void WriteSwing(bool second);

    Vector3f m_SwingAxis{0.0f, 1.0f, 0.0f};
    SoftJointLimitSpring m_TwistLimitSpring;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimitSpring m_SwingLimitSpring;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
    bool m_EnableProjection = false;
    float m_ProjectionDistance = 0.0f;
    float m_ProjectionAngle = 0.0f;
};

// Each limit value clamped to [−180, 180]; the values (only) exchanged
// when high is below low.
void ClampTwistLimits(SoftJointLimit& low, SoftJointLimit& high);
