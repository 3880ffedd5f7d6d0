// The kit's joints: a joint ties two actors (or one actor and the world,
// a null actor) through a local frame on each; revolute, six-axis (D6),
// distance and fixed joints, with limits, drives, break thresholds and
// constraint flags. Setters check their values as the kit does and refuse
// the rest with an invalid-parameter error, keeping the previous setting.
#pragma once

#include "Platform/PhysicsKit/PxPhysics.h"

namespace physx
{
using PxU16 = uint16_t;

struct PxConstraintFlag
{
    enum Enum
    {
        eBROKEN = 1 << 0,
        ePROJECT_TO_ACTOR0 = 1 << 1,
        ePROJECT_TO_ACTOR1 = 1 << 2,
        ePROJECTION = ePROJECT_TO_ACTOR0 | ePROJECT_TO_ACTOR1,
        eCOLLISION_ENABLED = 1 << 3,
        eVISUALIZATION = 1 << 4,
        eDRIVE_LIMITS_ARE_FORCES = 1 << 5,
        eIMPROVED_SLERP = 1 << 7,
        eDISABLE_PREPROCESSING = 1 << 9,
    };
};
using PxConstraintFlags = PxU32;

struct PxJointActorIndex
{
    enum Enum
    {
        eACTOR0,
        eACTOR1,
        COUNT,
    };
};

struct PxJointConcreteType
{
    enum Enum : PxU16
    {
        eSPHERICAL = 256,
        eREVOLUTE = 257,
        ePRISMATIC = 258,
        eFIXED = 259,
        eDISTANCE = 260,
        eD6 = 261,
    };
};

// The solver row set of a joint: the force it applied in the last step.
class PxConstraint
{
public:
    // The linear force and torque the joint applied to actor 0 in the last
    // step (zero before the first).
    virtual void getForce(PxVec3& linear, PxVec3& angular) const = 0;
    virtual PxConstraintFlags getFlags() const = 0;
    // Rows whose response falls below the threshold are dropped.
    virtual void setMinResponseThreshold(PxReal threshold) = 0;
    virtual PxReal getMinResponseThreshold() const = 0;

protected:
    virtual ~PxConstraint() = default;
};

// A broken joint, as the scene reports it.
struct PxConstraintInfo
{
    PxConstraint* constraint = nullptr;
    // The joint the constraint belongs to.
    void* externalReference = nullptr;
    PxU32 type = 0;
};

class PxJoint
{
public:
    // Refused when both are null or both the same actor.
    virtual void setActors(PxRigidActor* actor0, PxRigidActor* actor1) = 0;
    virtual void getActors(PxRigidActor*& actor0, PxRigidActor*& actor1) const = 0;
    virtual void setLocalPose(PxJointActorIndex::Enum actor, const PxTransform& localPose) = 0;
    virtual PxTransform getLocalPose(PxJointActorIndex::Enum actor) const = 0;
    // Refused for values that are negative or not finite.
    virtual void setBreakForce(PxReal force, PxReal torque) = 0;
    virtual void getBreakForce(PxReal& force, PxReal& torque) const = 0;
    virtual void setConstraintFlags(PxConstraintFlags flags) = 0;
    virtual void setConstraintFlag(PxConstraintFlag::Enum flag, bool value) = 0;
    virtual PxConstraintFlags getConstraintFlags() const = 0;
    virtual PxConstraint* getConstraint() const = 0;
    virtual PxU16 getConcreteType() const = 0;
    virtual void release() = 0;
    void* userData = nullptr;

protected:
    virtual ~PxJoint() = default;
};

struct PxJointLimitParameters
{
    PxReal restitution = 0.0f;
    PxReal bounceThreshold = 0.0f;
    PxReal stiffness = 0.0f;
    PxReal damping = 0.0f;
    PxReal contactDistance = 0.0f;
    // Restitution 0 to 1; stiffness, damping, threshold and contact
    // distance finite and not negative.
    bool isValid() const;
};

struct PxJointLinearLimit : PxJointLimitParameters
{
    PxJointLinearLimit(PxReal extent, PxReal contactDist) : value(extent) { contactDistance = contactDist; }
    PxReal value;
    bool isValid() const;
};

struct PxJointAngularLimitPair : PxJointLimitParameters
{
    PxJointAngularLimitPair(PxReal lowerLimit, PxReal upperLimit, PxReal contactDist = 0.1f)
        : upper(upperLimit), lower(lowerLimit)
    {
        contactDistance = contactDist;
    }
    PxReal upper;
    PxReal lower;
    // Lower not above upper, both within (−2π, 2π).
    bool isValid() const;
};

struct PxJointLimitCone : PxJointLimitParameters
{
    PxJointLimitCone(PxReal y, PxReal z, PxReal contactDist = 0.1f) : yAngle(y), zAngle(z)
    {
        contactDistance = contactDist;
    }
    PxReal yAngle;
    PxReal zAngle;
    // Both angles within (0, π).
    bool isValid() const;
};

struct PxRevoluteJointFlag
{
    enum Enum
    {
        eLIMIT_ENABLED = 1 << 0,
        eDRIVE_ENABLED = 1 << 1,
        eDRIVE_FREESPIN = 1 << 2,
    };
};
using PxRevoluteJointFlags = PxU32;

// Turns about the frames' X axis.
class PxRevoluteJoint : public PxJoint
{
public:
    virtual void setLimit(const PxJointAngularLimitPair& limits) = 0;
    virtual PxJointAngularLimitPair getLimit() const = 0;
    virtual void setDriveVelocity(PxReal velocity) = 0;
    virtual PxReal getDriveVelocity() const = 0;
    virtual void setDriveForceLimit(PxReal limit) = 0;
    virtual PxReal getDriveForceLimit() const = 0;
    virtual void setRevoluteJointFlags(PxRevoluteJointFlags flags) = 0;
    virtual void setRevoluteJointFlag(PxRevoluteJointFlag::Enum flag, bool value) = 0;
    virtual PxRevoluteJointFlags getRevoluteJointFlags() const = 0;
    // The angle of actor 1's frame about actor 0's X axis.
    virtual PxReal getAngle() const = 0;
};

struct PxD6Axis
{
    enum Enum
    {
        eX,
        eY,
        eZ,
        eTWIST,
        eSWING1,
        eSWING2,
        eCOUNT,
    };
};

struct PxD6Motion
{
    enum Enum
    {
        eLOCKED,
        eLIMITED,
        eFREE,
    };
};

struct PxD6Drive
{
    enum Enum
    {
        eX,
        eY,
        eZ,
        eSWING,
        eTWIST,
        eSLERP,
        eCOUNT,
    };
};

struct PxD6JointDriveFlag
{
    enum Enum
    {
        eACCELERATION = 1,
    };
};

struct PxD6JointDrive
{
    PxD6JointDrive() = default;
    PxD6JointDrive(PxReal driveStiffness, PxReal driveDamping, PxReal driveForceLimit, bool isAcceleration = false)
        : stiffness(driveStiffness), damping(driveDamping), forceLimit(driveForceLimit),
          flags(isAcceleration ? static_cast<PxU32>(PxD6JointDriveFlag::eACCELERATION) : 0u)
    {}
    PxReal stiffness = 0.0f;
    PxReal damping = 0.0f;
    PxReal forceLimit = 3.4028235e38f;
    PxU32 flags = 0;
    // Stiffness, damping and force limit finite and not negative.
    bool isValid() const;
};

// Six axes, each locked, limited or free, with drives towards a target.
class PxD6Joint : public PxJoint
{
public:
    virtual void setMotion(PxD6Axis::Enum axis, PxD6Motion::Enum type) = 0;
    virtual PxD6Motion::Enum getMotion(PxD6Axis::Enum axis) const = 0;
    virtual void setLinearLimit(const PxJointLinearLimit& limit) = 0;
    virtual PxJointLinearLimit getLinearLimit() const = 0;
    virtual void setTwistLimit(const PxJointAngularLimitPair& limit) = 0;
    virtual PxJointAngularLimitPair getTwistLimit() const = 0;
    virtual void setSwingLimit(const PxJointLimitCone& limit) = 0;
    virtual PxJointLimitCone getSwingLimit() const = 0;
    virtual void setDrive(PxD6Drive::Enum index, const PxD6JointDrive& drive) = 0;
    virtual PxD6JointDrive getDrive(PxD6Drive::Enum index) const = 0;
    virtual void setDrivePosition(const PxTransform& pose) = 0;
    virtual PxTransform getDrivePosition() const = 0;
    virtual void setDriveVelocity(const PxVec3& linear, const PxVec3& angular) = 0;
    virtual void getDriveVelocity(PxVec3& linear, PxVec3& angular) const = 0;
    virtual void setProjectionLinearTolerance(PxReal tolerance) = 0;
    virtual PxReal getProjectionLinearTolerance() const = 0;
    // Refused outside 0 to π.
    virtual void setProjectionAngularTolerance(PxReal tolerance) = 0;
    virtual PxReal getProjectionAngularTolerance() const = 0;
};

struct PxDistanceJointFlag
{
    enum Enum
    {
        eMAX_DISTANCE_ENABLED = 1 << 1,
        eMIN_DISTANCE_ENABLED = 1 << 2,
        eSPRING_ENABLED = 1 << 3,
    };
};
using PxDistanceJointFlags = PxU32;

// Keeps the distance between the frames' origins within a band; with the
// spring on, the band's ends pull softly.
class PxDistanceJoint : public PxJoint
{
public:
    virtual PxReal getDistance() const = 0;
    virtual void setMinDistance(PxReal distance) = 0;
    virtual PxReal getMinDistance() const = 0;
    virtual void setMaxDistance(PxReal distance) = 0;
    virtual PxReal getMaxDistance() const = 0;
    virtual void setTolerance(PxReal tolerance) = 0;
    virtual PxReal getTolerance() const = 0;
    virtual void setStiffness(PxReal stiffness) = 0;
    virtual PxReal getStiffness() const = 0;
    virtual void setDamping(PxReal damping) = 0;
    virtual PxReal getDamping() const = 0;
    virtual void setDistanceJointFlags(PxDistanceJointFlags flags) = 0;
    virtual void setDistanceJointFlag(PxDistanceJointFlag::Enum flag, bool value) = 0;
    virtual PxDistanceJointFlags getDistanceJointFlags() const = 0;
};

// Holds the frames together in position and rotation.
class PxFixedJoint : public PxJoint
{
public:
    virtual void setProjectionLinearTolerance(PxReal tolerance) = 0;
    virtual PxReal getProjectionLinearTolerance() const = 0;
    virtual void setProjectionAngularTolerance(PxReal tolerance) = 0;
    virtual PxReal getProjectionAngularTolerance() const = 0;
};

// Each is null, with an invalid-parameter error, when both actors are
// null (the world and the world), both the same, or a frame is invalid.
PxRevoluteJoint* PxRevoluteJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& localFrame0,
                                       PxRigidActor* actor1, const PxTransform& localFrame1);
PxD6Joint* PxD6JointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& localFrame0,
                           PxRigidActor* actor1, const PxTransform& localFrame1);
PxDistanceJoint* PxDistanceJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& localFrame0,
                                       PxRigidActor* actor1, const PxTransform& localFrame1);
PxFixedJoint* PxFixedJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& localFrame0,
                                 PxRigidActor* actor1, const PxTransform& localFrame1);
// Live kit joints, for leak checks.
PxU32 PxGetJointCount();
}  // namespace physx
