// The kit's cloth records: the cooked fabric and the cloth actor with its
// position-based solver, which the scene steps. Only the layer's sources
// include this header.
#pragma once

#include <vector>

#include "Platform/PhysicsKit/KitInternals.h"
#include "Platform/PhysicsKit/PxCloth.h"

namespace physx::kit
{
class FabricImpl final : public PxClothFabric
{
public:
    struct Distance
    {
        PxU32 first;
        PxU32 second;
        PxReal rest;
    };
    // A particle's way back to its nearest fixed particle; none when the
    // anchor is the particle itself.
    struct Tether
    {
        PxU32 anchor;
        PxReal length;
    };

    explicit FabricImpl(PxU32 particleCount) : m_ParticleCount(particleCount) {}
    void release() override { Delete(this); }
    PxU32 getNbParticles() const override { return m_ParticleCount; }
    PxU32 getNbConstraints(PxClothFabricPhaseType::Enum type) const override;
    PxU32 getNbTethers() const override;

    PxU32 m_ParticleCount;
    std::vector<Distance> m_Phases[PxClothFabricPhaseType::eCOUNT];
    std::vector<Tether> m_Tethers;
};

class ClothImpl final : public PxCloth
{
public:
    ClothImpl(const PxTransform& pose, FabricImpl& fabric, const PxClothParticle* particles, PxClothFlags flags);
    ~ClothImpl() override;

    void release() override;
    PxScene* getScene() const override;
    PxClothFabric* getFabric() const override { return &m_Fabric; }
    PxU32 getNbParticles() const override { return static_cast<PxU32>(m_Particles.size()); }
    void setGlobalPose(const PxTransform& pose) override;
    PxTransform getGlobalPose() const override { return m_Pose; }
    void setTargetPose(const PxTransform& pose) override;
    PxClothParticleData* lockParticleData() override;
    void setParticles(const PxClothParticle* currentParticles, const PxClothParticle* previousParticles) override;
    void clearInterpolation() override { m_Target = m_Pose; }
    void setStretchConfig(PxClothFabricPhaseType::Enum type, const PxClothStretchConfig& config) override;
    PxClothStretchConfig getStretchConfig(PxClothFabricPhaseType::Enum type) const override;
    void setTetherConfig(const PxClothTetherConfig& config) override { m_Tether = config; }
    PxClothTetherConfig getTetherConfig() const override { return m_Tether; }
    void setActorFlag(PxActorFlag::Enum flag, bool value) override;
    PxActorFlags getActorFlags() const override { return m_ActorFlags; }
    void setClothFlag(PxClothFlag::Enum flag, bool value) override;
    PxClothFlags getClothFlags() const override { return m_ClothFlags; }
    void setDampingCoefficient(const PxVec3& damping) override { m_Damping = damping; }
    PxVec3 getDampingCoefficient() const override { return m_Damping; }
    void setInertiaScale(PxReal scale) override { m_InertiaScale = scale; }
    PxReal getInertiaScale() const override { return m_InertiaScale; }
    void setFrictionCoefficient(PxReal friction) override { m_Friction = friction; }
    PxReal getFrictionCoefficient() const override { return m_Friction; }
    void setCollisionMassScale(PxReal scale) override;
    PxReal getCollisionMassScale() const override { return m_CollisionMassScale; }
    void setVirtualParticles(PxU32 count, const PxU32* indices, PxU32 weightCount, const PxVec3* weights) override;
    PxU32 getNbVirtualParticles() const override { return static_cast<PxU32>(m_VirtualIndices.size() / 4); }
    void setSolverFrequency(PxReal frequency) override;
    PxReal getSolverFrequency() const override { return m_SolverFrequency; }
    void setSleepLinearVelocity(PxReal threshold) override { m_SleepVelocity = threshold; }
    PxReal getSleepLinearVelocity() const override { return m_SleepVelocity; }
    void setMotionConstraints(const PxClothParticleMotionConstraints* constraints) override;
    bool getMotionConstraints(PxClothParticleMotionConstraints* buffer) const override;
    PxU32 getNbMotionConstraints() const override { return static_cast<PxU32>(m_Motion.size()); }
    void setSeparationConstraints(const PxClothParticleSeparationConstraint* constraints) override;
    bool getSeparationConstraints(PxClothParticleSeparationConstraint* buffer) const override;
    PxU32 getNbSeparationConstraints() const override { return static_cast<PxU32>(m_Separation.size()); }
    void setCollisionSpheres(const PxClothCollisionSphere* spheres, PxU32 count) override;
    PxU32 getNbCollisionSpheres() const override { return static_cast<PxU32>(m_Spheres.size()); }
    void addCollisionCapsule(PxU32 first, PxU32 second) override;
    PxU32 getNbCollisionCapsules() const override { return static_cast<PxU32>(m_Capsules.size() / 2); }
    void setExternalAcceleration(const PxVec3& acceleration) override;
    PxVec3 getExternalAcceleration() const override { return m_External; }
    PxBounds3 getWorldBounds(PxReal inflation) const override;
    void wakeUp() override;
    void putToSleep() override { m_Sleeping = true; }
    bool isSleeping() const override { return m_Sleeping; }

    // A collision sphere (no axis) or capsule, tapering from start to start + axis.
    struct CollisionShape
    {
        btVector3 start;
        btVector3 axis;
        PxReal startRadius;
        PxReal endRadius;
    };

    void SetScene(SceneImpl* scene) { m_Scene = scene; }
    SceneImpl* Scene() const { return m_Scene; }
    // One frame of dt seconds under the scene's world gravity.
    void Step(PxReal dt, const PxVec3& gravity);

private:
    class ParticleData final : public PxClothParticleData
    {
    public:
        explicit ParticleData(ClothImpl& cloth) : m_Cloth(cloth) {}
        void unlock() override { m_Cloth.m_Locked = false; }

    private:
        ClothImpl& m_Cloth;
    };

    // Moves the frame to the target pose, carrying inertia-scale of the
    // particles' world motion along.
    void MoveFrame();
    void Iterate(PxReal h, const btVector3& acceleration, const btVector3& damping);
    void SolveDistances(const std::vector<FabricImpl::Distance>& distances, const PxClothStretchConfig& config);
    void SolveTethers();
    void SolveCollisions();
    void SolveMotionAndSeparation();
    // The spheres and the capsules between them, for this step.
    void GatherCollisionShapes();
    // Pushes p out of every sphere and capsule; the push, zero outside.
    btVector3 CollisionPush(const btVector3& p) const;
    // Where the move from `from` to `to` entered the first shape it crossed
    // to the far side of, with the shape's outward normal there; false when
    // it crossed none.
    bool SweptEntry(const btVector3& from, const btVector3& to, btVector3& entry, btVector3& normal) const;
    void UpdateSleep(PxReal dt);

    FabricImpl& m_Fabric;
    SceneImpl* m_Scene = nullptr;
    PxTransform m_Pose;
    PxTransform m_Target;
    std::vector<PxClothParticle> m_Particles;
    std::vector<PxClothParticle> m_Previous;
    ParticleData m_Data{*this};
    bool m_Locked = false;
    PxClothStretchConfig m_Stretch[PxClothFabricPhaseType::eCOUNT];
    PxClothTetherConfig m_Tether;
    PxActorFlags m_ActorFlags = 0;
    PxClothFlags m_ClothFlags;
    PxVec3 m_Damping;
    PxReal m_InertiaScale = 1.0f;
    PxReal m_Friction = 0.0f;
    PxReal m_CollisionMassScale = 0.0f;
    std::vector<PxU32> m_VirtualIndices;
    std::vector<PxVec3> m_VirtualWeights;
    PxReal m_SolverFrequency = 60.0f;
    PxReal m_SleepVelocity = 0.0f;
    std::vector<PxClothParticleMotionConstraints> m_Motion;
    std::vector<PxClothParticleSeparationConstraint> m_Separation;
    std::vector<PxClothCollisionSphere> m_Spheres;
    std::vector<PxU32> m_Capsules;
    std::vector<CollisionShape> m_Shapes;
    // The inverse weights the distance phases use: a particle that collided
    // in the last iteration weighs 1 + collision mass scale times as much.
    std::vector<PxReal> m_SolveWeights;
    PxVec3 m_External;
    bool m_Sleeping = false;
    int m_QuietSteps = 0;
};

PxCloth* CreateCloth(const PxTransform& pose, PxClothFabric& fabric, const PxClothParticle* particles,
                     PxClothFlags flags);
}  // namespace physx::kit
