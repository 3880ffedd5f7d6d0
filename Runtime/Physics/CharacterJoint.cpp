// The character joint's stored form (with the version-1 limits that carried
// their own springs) and its kit D6 joint.
#include "Runtime/Physics/CharacterJoint.h"

#include <algorithm>
#include <utility>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

namespace
{
constexpr float kResetLowTwist = -20.0f;
constexpr float kResetHighTwist = 70.0f;
constexpr float kResetSwing = 40.0f;
constexpr float kResetProjectionDistance = 0.1f;
constexpr float kResetProjectionAngle = 180.0f;

// Negative parts are raised to zero, so a spring of -5 with a damper of 2 is stored as 0 and 2.
SoftJointLimitSpring NotNegative(const SoftJointLimitSpring& spring)
{
    return SoftJointLimitSpring{std::max(spring.spring, 0.0f), std::max(spring.damper, 0.0f)};
}
}  // namespace

// Clamping comes before the comparison, so an out-of-range value is swapped in its clamped form:
// low 50 and high -200 become -180 and 50. Bounciness and contact distance stay with the end they
// were set on.
void ClampTwistLimits(SoftJointLimit& low, SoftJointLimit& high)
{
    low.limit = std::clamp(low.limit, -CharacterJoint::kLargestTwistDegrees, CharacterJoint::kLargestTwistDegrees);
    high.limit = std::clamp(high.limit, -CharacterJoint::kLargestTwistDegrees, CharacterJoint::kLargestTwistDegrees);
    if (high.limit < low.limit)
        std::swap(low.limit, high.limit);
}

template <class TransferFunction> void CharacterJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TransferHead(transfer, Head::kFull);
    transfer.Transfer(m_SwingAxis, "m_SwingAxis");
    // Data older than version 2 holds a spring inside each of its four limits. They are read into
    // temporaries in stored order, then SharedSpringOf makes one spring from each pair and LimitOf
    // gives the plain limits.
    if (transfer.IsVersionOlderThan(2))
    {
        SoftJointLimit_Moxel4 low, high, swing1, swing2;
        transfer.Transfer(low, "m_LowTwistLimit");
        transfer.Transfer(high, "m_HighTwistLimit");
        transfer.Transfer(swing1, "m_Swing1Limit");
        transfer.Transfer(swing2, "m_Swing2Limit");
        m_TwistLimitSpring = SharedSpringOf(low, high);
        m_LowTwistLimit = LimitOf(low);
        m_HighTwistLimit = LimitOf(high);
        m_SwingLimitSpring = SharedSpringOf(swing1, swing2);
        m_Swing1Limit = LimitOf(swing1);
        m_Swing2Limit = LimitOf(swing2);
    }
    else
    {
        transfer.Transfer(m_TwistLimitSpring, "m_TwistLimitSpring");
        transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
        transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
        transfer.Transfer(m_SwingLimitSpring, "m_SwingLimitSpring");
        transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
        transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    }
    transfer.Transfer(m_EnableProjection, "m_EnableProjection");
    // The bool above is smaller than a float, so this alignment is part of the stored layout and
    // has to stay between it and the projection floats.
    transfer.Align();
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    TransferTail(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(CharacterJoint)

void CharacterJoint::Reset()
{
    Super::Reset();
    m_TwistLimitSpring = SoftJointLimitSpring{};
    m_LowTwistLimit = SoftJointLimit{kResetLowTwist, 0.0f, 0.0f};
    m_HighTwistLimit = SoftJointLimit{kResetHighTwist, 0.0f, 0.0f};
    m_SwingLimitSpring = SoftJointLimitSpring{};
    m_Swing1Limit = SoftJointLimit{kResetSwing, 0.0f, 0.0f};
    m_Swing2Limit = SoftJointLimit{kResetSwing, 0.0f, 0.0f};
    m_ProjectionDistance = kResetProjectionDistance;
    m_ProjectionAngle = kResetProjectionAngle;
}

// Uses the same bounds as the limit setters, so values that did not come through them are brought
// into range too. The lines after the base call change members and send nothing to the kit joint.
void CharacterJoint::CheckConsistency()
{
    Super::CheckConsistency();
    ClampTwistLimits(m_LowTwistLimit, m_HighTwistLimit);
    m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0f, kLargestSwingDegrees);
    m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0f, kLargestSwingDegrees);
}

void CharacterJoint::GetWorldAnchorAndAxes(Vector3f& anchor, Vector3f& axis, Vector3f& secondary) const
{
    WorldAnchorAndAxes(&m_SwingAxis, false, anchor, axis, secondary);
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    m_SwingAxis = axis;
    // Without an active kit joint the new axis is just stored.
    if (IsActiveWithKitJoint())
        ApplyLocalFrames(kFrameRotations);
}

void CharacterJoint::Create()
{
    // An existing kit joint is kept and has its settings written again, so Create can be repeated.
    // A failed creation returns before KitD6() is used.
    if (m_KitJoint == nullptr && CreateKitJointWith<physx::PxD6Joint>(&physx::PxD6JointCreate) == nullptr)
        return;
    physx::PxD6Joint* joint = KitD6();
    joint->setMotion(physx::PxD6Axis::eX, physx::PxD6Motion::eLOCKED);
    joint->setMotion(physx::PxD6Axis::eY, physx::PxD6Motion::eLOCKED);
    joint->setMotion(physx::PxD6Axis::eZ, physx::PxD6Motion::eLOCKED);
    joint->setMotion(physx::PxD6Axis::eTWIST, physx::PxD6Motion::eLIMITED);
    joint->setMotion(physx::PxD6Axis::eSWING1, physx::PxD6Motion::eLIMITED);
    joint->setMotion(physx::PxD6Axis::eSWING2, physx::PxD6Motion::eLIMITED);
    // Projection is written to the kit here; the header's projection setters store the member and
    // nothing more.
    joint->setProjectionLinearTolerance(m_ProjectionDistance);
    joint->setProjectionAngularTolerance(JointRadians(m_ProjectionAngle));
    joint->setConstraintFlag(physx::PxConstraintFlag::ePROJECTION, m_EnableProjection);
    // Passing the members through their own setters clamps them again and writes the kit. The
    // order decides the shared values: twist restitution ends as the high limit's bounciness and
    // the cone's as swing 2's. SetTwistLimitSpring then replaces the twist contact distance with
    // one computed from the low limit's.
    SetLowTwistLimit(m_LowTwistLimit);
    SetHighTwistLimit(m_HighTwistLimit);
    SetSwing1Limit(m_Swing1Limit);
    SetSwing2Limit(m_Swing2Limit);
    SetTwistLimitSpring(m_TwistLimitSpring);
    SetSwingLimitSpring(m_SwingLimitSpring);
    ApplyCommonSettings(0);
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit)
{
    m_LowTwistLimit = limit;
    ClampTwistLimits(m_LowTwistLimit, m_HighTwistLimit);
    WriteTwistEnd(false);
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit)
{
    m_HighTwistLimit = limit;
    ClampTwistLimits(m_LowTwistLimit, m_HighTwistLimit);
    WriteTwistEnd(true);
}

void CharacterJoint::WriteTwistEnd(bool high)
{
    if (m_KitJoint == nullptr)
        return;
    const SoftJointLimit& end = high ? m_HighTwistLimit : m_LowTwistLimit;
    // The pair is read back first, so the other end, the stiffness and the damping keep what the
    // kit holds.
    physx::PxJointAngularLimitPair pair = KitD6()->getTwistLimit();
    pair.restitution = end.bounciness;
    if (high)
        pair.upper = end.limit < kLargestLimitDegrees ? JointRadians(end.limit) : JointRadians(kLargestLimitDegrees);
    else
        pair.lower = end.limit > -kLargestLimitDegrees ? JointRadians(end.limit) : JointRadians(-kLargestLimitDegrees);
    pair.contactDistance =
        LimitContactDistance(end.contactDistance, pair.restitution, pair.upper - pair.lower, true, false);
    // Limited is set first to undo a lock from an earlier call. If both ends then coincide, say at
    // 30 degrees, the range is empty and the axis is locked instead.
    KitD6()->setMotion(physx::PxD6Axis::eTWIST, physx::PxD6Motion::eLIMITED);
    KitD6()->setTwistLimit(pair);
    if (pair.upper == pair.lower)
        KitD6()->setMotion(physx::PxD6Axis::eTWIST, physx::PxD6Motion::eLOCKED);
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit)
{
    m_Swing1Limit = limit;
    // A negative swing becomes 0, which WriteSwing turns into a locked axis.
    m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0f, kLargestSwingDegrees);
    WriteSwing(false);
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit)
{
    m_Swing2Limit = limit;
    m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0f, kLargestSwingDegrees);
    WriteSwing(true);
}

void CharacterJoint::WriteSwing(bool second)
{
    if (m_KitJoint == nullptr)
        return;
    const SoftJointLimit& limit = second ? m_Swing2Limit : m_Swing1Limit;
    physx::PxJointLimitCone cone = KitD6()->getSwingLimit();
    cone.restitution = limit.bounciness;
    // The angle is raised to at least kSmallestSwingDegrees for the kit, so the locking test
    // further down looks at the member, where a limit of 0 is still 0.
    const float angle = JointRadians(std::clamp(limit.limit, kSmallestSwingDegrees, kLargestLimitDegrees));
    (second ? cone.zAngle : cone.yAngle) = angle;
    // The cone has one contact distance for both swings, so it is computed from the narrower
    // angle: with 20 and 40 degrees, from the 20.
    cone.contactDistance =
        LimitContactDistance(limit.contactDistance, cone.restitution, std::min(cone.yAngle, cone.zAngle), true, false);
    const physx::PxD6Axis::Enum axis = second ? physx::PxD6Axis::eSWING2 : physx::PxD6Axis::eSWING1;
    KitD6()->setMotion(axis, physx::PxD6Motion::eLIMITED);
    KitD6()->setSwingLimit(cone);
    if (limit.limit == 0.0f)
        KitD6()->setMotion(axis, physx::PxD6Motion::eLOCKED);
}

void CharacterJoint::SetTwistLimitSpring(const SoftJointLimitSpring& spring)
{
    m_TwistLimitSpring = NotNegative(spring);
    if (m_KitJoint == nullptr)
        return;
    // Reading the pair back keeps both angles and the restitution. The contact distance is taken
    // from the low limit, whichever end was written last.
    physx::PxJointAngularLimitPair pair = KitD6()->getTwistLimit();
    pair.stiffness = m_TwistLimitSpring.spring;
    pair.damping = m_TwistLimitSpring.damper;
    pair.contactDistance =
        LimitContactDistance(m_LowTwistLimit.contactDistance, pair.restitution, pair.upper - pair.lower, true, false);
    KitD6()->setTwistLimit(pair);
}

void CharacterJoint::SetSwingLimitSpring(const SoftJointLimitSpring& spring)
{
    m_SwingLimitSpring = NotNegative(spring);
    if (m_KitJoint == nullptr)
        return;
    // The one spring serves both swings; angles, restitution and contact distance stay as
    // WriteSwing left them.
    physx::PxJointLimitCone cone = KitD6()->getSwingLimit();
    cone.stiffness = m_SwingLimitSpring.spring;
    cone.damping = m_SwingLimitSpring.damper;
    KitD6()->setSwingLimit(cone);
}
