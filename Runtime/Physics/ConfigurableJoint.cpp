// The configurable joint's stored form (with the version-1 soft limits)
// and its kit D6 joint's settings and body order.
#include "Runtime/Physics/ConfigurableJoint.h"

#include <algorithm>
#include <utility>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

namespace
{
constexpr float kAngularBounceThreshold = 0.5f;
constexpr float kLargestAngle = 180.0f;

// A spring or damper whose mode bit is clear is sent as 0, so the drive does not act through it;
// the maximum force is sent in either case. The last argument makes it a force drive, whose effect
// depends on the mass, and not an acceleration drive.
physx::PxD6JointDrive ToKitDrive(const JointDrive& drive)
{
    return physx::PxD6JointDrive((drive.mode & JointDrive::kPositionBit) ? drive.positionSpring : 0.0f,
                                 (drive.mode & JointDrive::kVelocityBit) ? drive.positionDamper : 0.0f,
                                 drive.maximumForce, false);
}

}  // namespace

// The order of these calls is the stored order, so moving, adding or removing one changes the data
// format. Only the limits differ between the versions; everything before and after them is common
// to both.
template <class TransferFunction> void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TransferHead(transfer, Head::kFull);
    transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis");
    transfer.Transfer(m_XMotion, "m_XMotion");
    transfer.Transfer(m_YMotion, "m_YMotion");
    transfer.Transfer(m_ZMotion, "m_ZMotion");
    transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
    transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
    transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
    if (transfer.IsVersionOlderThan(2))
    {
        // In the old form each limit carries its own spring and damper. They are read into
        // temporaries and split up: the linear limit keeps its own spring, the two X limits are
        // reduced to one shared spring, and Y and Z to another. The reads must all come first, in
        // this order, since the shared springs need both limits of a pair.
        SoftJointLimit_Moxel4 linear, lowX, highX, y, z;
        transfer.Transfer(linear, "m_LinearLimit");
        transfer.Transfer(lowX, "m_LowAngularXLimit");
        transfer.Transfer(highX, "m_HighAngularXLimit");
        transfer.Transfer(y, "m_AngularYLimit");
        transfer.Transfer(z, "m_AngularZLimit");
        m_LinearLimitSpring = SoftJointLimitSpring{linear.spring, linear.damper};
        m_LinearLimit = LimitOf(linear);
        m_AngularXLimitSpring = SharedSpringOf(lowX, highX);
        m_LowAngularXLimit = LimitOf(lowX);
        m_HighAngularXLimit = LimitOf(highX);
        m_AngularYZLimitSpring = SharedSpringOf(y, z);
        m_AngularYLimit = LimitOf(y);
        m_AngularZLimit = LimitOf(z);
    }
    else
    {
        transfer.Transfer(m_LinearLimitSpring, "m_LinearLimitSpring");
        transfer.Transfer(m_LinearLimit, "m_LinearLimit");
        transfer.Transfer(m_AngularXLimitSpring, "m_AngularXLimitSpring");
        transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
        transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
        transfer.Transfer(m_AngularYZLimitSpring, "m_AngularYZLimitSpring");
        transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
        transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
    }
    transfer.Transfer(m_TargetPosition, "m_TargetPosition");
    transfer.Transfer(m_TargetVelocity, "m_TargetVelocity");
    transfer.Transfer(m_XDrive, "m_XDrive");
    transfer.Transfer(m_YDrive, "m_YDrive");
    transfer.Transfer(m_ZDrive, "m_ZDrive");
    transfer.Transfer(m_TargetRotation, "m_TargetRotation");
    transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity");
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
    transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
    transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    transfer.Transfer(m_SwapBodies, "m_SwapBodies");
    // Pads after the two single-byte flags, so that what follows starts aligned.
    transfer.Align();
    TransferTail(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(ConfigurableJoint)

void ConfigurableJoint::Reset()
{
    Super::Reset();
    m_XMotion = m_YMotion = m_ZMotion = kMotionFree;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = kMotionFree;
    m_LinearLimitSpring = m_AngularXLimitSpring = m_AngularYZLimitSpring = SoftJointLimitSpring{};
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit{};
    m_XDrive = m_YDrive = m_ZDrive = m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = JointDrive{};
    m_ProjectionMode = 0;
    m_ProjectionDistance = kDefaultProjectionDistance;
    m_ProjectionAngle = kDefaultProjectionAngle;
    m_RotationDriveMode = 0;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
    m_TargetPosition = m_TargetVelocity = m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_TargetRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_SecondaryAxis = Vector3f(0.0f, 1.0f, 0.0f);
}

// Corrects the stored values themselves. It runs on the consistency check and again before the
// settings go to the kit, so a value set in between is corrected too.
void ConfigurableJoint::KeepLimitsInRange()
{
    m_LinearLimit.limit = std::max(m_LinearLimit.limit, 0.0f);
    m_LowAngularXLimit.limit = std::clamp(m_LowAngularXLimit.limit, -kLargestAngle, kLargestAngle);
    m_HighAngularXLimit.limit = std::clamp(m_HighAngularXLimit.limit, -kLargestAngle, kLargestAngle);
    // Low must not exceed high for the twist limit. A low of 200 and a high of -30 are first
    // clamped to 180 and -30, then exchanged to -30 and 180. Only the angles trade places;
    // bounciness and contact distance stay with their own limit.
    if (m_HighAngularXLimit.limit < m_LowAngularXLimit.limit)
        std::swap(m_LowAngularXLimit.limit, m_HighAngularXLimit.limit);
    m_AngularYLimit.limit = std::clamp(m_AngularYLimit.limit, 0.0f, kLargestAngle);
    m_AngularZLimit.limit = std::clamp(m_AngularZLimit.limit, 0.0f, kLargestAngle);
}

void ConfigurableJoint::CheckConsistency()
{
    Super::CheckConsistency();
    KeepLimitsInRange();
}

void ConfigurableJoint::GetWorldAnchorAndAxes(Vector3f& anchor, Vector3f& axis, Vector3f& secondary) const
{
    WorldAnchorAndAxes(&m_SecondaryAxis, m_ConfiguredInWorldSpace, anchor, axis, secondary);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    m_SecondaryAxis = axis;
    // Without an active kit joint the axis is only stored. With one, just the frame rotations are
    // applied again, since the axis turns the frames and does not move the anchor.
    if (IsActiveWithKitJoint())
        ApplyLocalFrames(kFrameRotations);
}

void ConfigurableJoint::Create()
{
    // An existing kit joint is kept and merely gets its settings again; a failed creation ends
    // here, before anything uses the joint.
    if (m_KitJoint == nullptr && CreateKitJointWith<physx::PxD6Joint>(&physx::PxD6JointCreate) == nullptr)
        return;
    ApplySettings();
    ApplyBodyOrder();
}

// Sends the stored settings to the kit joint, or does nothing without one. The motions go first
// because the steps below replace some of them with locked; setting them later would undo those
// locks.
void ConfigurableJoint::ApplySettings()
{
    if (m_KitJoint == nullptr)
        return;
    // The kit twists about its X axis, so the angular X motion goes to the twist axis, while Y and
    // Z go to the two swing axes.
    physx::PxD6Joint* joint = KitD6();
    // The kit checks each motion and refuses those outside 0-2.
    const std::pair<physx::PxD6Axis::Enum, int> motions[] = {{physx::PxD6Axis::eX, m_XMotion},
                                                             {physx::PxD6Axis::eY, m_YMotion},
                                                             {physx::PxD6Axis::eZ, m_ZMotion},
                                                             {physx::PxD6Axis::eSWING1, m_AngularYMotion},
                                                             {physx::PxD6Axis::eSWING2, m_AngularZMotion},
                                                             {physx::PxD6Axis::eTWIST, m_AngularXMotion}};
    for (const auto& [axis, motion] : motions)
        joint->setMotion(axis, static_cast<physx::PxD6Motion::Enum>(motion));

    KeepLimitsInRange();
    // A limit of 0 leaves no room to move, so limited axes are locked and no linear limit is sent.
    // With X limited and Y free, X becomes locked and Y stays free. The axis test keeps angular
    // entries out and relies on the kit numbering X, Y and Z before its angular axes.
    if (m_LinearLimit.limit == 0.0f)
    {
        for (const auto& [axis, motion] : motions)
            if (axis <= physx::PxD6Axis::eZ && motion == kMotionLimited)
                joint->setMotion(axis, physx::PxD6Motion::eLOCKED);
    }
    else
    {
        physx::PxJointLinearLimit limit(m_LinearLimit.limit, 0.0f);
        limit.restitution = m_LinearLimit.bounciness;
        limit.bounceThreshold = 0.0f;
        limit.stiffness = m_LinearLimitSpring.spring;
        limit.damping = m_LinearLimitSpring.damper;
        limit.contactDistance =
            LimitContactDistance(m_LinearLimit.contactDistance, m_LinearLimit.bounciness, 0.0f, false, false);
        joint->setLinearLimit(limit);
    }

    // The kit's cone gets angles of at least kSmallestSwingDegrees, even for a stored 0; the locks
    // below handle that case. Y and Z share this one cone, which takes its bounciness and contact
    // distance from the Y limit.
    physx::PxJointLimitCone cone(
        JointRadians(std::clamp(m_AngularYLimit.limit, kSmallestSwingDegrees, kLargestLimitDegrees)),
        JointRadians(std::clamp(m_AngularZLimit.limit, kSmallestSwingDegrees, kLargestLimitDegrees)));
    cone.restitution = m_AngularYLimit.bounciness;
    cone.bounceThreshold = kAngularBounceThreshold;
    cone.stiffness = m_AngularYZLimitSpring.spring;
    cone.damping = m_AngularYZLimitSpring.damper;
    // The contact distance is worked out against the narrower of the two cone angles.
    cone.contactDistance = LimitContactDistance(m_AngularYLimit.contactDistance, cone.restitution,
                                                std::min(cone.yAngle, cone.zAngle), true, false);
    joint->setSwingLimit(cone);
    // Tests the stored limit, not the cone's angle, which was raised above and no longer shows the
    // 0. A negative limit counts as well, since KeepLimitsInRange has already made it 0.
    if (m_AngularYLimit.limit == 0.0f && m_AngularYMotion == kMotionLimited)
        joint->setMotion(physx::PxD6Axis::eSWING1, physx::PxD6Motion::eLOCKED);
    if (m_AngularZLimit.limit == 0.0f && m_AngularZMotion == kMotionLimited)
        joint->setMotion(physx::PxD6Axis::eSWING2, physx::PxD6Motion::eLOCKED);

    const float low = m_LowAngularXLimit.limit;
    const float high = m_HighAngularXLimit.limit;
    // Each end is held to kLargestLimitDegrees only in what the kit receives; the stored angles
    // may still reach 180 degrees either way.
    physx::PxJointAngularLimitPair twist(
        low > -kLargestLimitDegrees ? JointRadians(low) : JointRadians(-kLargestLimitDegrees),
        high < kLargestLimitDegrees ? JointRadians(high) : JointRadians(kLargestLimitDegrees));
    twist.restitution = m_LowAngularXLimit.bounciness;
    twist.bounceThreshold = kAngularBounceThreshold;
    twist.stiffness = m_AngularXLimitSpring.spring;
    twist.damping = m_AngularXLimitSpring.damper;
    // The room between the ends is the full travel: a low of -30 and a high of 60 give 90 degrees,
    // passed in radians. Bounciness and contact distance come from the low limit.
    twist.contactDistance = LimitContactDistance(m_LowAngularXLimit.contactDistance, twist.restitution,
                                                 twist.upper - twist.lower, true, true);
    joint->setTwistLimit(twist);
    // Equal ends leave no travel, so a limited twist is locked. This holds for any equal pair,
    // such as 20 and 20, not just for 0.
    if (low == high && m_AngularXMotion == kMotionLimited)
        joint->setMotion(physx::PxD6Axis::eTWIST, physx::PxD6Motion::eLOCKED);

    joint->setDrive(physx::PxD6Drive::eX, ToKitDrive(m_XDrive));
    joint->setDrive(physx::PxD6Drive::eY, ToKitDrive(m_YDrive));
    joint->setDrive(physx::PxD6Drive::eZ, ToKitDrive(m_ZDrive));
    // Rotation is driven either by one slerp drive for all angular axes together, or by a twist
    // drive for X and a swing drive shared by Y and Z. Any mode other than 0 selects slerp.
    if (m_RotationDriveMode != 0)
        joint->setDrive(physx::PxD6Drive::eSLERP, ToKitDrive(m_SlerpDrive));
    else
    {
        joint->setDrive(physx::PxD6Drive::eTWIST, ToKitDrive(m_AngularXDrive));
        joint->setDrive(physx::PxD6Drive::eSWING, ToKitDrive(m_AngularYZDrive));
    }
    // The kit measures the drive's goal in the joint frame of actor 0, so the body order has a
    // bearing on what these targets mean.
    joint->setDrivePosition(physx::PxTransform(ToKitVector(m_TargetPosition), ToKitRotation(m_TargetRotation)));
    joint->setDriveVelocity(ToKitVector(m_TargetVelocity), ToKitVector(m_TargetAngularVelocity));
    joint->setProjectionLinearTolerance(m_ProjectionDistance);
    joint->setProjectionAngularTolerance(JointRadians(m_ProjectionAngle));
    // The two tolerances above are sent in every case but take effect only while this flag is set.
    // Every mode other than kProjectionOn clears it.
    joint->setConstraintFlag(physx::PxConstraintFlag::ePROJECTION, m_ProjectionMode == kProjectionOn);
}

// Passes the chosen order to ApplyCommonSettings first, then exchanges the two local poses when
// the bodies are swapped. The exchange is a toggle: done twice on the same poses, it would put
// them back.
void ConfigurableJoint::ApplyBodyOrder()
{
    ApplyCommonSettings(m_SwapBodies ? 1 : 0);
    if (!m_SwapBodies || m_KitJoint == nullptr)
        return;
    // Both poses are read before either is written; writing actor 0 first and reading it
    // afterwards would leave both actors with the same pose.
    const physx::PxTransform pose0 = m_KitJoint->getLocalPose(physx::PxJointActorIndex::eACTOR0);
    const physx::PxTransform pose1 = m_KitJoint->getLocalPose(physx::PxJointActorIndex::eACTOR1);
    m_KitJoint->setLocalPose(physx::PxJointActorIndex::eACTOR0, pose1);
    m_KitJoint->setLocalPose(physx::PxJointActorIndex::eACTOR1, pose0);
}
