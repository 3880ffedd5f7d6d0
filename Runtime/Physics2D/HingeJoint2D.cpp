// HingeJoint2D: the library's revolute joint, its limits in order.
#include "Runtime/Physics2D/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Joint2DTransfer.h"
#include "Runtime/Serialize/Transfer.h"

// Keeps a hinge's settings in degrees and turns them into a revolute joint in radians.
// CheckConsistency clamps the motor and the limits, CreateJoint fills the definition from them,
// and DestroyJoint settles the reference angle that the next CreateJoint resolves. Transfer's
// order is the stored layout, with an align after each flag so that the values behind it start on
// a boundary.
template <class TransferFunction>
void HingeJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    TRANSFER(m_UseMotor);
    transfer.Align();
    TRANSFER(m_Motor);
    TRANSFER(m_UseLimits);
    transfer.Align();
    TRANSFER(m_AngleLimits);
}

IMPLEMENT_OBJECT_TRANSFERS(HingeJoint2D)

void HingeJoint2D::Reset()
{
    Super::Reset();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_AngleLimits = JointAngleLimits2D();
}

void HingeJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Motor.Clamp();
    m_AngleLimits.Clamp();
}

void HingeJoint2D::CreateJoint()
{
    b2RevoluteJointDef definition;
    b2Body* own = nullptr;
    b2Body* other = nullptr;
    if (!StartDefinition(definition, own, other))
        return;
    // Needs both bodies, so it comes after StartDefinition has found them.
    definition.referenceAngle = m_ReferenceAngle.Resolve(*own, *other);
    definition.enableMotor = m_UseMotor;
    definition.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians2D;
    definition.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    definition.enableLimit = m_UseLimits;
    const float lower = m_AngleLimits.m_LowerAngle * kDegreesToRadians2D;
    const float upper = m_AngleLimits.m_UpperAngle * kDegreesToRadians2D;
    // Limits in either order work: 90 and -45 degrees give about -0.785 to 1.571.
    definition.lowerAngle = std::min(lower, upper);
    definition.upperAngle = std::max(lower, upper);
    FinishAnchoredJoint(definition,
                        {definition.referenceAngle, definition.motorSpeed, definition.maxMotorTorque, lower, upper});
}

void HingeJoint2D::DestroyJoint(bool forgetState)
{
    // Comes before the base call, while GetJoint() still gives the joint to read.
    m_ReferenceAngle.Settle<b2RevoluteJoint>(GetJoint(), forgetState);
    Super::DestroyJoint(forgetState);
}
