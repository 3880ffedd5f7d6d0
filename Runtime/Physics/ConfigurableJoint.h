// ConfigurableJoint: the kit's six-axis joint almost as it stands: each
// linear and angular axis locked, limited or free, soft limits with
// springs, drives towards target poses and velocities, projection, axes in
// world space and the two bodies' roles swapped.
#pragma once

#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Physics/Joint.h"

class ConfigurableJoint : public Joint
{
    DECLARE_OBJECT_CLASS(ConfigurableJoint, Joint, 153, false)
public:
    static constexpr int kMotionLocked = 0;
    static constexpr int kMotionLimited = 1;
    static constexpr int kMotionFree = 2;
    static constexpr int kProjectionOn = 1;
    static constexpr float kDefaultProjectionDistance = 0.1f;
    static constexpr float kDefaultProjectionAngle = 180.0f;

    ConfigurableJoint(MemLabelIdentifier label, ObjectCreationMode mode) : Joint(label, mode) {}

    void Create() override;
    void CheckConsistency() override;
    void Reset() override;
    void GetWorldAnchorAndAxes(Vector3f& anchor, Vector3f& axis, Vector3f& secondary) const override;
    virtual void SetSecondaryAxis(const Vector3f& axis);

    // The stored settings, which reach a live kit joint at the next
    // creation (or ApplySettings).
    int m_XMotion = kMotionFree, m_YMotion = kMotionFree, m_ZMotion = kMotionFree;
    int m_AngularXMotion = kMotionFree, m_AngularYMotion = kMotionFree, m_AngularZMotion = kMotionFree;
    SoftJointLimitSpring m_LinearLimitSpring;
    SoftJointLimit m_LinearLimit;
    SoftJointLimitSpring m_AngularXLimitSpring;
    SoftJointLimit m_LowAngularXLimit;
    SoftJointLimit m_HighAngularXLimit;
    SoftJointLimitSpring m_AngularYZLimitSpring;
    SoftJointLimit m_AngularYLimit;
    SoftJointLimit m_AngularZLimit;
    JointDrive m_XDrive, m_YDrive, m_ZDrive;
    JointDrive m_AngularYZDrive, m_AngularXDrive, m_SlerpDrive;
    int m_ProjectionMode = 0;
    float m_ProjectionDistance = kDefaultProjectionDistance;
    float m_ProjectionAngle = kDefaultProjectionAngle;
    int m_RotationDriveMode = 0;
    bool m_ConfiguredInWorldSpace = false;
    bool m_SwapBodies = false;
    Vector3f m_TargetPosition{0.0f, 0.0f, 0.0f};
    Quaternionf m_TargetRotation{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3f m_TargetVelocity{0.0f, 0.0f, 0.0f};
    Vector3f m_TargetAngularVelocity{0.0f, 0.0f, 0.0f};
    Vector3f m_SecondaryAxis{0.0f, 1.0f, 0.0f};

    void ApplySettings();
    void ApplyBodyOrder();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    physx::PxD6Joint* KitD6() const { return static_cast<physx::PxD6Joint*>(m_KitJoint); }
    void KeepLimitsInRange();
};
