// The cloth actor and its position-based solver: each frame the actor's
// frame moves to the target pose (the particles keep inertia-scale of their
// world motion), then solver-frequency × dt iterations each integrate the
// free particles (damped Verlet under gravity and the external
// acceleration, both turned into the actor's frame) and project the fabric's
// distance phases, the tethers, the collision spheres and capsules (with the
// virtual particles) and the motion and separation constraints in turn.
#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/ClothInternals.h"
#include "Platform/PhysicsKit/SceneImpl.h"

namespace physx::kit
{
namespace
{
// Steps in a row below the sleep velocity before the cloth sleeps.
constexpr int kQuietStepsToSleep = 30;

btVector3 Position(const PxClothParticle& particle) { return ToBullet(particle.pos); }

bool IsValidPhase(PxClothFabricPhaseType::Enum type)
{
    return type > PxClothFabricPhaseType::eINVALID && type < PxClothFabricPhaseType::eCOUNT;
}
}  // namespace

PxCloth* CreateCloth(const PxTransform& pose, PxClothFabric& fabric, const PxClothParticle* particles,
                     PxClothFlags flags)
{
    if (!pose.isValid() || particles == nullptr)
    {
        PX_KIT_INVALID_PARAMETER("PxPhysics::createCloth: invalid pose or particles");
        return nullptr;
    }
    return New<ClothImpl>(pose, static_cast<FabricImpl&>(fabric), particles, flags);
}

ClothImpl::ClothImpl(const PxTransform& pose, FabricImpl& fabric, const PxClothParticle* particles, PxClothFlags flags)
    : m_Fabric(fabric), m_Pose(pose), m_Target(pose), m_Particles(particles, particles + fabric.getNbParticles()),
      m_Previous(m_Particles), m_ClothFlags(flags)
{}

ClothImpl::~ClothImpl()
{
    if (m_Scene != nullptr)
        m_Scene->removeActor(*this);
}

void ClothImpl::release() { Delete(this); }

PxScene* ClothImpl::getScene() const { return m_Scene; }

void ClothImpl::setGlobalPose(const PxTransform& pose)
{
    if (!pose.isValid())
        return PX_KIT_INVALID_PARAMETER("PxCloth::setGlobalPose: invalid transform");
    m_Pose = m_Target = pose;
}

void ClothImpl::setTargetPose(const PxTransform& pose)
{
    if (!pose.isValid())
        return PX_KIT_INVALID_PARAMETER("PxCloth::setTargetPose: invalid transform");
    m_Target = pose;
}

PxClothParticleData* ClothImpl::lockParticleData()
{
    if (m_Locked)
        return nullptr;
    m_Locked = true;
    m_Data.particles = m_Particles.data();
    m_Data.previousParticles = m_Previous.data();
    return &m_Data;
}

void ClothImpl::setParticles(const PxClothParticle* currentParticles, const PxClothParticle* previousParticles)
{
    if (currentParticles != nullptr)
        std::copy_n(currentParticles, m_Particles.size(), m_Particles.begin());
    const PxClothParticle* previous = previousParticles != nullptr ? previousParticles : currentParticles;
    if (previous != nullptr)
        std::copy_n(previous, m_Previous.size(), m_Previous.begin());
}

void ClothImpl::setStretchConfig(PxClothFabricPhaseType::Enum type, const PxClothStretchConfig& config)
{
    if (!IsValidPhase(type))
        return PX_KIT_INVALID_PARAMETER("PxCloth::setStretchConfig: invalid phase type");
    m_Stretch[type] = config;
}

PxClothStretchConfig ClothImpl::getStretchConfig(PxClothFabricPhaseType::Enum type) const
{
    return IsValidPhase(type) ? m_Stretch[type] : PxClothStretchConfig();
}

void ClothImpl::setActorFlag(PxActorFlag::Enum flag, bool value)
{
    m_ActorFlags = value ? (m_ActorFlags | flag) : (m_ActorFlags & ~static_cast<PxActorFlags>(flag));
}

void ClothImpl::setClothFlag(PxClothFlag::Enum flag, bool value)
{
    m_ClothFlags = value ? (m_ClothFlags | flag) : (m_ClothFlags & ~static_cast<PxClothFlags>(flag));
}

void ClothImpl::setVirtualParticles(PxU32 count, const PxU32* indices, PxU32 weightCount, const PxVec3* weights)
{
    m_VirtualWeights.assign(weights, weights + (weights != nullptr ? weightCount : 0));
    m_VirtualIndices.clear();
    if (indices == nullptr)
        return;
    for (PxU32 v = 0; v < count; ++v)
    {
        const PxU32* entry = indices + 4 * v;
        if (entry[0] >= m_Particles.size() || entry[1] >= m_Particles.size() || entry[2] >= m_Particles.size() ||
            entry[3] >= m_VirtualWeights.size())
            return PX_KIT_INVALID_PARAMETER("PxCloth::setVirtualParticles: index out of range");
        m_VirtualIndices.insert(m_VirtualIndices.end(), entry, entry + 4);
    }
}

void ClothImpl::setSolverFrequency(PxReal frequency)
{
    if (!(frequency > 0.0f) || !IsFinite(frequency))
        return PX_KIT_INVALID_PARAMETER("PxCloth::setSolverFrequency: frequency must be positive");
    m_SolverFrequency = frequency;
}

void ClothImpl::setMotionConstraints(const PxClothParticleMotionConstraints* constraints)
{
    if (constraints == nullptr)
        m_Motion.clear();
    else
        m_Motion.assign(constraints, constraints + m_Particles.size());
}

namespace
{
template <class Constraint> bool CopyConstraints(const std::vector<Constraint>& constraints, Constraint* buffer)
{
    if (constraints.empty())
        return false;
    std::copy(constraints.begin(), constraints.end(), buffer);
    return true;
}
}  // namespace

bool ClothImpl::getMotionConstraints(PxClothParticleMotionConstraints* buffer) const
{
    return CopyConstraints(m_Motion, buffer);
}

bool ClothImpl::getSeparationConstraints(PxClothParticleSeparationConstraint* buffer) const
{
    return CopyConstraints(m_Separation, buffer);
}

void ClothImpl::setSeparationConstraints(const PxClothParticleSeparationConstraint* constraints)
{
    if (constraints == nullptr)
        m_Separation.clear();
    else
        m_Separation.assign(constraints, constraints + m_Particles.size());
}

void ClothImpl::setCollisionSpheres(const PxClothCollisionSphere* spheres, PxU32 count)
{
    m_Spheres.assign(spheres, spheres + (spheres != nullptr ? count : 0));
}

void ClothImpl::addCollisionCapsule(PxU32 first, PxU32 second) { m_Capsules.insert(m_Capsules.end(), {first, second}); }

void ClothImpl::setExternalAcceleration(const PxVec3& acceleration)
{
    if (!acceleration.isFinite())
        return PX_KIT_INVALID_PARAMETER("PxCloth::setExternalAcceleration: invalid float");
    m_External = acceleration;
}

PxBounds3 ClothImpl::getWorldBounds(PxReal inflation) const
{
    PxBounds3 bounds;
    if (m_Particles.empty())
    {
        bounds.minimum = bounds.maximum = m_Pose.p;
        return bounds;
    }
    btVector3 low(PX_MAX_F32, PX_MAX_F32, PX_MAX_F32);
    btVector3 high(-PX_MAX_F32, -PX_MAX_F32, -PX_MAX_F32);
    const btTransform pose = ToBullet(m_Pose);
    for (const PxClothParticle& particle : m_Particles)
    {
        const btVector3 world = pose * Position(particle);
        low.setMin(world);
        high.setMax(world);
    }
    const btVector3 centre = (low + high) * 0.5f;
    const btVector3 extent = (high - low) * (0.5f * inflation);
    bounds.minimum = FromBullet(centre - extent);
    bounds.maximum = FromBullet(centre + extent);
    return bounds;
}

void ClothImpl::wakeUp()
{
    m_Sleeping = false;
    m_QuietSteps = 0;
}

void ClothImpl::Step(PxReal dt, const PxVec3& gravity)
{
    if (m_Sleeping || m_Locked || !(dt > 0.0f))
    {
        m_Pose = m_Target;
        return;
    }
    MoveFrame();
    const btQuaternion toLocal = ToBullet(m_Pose.q).inverse();
    btVector3 acceleration = ToBullet(m_External);
    if ((m_ActorFlags & PxActorFlag::eDISABLE_GRAVITY) == 0)
        acceleration += ToBullet(gravity);
    acceleration = quatRotate(toLocal, acceleration);
    const btVector3 damping(std::clamp(m_Damping.x, 0.0f, 1.0f), std::clamp(m_Damping.y, 0.0f, 1.0f),
                            std::clamp(m_Damping.z, 0.0f, 1.0f));
    const int iterations = std::max(1, static_cast<int>(std::lround(m_SolverFrequency * dt)));
    const PxReal h = dt / static_cast<PxReal>(iterations);
    for (int i = 0; i < iterations; ++i)
        Iterate(h, acceleration, damping);
    UpdateSleep(h);
}

void ClothImpl::MoveFrame()
{
    const btTransform delta = ToBullet(m_Target).inverse() * ToBullet(m_Pose);
    m_Pose = m_Target;
    if (m_InertiaScale == 0.0f)
        return;
    for (size_t i = 0; i < m_Particles.size(); ++i)
    {
        if (m_Particles[i].invWeight <= 0.0f)
            continue;
        for (PxClothParticle* particle : {&m_Particles[i], &m_Previous[i]})
        {
            const btVector3 p = Position(*particle);
            particle->pos = FromBullet(p + (delta * p - p) * m_InertiaScale);
        }
    }
}

void ClothImpl::Iterate(PxReal h, const btVector3& acceleration, const btVector3& damping)
{
    const btVector3 keep = btVector3(1.0f, 1.0f, 1.0f) - damping;
    const btVector3 push = acceleration * (h * h);
    for (size_t i = 0; i < m_Particles.size(); ++i)
    {
        if (m_Particles[i].invWeight <= 0.0f)
            continue;
        const btVector3 p = Position(m_Particles[i]);
        const btVector3 velocity = (p - Position(m_Previous[i])) * keep;
        m_Previous[i].pos = m_Particles[i].pos;
        m_Particles[i].pos = FromBullet(p + velocity + push);
    }
    SolveDistances(m_Fabric.m_Phases[PxClothFabricPhaseType::eVERTICAL],
                   m_Stretch[PxClothFabricPhaseType::eVERTICAL].stiffness);
    SolveDistances(m_Fabric.m_Phases[PxClothFabricPhaseType::eHORIZONTAL],
                   m_Stretch[PxClothFabricPhaseType::eHORIZONTAL].stiffness);
    SolveDistances(m_Fabric.m_Phases[PxClothFabricPhaseType::eSHEARING],
                   m_Stretch[PxClothFabricPhaseType::eSHEARING].stiffness);
    SolveDistances(m_Fabric.m_Phases[PxClothFabricPhaseType::eBENDING],
                   m_Stretch[PxClothFabricPhaseType::eBENDING].stiffness);
    SolveTethers();
    SolveCollisions();
    SolveMotionAndSeparation();
}

void ClothImpl::SolveDistances(const std::vector<FabricImpl::Distance>& distances, PxReal stiffness)
{
    if (stiffness <= 0.0f)
        return;
    for (const FabricImpl::Distance& distance : distances)
    {
        PxClothParticle& a = m_Particles[distance.first];
        PxClothParticle& b = m_Particles[distance.second];
        const PxReal weights = a.invWeight + b.invWeight;
        if (weights <= 0.0f)
            continue;
        const btVector3 delta = Position(b) - Position(a);
        const PxReal length = delta.length();
        if (length <= 1e-9f)
            continue;
        const btVector3 correction = delta * ((length - distance.rest) / length * stiffness / weights);
        a.pos = FromBullet(Position(a) + correction * a.invWeight);
        b.pos = FromBullet(Position(b) - correction * b.invWeight);
    }
}

void ClothImpl::SolveTethers()
{
    if (m_Tether.stiffness <= 0.0f || m_Fabric.m_Tethers.empty())
        return;
    for (size_t i = 0; i < m_Particles.size(); ++i)
    {
        const FabricImpl::Tether& tether = m_Fabric.m_Tethers[i];
        if (tether.anchor == i || m_Particles[i].invWeight <= 0.0f)
            continue;
        const btVector3 anchor = Position(m_Particles[tether.anchor]);
        const btVector3 offset = Position(m_Particles[i]) - anchor;
        const PxReal length = offset.length();
        const PxReal limit = tether.length * m_Tether.stretchLimit;
        if (length > limit && length > 0.0f)
            m_Particles[i].pos =
                FromBullet(Position(m_Particles[i]) - offset * ((1.0f - limit / length) * m_Tether.stiffness));
    }
}

btVector3 ClothImpl::CollisionPush(const btVector3& p) const
{
    btVector3 total(0.0f, 0.0f, 0.0f);
    auto pushOut = [&total, &p](const btVector3& centre, PxReal radius) {
        const btVector3 offset = p + total - centre;
        const PxReal distance = offset.length();
        if (distance >= radius)
            return;
        const btVector3 normal = distance > 1e-9f ? offset / distance : btVector3(0.0f, 1.0f, 0.0f);
        total += normal * (radius - distance);
    };
    for (const PxClothCollisionSphere& sphere : m_Spheres)
        pushOut(ToBullet(sphere.pos), sphere.radius);
    for (size_t c = 0; c + 1 < m_Capsules.size(); c += 2)
    {
        if (m_Capsules[c] >= m_Spheres.size() || m_Capsules[c + 1] >= m_Spheres.size())
            continue;
        const PxClothCollisionSphere& first = m_Spheres[m_Capsules[c]];
        const PxClothCollisionSphere& second = m_Spheres[m_Capsules[c + 1]];
        const btVector3 a = ToBullet(first.pos);
        const btVector3 axis = ToBullet(second.pos) - a;
        const PxReal length2 = axis.length2();
        const PxReal t = length2 > 0.0f ? std::clamp((p + total - a).dot(axis) / length2, 0.0f, 1.0f) : 0.0f;
        pushOut(a + axis * t, first.radius + (second.radius - first.radius) * t);
    }
    return total;
}

void ClothImpl::SolveCollisions()
{
    if (m_Spheres.empty())
        return;
    auto applyFriction = [this](size_t i, const btVector3& push) {
        const btVector3 normal = push.normalized();
        const btVector3 travel = Position(m_Particles[i]) - Position(m_Previous[i]);
        const btVector3 tangent = travel - normal * travel.dot(normal);
        m_Previous[i].pos =
            FromBullet(Position(m_Particles[i]) - tangent * (1.0f - std::clamp(m_Friction, 0.0f, 1.0f)));
    };
    for (size_t i = 0; i < m_Particles.size(); ++i)
    {
        if (m_Particles[i].invWeight <= 0.0f)
            continue;
        const btVector3 push = CollisionPush(Position(m_Particles[i]));
        if (push.isZero())
            continue;
        m_Particles[i].pos = FromBullet(Position(m_Particles[i]) + push);
        applyFriction(i, push);
    }
    for (size_t v = 0; v + 3 < m_VirtualIndices.size(); v += 4)
    {
        const PxU32* corners = &m_VirtualIndices[v];
        const btVector3 weights = ToBullet(m_VirtualWeights[corners[3]]);
        btVector3 centre(0.0f, 0.0f, 0.0f);
        PxReal weightSum = 0.0f;
        for (int k = 0; k < 3; ++k)
        {
            centre += Position(m_Particles[corners[k]]) * weights[k];
            if (m_Particles[corners[k]].invWeight > 0.0f)
                weightSum += weights[k] * weights[k];
        }
        const btVector3 push = CollisionPush(centre);
        if (push.isZero() || weightSum <= 0.0f)
            continue;
        for (int k = 0; k < 3; ++k)
            if (m_Particles[corners[k]].invWeight > 0.0f)
                m_Particles[corners[k]].pos =
                    FromBullet(Position(m_Particles[corners[k]]) + push * (weights[k] / weightSum));
    }
}

void ClothImpl::SolveMotionAndSeparation()
{
    for (size_t i = 0; i < m_Motion.size(); ++i)
    {
        if (m_Particles[i].invWeight <= 0.0f)
            continue;
        const btVector3 centre = ToBullet(m_Motion[i].pos);
        const btVector3 offset = Position(m_Particles[i]) - centre;
        const PxReal radius = std::max(m_Motion[i].radius, 0.0f);
        const PxReal distance = offset.length();
        if (distance > radius)
            m_Particles[i].pos = FromBullet(centre + offset * (distance > 0.0f ? radius / distance : 0.0f));
    }
    for (size_t i = 0; i < m_Separation.size(); ++i)
    {
        if (m_Particles[i].invWeight <= 0.0f)
            continue;
        const btVector3 centre = ToBullet(m_Separation[i].pos);
        const btVector3 offset = Position(m_Particles[i]) - centre;
        const PxReal distance = offset.length();
        if (distance < m_Separation[i].radius && distance > 1e-9f)
            m_Particles[i].pos = FromBullet(centre + offset * (m_Separation[i].radius / distance));
    }
}

void ClothImpl::UpdateSleep(PxReal h)
{
    if (m_SleepVelocity <= 0.0f)
        return;
    PxReal fastest = 0.0f;
    for (size_t i = 0; i < m_Particles.size(); ++i)
        fastest = std::max(fastest, (Position(m_Particles[i]) - Position(m_Previous[i])).length2());
    const bool quiet = std::sqrt(fastest) < m_SleepVelocity * h;
    m_QuietSteps = quiet ? m_QuietSteps + 1 : 0;
    if (m_QuietSteps >= kQuietStepsToSleep)
        m_Sleeping = true;
}
}  // namespace physx::kit
