// The kit joints' share of the layer: every joint's actors, frames, break
// thresholds and flags, and the Bullet constraint behind it, which the
// scene builds before a step once both bodies simulate (again after any
// change), reads back after the step (force, breaking, projection) and
// drops when an actor leaves. Only the layer's sources include this header.
#pragma once

#include <memory>
#include <vector>

#include "Platform/PhysicsKit/KitInternals.h"
#include "Platform/PhysicsKit/PxJoint.h"

namespace physx::kit
{
class JointCore : public PxConstraint
{
public:
    JointCore(PxJoint& owner, PxU16 type, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1,
              const PxTransform& frame1);
    ~JointCore() override;
    JointCore(const JointCore&) = delete;
    JointCore& operator=(const JointCore&) = delete;

    void getForce(PxVec3& linear, PxVec3& angular) const override;
    PxConstraintFlags getFlags() const override { return m_Flags; }
    void setMinResponseThreshold(PxReal threshold) override;
    PxReal getMinResponseThreshold() const override { return m_MinResponse; }

    PxJoint& Owner() const { return m_Owner; }
    PxU16 Type() const { return m_Type; }
    PxRigidActor* Actor(int index) const { return m_Actors[index]; }
    const PxTransform& Frame(int index) const { return m_Frames[index]; }
    void SetActors(PxRigidActor* actor0, PxRigidActor* actor1);
    void SetFrame(int index, const PxTransform& frame);
    void SetBreakForce(PxReal force, PxReal torque);
    PxReal BreakForce() const { return m_BreakForce; }
    PxReal BreakTorque() const { return m_BreakTorque; }
    void SetFlag(PxConstraintFlag::Enum flag, bool value);
    void SetFlags(PxConstraintFlags flags);
    // The constraint is rebuilt before the next step.
    void MarkChanged() { m_Changed = true; }
    // A released actor leaves the joint holding to the world.
    void ForgetActor(const PxRigidActor& actor);

    // The scene's side: the actors' scene (null while either is outside
    // one or both differ), the constraint built for the step and taken
    // down, and the step's outcome, true when the joint broke in it.
    PxScene* SceneOf() const;
    void Prepare(btDiscreteDynamicsWorld& world, PxReal dt);
    bool Collect();
    void Remove();
    bool Uses(const PxRigidActor& actor) const { return m_Actors[0] == &actor || m_Actors[1] == &actor; }

    // The projection tolerances of the kinds that project; negative means
    // the kind does not.
    PxReal m_ProjectionLinear = -1.0f;
    PxReal m_ProjectionAngular = -1.0f;

protected:
    struct BodyFrame
    {
        btRigidBody* body;
        btTransform frame;
    };
    // The Bullet constraint of the kind between the two bodies' frames
    // (each frame in its body's centre-of-mass space).
    virtual std::unique_ptr<btTypedConstraint> Build(const BodyFrame& a, const BodyFrame& b, PxReal dt) = 0;
    // Forces a kind applies itself before the step; the force and torque
    // it applies to actor 0, for reading back and breaking.
    virtual void ApplyOwnForces(const BodyFrame&, const BodyFrame&, PxReal, btVector3&, btVector3&) {}

private:
    // False while an actor has no body in the world.
    bool FrameOf(int index, BodyFrame& out) const;
    void Project(const BodyFrame& a, const BodyFrame& b);

    PxJoint& m_Owner;
    PxU16 m_Type;
    PxRigidActor* m_Actors[2];
    PxTransform m_Frames[2];
    PxReal m_BreakForce = PX_MAX_F32;
    PxReal m_BreakTorque = PX_MAX_F32;
    PxConstraintFlags m_Flags = 0;
    PxReal m_MinResponse = 0.0f;
    PxVec3 m_Force;
    PxVec3 m_Torque;
    btVector3 m_OwnForce{0.0f, 0.0f, 0.0f};
    btVector3 m_OwnTorque{0.0f, 0.0f, 0.0f};
    std::unique_ptr<btTypedConstraint> m_Bullet;
    btJointFeedback m_Feedback;
    btDiscreteDynamicsWorld* m_World = nullptr;
    btRigidBody* m_Bodies[2] = {nullptr, nullptr};
    bool m_Changed = true;
};

// Every live joint, in creation order.
const std::vector<JointCore*>& AllJoints();
// The scene's calls: before the step, after it (the joints broken in it),
// and when an actor leaves the scene or is released.
void PrepareJoints(PxScene& scene, btDiscreteDynamicsWorld& world, PxReal dt);
void CollectJoints(PxScene& scene, std::vector<PxConstraintInfo>& broken);
void RemoveJointsOf(const PxRigidActor& actor);
void ForgetJointActor(const PxRigidActor& actor);
}  // namespace physx::kit
