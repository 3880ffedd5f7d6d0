// The cloth actor and its position-based solver: each frame the actor's
// frame moves to the target pose (the particles keep inertia-scale of their
// world motion), then solver-frequency × dt iterations each integrate the
// free particles (damped Verlet under gravity and the external
// acceleration, both turned into the actor's frame) and project the fabric's
// distance phases, the tethers, the collision spheres and capsules (with the
// virtual particles) and the motion and separation constraints in turn.
// A distance phase pulls an edge back to its nearer limit at its stiffness
// once it is stretched or compressed past its limits, and toward its rest
// length at stiffness × multiplier between them. Particles that collided
// weigh 1 + collision mass scale times as much in the next distance phases;
// with swept contact a particle whose step carried it past the middle of a
// sphere or capsule it entered is put back where it entered.
#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/ClothInternals.h"
#include "Platform/PhysicsKit/SceneImpl.h"
#include "Runtime/Core/Assert.h"

namespace physx::kit
{
namespace
{
// Steps in a row below the sleep velocity before the cloth sleeps.
constexpr int kQuietStepsToSleep = 30;

btVector3 Position(const PxClothParticle& particle) { return ToBullet(particle.pos); }

// Both end values of the enum are sentinels, so passing this test means the type can index
// m_Stretch and the fabric's phase table.
bool IsValidPhase(PxClothFabricPhaseType::Enum type)
{
    return type > PxClothFabricPhaseType::eINVALID && type < PxClothFabricPhaseType::eCOUNT;
}
}  // namespace

PxCloth* CreateCloth(const PxTransform& pose, PxClothFabric& fabric, const PxClothParticle* particles,
                     PxClothFlags flags)
{
    // The constructor copies its particles straight from this pointer, so null has to be refused
    // before it runs. The array must hold as many entries as the fabric has particles.
    if (!pose.isValid() || particles == nullptr)
    {
        PX_KIT_INVALID_PARAMETER("PxPhysics::createCloth: invalid pose or particles");
        return nullptr;
    }
    return New<ClothImpl>(pose, static_cast<FabricImpl&>(fabric), particles, flags);
}

// The previous positions start as a copy of the current ones, so the first iteration sees no
// velocity. Target and pose start equal, so the first MoveFrame shifts nothing.
ClothImpl::ClothImpl(const PxTransform& pose, FabricImpl& fabric, const PxClothParticle* particles, PxClothFlags flags)
    : m_Fabric(fabric), m_Pose(pose), m_Target(pose), m_Particles(particles, particles + fabric.getNbParticles()),
      m_Previous(m_Particles), m_ClothFlags(flags)
{}

ClothImpl::~ClothImpl()
{
    // A cloth deleted while it is in a scene takes itself out first.
    if (m_Scene != nullptr)
        m_Scene->removeActor(*this);
}

void ClothImpl::release() { Delete(this); }

PxScene* ClothImpl::getScene() const { return m_Scene; }

void ClothImpl::setGlobalPose(const PxTransform& pose)
{
    if (!pose.isValid())
        return PX_KIT_INVALID_PARAMETER("PxCloth::setGlobalPose: invalid transform");
    // Setting both poses together leaves no gap for MoveFrame to turn into inertia. The particles
    // keep their local positions and jump with the actor.
    m_Pose = m_Target = pose;
}

void ClothImpl::setTargetPose(const PxTransform& pose)
{
    if (!pose.isValid())
        return PX_KIT_INVALID_PARAMETER("PxCloth::setTargetPose: invalid transform");
    // getGlobalPose keeps returning the old pose until the next Step. The gap between the two
    // poses is what MoveFrame turns into inertia.
    m_Target = pose;
}

PxClothParticleData* ClothImpl::lockParticleData()
{
    // One lock can be held at a time; a second request gets null until unlock. The pointers lead
    // straight into the cloth's own arrays, so writes take effect at once, and Step leaves the
    // particles alone while the lock is held.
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
    // With only current particles given, they also become the previous ones, which brings the
    // cloth to rest. With only previous particles given, the positions stay and the implied
    // velocity changes. With neither, nothing changes.
    const PxClothParticle* previous = previousParticles != nullptr ? previousParticles : currentParticles;
    if (previous != nullptr)
        std::copy_n(previous, m_Previous.size(), m_Previous.begin());
}

void ClothImpl::setStretchConfig(PxClothFabricPhaseType::Enum type, const PxClothStretchConfig& config)
{
    if (!IsValidPhase(type))
        return PX_KIT_INVALID_PARAMETER("PxCloth::setStretchConfig: invalid phase type");
    const auto unit = [](PxReal value) {
        return value >= 0.0f && value <= 1.0f;
    };
    // The ranges keep compressionLimit <= 1 <= stretchLimit, so the rest length lies between the
    // two limits and SolveDistances can test them one after the other. The negated stretch test
    // also turns away NaN.
    if (!unit(config.stiffness) || !unit(config.stiffnessMultiplier) || !unit(config.compressionLimit) ||
        !(config.stretchLimit >= 1.0f) || !IsFinite(config.stretchLimit))
        return PX_KIT_INVALID_PARAMETER("PxCloth::setStretchConfig: invalid stretch config");
    m_Stretch[type] = config;
}

PxClothStretchConfig ClothImpl::getStretchConfig(PxClothFabricPhaseType::Enum type) const
{
    // An invalid type yields a default config and reports nothing, unlike the setter.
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
    // The weights go in before the indices because each entry's fourth index is checked against
    // this new table. A null pointer leaves the table empty.
    m_VirtualWeights.assign(weights, weights + (weights != nullptr ? weightCount : 0));
    m_VirtualIndices.clear();
    if (indices == nullptr)
        return;
    for (PxU32 v = 0; v < count; ++v)
    {
        // Each virtual particle takes four indices: three corner particles, then a row of the
        // weight table. For v = 2 the entry is indices[8] to indices[11].
        const PxU32* entry = indices + 4 * v;
        // SolveCollisions uses these indices unchecked, so they are checked here. The particle
        // count is fixed at construction, so an accepted corner stays in range. A bad entry ends
        // the loop, with the entries before it kept.
        if (entry[0] >= m_Particles.size() || entry[1] >= m_Particles.size() || entry[2] >= m_Particles.size() ||
            entry[3] >= m_VirtualWeights.size())
            return PX_KIT_INVALID_PARAMETER("PxCloth::setVirtualParticles: index out of range");
        m_VirtualIndices.insert(m_VirtualIndices.end(), entry, entry + 4);
    }
}

void ClothImpl::setSolverFrequency(PxReal frequency)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(frequency > 0.0f) || !IsFinite(frequency))
        return PX_KIT_INVALID_PARAMETER("PxCloth::setSolverFrequency: frequency must be positive");
    m_SolverFrequency = frequency;
}

void ClothImpl::setMotionConstraints(const PxClothParticleMotionConstraints* constraints)
{
    // Null removes the constraints. Otherwise the array must hold one entry per particle, since
    // SolveMotionAndSeparation pairs entry i with particle i.
    if (constraints == nullptr)
        m_Motion.clear();
    else
        m_Motion.assign(constraints, constraints + m_Particles.size());
}

namespace
{
template <class Constraint> bool CopyConstraints(const std::vector<Constraint>& constraints, Constraint* buffer)
{
    // With no constraints set the buffer is left untouched. Otherwise it needs room for one entry
    // per particle.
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

void ClothImpl::setCollisionMassScale(PxReal scale)
{
    // The scale ends up in 1 / (1 + scale), so refusing negative values also keeps that divisor at
    // 1 or more.
    if (!(scale >= 0.0f) || !IsFinite(scale))
        return PX_KIT_INVALID_PARAMETER("PxCloth::setCollisionMassScale: scale must not be negative");
    m_CollisionMassScale = scale;
}

void ClothImpl::setCollisionSpheres(const PxClothCollisionSphere* spheres, PxU32 count)
{
    // Capsules name their spheres by index and are not changed here, so they connect whatever
    // spheres now have those indices.
    m_Spheres.assign(spheres, spheres + (spheres != nullptr ? count : 0));
}

// The indices are not checked here. GatherCollisionShapes skips a pair that is out of range, so a
// capsule may be added before its spheres.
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
    // Without particles the box below would keep its inverted start values, so it collapses to the
    // actor's position instead.
    if (m_Particles.empty())
    {
        bounds.minimum = bounds.maximum = m_Pose.p;
        return bounds;
    }
    // The box starts inside out so that the first particle sets both corners.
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
    // Inflation is a factor on the box about its centre, not a margin: 1 gives the tight box. A
    // span from 0 to 4 with inflation 1.5 has centre 2 and extent 3, so it becomes -1 to 5.
    const btVector3 extent = (high - low) * (0.5f * inflation);
    bounds.minimum = FromBullet(centre - extent);
    bounds.maximum = FromBullet(centre + extent);
    return bounds;
}

void ClothImpl::wakeUp()
{
    m_Sleeping = false;
    // Without this reset a cloth that fell asleep at the full count would go back to sleep after a
    // single quiet step.
    m_QuietSteps = 0;
}

void ClothImpl::Step(PxReal dt, const PxVec3& gravity)
{
    // A sleeping or locked cloth still follows its target, but rigidly: its local positions stay
    // as they are and no inertia is applied. The negated test also catches a NaN dt.
    if (m_Sleeping || m_Locked || !(dt > 0.0f))
    {
        m_Pose = m_Target;
        return;
    }
    MoveFrame();
    // Particles live in the actor's frame, so world accelerations are rotated into it. This has to
    // follow MoveFrame, which sets the pose used here.
    const btQuaternion toLocal = ToBullet(m_Pose.q).inverse();
    btVector3 acceleration = ToBullet(m_External);
    if ((m_ActorFlags & PxActorFlag::eDISABLE_GRAVITY) == 0)
        acceleration += ToBullet(gravity);
    acceleration = quatRotate(toLocal, acceleration);
    // Iterate keeps 1 - damping of the velocity. A value above 1 would reverse the motion and one
    // below 0 would speed it up.
    const btVector3 damping(std::clamp(m_Damping.x, 0.0f, 1.0f), std::clamp(m_Damping.y, 0.0f, 1.0f),
                            std::clamp(m_Damping.z, 0.0f, 1.0f));
    // A frequency of 240 with dt = 1/60 gives 4 iterations. A frequency of 60 with dt = 1/240
    // gives 0.25, which rounds to 0 and is raised to 1. Because h is dt divided by the rounded
    // count, the iterations still add up to dt.
    const int iterations = std::max(1, static_cast<int>(std::lround(m_SolverFrequency * dt)));
    const PxReal h = dt / static_cast<PxReal>(iterations);
    // Every step begins with the plain inverse weights, so collisions from the last frame do not
    // carry over into the first distance phases.
    m_SolveWeights.resize(m_Particles.size());
    for (size_t i = 0; i < m_Particles.size(); ++i)
        m_SolveWeights[i] = m_Particles[i].invWeight;
    GatherCollisionShapes();
    for (int i = 0; i < iterations; ++i)
        Iterate(h, acceleration, damping);
    // Sleep is judged with h, not dt, because m_Previous lies one iteration back. It runs once per
    // step, so quiet steps are counted in frames.
    UpdateSleep(h);
}

void ClothImpl::MoveFrame()
{
    // This maps old local coordinates to the new ones that keep the same world position. If the
    // actor moves by +1 in x, delta shifts by -1. An inertia scale of 0.25 then shifts a particle
    // by -0.25 locally, so it travels 0.75 in the world.
    const btTransform delta = ToBullet(m_Target).inverse() * ToBullet(m_Pose);
    m_Pose = m_Target;
    if (m_InertiaScale == 0.0f)
        return;
    for (size_t i = 0; i < m_Particles.size(); ++i)
    {
        // Fixed particles keep their local position and so move rigidly with the actor.
        if (m_Particles[i].invWeight <= 0.0f)
            continue;
        // Both positions go through the same map. Shifting the current one alone would be read as
        // velocity by the next iteration.
        for (PxClothParticle* particle : {&m_Particles[i], &m_Previous[i]})
        {
            const btVector3 p = Position(*particle);
            particle->pos = FromBullet(p + (delta * p - p) * m_InertiaScale);
        }
    }
}

void ClothImpl::Iterate(PxReal h, const btVector3& acceleration, const btVector3& damping)
{
    // The fabric fixes the particle count; every per-particle table follows it.
    MOXEL_ASSERT(m_Particles.size() == m_Fabric.getNbParticles());
    MOXEL_ASSERT(m_Previous.size() == m_Particles.size() && m_SolveWeights.size() == m_Particles.size());
    MOXEL_ASSERT(h > 0.0f);
    // Damping acts once per iteration, so its effect over a frame grows with the iteration count:
    // 0.1 over 4 iterations leaves 0.9^4, about 0.66 of the velocity.
    const btVector3 keep = btVector3(1.0f, 1.0f, 1.0f) - damping;
    const btVector3 push = acceleration * (h * h);
    for (size_t i = 0; i < m_Particles.size(); ++i)
    {
        if (m_Particles[i].invWeight <= 0.0f)
            continue;
        const btVector3 p = Position(m_Particles[i]);
        // This is the displacement over one iteration rather than a speed, which is why push
        // carries h squared.
        const btVector3 velocity = (p - Position(m_Previous[i])) * keep;
        // The old position has to be saved before the next line overwrites it.
        m_Previous[i].pos = m_Particles[i].pos;
        m_Particles[i].pos = FromBullet(p + velocity + push);
    }
    // The constraints run one after another on the same positions, so later ones have the last
    // word: collisions override the fabric, and the motion and separation constraints override
    // collisions. Weights lowered in SolveCollisions reach these phases in the next iteration.
    for (const auto type : {PxClothFabricPhaseType::eVERTICAL, PxClothFabricPhaseType::eHORIZONTAL,
                            PxClothFabricPhaseType::eSHEARING, PxClothFabricPhaseType::eBENDING})
        SolveDistances(m_Fabric.m_Phases[type], m_Stretch[type]);
    SolveTethers();
    SolveCollisions();
    SolveMotionAndSeparation();
}

void ClothImpl::SolveDistances(const std::vector<FabricImpl::Distance>& distances, const PxClothStretchConfig& config)
{
    if (config.stiffness <= 0.0f)
        return;
    const PxReal withinLimits = config.stiffness * config.stiffnessMultiplier;
    for (const FabricImpl::Distance& distance : distances)
    {
        // The fabric's cooking keeps every edge's ends among its particles.
        MOXEL_ASSERT(distance.first < m_Particles.size() && distance.second < m_Particles.size());
        PxClothParticle& a = m_Particles[distance.first];
        PxClothParticle& b = m_Particles[distance.second];
        const PxReal weightA = m_SolveWeights[distance.first];
        const PxReal weightB = m_SolveWeights[distance.second];
        const PxReal weights = weightA + weightB;
        // Two fixed ends cannot move, and their zero sum would be a divisor below.
        if (weights <= 0.0f)
            continue;
        const btVector3 delta = Position(b) - Position(a);
        const PxReal length = delta.length();
        // Ends that coincide give no direction to push along.
        if (length <= 1e-9f)
            continue;
        // With rest 1 and limits 0.8 and 1.1, a length of 1.3 is pulled to 1.1 at full stiffness,
        // while 1.05 is pulled to 1 at the reduced stiffness. With a multiplier of 0 the edge is
        // free between its limits.
        PxReal target = distance.rest;
        PxReal stiffness = withinLimits;
        if (length < distance.rest * config.compressionLimit)
        {
            target = distance.rest * config.compressionLimit;
            stiffness = config.stiffness;
        }
        else if (length > distance.rest * config.stretchLimit)
        {
            target = distance.rest * config.stretchLimit;
            stiffness = config.stiffness;
        }
        if (stiffness <= 0.0f)
            continue;
        // The error is shared by inverse weight. A length of 1.2 with target 1, stiffness 1 and
        // weights 1 and 3 gives a correction of 0.05, so a moves 0.05 and b moves 0.15, closing
        // the gap of 0.2. Later edges in the list see the moved ends.
        const btVector3 correction = delta * ((length - target) / length * stiffness / weights);
        a.pos = FromBullet(Position(a) + correction * weightA);
        b.pos = FromBullet(Position(b) - correction * weightB);
    }
}

void ClothImpl::SolveTethers()
{
    if (m_Tether.stiffness <= 0.0f || m_Fabric.m_Tethers.empty())
        return;
    // A fabric with tethers has one per particle, each anchored at a particle.
    MOXEL_ASSERT(m_Fabric.m_Tethers.size() == m_Particles.size());
    for (size_t i = 0; i < m_Particles.size(); ++i)
    {
        const FabricImpl::Tether& tether = m_Fabric.m_Tethers[i];
        MOXEL_ASSERT(tether.anchor < m_Particles.size());
        if (tether.anchor == i || m_Particles[i].invWeight <= 0.0f)
            continue;
        // The tether works one way: it pulls in a particle that is too far away, never pushes it
        // out, and leaves the anchor where it is.
        const btVector3 anchor = Position(m_Particles[tether.anchor]);
        const btVector3 offset = Position(m_Particles[i]) - anchor;
        const PxReal length = offset.length();
        const PxReal limit = tether.length * m_Tether.stretchLimit;
        // With limit 2, length 2.5 and stiffness 1 the factor is 0.2, which takes 0.5 off the
        // offset and puts the particle on the limit.
        if (length > limit && length > 0.0f)
            m_Particles[i].pos =
                FromBullet(Position(m_Particles[i]) - offset * ((1.0f - limit / length) * m_Tether.stiffness));
    }
}

namespace
{
// The point of the shape's axis nearest p, and the shape's radius there.
btVector3 AxisPointNear(const ClothImpl::CollisionShape& shape, const btVector3& p, PxReal& radius)
{
    const PxReal length2 = shape.axis.length2();
    // A sphere has a zero axis, so t stays 0 and its centre and start radius are used. On a
    // capsule the radius follows t: from 1 to 3, a quarter of the way along gives 1.5.
    const PxReal t = length2 > 0.0f ? std::clamp((p - shape.start).dot(shape.axis) / length2, 0.0f, 1.0f) : 0.0f;
    radius = shape.startRadius + (shape.endRadius - shape.startRadius) * t;
    return shape.start + shape.axis * t;
}

// The parameters s of segment p + s·d and t of segment q + t·e (both in
// [0, 1]) of their nearest points.
void NearestOnSegments(const btVector3& p, const btVector3& d, const btVector3& q, const btVector3& e, PxReal& s,
                       PxReal& t)
{
    const btVector3 r = p - q;
    const PxReal a = d.length2();
    const PxReal c = e.length2();
    const PxReal f = e.dot(r);
    constexpr PxReal kTiny = 1e-12f;
    // A segment too short to divide by is treated as a point. For the second segment this is the
    // ordinary case of a sphere.
    if (a <= kTiny)
    {
        s = 0.0f;
        t = c > kTiny ? std::clamp(f / c, 0.0f, 1.0f) : 0.0f;
        return;
    }
    const PxReal g = d.dot(r);
    if (c <= kTiny)
    {
        t = 0.0f;
        s = std::clamp(-g / a, 0.0f, 1.0f);
        return;
    }
    const PxReal b = d.dot(e);
    const PxReal denominator = a * c - b * b;
    // Parallel segments have no single nearest pair, so the start of the first one is taken.
    s = denominator > kTiny ? std::clamp((b * f - g * c) / denominator, 0.0f, 1.0f) : 0.0f;
    t = (b * s + f) / c;
    // When t leaves its segment it is held at that end, and s is solved again for that end point.
    // Clamping t alone would leave s belonging to a point off the segment.
    if (t < 0.0f)
    {
        t = 0.0f;
        s = std::clamp(-g / a, 0.0f, 1.0f);
    }
    else if (t > 1.0f)
    {
        t = 1.0f;
        s = std::clamp((b - g) / a, 0.0f, 1.0f);
    }
}

bool Inside(const ClothImpl::CollisionShape& shape, const btVector3& p)
{
    PxReal radius = 0.0f;
    // A point exactly on the surface counts as outside, which agrees with CollisionPush.
    return (p - AxisPointNear(shape, p, radius)).length2() < radius * radius;
}

// Halvings of the swept move that find where it entered a shape.
constexpr int kEntrySteps = 24;
}  // namespace

void ClothImpl::GatherCollisionShapes()
{
    m_Shapes.clear();
    for (const PxClothCollisionSphere& sphere : m_Spheres)
        m_Shapes.push_back({ToBullet(sphere.pos), btVector3(0.0f, 0.0f, 0.0f), sphere.radius, sphere.radius});
    for (size_t c = 0; c + 1 < m_Capsules.size(); c += 2)
    {
        // Skips capsules whose spheres do not exist, for instance after a shorter sphere list was
        // set.
        if (m_Capsules[c] >= m_Spheres.size() || m_Capsules[c + 1] >= m_Spheres.size())
            continue;
        const PxClothCollisionSphere& first = m_Spheres[m_Capsules[c]];
        const PxClothCollisionSphere& second = m_Spheres[m_Capsules[c + 1]];
        m_Shapes.push_back(
            {ToBullet(first.pos), ToBullet(second.pos) - ToBullet(first.pos), first.radius, second.radius});
    }
}

btVector3 ClothImpl::CollisionPush(const btVector3& p) const
{
    btVector3 total(0.0f, 0.0f, 0.0f);
    for (const CollisionShape& shape : m_Shapes)
    {
        PxReal radius = 0.0f;
        // Each shape is tested against the point as already pushed by the shapes before it, so
        // overlapping shapes do not simply add up their pushes.
        const btVector3 offset = p + total - AxisPointNear(shape, p + total, radius);
        const PxReal distance = offset.length();
        if (distance >= radius)
            continue;
        // A point on the axis has no outward direction, so local +y is used.
        const btVector3 normal = distance > 1e-9f ? offset / distance : btVector3(0.0f, 1.0f, 0.0f);
        total += normal * (radius - distance);
    }
    return total;
}

bool ClothImpl::SweptEntry(const btVector3& from, const btVector3& to, btVector3& entry, btVector3& normal) const
{
    const btVector3 move = to - from;
    // Valid entries lie between 0 and 1 along the move, so 2 stands for no hit until the final
    // comparison.
    PxReal first = 2.0f;
    for (const CollisionShape& shape : m_Shapes)
    {
        PxReal fromRadius = 0.0f;
        PxReal toRadius = 0.0f;
        const btVector3 fromSide = from - AxisPointNear(shape, from, fromRadius);
        const btVector3 toSide = to - AxisPointNear(shape, to, toRadius);
        // Started inside (the push handles it) or stayed on its own side.
        if (fromSide.length2() < fromRadius * fromRadius || fromSide.dot(toSide) >= 0.0f)
            continue;
        PxReal alongMove = 0.0f;
        PxReal alongAxis = 0.0f;
        // Ending on the other side of the axis does not prove a hit, as the move may have passed
        // beside the shape. Its nearest approach to the axis must lie inside.
        NearestOnSegments(from, move, shape.start, shape.axis, alongMove, alongAxis);
        if (!Inside(shape, from + move * alongMove))
            continue;
        // The search keeps one parameter outside the shape and one inside while halving the gap.
        // The start is known to be outside and the nearest approach inside.
        PxReal outside = 0.0f;
        PxReal inside = alongMove;
        for (int step = 0; step < kEntrySteps; ++step)
        {
            const PxReal middle = 0.5f * (outside + inside);
            (Inside(shape, from + move * middle) ? inside : outside) = middle;
        }
        // The shape entered earliest wins. The outside end of the search is used, so the particle
        // is put back just short of the surface.
        if (outside < first)
        {
            first = outside;
            entry = from + move * outside;
            PxReal radius = 0.0f;
            const btVector3 side = entry - AxisPointNear(shape, entry, radius);
            normal = side.length2() > 0.0f ? side.normalized() : -move.normalized();
        }
    }
    return first <= 1.0f;
}

void ClothImpl::SolveCollisions()
{
    if (m_Shapes.empty())
        return;
    const bool swept = (m_ClothFlags & PxClothFlag::eSWEPT_CONTACT) != 0;
    // A scale of 3 gives 0.25: a collided particle then acts four times as heavy and gives way
    // less when the fabric pulls.
    const PxReal collidedWeight = 1.0f / (1.0f + m_CollisionMassScale);
    auto applyFriction = [this](size_t i, const btVector3& normal) {
        // Rewriting the previous position sets the velocity for the next iteration. The part along
        // the normal is dropped, so contact gives no bounce, and 1 - friction of the sliding part
        // stays. With friction 1 the particle stops.
        const btVector3 travel = Position(m_Particles[i]) - Position(m_Previous[i]);
        const btVector3 tangent = travel - normal * travel.dot(normal);
        m_Previous[i].pos =
            FromBullet(Position(m_Particles[i]) - tangent * (1.0f - std::clamp(m_Friction, 0.0f, 1.0f)));
    };
    for (size_t i = 0; i < m_Particles.size(); ++i)
    {
        const PxReal invWeight = m_Particles[i].invWeight;
        if (invWeight <= 0.0f)
            continue;
        // Resetting first lets a particle that no longer collides get its plain weight back.
        m_SolveWeights[i] = invWeight;
        btVector3 entry;
        btVector3 normal;
        // Without the sweep, a particle that has passed the middle would be pushed out on the far
        // side.
        if (swept && SweptEntry(Position(m_Previous[i]), Position(m_Particles[i]), entry, normal))
            m_Particles[i].pos = FromBullet(entry);
        else
        {
            const btVector3 push = CollisionPush(Position(m_Particles[i]));
            if (push.isZero())
                continue;
            m_Particles[i].pos = FromBullet(Position(m_Particles[i]) + push);
            normal = push.normalized();
        }
        // Friction reads the corrected position, so it has to come after the particle has been
        // moved.
        applyFriction(i, normal);
        m_SolveWeights[i] = invWeight * collidedWeight;
    }
    // Virtual particles come after the real ones, so their centres are built from corners already
    // pushed out.
    for (size_t v = 0; v + 3 < m_VirtualIndices.size(); v += 4)
    {
        const PxU32* corners = &m_VirtualIndices[v];
        const btVector3 weights = ToBullet(m_VirtualWeights[corners[3]]);
        btVector3 centre(0.0f, 0.0f, 0.0f);
        PxReal weightSum = 0.0f;
        for (int k = 0; k < 3; ++k)
        {
            centre += Position(m_Particles[corners[k]]) * weights[k];
            // A fixed corner helps to place the centre but takes no share of the push.
            if (m_Particles[corners[k]].invWeight > 0.0f)
                weightSum += weights[k] * weights[k];
        }
        const btVector3 push = CollisionPush(centre);
        if (push.isZero() || weightSum <= 0.0f)
            continue;
        for (int k = 0; k < 3; ++k)
        {
            PxClothParticle& corner = m_Particles[corners[k]];
            if (corner.invWeight <= 0.0f)
                continue;
            // Dividing by the sum of squares moves the virtual point by the whole push when all
            // corners are free. Weights 0.5, 0.25 and 0.25 sum to 0.375, so the corners move by
            // 1.33, 0.67 and 0.67 of the push, and the weighted total is 1.
            corner.pos = FromBullet(Position(corner) + push * (weights[k] / weightSum));
            m_SolveWeights[corners[k]] = corner.invWeight * collidedWeight;
        }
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
        // A negative radius counts as 0, which pins the particle to the centre.
        const PxReal radius = std::max(m_Motion[i].radius, 0.0f);
        const PxReal distance = offset.length();
        // The particle is brought back to the sphere's surface: radius 0.5 at distance 2 scales
        // the offset by 0.25.
        if (distance > radius)
            m_Particles[i].pos = FromBullet(centre + offset * (distance > 0.0f ? radius / distance : 0.0f));
    }
    // Separation runs after motion, so it prevails where the two conflict.
    for (size_t i = 0; i < m_Separation.size(); ++i)
    {
        if (m_Particles[i].invWeight <= 0.0f)
            continue;
        const btVector3 centre = ToBullet(m_Separation[i].pos);
        const btVector3 offset = Position(m_Particles[i]) - centre;
        const PxReal distance = offset.length();
        // A particle at the very centre has no direction to leave by and stays where it is.
        if (distance < m_Separation[i].radius && distance > 1e-9f)
            m_Particles[i].pos = FromBullet(centre + offset * (m_Separation[i].radius / distance));
    }
}

void ClothImpl::UpdateSleep(PxReal h)
{
    // A threshold of zero or less turns automatic sleep off.
    if (m_SleepVelocity <= 0.0f)
        return;
    PxReal fastest = 0.0f;
    for (size_t i = 0; i < m_Particles.size(); ++i)
        fastest = std::max(fastest, (Position(m_Particles[i]) - Position(m_Previous[i])).length2());
    // Displacement over one iteration is compared with the distance covered at the threshold
    // speed. For 0.1 and h = 1/240 that is about 0.0004.
    const bool quiet = std::sqrt(fastest) < m_SleepVelocity * h;
    // One step with a single fast particle starts the count again.
    m_QuietSteps = quiet ? m_QuietSteps + 1 : 0;
    // Step returns early from now on, so the cloth stays asleep until wakeUp is called.
    if (m_QuietSteps >= kQuietStepsToSleep)
        m_Sleeping = true;
}
}  // namespace physx::kit
