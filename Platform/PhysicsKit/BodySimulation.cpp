// Dynamic actors simulated by Bullet bodies: one body per actor in a scene,
// colliding through its one simulation shape or a compound of them placed
// in the mass frame. Before each step the actor's state (mass, inertia, damping,
// gravity, pushes, kinematic target, sleep, continuous detection) goes to
// the body; after it the simulated pose and velocities come back.
#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/KitInternals.h"

namespace physx::kit
{
namespace
{
bool IsKinematic(const BodyState& state) { return (state.flags & PxRigidBodyFlag::eKINEMATIC) != 0; }

btTransform MassFrameInWorld(const ActorCore& core, const BodyState& state)
{
    return ToBullet(core.Pose()) * ToBullet(state.massFrame);
}

bool IsIdentity(const btTransform& transform)
{
    constexpr btScalar kTolerance = 1e-6f;
    const btQuaternion rotation = transform.getRotation();
    return transform.getOrigin().length2() <= kTolerance * kTolerance &&
           std::abs(std::abs(rotation.w()) - 1.0f) <= kTolerance;
}

void RebuildCollisionShape(ActorCore& core, BodyState& state)
{
    while (state.compound->getNumChildShapes() > 0)
        state.compound->removeChildShapeByIndex(state.compound->getNumChildShapes() - 1);
    state.compoundShapes.clear();
    const btTransform toMassFrame = ToBullet(state.massFrame).inverse();
    for (ShapeImpl* shape : core.Shapes())
        if ((shape->getFlags() & PxShapeFlag::eSIMULATION_SHAPE) && shape->BulletShape() != nullptr)
        {
            state.compound->addChildShape(toMassFrame * ToBullet(shape->getLocalPose()), shape->BulletShape());
            state.compoundShapes.push_back(shape);
        }
    const bool direct =
        state.compoundShapes.size() == 1 && IsIdentity(state.compound->getChildTransform(0));
    state.simulation->setCollisionShape(direct ? state.compoundShapes.front()->BulletShape()
                                               : static_cast<btCollisionShape*>(state.compound.get()));
}

// The kit's damping: v / (1 + dt × damping) per step.
btVector3 Damped(const PxVec3& velocity, PxReal damping, PxReal dt)
{
    return ToBullet(velocity) / (1.0f + dt * damping);
}
}  // namespace

PxRigidDynamic* KitBodyOf(const btCollisionObject* object)
{
    return object != nullptr && object->getUserIndex() == kKitBodyMarker
               ? static_cast<PxRigidDynamic*>(object->getUserPointer())
               : nullptr;
}

void AttachBody(PxRigidDynamic& actor)
{
    BodyState& state = BodyOf(actor);
    ActorCore& core = CoreOf(actor);
    state.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, state.compound.get());
    info.m_startWorldTransform = MassFrameInWorld(core, state);
    state.simulation = std::make_unique<btRigidBody>(info);
    state.simulation->setUserIndex(kKitBodyMarker);
    state.simulation->setUserPointer(&actor);
    state.simulation->setFlags(state.simulation->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    state.simulation->setCollisionFlags(state.simulation->getCollisionFlags() |
                                        btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    core.MarkShapesChanged();
}

void DetachBody(btDiscreteDynamicsWorld& world, PxRigidDynamic& actor)
{
    BodyState& state = BodyOf(actor);
    if (state.simulation == nullptr)
        return;
    if (state.simulation->isInWorld())
        world.removeRigidBody(state.simulation.get());
    state.simulation.reset();
    state.compound.reset();
}

namespace
{
// The swept sphere's radius as a share of the body's smallest half extent.
constexpr btScalar kSweptSphereShare = 0.5f;

// Bullet sweeps a sphere inside the body along its motion when it moves
// farther in a step than that sphere's radius; without the flag it never
// sweeps.
void ApplyContinuousDetection(const BodyState& state, btRigidBody& body)
{
    if (!(state.flags & PxRigidBodyFlag::eENABLE_CCD) || state.compoundShapes.empty())
    {
        body.setCcdMotionThreshold(0.0f);
        return;
    }
    btVector3 minimum, maximum;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), minimum, maximum);
    const btVector3 half = (maximum - minimum) * 0.5f;
    const btScalar radius = kSweptSphereShare * std::min(half.x(), std::min(half.y(), half.z()));
    body.setCcdSweptSphereRadius(radius);
    body.setCcdMotionThreshold(radius);
}
}  // namespace

void PrepareBody(btDiscreteDynamicsWorld& world, PxRigidDynamic& actor, const PxVec3& gravity, PxReal dt,
                 PxReal wakeCounter)
{
    BodyState& state = BodyOf(actor);
    ActorCore& core = CoreOf(actor);
    btRigidBody& body = *state.simulation;
    const bool kinematic = IsKinematic(state);
    const bool shapesChanged = core.TakeShapesChanged();
    if (shapesChanged)
        RebuildCollisionShape(core, state);

    // Bullet files a body as static, moving or kinematic when it joins the
    // world, so mass and kind are set first and a change of either, or of
    // the collision shape, re-adds it. A body without simulation shapes stays out
    // of the world and moves on its own.
    const int before = body.getCollisionFlags();
    if (kinematic)
        body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    else
        body.setMassProps(state.mass, ToBullet(state.inertia));
    int flags = before & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    const bool hasShapes = !state.compoundShapes.empty();
    const btTransform current = MassFrameInWorld(core, state);
    if (flags != before || shapesChanged || hasShapes != body.isInWorld())
    {
        if (body.isInWorld())
            world.removeRigidBody(&body);
        if (hasShapes)
        {
            body.setWorldTransform(current);
            world.addRigidBody(&body);
        }
    }

    body.setInterpolationWorldTransform(current);
    if (kinematic)
    {
        body.setWorldTransform(state.hasTarget ? ToBullet(state.target) * ToBullet(state.massFrame) : current);
        body.setActivationState(DISABLE_DEACTIVATION);
        state.linearVelocity = PxVec3();
        state.angularVelocity = PxVec3();
        body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        state.ClearPushes();
        return;
    }
    body.setWorldTransform(current);
    body.updateInertiaTensor();
    const bool gravityOn = !(state.actorFlags & PxActorFlag::eDISABLE_GRAVITY);
    body.setGravity(gravityOn ? ToBullet(gravity) : btVector3(0.0f, 0.0f, 0.0f));
    body.setDamping(0.0f, 0.0f);
    const btVector3 linear =
        Damped(state.linearVelocity, state.linearDamping, dt) + ToBullet(state.linearAcceleration) * dt;
    const btVector3 angular =
        Damped(state.angularVelocity, state.angularDamping, dt) + ToBullet(state.angularAcceleration) * dt;
    body.setLinearVelocity(linear);
    body.setAngularVelocity(angular);
    body.clearForces();
    body.applyCentralForce(ToBullet(state.force));
    body.applyTorque(ToBullet(state.torque));
    state.ClearPushes();
    ApplyContinuousDetection(state, body);
    const btScalar threshold = std::sqrt(2.0f * state.sleepThreshold);
    body.setSleepingThresholds(threshold, threshold);
    // Bullet lets an island sleep once each of its bodies has rested below
    // its thresholds for gDeactivationTime; starting an awake body's rest
    // that much short of it makes the wait the kit's wake counter, and a
    // body moving again restarts from there.
    const btScalar restStart = std::max(0.0f, gDeactivationTime - wakeCounter);
    if (state.sleeping)
    {
        if (body.getActivationState() != ISLAND_SLEEPING)
            body.setActivationState(ISLAND_SLEEPING);
    }
    else if (body.getActivationState() == ISLAND_SLEEPING || body.getActivationState() == DISABLE_DEACTIVATION)
    {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(restStart);
    }
    if (!state.sleeping && body.getDeactivationTime() < restStart)
        body.setDeactivationTime(restStart);
}

void CollectBody(PxRigidDynamic& actor, PxReal dt)
{
    BodyState& state = BodyOf(actor);
    ActorCore& core = CoreOf(actor);
    btRigidBody& body = *state.simulation;
    if (!body.isInWorld() && !IsKinematic(state) && !state.sleeping)
    {
        // Bullet integrates only the bodies of its world: this one gets the
        // same step, its gravity, force and torque over the step.
        body.applyGravity();
        body.integrateVelocities(dt);
        body.clearForces();
        btTransform moved;
        btTransformUtil::integrateTransform(body.getWorldTransform(), body.getLinearVelocity(),
                                            body.getAngularVelocity(), dt, moved);
        body.setWorldTransform(moved);
    }
    if (IsKinematic(state))
    {
        if (state.hasTarget)
        {
            core.SetPose(state.target);
            state.hasTarget = false;
        }
        return;
    }
    const btTransform actorPose = body.getWorldTransform() * ToBullet(state.massFrame).inverse();
    core.SetPose(FromBullet(actorPose));
    state.linearVelocity = FromBullet(body.getLinearVelocity());
    state.angularVelocity = FromBullet(body.getAngularVelocity());
    state.sleeping = body.isInWorld() && body.getActivationState() == ISLAND_SLEEPING;
}
}  // namespace physx::kit
