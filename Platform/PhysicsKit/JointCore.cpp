// What every kit joint shares: its actors and frames, break thresholds and
// flags, and the life of its Bullet constraint across the scene's steps.
// Bullet breaks by impulse, so the threshold it gets is the break force
// times the step; the torque threshold is checked on the feedback, which
// Bullet reports as force.
#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/JointInternals.h"
#include "Runtime/Core/Assert.h"

namespace physx::kit
{
namespace
{
// Keeps the list of live joints and carries each through a step: PrepareJoints runs before it,
// CollectJoints after it. SetActors, SetFrame, SetBreakForce and SetFlags only store values and
// mark the joint changed; the next Prepare rebuilds the constraint through FrameOf and Build.
// Collect reads the feedback, decides on breaking and projects what still holds. Constraints leave
// their world only through Remove, whether the joint breaks, dies or loses an actor.
std::vector<JointCore*>& Registry()
{
    static std::vector<JointCore*> joints;
    return joints;
}

// PX_MAX_F32, the default threshold, means the joint never breaks.
bool Breakable(PxReal threshold) { return threshold < PX_MAX_F32; }
}  // namespace

const std::vector<JointCore*>& AllJoints() { return Registry(); }

JointCore::JointCore(PxJoint& owner, PxU16 type, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1,
                     const PxTransform& frame1)
    : m_Owner(owner), m_Type(type), m_Actors{actor0, actor1}, m_Frames{frame0, frame1}
{
    // No constraint is built yet; m_Changed starts true, so the first Prepare with both bodies
    // ready does it.
    Registry().push_back(this);
}

JointCore::~JointCore()
{
    // The world holds a raw pointer to the constraint, so it must let go before m_Bullet is freed.
    Remove();
    std::erase(Registry(), this);
}

// The load of the last step collected. After a break it stays at the load that broke the joint.
void JointCore::getForce(PxVec3& linear, PxVec3& angular) const
{
    linear = m_Force;
    angular = m_Torque;
}

void JointCore::setMinResponseThreshold(PxReal threshold)
{
    if (!IsFinite(threshold) || threshold < 0.0f)
        return PX_KIT_INVALID_PARAMETER("PxConstraint::setMinResponseThreshold: threshold must be non-negative");
    m_MinResponse = threshold;
}

void JointCore::SetActors(PxRigidActor* actor0, PxRigidActor* actor1)
{
    // One null is allowed and stands for the world. A refused call keeps the former actors.
    if ((actor0 == nullptr && actor1 == nullptr) || actor0 == actor1)
        return PX_KIT_INVALID_PARAMETER("PxJoint::setActors: actors must be different and not both null");
    m_Actors[0] = actor0;
    m_Actors[1] = actor1;
    MarkChanged();
}

void JointCore::SetFrame(int index, const PxTransform& frame)
{
    MOXEL_ASSERT(index == 0 || index == 1);
    if (!frame.isValid())
        return PX_KIT_INVALID_PARAMETER("PxJoint::setLocalPose: transform is invalid");
    m_Frames[index] = frame;
    MarkChanged();
}

void JointCore::SetBreakForce(PxReal force, PxReal torque)
{
    if (!IsFinite(force) || !IsFinite(torque) || force < 0.0f || torque < 0.0f)
        return PX_KIT_INVALID_PARAMETER("PxJoint::setBreakForce: invalid float");
    m_BreakForce = force;
    m_BreakTorque = torque;
    MarkChanged();
}

void JointCore::SetFlag(PxConstraintFlag::Enum flag, bool value)
{
    SetFlags(value ? (m_Flags | flag) : (m_Flags & ~static_cast<PxConstraintFlags>(flag)));
}

void JointCore::SetFlags(PxConstraintFlags flags)
{
    // eBROKEN is among these flags: while it is set Prepare builds nothing, and storing flags
    // without it lets the joint form again.
    m_Flags = flags;
    MarkChanged();
}

void JointCore::ForgetActor(const PxRigidActor& actor)
{
    // Comes first because the constraint refers to the actor's body, which may be about to go.
    Remove();
    // The frame of the emptied slot is kept, and FrameOf reads it as a world pose from then on.
    for (PxRigidActor*& slot : m_Actors)
        if (slot == &actor)
            slot = nullptr;
    MarkChanged();
}

PxScene* JointCore::SceneOf() const
{
    PxScene* scene = nullptr;
    for (PxRigidActor* actor : m_Actors)
    {
        // A null slot has no say, so a joint to the world takes the other actor's scene. Two null
        // slots give a null scene, and the joint stays idle.
        if (actor == nullptr)
            continue;
        PxScene* own = actor->getScene();
        if (own == nullptr || (scene != nullptr && own != scene))
            return nullptr;
        scene = own;
    }
    return scene;
}

bool JointCore::FrameOf(int index, BodyFrame& out) const
{
    MOXEL_ASSERT(index == 0 || index == 1);
    PxRigidActor* actor = m_Actors[index];
    if (actor == nullptr)
    {
        out = {&btTypedConstraint::getFixedBody(), ToBullet(m_Frames[index])};
        return true;
    }
    PxRigidDynamic* dynamic = actor->is<PxRigidDynamic>();
    if (dynamic == nullptr)
    {
        // The fixed body stands in for the static actor, so the actor's pose is folded into the
        // frame.
        out = {&btTypedConstraint::getFixedBody(), ToBullet(actor->getGlobalPose()) * ToBullet(m_Frames[index])};
        return true;
    }
    BodyState& state = BodyOf(*dynamic);
    // A body joins the world only at its first step; until then Prepare builds nothing and tries
    // again next step.
    if (state.simulation == nullptr || !state.simulation->isInWorld())
        return false;
    // Bullet's body origin is the centre of mass, not the actor's origin. Without rotation, a mass
    // centre at (0, 1, 0) and a joint frame at (0, 3, 0) give (0, 2, 0).
    out = {state.simulation.get(), ToBullet(state.massFrame).inverse() * ToBullet(m_Frames[index])};
    return true;
}

// A second call finds nothing to do. The null m_World makes the next Prepare rebuild even when
// nothing was marked changed.
void JointCore::Remove()
{
    if (m_Bullet != nullptr && m_World != nullptr)
        m_World->removeConstraint(m_Bullet.get());
    m_Bullet.reset();
    m_World = nullptr;
    m_Bodies[0] = m_Bodies[1] = nullptr;
}

void JointCore::Prepare(btDiscreteDynamicsWorld& world, PxReal dt)
{
    // The scene steps only by a positive time; the break threshold scales by it.
    MOXEL_ASSERT(dt > 0.0f);
    // A joint's constraint lives in at most the one world it was added to.
    MOXEL_ASSERT(m_Bullet == nullptr || m_World != nullptr);
    if (m_Flags & PxConstraintFlag::eBROKEN)
        return;
    BodyFrame a{}, b{};
    // The bodies are equal when both sides are the fixed body, as with a static actor joined to
    // the world; there is nothing to solve.
    if (!FrameOf(0, a) || !FrameOf(1, b) || (a.body == b.body))
    {
        Remove();
        return;
    }
    if (m_Changed || m_World != &world || m_Bodies[0] != a.body || m_Bodies[1] != b.body)
    {
        Remove();
        m_Bullet = Build(a, b, dt);
        if (m_Bullet != nullptr)
        {
            m_Feedback = btJointFeedback();
            // Bullet keeps this pointer and writes to the member while solving, so the joint must
            // not move in memory.
            m_Bullet->setJointFeedback(&m_Feedback);
            m_Bullet->enableFeedback(true);
            // The second argument turns collisions between the linked bodies off, hence the
            // negation.
            world.addConstraint(m_Bullet.get(), !(m_Flags & PxConstraintFlag::eCOLLISION_ENABLED));
            m_World = &world;
            m_Bodies[0] = a.body;
            m_Bodies[1] = b.body;
        }
        // When Build gave null, m_World is still null, so Build is asked again at the next step
        // anyway.
        m_Changed = false;
    }
    // Set at every step because dt may differ: a break force of 600 at dt = 1/60 gives an impulse
    // of 10.
    if (m_Bullet != nullptr)
        m_Bullet->setBreakingImpulseThreshold(Breakable(m_BreakForce) ? m_BreakForce * dt : SIMD_INFINITY);
    m_OwnForce = m_OwnTorque = btVector3(0.0f, 0.0f, 0.0f);
    ApplyOwnForces(a, b, dt, m_OwnForce, m_OwnTorque);
}

bool JointCore::Collect()
{
    if ((m_Flags & PxConstraintFlag::eBROKEN) || (m_Bullet == nullptr && m_OwnForce.isZero()))
        return false;
    btVector3 force = m_OwnForce;
    btVector3 torque = m_OwnTorque;
    bool broken = false;
    if (m_Bullet != nullptr)
    {
        force += m_Feedback.m_appliedForceBodyA;
        torque += m_Feedback.m_appliedTorqueBodyA;
        // Bullet disables a constraint whose impulse passed the threshold.
        broken = !m_Bullet->isEnabled();
    }
    m_Force = FromBullet(force);
    m_Torque = FromBullet(torque);
    // Bullet's limit does not see the joint's own forces. With a threshold of 600, an own force of
    // 400 and 300 from Bullet along the same direction make 700 and break it.
    broken = broken || (Breakable(m_BreakForce) && force.length() > m_BreakForce) ||
             (Breakable(m_BreakTorque) && torque.length() > m_BreakTorque);
    if (broken)
    {
        // The flag makes later calls return early, so a break is reported once.
        m_Flags |= PxConstraintFlag::eBROKEN;
        Remove();
        return true;
    }
    BodyFrame a{}, b{};
    // The frames are fetched again because Prepare does not keep them.
    if ((m_Flags & PxConstraintFlag::ePROJECTION) && m_ProjectionLinear >= 0.0f && FrameOf(0, a) && FrameOf(1, b))
        Project(a, b);
    return false;
}

// Moves the body of actor 1 (or of actor 0 when actor 1 is the world or
// static) back onto the other frame once the joint's error passes the
// tolerances.
void JointCore::Project(const BodyFrame& a, const BodyFrame& b)
{
    MOXEL_ASSERT(a.body != nullptr && b.body != nullptr && a.body != b.body);
    // The two world frames coincide when the joint is fully satisfied.
    const btTransform worldA = a.body->getWorldTransform() * a.frame;
    const btTransform worldB = b.body->getWorldTransform() * b.frame;
    const btScalar linearError = (worldB.getOrigin() - worldA.getOrigin()).length();
    const btScalar angularError = worldA.getRotation().angleShortestPath(worldB.getRotation());
    // Passing either tolerance snaps both position and rotation fully, not just by the excess.
    if (linearError <= m_ProjectionLinear && angularError <= m_ProjectionAngular)
        return;
    const bool moveB = !b.body->isStaticOrKinematicObject();
    const BodyFrame& moved = moveB ? b : a;
    const btTransform& target = moveB ? worldA : worldB;
    if (moved.body->isStaticOrKinematicObject())
        return;
    // Solves body * frame = target for the body. Without rotation, a target at (5, 0, 0) and a
    // frame at (1, 0, 0) put the body at (4, 0, 0).
    moved.body->setWorldTransform(target * moved.frame.inverse());
}

void PrepareJoints(PxScene& scene, btDiscreteDynamicsWorld& world, PxReal dt)
{
    for (JointCore* joint : Registry())
        if (joint->SceneOf() == &scene)
            joint->Prepare(world, dt);
}

void CollectJoints(PxScene& scene, std::vector<PxConstraintInfo>& broken)
{
    // The scene is tested first, so joints of other scenes are not collected. Breaks are appended
    // to what the list already holds.
    for (JointCore* joint : Registry())
        if (joint->SceneOf() == &scene && joint->Collect())
            broken.push_back(PxConstraintInfo{joint, &joint->Owner(), joint->Type()});
}

void RemoveJointsOf(const PxRigidActor& actor)
{
    // The actor stays in its slot, so the joint can form again once SceneOf finds a scene for it.
    for (JointCore* joint : Registry())
        if (joint->Uses(actor))
            joint->Remove();
}

void ForgetJointActor(const PxRigidActor& actor)
{
    // ForgetActor leaves the registry alone, so the loop can go on; the joint lives on with that
    // slot empty.
    for (JointCore* joint : Registry())
        if (joint->Uses(actor))
            joint->ForgetActor(actor);
}
}  // namespace physx::kit
