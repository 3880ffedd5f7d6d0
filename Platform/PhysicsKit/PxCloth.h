// The physics kit's cloth: a fabric cooked from a triangle mesh (distance
// phases along its edges and across its triangle pairs, tethers toward the
// fixed particles) and the cloth actor that a position-based solver steps in
// its scene. Particles live in the actor's own frame (its global pose);
// motion and separation constraints, collision spheres and capsules are
// given in that frame too.
#pragma once

#include "Platform/PhysicsKit/PxPhysics.h"

namespace physx
{
struct PxClothParticle
{
    PxVec3 pos;
    // 0 fixes the particle.
    PxReal invWeight = 1.0f;
};

struct PxClothMeshDesc
{
    // PxVec3 positions (a wider stride may carry more per point).
    PxBoundedData points;
    // One PxReal per point; 0 for a fixed point.
    PxBoundedData invMasses;
    // Three indices per triangle, 16-bit under e16_BIT_INDICES.
    PxBoundedData triangles;
    // Four indices per quad, in order round it, in the triangles' format;
    // their diagonals make the shearing phase.
    PxBoundedData quads;
    PxU32 flags = 0;
    bool isValid() const;
};

struct PxClothFabricPhaseType
{
    enum Enum
    {
        eINVALID = 0,
        eVERTICAL = 1,
        eHORIZONTAL = 2,
        eBENDING = 3,
        eSHEARING = 4,
        eCOUNT = 5,
    };
};

class PxClothFabric
{
public:
    virtual void release() = 0;
    virtual PxU32 getNbParticles() const = 0;
    // Distance constraints of one phase type.
    virtual PxU32 getNbConstraints(PxClothFabricPhaseType::Enum type) const = 0;
    virtual PxU32 getNbTethers() const = 0;

protected:
    virtual ~PxClothFabric() = default;
};

// Null, reported, for an invalid description. gravityDir tells vertical
// edges from horizontal ones; geodesic tethers measure along the edges.
PxClothFabric* PxClothFabricCreate(PxPhysics& physics, const PxClothMeshDesc& desc, const PxVec3& gravityDir,
                                   bool useGeodesicTether = false);

// A distance phase's edges are pulled toward their rest length at
// stiffness × stiffnessMultiplier while their length lies within
// [compressionLimit, stretchLimit] × the rest length, and back to the
// nearer limit at stiffness beyond them. Stiffness, multiplier and
// compression limit lie in [0, 1], the stretch limit at 1 or above.
struct PxClothStretchConfig
{
    PxReal stiffness = 1.0f;
    PxReal stiffnessMultiplier = 1.0f;
    PxReal compressionLimit = 1.0f;
    PxReal stretchLimit = 1.0f;
};

struct PxClothTetherConfig
{
    PxReal stiffness = 1.0f;
    PxReal stretchLimit = 1.0f;
};

struct PxClothParticleMotionConstraints
{
    PxVec3 pos;
    PxReal radius = 0.0f;
};

struct PxClothParticleSeparationConstraint
{
    PxVec3 pos;
    PxReal radius = 0.0f;
};

struct PxClothCollisionSphere
{
    PxVec3 pos;
    PxReal radius = 0.0f;
};

struct PxClothFlag
{
    enum Enum
    {
        eGPU = 1 << 0,
        // A particle whose step carried it across a sphere or capsule to its
        // far side stops where it entered, rather than being pushed out of
        // the far side.
        eSWEPT_CONTACT = 1 << 1,
    };
};
using PxClothFlags = PxU32;

// The particles while locked: both arrays hold getNbParticles entries and
// may be written until unlock.
class PxClothParticleData
{
public:
    PxClothParticle* particles = nullptr;
    PxClothParticle* previousParticles = nullptr;
    virtual void unlock() = 0;

protected:
    virtual ~PxClothParticleData() = default;
};

class PxCloth
{
public:
    virtual void release() = 0;
    virtual PxScene* getScene() const = 0;
    virtual PxClothFabric* getFabric() const = 0;
    virtual PxU32 getNbParticles() const = 0;

    virtual void setGlobalPose(const PxTransform& pose) = 0;
    virtual PxTransform getGlobalPose() const = 0;
    // The pose the next step moves the frame to; the frame's motion acts
    // on the particles by the inertia scale.
    virtual void setTargetPose(const PxTransform& pose) = 0;
    // Null while the data is locked already.
    virtual PxClothParticleData* lockParticleData() = 0;
    virtual void setParticles(const PxClothParticle* currentParticles, const PxClothParticle* previousParticles) = 0;
    // The next step starts from the particles as they are, without the
    // frame's motion.
    virtual void clearInterpolation() = 0;

    virtual void setStretchConfig(PxClothFabricPhaseType::Enum type, const PxClothStretchConfig& config) = 0;
    virtual PxClothStretchConfig getStretchConfig(PxClothFabricPhaseType::Enum type) const = 0;
    virtual void setTetherConfig(const PxClothTetherConfig& config) = 0;
    virtual PxClothTetherConfig getTetherConfig() const = 0;
    virtual void setActorFlag(PxActorFlag::Enum flag, bool value) = 0;
    virtual PxActorFlags getActorFlags() const = 0;
    virtual void setClothFlag(PxClothFlag::Enum flag, bool value) = 0;
    virtual PxClothFlags getClothFlags() const = 0;
    virtual void setDampingCoefficient(const PxVec3& damping) = 0;
    virtual PxVec3 getDampingCoefficient() const = 0;
    virtual void setInertiaScale(PxReal scale) = 0;
    virtual PxReal getInertiaScale() const = 0;
    virtual void setFrictionCoefficient(PxReal friction) = 0;
    virtual PxReal getFrictionCoefficient() const = 0;
    // A colliding particle weighs 1 + scale times as much against its edges;
    // not negative.
    virtual void setCollisionMassScale(PxReal scale) = 0;
    virtual PxReal getCollisionMassScale() const = 0;
    // count virtual particles of four indices each (three particles and a
    // weight entry) and weightCount barycentric weights.
    virtual void setVirtualParticles(PxU32 count, const PxU32* indices, PxU32 weightCount, const PxVec3* weights) = 0;
    virtual PxU32 getNbVirtualParticles() const = 0;
    // Iterations per second.
    virtual void setSolverFrequency(PxReal frequency) = 0;
    virtual PxReal getSolverFrequency() const = 0;
    virtual void setSleepLinearVelocity(PxReal threshold) = 0;
    virtual PxReal getSleepLinearVelocity() const = 0;

    // One entry per particle, or null to remove them all.
    virtual void setMotionConstraints(const PxClothParticleMotionConstraints* constraints) = 0;
    // False when there are none.
    virtual bool getMotionConstraints(PxClothParticleMotionConstraints* buffer) const = 0;
    virtual PxU32 getNbMotionConstraints() const = 0;
    virtual void setSeparationConstraints(const PxClothParticleSeparationConstraint* constraints) = 0;
    virtual bool getSeparationConstraints(PxClothParticleSeparationConstraint* buffer) const = 0;
    virtual PxU32 getNbSeparationConstraints() const = 0;
    // Replaces the spheres; capsules keep naming spheres by index.
    virtual void setCollisionSpheres(const PxClothCollisionSphere* spheres, PxU32 count) = 0;
    virtual PxU32 getNbCollisionSpheres() const = 0;
    virtual void addCollisionCapsule(PxU32 first, PxU32 second) = 0;
    virtual PxU32 getNbCollisionCapsules() const = 0;

    virtual void setExternalAcceleration(const PxVec3& acceleration) = 0;
    virtual PxVec3 getExternalAcceleration() const = 0;
    // The particles' world box, its extents scaled by inflation.
    virtual PxBounds3 getWorldBounds(PxReal inflation = 1.01f) const = 0;
    virtual void wakeUp() = 0;
    virtual void putToSleep() = 0;
    virtual bool isSleeping() const = 0;

    void* userData = nullptr;

protected:
    virtual ~PxCloth() = default;
};
}  // namespace physx
