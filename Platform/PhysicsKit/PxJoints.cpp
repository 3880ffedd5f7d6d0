// The four kit joints over Bullet: revolute on the hinge constraint (whose
// axis is its frame's Z, so the frames turn X onto Z, and whose motor limit
// is an impulse), D6 on the spring-2 six-axis constraint (or, as a ball and
// socket in an elliptic swing cone, on the cone-twist constraint), fixed on
// the fixed constraint, and distance as the layer's own band of springs.
#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/JointInternals.h"

namespace physx
{
namespace kit
{
namespace
{
constexpr PxReal kPi = 3.14159265358979f;
// Bullet's XYZ order cannot turn the middle axis past a quarter turn.
constexpr PxReal kLargestMiddleAngle = kPi * 0.5f - 0.01f;
// The hinge's angle grows the other way round from the kit's.
constexpr PxReal kHingeSign = -1.0f;
// The band's hard ends, as a spring of this share of the reduced mass.
constexpr PxReal kHardBandStiffness = 0.2f;
// Scaled by the reduced mass over dt, so acting alone, and ignoring rotation, it takes about half
// of the anchors' relative speed along the line in one step.
constexpr PxReal kHardBandDamping = 0.5f;

// NaN and infinity both fail, while PX_MAX_F32 is finite and passes, so it can serve as "no limit"
// in every setter and isValid that uses this check.
bool NonNegative(PxReal value) { return IsFinite(value) && value >= 0.0f; }

// A quarter turn about Y carries Z onto X. Multiplied on the right of a joint frame it leaves the
// origin alone and makes the new Z axis point along the old X axis.
const btTransform& ZOntoX()
{
    static const btTransform turn(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), kPi * 0.5f));
    return turn;
}

// A null actor stands for the world, so its frame is already a world pose and is returned
// unchanged.
PxTransform WorldFrame(const PxRigidActor* actor, const PxTransform& frame)
{
    return actor != nullptr ? actor->getGlobalPose().transform(frame) : frame;
}

// Shared half of the four joints: it forwards the public joint interface to JointCore and leaves
// only the joint's own settings, and how they act on the bodies, to the derived class. Derived is
// passed in so that release can name the complete type.
template <class Interface, class Derived> class JointOf : public Interface, public JointCore
{
public:
    JointOf(PxU16 type, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1,
            const PxTransform& frame1)
        : JointCore(*this, type, actor0, frame0, actor1, frame1)
    {}

    void setActors(PxRigidActor* actor0, PxRigidActor* actor1) override { SetActors(actor0, actor1); }
    void getActors(PxRigidActor*& actor0, PxRigidActor*& actor1) const override
    {
        actor0 = Actor(0);
        actor1 = Actor(1);
    }
    void setLocalPose(PxJointActorIndex::Enum actor, const PxTransform& pose) override
    {
        // The index goes straight on to SetFrame, so anything but the two actor values is reported
        // and dropped here.
        if (actor != PxJointActorIndex::eACTOR0 && actor != PxJointActorIndex::eACTOR1)
            return PX_KIT_INVALID_PARAMETER("PxJoint::setLocalPose: invalid actor index");
        SetFrame(actor, pose);
    }
    PxTransform getLocalPose(PxJointActorIndex::Enum actor) const override
    {
        // Any index other than eACTOR1 reads frame 0, so an out-of-range value never reaches
        // Frame.
        return Frame(actor == PxJointActorIndex::eACTOR1 ? 1 : 0);
    }
    void setBreakForce(PxReal force, PxReal torque) override { SetBreakForce(force, torque); }
    void getBreakForce(PxReal& force, PxReal& torque) const override
    {
        force = BreakForce();
        torque = BreakTorque();
    }
    void setConstraintFlags(PxConstraintFlags flags) override { SetFlags(flags); }
    void setConstraintFlag(PxConstraintFlag::Enum flag, bool value) override { SetFlag(flag, value); }
    PxConstraintFlags getConstraintFlags() const override { return getFlags(); }
    // The joint is its own constraint object: the returned pointer lives exactly as long as the
    // joint and must not be used after release.
    PxConstraint* getConstraint() const override { return const_cast<JointOf*>(this); }
    PxU16 getConcreteType() const override { return Type(); }
    // The cast gives Delete the same type that CreateJoint passed to New. The joint is gone when
    // this returns.
    void release() override { Delete(static_cast<Derived*>(this)); }

protected:
    // Stores the value when it passes, else reports and keeps the old one.
    template <class Value> void Store(Value& field, const Value& value, bool valid, const char* message)
    {
        if (!valid)
            return PX_KIT_INVALID_PARAMETER(message);
        field = value;
        // Reached only for an accepted value, so a rejected call neither alters the field nor
        // marks the joint as changed.
        MarkChanged();
    }
};

// Limits, velocity and force limit are held in the kit's own sign and units, which is what the
// getters return. The conversion to Bullet's sign and impulse happens in Build alone, so a setter
// must not convert as well.
class RevoluteJointImpl final : public JointOf<PxRevoluteJoint, RevoluteJointImpl>
{
public:
    using JointOf::JointOf;
    // A valid pair has lower no greater than upper and both strictly within one full turn. The
    // limit has no effect until eLIMIT_ENABLED is set.
    void setLimit(const PxJointAngularLimitPair& limits) override
    {
        Store(m_Limit, limits, limits.isValid(), "PxRevoluteJoint::setLimit: limit invalid");
    }
    PxJointAngularLimitPair getLimit() const override { return m_Limit; }
    void setDriveVelocity(PxReal velocity) override
    {
        Store(m_DriveVelocity, velocity, IsFinite(velocity), "PxRevoluteJoint::setDriveVelocity: invalid parameter");
    }
    PxReal getDriveVelocity() const override { return m_DriveVelocity; }
    void setDriveForceLimit(PxReal limit) override
    {
        Store(m_ForceLimit, limit, NonNegative(limit), "PxRevoluteJoint::setDriveForceLimit: invalid parameter");
    }
    PxReal getDriveForceLimit() const override { return m_ForceLimit; }
    void setRevoluteJointFlags(PxRevoluteJointFlags flags) override { Store(m_RevoluteFlags, flags, true, ""); }
    void setRevoluteJointFlag(PxRevoluteJointFlag::Enum flag, bool value) override
    {
        // Only the named bit changes. Going through setRevoluteJointFlags also marks the joint as
        // changed.
        setRevoluteJointFlags(value ? (m_RevoluteFlags | flag) : (m_RevoluteFlags & ~static_cast<PxU32>(flag)));
    }
    PxRevoluteJointFlags getRevoluteJointFlags() const override { return m_RevoluteFlags; }
    // Measures the turn of frame 1 against frame 0 about their X axis from the current poses,
    // independently of any Bullet constraint. The result lies within half a turn either way, so it
    // does not count whole revolutions.
    PxReal getAngle() const override
    {
        const btTransform world0 = ToBullet(WorldFrame(Actor(0), Frame(0)));
        const btTransform world1 = ToBullet(WorldFrame(Actor(1), Frame(1)));
        // Frame 1's rotation as seen from frame 0. Its x and w parts are the sine and cosine of
        // half the angle when the turn is purely about X.
        const btQuaternion relative = world0.getRotation().inverse() * world1.getRotation();
        PxReal angle = 2.0f * std::atan2(relative.x(), relative.w());
        // Doubling atan2 gives up to a full turn either way, so one correction is enough. A turn
        // of 200 degrees has a half angle of 100, doubles to 200 and comes out as -160. It also
        // makes a quaternion and its negative, which are the same rotation, give the same angle.
        if (angle > kPi)
            angle -= 2.0f * kPi;
        else if (angle < -kPi)
            angle += 2.0f * kPi;
        return angle;
    }

protected:
    std::unique_ptr<btTypedConstraint> Build(const BodyFrame& a, const BodyFrame& b, PxReal dt) override
    {
        // Both frames get the same extra turn, so the hinge axis becomes each joint frame's X
        // while their relative rotation about it is kept.
        auto hinge = std::make_unique<btHingeConstraint>(*a.body, *b.body, a.frame * ZOntoX(), b.frame * ZOntoX());
        if (m_RevoluteFlags & PxRevoluteJointFlag::eLIMIT_ENABLED)
        {
            const PxReal first = kHingeSign * m_Limit.lower;
            const PxReal second = kHingeSign * m_Limit.upper;
            // Negating swaps the ends, so they are sorted again: a kit range of -30 to 90 degrees
            // becomes 30 and -90, and is passed as -90 to 30. Unsorted, lower would exceed upper,
            // which Bullet does not read as a limit.
            hinge->setLimit(std::min(first, second), std::max(first, second));
        }
        // Force limit times step length gives the impulse allowed per step: 600 at a step of 1/60
        // gives 10. The cap keeps the product finite if a huge limit meets a step longer than one.
        // The impulse is fixed for the dt given here, so the constraint suits only steps of that
        // length.
        if (m_RevoluteFlags & PxRevoluteJointFlag::eDRIVE_ENABLED)
            hinge->enableAngularMotor(true, kHingeSign * m_DriveVelocity, std::min(m_ForceLimit * dt, PX_MAX_F32));
        return hinge;
    }

private:
    // A quarter turn either way, unused until eLIMIT_ENABLED is set.
    PxJointAngularLimitPair m_Limit{-kPi * 0.5f, kPi * 0.5f};
    PxReal m_DriveVelocity = 0.0f;
    // In effect no limit, so an enabled drive is as strong as it needs to be until a limit is set.
    PxReal m_ForceLimit = PX_MAX_F32;
    PxRevoluteJointFlags m_RevoluteFlags = 0;
};

// The XYZ angles of a rotation (first about X, then Y, then Z).
btVector3 AnglesXYZ(const PxQuat& rotation)
{
    const btMatrix3x3 m(ToBullet(rotation));
    // Rounding can leave the element slightly outside -1 to 1, for which asin returns NaN, hence
    // the clamp. An element of 0.5 gives a Y angle of 30 degrees.
    const btScalar y = std::asin(std::clamp(m[0][2], btScalar(-1.0f), btScalar(1.0f)));
    // Both atan2 calls divide out the cosine of the Y angle. Near a quarter turn about Y that
    // cosine vanishes, and the split between the X and Z angles is no longer well defined.
    return btVector3(std::atan2(-m[1][2], m[2][2]), y, std::atan2(-m[0][1], m[0][0]));
}

// The setters only record settings; Build turns them into one of two Bullet constraints. Since the
// choice depends on the motions and angular drives, changing one of those can change which kind of
// constraint the next Build returns.
class D6JointImpl final : public JointOf<PxD6Joint, D6JointImpl>
{
public:
    D6JointImpl(PxU16 type, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1,
                const PxTransform& frame1)
        : JointOf(type, actor0, frame0, actor1, frame1)
    {
        // The array has no initializer of its own, so its values would be indeterminate without
        // this. With all six axes locked, a new joint holds its bodies rigidly until setMotion
        // loosens an axis.
        std::fill(std::begin(m_Motions), std::end(m_Motions), PxD6Motion::eLOCKED);
        // These two members belong to a base class and so cannot go in this constructor's
        // initializer list. The angular value is the largest that setProjectionAngularTolerance
        // accepts.
        m_ProjectionLinear = 1e10f;
        m_ProjectionAngular = kPi;
    }

    void setMotion(PxD6Axis::Enum axis, PxD6Motion::Enum type) override
    {
        // The axis indexes m_Motions and the motion later selects a case in Build, so both are
        // checked before anything is stored.
        if (axis < PxD6Axis::eX || axis >= PxD6Axis::eCOUNT || type < PxD6Motion::eLOCKED || type > PxD6Motion::eFREE)
            return PX_KIT_INVALID_PARAMETER("PxD6Joint::setMotion: invalid axis or motion");
        m_Motions[axis] = type;
        MarkChanged();
    }
    PxD6Motion::Enum getMotion(PxD6Axis::Enum axis) const override
    {
        // A bad axis reads as locked instead of indexing outside the array.
        return axis >= PxD6Axis::eX && axis < PxD6Axis::eCOUNT ? m_Motions[axis] : PxD6Motion::eLOCKED;
    }
    void setLinearLimit(const PxJointLinearLimit& limit) override
    {
        Store(m_Linear, limit, limit.isValid(), "PxD6Joint::setLinearLimit: limit invalid");
    }
    PxJointLinearLimit getLinearLimit() const override { return m_Linear; }
    void setTwistLimit(const PxJointAngularLimitPair& limit) override
    {
        Store(m_Twist, limit, limit.isValid(), "PxD6Joint::setTwistLimit: limit invalid");
    }
    PxJointAngularLimitPair getTwistLimit() const override { return m_Twist; }
    void setSwingLimit(const PxJointLimitCone& limit) override
    {
        Store(m_Swing, limit, limit.isValid(), "PxD6Joint::setSwingLimit: limit invalid");
    }
    PxJointLimitCone getSwingLimit() const override { return m_Swing; }
    void setDrive(PxD6Drive::Enum index, const PxD6JointDrive& drive) override
    {
        // The index is tested before it is used on m_Drives, and an invalid drive leaves the
        // earlier one in place.
        if (index < PxD6Drive::eX || index >= PxD6Drive::eCOUNT || !drive.isValid())
            return PX_KIT_INVALID_PARAMETER("PxD6Joint::setDrive: drive is invalid");
        m_Drives[index] = drive;
        MarkChanged();
    }
    PxD6JointDrive getDrive(PxD6Drive::Enum index) const override
    {
        return index >= PxD6Drive::eX && index < PxD6Drive::eCOUNT ? m_Drives[index] : PxD6JointDrive();
    }
    void setDrivePosition(const PxTransform& pose) override
    {
        Store(m_DrivePosition, pose, pose.isValid(), "PxD6Joint::setDrivePosition: pose invalid");
    }
    PxTransform getDrivePosition() const override { return m_DrivePosition; }
    void setDriveVelocity(const PxVec3& linear, const PxVec3& angular) override
    {
        // Both vectors are checked before either is stored, so a rejected call cannot leave a new
        // linear velocity beside an old angular one.
        if (!linear.isFinite() || !angular.isFinite())
            return PX_KIT_INVALID_PARAMETER("PxD6Joint::setDriveVelocity: velocity invalid");
        m_LinearVelocity = linear;
        m_AngularVelocity = angular;
        MarkChanged();
    }
    void getDriveVelocity(PxVec3& linear, PxVec3& angular) const override
    {
        linear = m_LinearVelocity;
        angular = m_AngularVelocity;
    }
    void setProjectionLinearTolerance(PxReal tolerance) override
    {
        Store(m_ProjectionLinear, tolerance, NonNegative(tolerance),
              "PxD6Joint::setProjectionLinearTolerance: invalid parameter");
    }
    PxReal getProjectionLinearTolerance() const override { return m_ProjectionLinear; }
    void setProjectionAngularTolerance(PxReal tolerance) override
    {
        Store(m_ProjectionAngular, tolerance, NonNegative(tolerance) && tolerance <= kPi,
              "PxD6Joint::setProjectionAngularTolerance: invalid parameter");
    }
    PxReal getProjectionAngularTolerance() const override { return m_ProjectionAngular; }

protected:
    // The step length goes unnamed because nothing set here is scaled by it, unlike the revolute
    // joint's motor impulse.
    std::unique_ptr<btTypedConstraint> Build(const BodyFrame& a, const BodyFrame& b, PxReal) override
    {
        if (IsBallAndSocketInCone())
            return BuildCone(a, b);
        auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*a.body, *b.body, a.frame, b.frame, RO_XYZ);
        const PxReal linear[3] = {m_Linear.value, m_Linear.value, m_Linear.value};
        // Y is the middle angle of the XYZ order, hence the cap. The default swing of a quarter
        // turn, 1.5708, is cut to about 1.5608, while a swing of 1.0 passes unchanged.
        const PxReal middle = std::min(m_Swing.yAngle, kLargestMiddleAngle);
        // Entries follow the axis order that m_Motions uses, which is also Bullet's: three linear
        // axes, then the turns about X, Y and Z. Twist keeps its own two ends, while the distance
        // and the swings are mirrored about zero.
        const PxReal lower[6] = {-linear[0], -linear[1], -linear[2], m_Twist.lower, -middle, -m_Swing.zAngle};
        const PxReal upper[6] = {linear[0], linear[1], linear[2], m_Twist.upper, middle, m_Swing.zAngle};
        for (int axis = 0; axis < PxD6Axis::eCOUNT; ++axis)
        {
            switch (m_Motions[axis])
            {
            case PxD6Motion::eLOCKED:
                joint->setLimit(axis, 0.0f, 0.0f);
                break;
            case PxD6Motion::eLIMITED:
                joint->setLimit(axis, lower[axis], upper[axis]);
                break;
            case PxD6Motion::eFREE:
                // A lower limit above the upper one is how Bullet marks an axis as free.
                joint->setLimit(axis, 1.0f, -1.0f);
                break;
            }
        }
        // The target rotation is split in the same axis order as RO_XYZ, so each angle can serve
        // as the target of one angular axis.
        const btVector3 angles = AnglesXYZ(m_DrivePosition.q);
        const PxReal targets[6] = {m_DrivePosition.p.x, m_DrivePosition.p.y, m_DrivePosition.p.z,
                                   angles.x(),          angles.y(),          angles.z()};
        const PxReal velocities[6] = {m_LinearVelocity.x,  m_LinearVelocity.y,  m_LinearVelocity.z,
                                      m_AngularVelocity.x, m_AngularVelocity.y, m_AngularVelocity.z};
        // Drives are applied whatever the motion of the axis, on top of the limits set above.
        for (int axis = 0; axis < PxD6Axis::eCOUNT; ++axis)
            ApplyDrive(*joint, axis, DriveOf(axis), targets[axis], velocities[axis]);
        return joint;
    }

private:
    // A drive without stiffness or damping counts as absent, even if it has a force limit or a
    // target is set.
    static bool Drives(const PxD6JointDrive& drive) { return drive.stiffness > 0.0f || drive.damping > 0.0f; }

    // Locked linear axes, no free angular axis, both swings bounded and no
    // angular drive: the kit's elliptic swing cone, which Bullet's
    // cone-twist constraint keeps as an ellipse (its six-axis constraint
    // would bound each swing on its own).
    bool IsBallAndSocketInCone() const
    {
        for (int axis = PxD6Axis::eX; axis <= PxD6Axis::eZ; ++axis)
            if (m_Motions[axis] != PxD6Motion::eLOCKED)
                return false;
        for (int axis = PxD6Axis::eTWIST; axis < PxD6Axis::eCOUNT; ++axis)
            if (m_Motions[axis] == PxD6Motion::eFREE)
                return false;
        // Free angular axes are already ruled out, so this asks for at least one limited swing.
        // The other may be locked, but with both locked there is no cone and the six-axis
        // constraint is used.
        if (m_Motions[PxD6Axis::eSWING1] != PxD6Motion::eLIMITED &&
            m_Motions[PxD6Axis::eSWING2] != PxD6Motion::eLIMITED)
            return false;
        // BuildCone sets up no springs or motors, so a single working angular drive must send the
        // joint to the six-axis constraint. Linear drives are not asked about, as the linear axes
        // are locked by now.
        for (int drive = PxD6Drive::eSWING; drive < PxD6Drive::eCOUNT; ++drive)
            if (Drives(m_Drives[drive]))
                return false;
        return true;
    }

    // The twist pair becomes a symmetric span about its middle, which turns
    // the first body's frame; locked axes get no span.
    std::unique_ptr<btTypedConstraint> BuildCone(const BodyFrame& a, const BodyFrame& b) const
    {
        const bool twistLocked = m_Motions[PxD6Axis::eTWIST] == PxD6Motion::eLOCKED;
        // A twist range of -20 to 60 degrees gives a middle of 20 and a span of 40, which covers
        // the same range once the frame is turned by 20.
        const PxReal middle = twistLocked ? 0.0f : 0.5f * (m_Twist.lower + m_Twist.upper);
        const PxReal twistSpan = twistLocked ? 0.0f : 0.5f * (m_Twist.upper - m_Twist.lower);
        // Multiplying on the right turns the frame about its own X, the cone-twist constraint's
        // twist axis, so the cone's axis and the joint's origin stay where they were.
        const btTransform turned = a.frame * btTransform(btQuaternion(btVector3(1.0f, 0.0f, 0.0f), middle));
        auto cone = std::make_unique<btConeTwistConstraint>(*a.body, *b.body, turned, b.frame);
        // The stored cone always has angles above zero, so a locked swing has to be turned into a
        // zero span here.
        const auto span = [this](PxD6Axis::Enum axis, PxReal angle) {
            return m_Motions[axis] == PxD6Motion::eLOCKED ? 0.0f : angle;
        };
        // Bullet's first span turns about the frame's Z, its second about Y.
        cone->setLimit(span(PxD6Axis::eSWING2, m_Swing.zAngle), span(PxD6Axis::eSWING1, m_Swing.yAngle), twistSpan);
        return cone;
    }

    // The slerp drive, when it drives at all, turns all three angular axes.
    const PxD6JointDrive& DriveOf(int axis) const
    {
        // The linear drives are looked up by the axis number itself, so the first three entries of
        // PxD6Drive and PxD6Axis must stay aligned.
        if (axis < PxD6Axis::eTWIST)
            return m_Drives[axis];
        // A working slerp drive replaces the twist and swing drives altogether; they are not added
        // together.
        if (Drives(m_Drives[PxD6Drive::eSLERP]))
            return m_Drives[PxD6Drive::eSLERP];
        // The two swing axes share one drive, though each has its own target and velocity.
        return m_Drives[axis == PxD6Axis::eTWIST ? PxD6Drive::eTWIST : PxD6Drive::eSWING];
    }

    static void ApplyDrive(btGeneric6DofSpring2Constraint& joint, int axis, const PxD6JointDrive& drive, PxReal target,
                           PxReal velocity)
    {
        // Leaves the axis without spring or motor, so its target and velocity have no effect.
        if (!Drives(drive))
            return;
        joint.enableSpring(axis, true);
        joint.setStiffness(axis, drive.stiffness);
        joint.setDamping(axis, drive.damping);
        joint.setEquilibriumPoint(axis, target);
        // The spring alone holds a target at rest, so the motor is added only for a moving one,
        // and only if the drive has damping.
        if (velocity != 0.0f && drive.damping > 0.0f)
        {
            joint.enableMotor(axis, true);
            joint.setTargetVelocity(axis, velocity);
            joint.setMaxMotorForce(axis, drive.forceLimit);
        }
    }

    PxD6Motion::Enum m_Motions[PxD6Axis::eCOUNT];
    // An axis set to eLIMITED before setLinearLimit is called is in practice unbounded.
    PxJointLinearLimit m_Linear{PX_MAX_F32, 0.01f};
    PxJointAngularLimitPair m_Twist{-kPi * 0.5f, kPi * 0.5f};
    PxJointLimitCone m_Swing{kPi * 0.5f, kPi * 0.5f};
    PxD6JointDrive m_Drives[PxD6Drive::eCOUNT];
    PxTransform m_DrivePosition;
    PxVec3 m_LinearVelocity;
    PxVec3 m_AngularVelocity;
};

// The one joint here with no Bullet constraint behind it: Build returns null, and the joint acts
// on its bodies only through ApplyOwnForces, which has to run for every step.
class DistanceJointImpl final : public JointOf<PxDistanceJoint, DistanceJointImpl>
{
public:
    using JointOf::JointOf;
    // Works on the actors' current poses, so it is the true distance between the anchors, zero
    // when they coincide, whether or not the band is exceeded.
    PxReal getDistance() const override
    {
        const btVector3 p0 = ToBullet(WorldFrame(Actor(0), Frame(0)).p);
        const btVector3 p1 = ToBullet(WorldFrame(Actor(1), Frame(1)).p);
        return (p1 - p0).length();
    }
    void setMinDistance(PxReal distance) override
    {
        Store(m_Min, distance, NonNegative(distance), "PxDistanceJoint::setMinDistance: invalid parameter");
    }
    PxReal getMinDistance() const override { return m_Min; }
    void setMaxDistance(PxReal distance) override
    {
        Store(m_Max, distance, NonNegative(distance), "PxDistanceJoint::setMaxDistance: invalid parameter");
    }
    PxReal getMaxDistance() const override { return m_Max; }
    void setTolerance(PxReal tolerance) override
    {
        Store(m_Tolerance, tolerance, NonNegative(tolerance), "PxDistanceJoint::setTolerance: invalid parameter");
    }
    PxReal getTolerance() const override { return m_Tolerance; }
    void setStiffness(PxReal stiffness) override
    {
        Store(m_Stiffness, stiffness, NonNegative(stiffness), "PxDistanceJoint::setStiffness: invalid parameter");
    }
    PxReal getStiffness() const override { return m_Stiffness; }
    void setDamping(PxReal damping) override
    {
        Store(m_Damping, damping, NonNegative(damping), "PxDistanceJoint::setDamping: invalid parameter");
    }
    PxReal getDamping() const override { return m_Damping; }
    void setDistanceJointFlags(PxDistanceJointFlags flags) override { Store(m_JointFlags, flags, true, ""); }
    void setDistanceJointFlag(PxDistanceJointFlag::Enum flag, bool value) override
    {
        setDistanceJointFlags(value ? (m_JointFlags | flag) : (m_JointFlags & ~static_cast<PxU32>(flag)));
    }
    PxDistanceJointFlags getDistanceJointFlags() const override { return m_JointFlags; }

protected:
    // Null is the regular result here, not a failure, so whoever calls Build must accept it.
    std::unique_ptr<btTypedConstraint> Build(const BodyFrame&, const BodyFrame&, PxReal) override { return nullptr; }

    // Past either enabled end of the band, a spring along the line between
    // the anchors pulls the distance back: the joint's own spring, or a
    // stiff one standing in for a hard end.
    void ApplyOwnForces(const BodyFrame& a, const BodyFrame& b, PxReal dt, btVector3& force, btVector3& torque) override
    {
        // The anchors come from the Bullet bodies' transforms, not from the actors' poses that
        // getDistance reads.
        const btVector3 anchorA = a.body->getWorldTransform() * a.frame.getOrigin();
        const btVector3 anchorB = b.body->getWorldTransform() * b.frame.getOrigin();
        const btVector3 line = anchorB - anchorA;
        const btScalar distance = line.length();
        btScalar stretch = 0.0f;
        // The tolerance only decides when the band acts; the stretch is measured from the limit
        // itself. With a maximum of 2 and a tolerance of 0.025, a distance of 2.02 gives no force
        // and 2.1 gives a stretch of 0.1. Below the minimum the stretch is negative and pushes the
        // anchors apart. The maximum is tested first and wins if both ends apply.
        if ((m_JointFlags & PxDistanceJointFlag::eMAX_DISTANCE_ENABLED) && distance > m_Max + m_Tolerance)
            stretch = distance - m_Max;
        else if ((m_JointFlags & PxDistanceJointFlag::eMIN_DISTANCE_ENABLED) && distance < m_Min - m_Tolerance)
            stretch = distance - m_Min;
        // Coinciding anchors give no direction and would divide by zero below. On this return
        // force and torque keep whatever the caller put in them.
        if (stretch == 0.0f || distance < SIMD_EPSILON)
            return;
        const btVector3 direction = line / distance;
        // Bullet takes both the velocity point and the force point relative to the centre of mass,
        // so the lever arms start there and not at the actor's origin.
        const btVector3 relA = anchorA - a.body->getCenterOfMassPosition();
        const btVector3 relB = anchorB - b.body->getCenterOfMassPosition();
        // Positive while the anchors move apart, so damping adds to the pull then and reduces it
        // while they close in.
        const btScalar speed =
            direction.dot(b.body->getVelocityInLocalPoint(relB) - a.body->getVelocityInLocalPoint(relA));
        btScalar stiffness = m_Stiffness;
        btScalar damping = m_Damping;
        if (!(m_JointFlags & PxDistanceJointFlag::eSPRING_ENABLED))
        {
            // The reduced mass of the pair: two bodies of 2 give 1, and a body of 2 against an
            // immovable one, whose inverse mass is zero, gives 2. If neither can move the mass is
            // zero and so is the force.
            const btScalar inverse = a.body->getInvMass() + b.body->getInvMass();
            const btScalar mass = inverse > 0.0f ? 1.0f / inverse : 0.0f;
            // Dividing by dt squared makes the correction per step independent of mass and step
            // length. With mass 1, a step of 1/60 and a stretch of 0.1, the stiffness is 720 and
            // the force 72, which adds a speed of 1.2 and closes 0.02, a fifth of the stretch. The
            // step must be greater than zero.
            stiffness = kHardBandStiffness * mass / (dt * dt);
            damping = kHardBandDamping * mass / dt;
        }
        // Points from the first anchor to the second, so it is applied as it is to the first body
        // and negated to the second.
        const btVector3 pull = direction * (stiffness * stretch + damping * speed);
        if (!a.body->isStaticOrKinematicObject())
            a.body->applyForce(pull, relA);
        if (!b.body->isStaticOrKinematicObject())
            b.body->applyForce(-pull, relB);
        // The load on the first body, with the torque taken about its centre of mass. It is
        // reported even if that body is static or kinematic and had no force applied.
        force = pull;
        torque = relA.cross(pull);
    }

private:
    PxReal m_Min = 0.0f;
    PxReal m_Max = 0.0f;
    PxReal m_Tolerance = 0.025f;
    PxReal m_Stiffness = 0.0f;
    PxReal m_Damping = 0.0f;
    // Together with the default maximum of zero, this makes a new joint draw its anchors together
    // until they are within the tolerance.
    PxDistanceJointFlags m_JointFlags = PxDistanceJointFlag::eMAX_DISTANCE_ENABLED;
};

// Has no settings beyond the two projection tolerances, and Build does not use them: the weld
// depends on the two frames alone.
class FixedJointImpl final : public JointOf<PxFixedJoint, FixedJointImpl>
{
public:
    FixedJointImpl(PxU16 type, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1,
                   const PxTransform& frame1)
        : JointOf(type, actor0, frame0, actor1, frame1)
    {
        m_ProjectionLinear = 1e10f;
        m_ProjectionAngular = kPi;
    }
    void setProjectionLinearTolerance(PxReal tolerance) override
    {
        Store(m_ProjectionLinear, tolerance, NonNegative(tolerance),
              "PxFixedJoint::setProjectionLinearTolerance: invalid parameter");
    }
    PxReal getProjectionLinearTolerance() const override { return m_ProjectionLinear; }
    void setProjectionAngularTolerance(PxReal tolerance) override
    {
        Store(m_ProjectionAngular, tolerance, NonNegative(tolerance) && tolerance <= kPi,
              "PxFixedJoint::setProjectionAngularTolerance: invalid parameter");
    }
    PxReal getProjectionAngularTolerance() const override { return m_ProjectionAngular; }

protected:
    std::unique_ptr<btTypedConstraint> Build(const BodyFrame& a, const BodyFrame& b, PxReal) override
    {
        return std::make_unique<btFixedConstraint>(*a.body, *b.body, a.frame, b.frame);
    }
};

// Null, which stands for the world, counts as not dynamic, so a joint to the world needs a dynamic
// actor on its other side.
bool IsDynamic(PxRigidActor* actor) { return actor != nullptr && actor->is<PxRigidDynamic>() != nullptr; }

// Shared by the four create functions: it checks the actors, then the frames, and allocates only
// when both pass. Each failure is reported and returns null, so callers must test the result.
template <class Impl>
Impl* CreateJoint(PxJointConcreteType::Enum type, const char* name, PxRigidActor* actor0, const PxTransform& frame0,
                  PxRigidActor* actor1, const PxTransform& frame1)
{
    // The equality test catches an actor joined to itself as well as two null actors. One null or
    // static actor is fine as long as the other is dynamic.
    if (actor0 == actor1 || (!IsDynamic(actor0) && !IsDynamic(actor1)))
    {
        // The name parameter is the whole error message, so each create function passes a complete
        // sentence.
        ReportError(PxErrorCode::eINVALID_PARAMETER, __FILE__, __LINE__, name);
        return nullptr;
    }
    if (!frame0.isValid() || !frame1.isValid())
    {
        PX_KIT_INVALID_PARAMETER("PxJointCreate: local frame is not a valid transform");
        return nullptr;
    }
    return New<Impl>(static_cast<PxU16>(type), actor0, frame0, actor1, frame1);
}
}  // namespace
}  // namespace kit

// The common part of every limit check; the derived limits call it before testing their own
// values. NaN fails each of these comparisons.
bool PxJointLimitParameters::isValid() const
{
    return kit::IsFinite(restitution) && restitution >= 0.0f && restitution <= 1.0f &&
           kit::NonNegative(bounceThreshold) && kit::NonNegative(stiffness) && kit::NonNegative(damping) &&
           kit::NonNegative(contactDistance);
}

bool PxJointLinearLimit::isValid() const { return PxJointLimitParameters::isValid() && kit::NonNegative(value); }

// Equal ends are allowed and leave a single angle. The outer bounds are exclusive: -270 to 270
// degrees passes, a full 360 does not.
bool PxJointAngularLimitPair::isValid() const
{
    return PxJointLimitParameters::isValid() && kit::IsFinite(lower) && kit::IsFinite(upper) && lower <= upper &&
           lower > -2.0f * kit::kPi && upper < 2.0f * kit::kPi;
}

// Zero is refused for both angles, so a swing that must not move is expressed by locking its axis
// and not by an empty cone.
bool PxJointLimitCone::isValid() const
{
    return PxJointLimitParameters::isValid() && yAngle > 0.0f && yAngle < kit::kPi && zAngle > 0.0f &&
           zAngle < kit::kPi;
}

bool PxD6JointDrive::isValid() const
{
    return kit::NonNegative(stiffness) && kit::NonNegative(damping) && kit::NonNegative(forceLimit);
}

// The PxPhysics argument is there for the interface only and is not used by any of the four create
// functions.
PxRevoluteJoint* PxRevoluteJointCreate(PxPhysics&, PxRigidActor* actor0, const PxTransform& localFrame0,
                                       PxRigidActor* actor1, const PxTransform& localFrame1)
{
    return kit::CreateJoint<kit::RevoluteJointImpl>(PxJointConcreteType::eREVOLUTE,
                                                    "PxRevoluteJointCreate: at least one actor must be dynamic", actor0,
                                                    localFrame0, actor1, localFrame1);
}

PxD6Joint* PxD6JointCreate(PxPhysics&, PxRigidActor* actor0, const PxTransform& localFrame0, PxRigidActor* actor1,
                           const PxTransform& localFrame1)
{
    return kit::CreateJoint<kit::D6JointImpl>(PxJointConcreteType::eD6,
                                              "PxD6JointCreate: at least one actor must be dynamic", actor0,
                                              localFrame0, actor1, localFrame1);
}

PxDistanceJoint* PxDistanceJointCreate(PxPhysics&, PxRigidActor* actor0, const PxTransform& localFrame0,
                                       PxRigidActor* actor1, const PxTransform& localFrame1)
{
    return kit::CreateJoint<kit::DistanceJointImpl>(PxJointConcreteType::eDISTANCE,
                                                    "PxDistanceJointCreate: at least one actor must be dynamic", actor0,
                                                    localFrame0, actor1, localFrame1);
}

PxFixedJoint* PxFixedJointCreate(PxPhysics&, PxRigidActor* actor0, const PxTransform& localFrame0, PxRigidActor* actor1,
                                 const PxTransform& localFrame1)
{
    return kit::CreateJoint<kit::FixedJointImpl>(PxJointConcreteType::eFIXED,
                                                 "PxFixedJointCreate: at least one actor must be dynamic", actor0,
                                                 localFrame0, actor1, localFrame1);
}

PxU32 PxGetJointCount() { return static_cast<PxU32>(kit::AllJoints().size()); }
}  // namespace physx
