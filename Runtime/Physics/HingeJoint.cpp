// The hinge's stored form and its kit joint: a revolute joint with limits
// and motor, or a D6 joint whose twist the spring drives.
#include "Runtime/Physics/HingeJoint.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

// Turns the stored limits, spring and motor into one of two kinds of kit joint. Each setter stores
// its value and calls Recreate, which runs Create on a live joint. Create picks the kind, saves
// the old frames, replaces the joint, applies the settings and puts the frames back. It ends with
// ApplyCommonSettings, which computes new frames only if the bodies changed or none were computed
// yet.
template <class TransferFunction> void HingeJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferHead(transfer, Head::kFull);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    // The order of the fields and this padding after a lone bool are part of the stored form.
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferTail(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(HingeJoint)

void HingeJoint::CheckConsistency()
{
    Super::CheckConsistency();
    m_Spring.targetPosition = std::clamp(m_Spring.targetPosition, -kLargestTargetDegrees, kLargestTargetDegrees);
}

void HingeJoint::Recreate()
{
    // Otherwise the value is only kept, and the next Create reads it.
    if (IsActiveWithKitJoint())
        Create();
}

void HingeJoint::SetLimits(const JointLimits& limits)
{
    m_Limits = limits;
    Recreate();
}

void HingeJoint::SetSpring(const JointSpring& spring)
{
    m_Spring = spring;
    Recreate();
}

void HingeJoint::SetMotor(const JointMotor& motor)
{
    m_Motor = motor;
    Recreate();
}

void HingeJoint::SetUseLimits(bool value)
{
    m_UseLimits = value;
    Recreate();
}

void HingeJoint::SetUseMotor(bool value)
{
    m_UseMotor = value;
    Recreate();
}

void HingeJoint::SetUseSpring(bool value)
{
    m_UseSpring = value;
    Recreate();
}

void HingeJoint::Create()
{
    // The motor wins: with both switched on the joint is revolute and ApplySpring is not called.
    m_UseD6ForSpring = m_UseSpring && !m_UseMotor;
    physx::PxTransform poses[2];
    physx::PxRigidActor* previous[2] = {nullptr, nullptr};
    if (m_KitJoint != nullptr)
    {
        // Read before CreateKitJoint releases the old joint. The frames define angle zero;
        // computing them afresh would make the present angle the new zero and so shift the limits
        // and the target.
        poses[0] = m_KitJoint->getLocalPose(physx::PxJointActorIndex::eACTOR0);
        poses[1] = m_KitJoint->getLocalPose(physx::PxJointActorIndex::eACTOR1);
        m_KitJoint->getActors(previous[0], previous[1]);
    }
    CreateKitJoint();
    if (m_KitJoint == nullptr)
        return;
    // The frames carry over only between the same two bodies.
    physx::PxRigidActor* actors[2] = {nullptr, nullptr};
    m_KitJoint->getActors(actors[0], actors[1]);
    // Clearing the flag makes ApplyCommonSettings compute both frames again, over the poses set
    // below.
    if (actors[0] != previous[0] || actors[1] != previous[1])
        m_FramesInitialized = false;
    ApplyLimitFlag();
    // ApplyLimits sets a D6 twist to limited, so calling it with limits off would restrict a free
    // hinge.
    if (m_UseLimits)
        ApplyLimits();
    if (m_UseD6ForSpring)
        ApplySpring();
    // The motor being on rules out the D6 joint, so the cast holds.
    if (m_UseMotor)
    {
        static_cast<physx::PxRevoluteJoint*>(m_KitJoint)
            ->setRevoluteJointFlag(physx::PxRevoluteJointFlag::eDRIVE_ENABLED, true);
        WakeKitJointActors(*m_KitJoint);
    }
    // A revolute joint gets the motor values even with the motor off; without the enable flag they
    // do not drive it.
    if (m_KitJoint->getConcreteType() != physx::PxJointConcreteType::eD6)
        ApplyMotor();
    m_KitJoint->setLocalPose(physx::PxJointActorIndex::eACTOR0, poses[0]);
    m_KitJoint->setLocalPose(physx::PxJointActorIndex::eACTOR1, poses[1]);
    WakeKitJointActors(*m_KitJoint);
    // Comes last so that frames computed for changed bodies are not overwritten by the carried
    // poses.
    ApplyCommonSettings(0);
}

void HingeJoint::CreateKitJoint()
{
    if (m_KitJoint != nullptr)
    {
        // Released directly, because ReleaseKitJoint would also clear m_FramesInitialized and the
        // saved frames would be lost.
        m_KitJoint->release();
        m_KitJoint = nullptr;
    }
    if (!m_UseD6ForSpring)
    {
        CreateKitJointWith<physx::PxRevoluteJoint>(&physx::PxRevoluteJointCreate);
        return;
    }
    physx::PxD6Joint* joint = CreateKitJointWith<physx::PxD6Joint>(&physx::PxD6JointCreate);
    if (joint == nullptr)
        return;
    // Twist alone stays open. It turns about the frame's x axis, which is where FrameRotation puts
    // the hinge axis.
    joint->setMotion(physx::PxD6Axis::eX, physx::PxD6Motion::eLOCKED);
    joint->setMotion(physx::PxD6Axis::eY, physx::PxD6Motion::eLOCKED);
    joint->setMotion(physx::PxD6Axis::eZ, physx::PxD6Motion::eLOCKED);
    joint->setMotion(physx::PxD6Axis::eTWIST, m_UseLimits ? physx::PxD6Motion::eLIMITED : physx::PxD6Motion::eFREE);
    joint->setMotion(physx::PxD6Axis::eSWING1, physx::PxD6Motion::eLOCKED);
    joint->setMotion(physx::PxD6Axis::eSWING2, physx::PxD6Motion::eLOCKED);
    WakeKitJointActors(*joint);
}

void HingeJoint::ApplyLimitFlag()
{
    if (m_KitJoint->getConcreteType() == physx::PxJointConcreteType::eD6)
        static_cast<physx::PxD6Joint*>(m_KitJoint)
            ->setMotion(physx::PxD6Axis::eTWIST, m_UseLimits ? physx::PxD6Motion::eLIMITED : physx::PxD6Motion::eFREE);
    else
        static_cast<physx::PxRevoluteJoint*>(m_KitJoint)
            ->setRevoluteJointFlag(physx::PxRevoluteJointFlag::eLIMIT_ENABLED, m_UseLimits);
    WakeKitJointActors(*m_KitJoint);
}

void HingeJoint::ApplyLimits()
{
    // The hinge's minimum is the kit's upper bound, negated, and its
    // maximum the lower one.
    const float low = std::clamp(m_Limits.min, -kLargestLimitDegrees, kLargestLimitDegrees);
    const float high = std::clamp(m_Limits.max, -kLargestLimitDegrees, kLargestLimitDegrees);
    // For min -30 and max 90 degrees, if within the clamp, the kit gets -90 to 30 degrees, about
    // -1.571 to 0.524 radians.
    physx::PxJointAngularLimitPair pair(-JointRadians(high), -JointRadians(low));
    pair.restitution = m_Limits.bounciness;
    pair.bounceThreshold = m_Limits.bounceMinVelocity;
    pair.stiffness = 0.0f;
    pair.damping = 0.0f;
    pair.contactDistance =
        LimitContactDistance(m_Limits.contactDistance, m_Limits.bounciness, pair.upper - pair.lower, true, true);
    if (m_KitJoint->getConcreteType() == physx::PxJointConcreteType::eD6)
    {
        auto* joint = static_cast<physx::PxD6Joint*>(m_KitJoint);
        joint->setMotion(physx::PxD6Axis::eTWIST, physx::PxD6Motion::eLIMITED);
        joint->setTwistLimit(pair);
        // A range of zero width leaves no travel, so the D6 twist is locked, overriding the motion
        // set above.
        if (m_Limits.min == m_Limits.max)
            joint->setMotion(physx::PxD6Axis::eTWIST, physx::PxD6Motion::eLOCKED);
    }
    else
        static_cast<physx::PxRevoluteJoint*>(m_KitJoint)->setLimit(pair);
    WakeKitJointActors(*m_KitJoint);
}

void HingeJoint::ApplySpring()
{
    auto* joint = static_cast<physx::PxD6Joint*>(m_KitJoint);
    if (m_UseD6ForSpring)
    {
        joint->setDrive(physx::PxD6Drive::eTWIST,
                        physx::PxD6JointDrive(m_Spring.spring, m_Spring.damper, kJointLargestFloat, false));
        // A turn about x is the quaternion (sin half, 0, 0, cos half): 90 degrees gives about
        // (0.707, 0, 0, 0.707).
        const float half = JointRadians(m_Spring.targetPosition) * 0.5f;
        joint->setDrivePosition(
            physx::PxTransform(physx::PxVec3(), physx::PxQuat(std::sin(half), 0.0f, 0.0f, std::cos(half))));
    }
    else
        joint->setDrive(physx::PxD6Drive::eTWIST, physx::PxD6JointDrive(0.0f, 0.0f, kJointLargestFloat, false));
    WakeKitJointActors(*joint);
}

// The cast needs a revolute joint, which Create checks before the call. The target speed is in
// degrees: 180 becomes about 3.142 radians per second.
void HingeJoint::ApplyMotor()
{
    auto* joint = static_cast<physx::PxRevoluteJoint*>(m_KitJoint);
    joint->setDriveVelocity(JointRadians(m_Motor.targetVelocity));
    joint->setDriveForceLimit(m_Motor.force);
    joint->setRevoluteJointFlag(physx::PxRevoluteJointFlag::eDRIVE_FREESPIN, m_Motor.freeSpin != 0);
    WakeKitJointActors(*joint);
}
