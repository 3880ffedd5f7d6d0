// WheelJoint2D: the library's wheel joint, its suspension's stiffness and
// damping measured from the frequency, the ratio and the bodies' masses.
#include "Runtime/Physics2D/WheelJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Joint2DTransfer.h"
#include "Runtime/Serialize/Transfer.h"

// Builds a library wheel joint from a suspension and a motor given in degrees. CheckConsistency
// clamps both settings, and CreateJoint converts them to radians and to a stiffness and damping.
// Those last two depend on the bodies' masses, so BodyMassChanged measures them again on the live
// joint.
template <class TransferFunction>
void WheelJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    TRANSFER(m_Suspension);
    TRANSFER(m_UseMotor);
    // Pads after the single flag so that the motor's values start aligned.
    transfer.Align();
    TRANSFER(m_Motor);
}

IMPLEMENT_OBJECT_TRANSFERS(WheelJoint2D)

void WheelJoint2D::Reset()
{
    Super::Reset();
    m_Suspension = JointSuspension2D();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
}

void WheelJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Suspension.Clamp();
    m_Motor.Clamp();
}

void WheelJoint2D::CreateJoint()
{
    // A wheel is never joined to the ground body.
    if (GetConnectedRigidbody() == nullptr)
        return;
    b2WheelJointDef definition;
    b2Body* own = nullptr;
    b2Body* other = nullptr;
    if (!StartDefinition(definition, own, other))
        return;
    // Degrees become radians: 90 gives about 1.571 and so the axis (0, 1), straight up in the
    // frame of the joint's first body.
    const float angle = m_Suspension.m_Angle / 360.0f * 2.0f * 3.1415927f;
    definition.localAxisA = b2Vec2(std::cos(angle), std::sin(angle));
    definition.enableMotor = m_UseMotor;
    // The motor settings' maximum force is used as a torque here, since this motor turns the
    // wheel.
    definition.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    definition.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians2D;
    b2LinearStiffness(definition.stiffness, definition.damping, m_Suspension.m_Frequency, m_Suspension.m_DampingRatio,
                      own, other);
    FinishAnchoredJoint(definition, {angle, definition.maxMotorTorque, definition.motorSpeed, definition.stiffness,
                                     definition.damping});
}

void WheelJoint2D::BodyMassChanged()
{
    // There is no joint to update when CreateJoint returned early, as it does without a connected
    // body.
    if (auto* joint = static_cast<b2WheelJoint*>(GetJoint()))
        MeasureSpring2D(*joint, m_Suspension.m_Frequency, m_Suspension.m_DampingRatio);
}
