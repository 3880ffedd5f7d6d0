// Rigidbody2D: the body's life, its setters, the freeze joints, forces and
// the handling of moves its transform makes.
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/PlanarRotation.h"
#include "Runtime/Physics2D/Rigidbody2DMass.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Keeps a component's stored settings and its Box2D body in step. Setters store a value first and
// pass it on only if m_Body exists, so every setting survives while there is no body and
// CreateBody or ApplyStoredValues can apply it later. CreateBody and DestroyBody form a pair that
// also registers and unregisters the component with the manager; colliders and joints must let go
// before the body is destroyed. MoveRotation borrows the body's angular velocity and damping for a
// turn, and RestoreAngularOverride gives them back, with m_Interpolation holding the state between
// them. TransformChanged carries outside moves of the transform over to the body.
constexpr float kSmallestMass = 0.0001f;
constexpr float kRadiansToDegrees = 57.29578f;
// Awake modes that leave the stored values alone: a threaded load, and a
// component added at run time.
constexpr int kAwakeKeepsValues = 1 | 4;
constexpr int kAwakeAddedAtRunTime = 4;
constexpr uint8_t kContinuousCollision = 1;

void OnBodyTransformChanged(Object* receiver, int, MessageData& data)
{
    // The handler is registered for this class ID, which is what makes the cast valid. The integer
    // is the mask of what changed.
    static_cast<Rigidbody2D*>(receiver)->TransformChanged(data.GetInt());
}

bool IsActiveGameObject(const Moxel::GameObject* gameObject) { return gameObject != nullptr && gameObject->IsActive(); }

// The distinct colliders whose fixtures sit on the body, by instance ID, so
// that their new fixtures (and with them contacts) come in the same order
// every run.
std::vector<Collider2D*> CollidersOnBody(b2Body& body)
{
    std::vector<Collider2D*> colliders;
    for (b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        if (Collider2D* collider = GetFixtureCollider(*fixture))
            colliders.push_back(collider);
    }
    std::sort(colliders.begin(), colliders.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    // A collider appears once per fixture, and unique removes only neighbours, so it depends on
    // the sort: IDs 7, 3, 7 become 3, 7, 7 and then 3, 7.
    colliders.erase(std::unique(colliders.begin(), colliders.end()), colliders.end());
    return colliders;
}

// The joint components on the body, gathered first since re-creating or
// destroying one changes the body's joint list.
std::vector<Joint2D*> JointsOnBody(b2Body& body)
{
    std::vector<Joint2D*> joints;
    for (b2JointEdge* edge = body.GetJointList(); edge != nullptr; edge = edge->next)
    {
        if (Joint2D* owner = GetJointOwner2D(*edge->joint))
            joints.push_back(owner);
    }
    return joints;
}

// Deactivations after which saved joint state no longer applies.
bool ForgetsJointState(int operation) { return operation == 1 || operation == 2; }
}  // namespace

// Either DestroyBody or ForgetBody must have cleared the pointer by now; the destructor releases
// nothing itself.
Rigidbody2D::~Rigidbody2D() { MOXEL_ASSERT_MSG(m_Body == nullptr, "a 2D rigid body is destroyed with its body"); }

void Rigidbody2D::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &OnBodyTransformChanged,
                                              kMessageIntParameter);
}

template <class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(m_Mass);
    TRANSFER(m_LinearDrag);
    TRANSFER(m_AngularDrag);
    TRANSFER(m_GravityScale);
    TRANSFER(m_IsKinematic);
    TRANSFER(m_Interpolate);
    TRANSFER(m_SleepingMode);
    TRANSFER(m_CollisionDetection);
    transfer.Align();
    TRANSFER_WITH_FLAGS(m_Constraints, kMetaHidden | kMetaBitMask);
    if (transfer.IsVersionOlderThan(2))
    {
        // Version 1 kept the frozen rotation as a flag of its own; without
        // the flag the constraints stay as read.
        bool fixedAngle = (m_Constraints & kFreezeRotation) != 0;
        // The flag starts from the constraints just read, so it must come after them. With
        // constraints 0 and a stored flag of true, the rotation bit ends up set.
        transfer.Transfer(fixedAngle, "m_FixedAngle");
        m_Constraints = fixedAngle ? (m_Constraints | kFreezeRotation) : (m_Constraints & ~kFreezeRotation);
    }
}

IMPLEMENT_OBJECT_TRANSFERS(Rigidbody2D)

void Rigidbody2D::Reset()
{
    Super::Reset();
    // Only the fields change here; an existing body gets them through ApplyStoredValues.
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_IsKinematic = false;
    m_Interpolate = kInterpolateNone;
    m_SleepingMode = kStartAwake;
    m_CollisionDetection = 0;
    m_Constraints = 0;
}

void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    // A mass of 0 becomes 0.0001, so the mass is never zero or negative.
    m_Mass = Physics2DLimits::Clamp(m_Mass, kSmallestMass, Physics2DLimits::kLargest);
    m_LinearDrag = Physics2DLimits::ClampNonNegative(m_LinearDrag);
    m_AngularDrag = Physics2DLimits::ClampNonNegative(m_AngularDrag);
    m_GravityScale = Physics2DLimits::ClampMagnitude(m_GravityScale);
    if (m_Interpolate > kExtrapolate)
        m_Interpolate = kInterpolateNone;
    if (m_SleepingMode > kStartAsleep)
        m_SleepingMode = kStartAwake;
    if (m_CollisionDetection > kContinuousCollision)
        m_CollisionDetection = 0;
}

int Rigidbody2D::GetDepth() const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    // Counts all ancestors, with or without a body of their own: a root gives 0, a grandchild 2.
    int depth = 0;
    for (const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
        ++depth;
    return depth;
}

void Rigidbody2D::CreateBody()
{
    MOXEL_ASSERT_MAIN_THREAD();
    b2World* world = GetBox2DWorld();
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    // Box2D cannot create bodies while it steps. In each of these cases m_Body is left as it was,
    // and AwakeFromLoad tries again on its next call if there is still no body.
    if (m_Body != nullptr || world == nullptr || transform == nullptr || world->IsLocked())
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    float angle = TurnAboutZ(rotation);
    b2BodyDef definition;
    if (Physics2DLimits::IsFinite(position.x, position.y) && std::isfinite(angle))
    {
        definition.position.Set(position.x, position.y);
        definition.angle = angle;
    }
    else
        LogError("Rigidbody2D: the transform's pose is not finite; the body starts at the origin", 0, GetInstanceID());
    definition.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    definition.linearDamping = m_LinearDrag;
    definition.angularDamping = m_AngularDrag;
    definition.gravityScale = m_GravityScale;
    definition.allowSleep = m_SleepingMode != kNeverSleep;
    definition.awake = m_SleepingMode != kStartAsleep;
    definition.fixedRotation = (m_Constraints & kFreezeRotation) != 0;
    definition.bullet = m_CollisionDetection == kContinuousCollision;
    // The way back from a library body to its component.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Interpolation.lastTransformPosition = position;
    m_Interpolation.lastTransformRotation = rotation;
    m_Interpolation.latestPosition = position;
    m_Interpolation.latestRotation = rotation;
    m_Body = world->CreateBody(&definition);
    // Mass and constraints need the finished body: the freeze joints are anchored at its position.
    // Fixed rotation was already set in the definition, so ApplyConstraints only has joints left
    // to add.
    ApplyMassRule2D(*m_Body);
    // A new body has no earlier pose to interpolate from.
    m_Interpolation.previousPoseValid = false;
    ApplyConstraints(false);
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->AddRigidbody(*this);
}

void Rigidbody2D::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (IsActiveGameObject(GetGameObjectPtr()) && m_Body == nullptr)
        CreateBody();
    // A body just created already has the values from its definition, but one that existed before
    // has to be brought up to date. Mode 0 applies them, while modes 1 and 4 do not.
    if ((awakeMode & kAwakeKeepsValues) == 0)
        ApplyStoredValues();
    // Colliders that were there before this component sit elsewhere and must be rebuilt to move
    // onto the new body.
    if ((awakeMode & kAwakeAddedAtRunTime) != 0)
        RecreateColliders(false);
}

void Rigidbody2D::ApplyStoredValues()
{
    CheckConsistency();
    m_Interpolation.previousPoseValid = false;
    if (m_Body == nullptr)
        return;
    // The values reach the body without waking it, so a body made asleep stays so.
    ApplyMassRule2D(*m_Body);
    m_Body->SetLinearDamping(m_LinearDrag);
    // While a turn from MoveRotation is pending, the damping has to stay 0. RestoreAngularOverride
    // sets the stored drag afterwards.
    if (!m_Interpolation.rotationOverridePending)
        m_Body->SetAngularDamping(m_AngularDrag);
    m_Body->SetGravityScale(m_GravityScale);
    const b2BodyType type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    // Compared first because SetIsKinematic wakes the body and, for a kinematic one, clears its
    // velocities, even if the type does not change.
    if (m_Body->GetType() != type)
        SetIsKinematic(m_IsKinematic);
    m_Body->SetBullet(m_CollisionDetection == kContinuousCollision);
    SetSleepingMode(m_SleepingMode);
    ApplyConstraints(false);
}

void Rigidbody2D::RecreateColliders(bool skipThis)
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform == nullptr)
        return;
    // An explicit stack walks the transform tree below this object. All colliders are collected
    // before the first is rebuilt, so rebuilding cannot disturb the walk.
    std::vector<Transform*> pending{transform};
    std::vector<Collider2D*> colliders;
    while (!pending.empty())
    {
        Transform* current = pending.back();
        pending.pop_back();
        Moxel::GameObject& owner = current->GetGameObject();
        // An inactive object also cuts off everything below it.
        if (!owner.IsActive())
            continue;
        for (int i = 0; i < owner.GetComponentCount(); ++i)
        {
            auto* collider = dynamic_cast<Collider2D*>(owner.GetComponentPtrAtIndex(i));
            if (collider != nullptr && collider->GetEnabled())
                colliders.push_back(collider);
        }
        // Children with a rigid body of their own are visited as well, and their colliders are
        // rebuilt too.
        for (int i = 0; i < current->GetChildrenCount(); ++i)
            pending.push_back(current->GetChild(i));
    }
    // With skipThis set, this body is passed as the excluded one, so that the new shapes do not
    // attach to it.
    for (Collider2D* collider : colliders)
        collider->RecreateShapes(true, skipThis ? this : nullptr);
}

void Rigidbody2D::DestroyBody(bool forgetJointState)
{
    if (m_Body == nullptr)
        return;
    MOXEL_ASSERT_MAIN_THREAD();
    // On refusal m_Body and the registration with the manager stay as they are, so the component
    // remains usable and the call can be repeated after the step.
    if (m_Body->GetWorld()->IsLocked())
    {
        LogError("Rigidbody2D: a body cannot be destroyed while the 2D world steps", 0, GetInstanceID());
        return;
    }
    // Fixtures of colliders never outlive the body through the library.
    for (Collider2D* collider : CollidersOnBody(*m_Body))
        collider->DestroyShapes(false);
    // Box2D's DestroyBody also destroys the joints attached to the body. The freeze joints and
    // then the joint components go first, or their pointers would be left dangling.
    ApplyConstraints(true);
    for (Joint2D* joint : JointsOnBody(*m_Body))
        joint->DestroyJoint(forgetJointState);
    if (Physics2DWorld* world = GetPhysics2DWorldPtr())
    {
        world->DestroyBody(*m_Body);
        world->GetListener().RemoveRigidbody(*this);
    }
    m_Body = nullptr;
    // Comes last, when m_Body is already null.
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveRigidbody(*this);
}

void Rigidbody2D::ForgetBody()
{
    // Unlike DestroyBody, this makes no library call and does not inform colliders or joint
    // components. It suits a body that the library side has removed or is about to remove.
    m_Body = nullptr;
    m_FreezeJoints[0] = m_FreezeJoints[1] = nullptr;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveRigidbody(*this);
}

void Rigidbody2D::Deactivate(int operation)
{
    Super::Deactivate(operation);
    if (m_Body == nullptr)
        return;
    const bool stillActive = IsActiveGameObject(GetGameObjectPtr());
    // If the game object stays active, its colliders are still needed: they are rebuilt with this
    // body excluded and find another place. Otherwise their shapes just go. Both happen before
    // DestroyBody, which would otherwise destroy the shapes without replacing them.
    for (Collider2D* collider : CollidersOnBody(*m_Body))
    {
        if (stillActive)
            collider->RecreateShapes(true, this);
        else
            collider->DestroyShapes(false);
    }
    DestroyBody(ForgetsJointState(operation));
}

void Rigidbody2D::CleanupBeforeDestroy()
{
    // Done before the base class cleans up, with saved joint state dropped, since the component
    // will not come back.
    DestroyBody(true);
    Super::CleanupBeforeDestroy();
}

void Rigidbody2D::SetMass(float mass)
{
    // A refused value leaves the old one in place; only finite input gets as far as the clamp.
    if (Physics2DLimits::RefuseNonFinite(mass, "Rigidbody2D", "mass", GetInstanceID()))
        return;
    m_Mass = Physics2DLimits::Clamp(mass, kSmallestMass, Physics2DLimits::kLargest);
    if (m_Body != nullptr)
        ApplyMassRule2D(*m_Body);
}

void Rigidbody2D::SetLinearDrag(float drag)
{
    if (Physics2DLimits::RefuseNonFinite(drag, "Rigidbody2D", "drag", GetInstanceID()))
        return;
    m_LinearDrag = Physics2DLimits::ClampNonNegative(drag);
    if (m_Body != nullptr)
        m_Body->SetLinearDamping(m_LinearDrag);
}

void Rigidbody2D::SetAngularDrag(float drag)
{
    if (Physics2DLimits::RefuseNonFinite(drag, "Rigidbody2D", "angular drag", GetInstanceID()))
        return;
    m_AngularDrag = Physics2DLimits::ClampNonNegative(drag);
    // During a pending turn only the field changes, and the new drag reaches the body when the
    // turn is restored.
    if (m_Body != nullptr && !m_Interpolation.rotationOverridePending)
        m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    if (Physics2DLimits::RefuseNonFinite(scale, "Rigidbody2D", "gravity scale", GetInstanceID()))
        return;
    m_GravityScale = Physics2DLimits::ClampMagnitude(scale);
    if (m_Body == nullptr)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    // Box2D does not wake a body for a new gravity scale, so a sleeping one would hang in the air.
    // At scale 0 there is no pull to react to and it may sleep on.
    if (m_GravityScale != 0.0f)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    SetBodyType2D(*m_Body, kinematic ? b2_kinematicBody : b2_dynamicBody);
    m_Body->SetAwake(true);
    if (!kinematic)
        return;
    // A kinematic body keeps any velocity it has, so becoming one has to stop it. During a pending
    // turn the velocity on the body belongs to MoveRotation; the saved one is cleared instead, so
    // that restoring brings back 0.
    if (m_Interpolation.rotationOverridePending)
        m_Interpolation.savedAngularVelocity = 0.0f;
    else if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        if (!m_Body->IsFixedRotation())
            m_Body->SetAngularVelocity(0.0f);
    }
}

void Rigidbody2D::SetInterpolation(uint8_t mode)
{
    m_Interpolate = mode > kExtrapolate ? uint8_t(kInterpolateNone) : mode;
    // The manager rebuilds its interpolation list at the next step.
    if (m_Body != nullptr)
    {
        if (Physics2DManager* manager = GetPhysics2DManager())
            manager->AddRigidbody(*this);
    }
}

void Rigidbody2D::SetSleepingMode(uint8_t mode)
{
    m_SleepingMode = mode > kStartAsleep ? uint8_t(kStartAwake) : mode;
    // Starting awake or asleep matters only in CreateBody. On a live body both modes just mean
    // that sleep is allowed.
    if (m_Body != nullptr)
        m_Body->SetSleepingAllowed(m_SleepingMode != kNeverSleep);
}

void Rigidbody2D::SetCollisionDetection(uint8_t mode)
{
    m_CollisionDetection = mode > kContinuousCollision ? 0 : mode;
    if (m_Body != nullptr)
        m_Body->SetBullet(m_CollisionDetection == kContinuousCollision);
}

void Rigidbody2D::SetConstraints(int constraints)
{
    // Bits other than the three known constraints are dropped.
    m_Constraints = constraints & (kFreezePositionX | kFreezePositionY | kFreezeRotation);
    ApplyConstraints(false);
}

void Rigidbody2D::ApplyConstraints(bool destroyOnly)
{
    b2World* world = GetBox2DWorld();
    if (m_Body == nullptr || world == nullptr || world->IsLocked())
        return;
    const bool fixedRotation = (m_Constraints & kFreezeRotation) != 0;
    // Changed only when different, because setting it in Box2D clears the angular velocity and
    // recomputes the mass.
    if (m_Body->IsFixedRotation() != fixedRotation)
        SetFixedRotation2D(*m_Body, fixedRotation);
    // The joints are always rebuilt, never adjusted, as their anchors record where the body was
    // when they were made. Clearing each entry also lets this function run any number of times.
    for (b2Joint*& joint : m_FreezeJoints)
    {
        if (joint != nullptr)
            world->DestroyJoint(joint);
        joint = nullptr;
    }
    if (destroyOnly)
        return;
    // A frozen x leaves the body free along y, and the other way round.
    const struct
    {
        int bit;
        b2Vec2 freeAxis;
    } kAxes[] = {{kFreezePositionX, b2Vec2(0.0f, 1.0f)}, {kFreezePositionY, b2Vec2(1.0f, 0.0f)}};
    for (int axis = 0; axis < 2; ++axis)
    {
        if ((m_Constraints & kAxes[axis].bit) == 0)
            continue;
        // A wheel joint to the ground holds the body on a line and lets it rotate. With stiffness
        // and damping at 0 there is no spring along the line, so freezing x alone leaves y
        // entirely free; freezing both makes two joints that pin the position.
        b2WheelJointDef definition;
        definition.Initialize(GetGroundBody2D(), m_Body, m_Body->GetPosition(), kAxes[axis].freeAxis);
        definition.enableMotor = false;
        definition.maxMotorTorque = 0.0f;
        definition.motorSpeed = 0.0f;
        definition.stiffness = 0.0f;
        definition.damping = 0.0f;
        // Without this, being joined to the ground body would switch off collisions with every
        // fixture that sits on it.
        definition.collideConnected = true;
        m_FreezeJoints[axis] = world->CreateJoint(&definition);
    }
}

void Rigidbody2D::AddForce(const Vector2f& force, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody || !Physics2DLimits::IsFinite(force.x, force.y))
        return;
    m_Body->SetAwake(true);
    const b2Vec2 given(force.x, force.y);
    // An impulse changes the velocity at once by impulse over mass: (6, 0) on mass 2 adds (3, 0).
    // A force is accumulated and acts in the next step. Both act at the centre and cause no spin.
    if (mode == kImpulse)
        m_Body->SetLinearVelocity(m_Body->GetLinearVelocity() + (1.0f / m_Body->GetMass()) * given);
    else
        m_Body->ApplyForceToCenter(given, true);
}

void Rigidbody2D::AddRelativeForce(const Vector2f& force, int mode)
{
    if (m_Body == nullptr)
        return;
    // Turns the force from the body's frame into the world's: after a quarter turn, (1, 0) becomes
    // (0, 1). AddForce does the remaining checks.
    const b2Vec2 turned = b2Mul(m_Body->GetTransform().q, b2Vec2(force.x, force.y));
    AddForce(Vector2f(turned.x, turned.y), mode);
}

void Rigidbody2D::AddTorque(float torque, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody || !std::isfinite(torque))
        return;
    m_Body->SetAwake(true);
    if (mode == kImpulse)
    {
        // GetInertia is taken about the body's origin, so the share of the offset centre is
        // subtracted. Inertia 5, mass 2 and centre (1, 0) give 3, and an impulse of 6 then adds 2
        // rad/s. A body with fixed rotation has no inertia left and is not turned.
        const float inertia =
            m_Body->GetInertia() - m_Body->GetMass() * b2Dot(m_Body->GetLocalCenter(), m_Body->GetLocalCenter());
        if (inertia > 0.0f)
            m_Body->SetAngularVelocity(m_Body->GetAngularVelocity() + torque / inertia);
    }
    else
        m_Body->ApplyTorque(torque, true);
}

void Rigidbody2D::MoveRotation(float angle)
{
    if (m_Body == nullptr || !std::isfinite(angle))
        return;
    const float turn = angle - m_Body->GetAngle();
    // Takes the shorter way round: from 3.0 to -3.0 radians the plain difference is -6, but the
    // wrapped turn is about 0.283.
    const float wrapped = std::atan2(std::sin(turn), std::cos(turn));
    // Saved only by the first call. A second call before the restore would otherwise save the
    // borrowed velocity as if it were the body's own.
    if (!m_Interpolation.rotationOverridePending)
        m_Interpolation.savedAngularVelocity = m_Body->GetAngularVelocity();
    if (m_Body->GetType() != b2_staticBody && !m_Body->IsFixedRotation())
    {
        const Physics2DManager* manager = GetPhysics2DManager();
        const float step = manager != nullptr ? manager->GetFixedDeltaTime() : Physics2DManager::kDefaultFixedDeltaTime;
        // The velocity that covers the whole turn in one fixed step: 0.1 radians in a step of 0.02
        // seconds needs 5 rad/s.
        const float velocity = wrapped / step;
        m_Body->SetAngularVelocity(velocity);
        if (velocity != 0.0f)
            m_Body->SetAwake(true);
    }
    // Damping would slow the body within the step and make the turn fall short.
    m_Body->SetAngularDamping(0.0f);
    m_Interpolation.rotationOverridePending = true;
}

bool Rigidbody2D::ApplyRootMotion(const Vector3f& deltaPosition, const Quaternionf& targetRotation, float gravityWeight,
                                  float inverseDeltaTime)
{
    if (m_Body == nullptr)
        return false;
    const float angle = 2.0f * std::atan2(targetRotation.z, targetRotation.w);
    if (!Physics2DLimits::IsFinite(deltaPosition.x, deltaPosition.y) || !std::isfinite(angle) ||
        !std::isfinite(gravityWeight))
    {
        LogError("Rigidbody2D: root motion with a value that is not finite is ignored", 0, GetInstanceID());
        return false;
    }
    if (m_IsKinematic)
    {
        const b2Vec2& at = m_Body->GetPosition();
        // A kinematic body is placed directly, without going through velocities.
        m_Body->SetTransform(b2Vec2(at.x + deltaPosition.x, at.y + deltaPosition.y), angle);
    }
    else
    {
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        // Cancels the part of gravity that the weight does not grant. With weight 0.25, mass 2,
        // scale 1 and gravity -9.81, the upward force is 14.715, which leaves a quarter of the
        // pull. At weight 1 the force is 0.
        if (m_GravityScale > 0.0f && settings != nullptr)
            AddForce(settings->GetGravity() * (-(1.0f - gravityWeight) * m_GravityScale * m_Mass), kForce);
        const Transform* transform = GetGameObject().QueryTransform();
        if (m_Body->GetType() != b2_staticBody && transform != nullptr)
        {
            // The animation's velocity rules in the body's own frame, except
            // along its up axis, where gravity keeps its share.
            const Quaternionf rotation = transform->GetRotation();
            const Quaternionf toLocal = Conjugate(rotation);
            const Vector3f wanted = RotateVectorByQuat(toLocal, deltaPosition * inverseDeltaTime);
            const Vector2f current = GetVelocity();
            const Vector3f own = RotateVectorByQuat(toLocal, Vector3f(current.x, current.y, 0.0f));
            // A weight of 1 keeps the body's own speed along its up axis, 0 takes the animation's.
            // Own -4, wanted 2 and weight 0.25 give 0.5.
            const Vector3f blended(wanted.x, gravityWeight * own.y + (1.0f - gravityWeight) * wanted.y, wanted.z);
            const Vector3f velocity = RotateVectorByQuat(rotation, blended);
            // The inverse time step was not checked above, so an infinite or NaN result is caught
            // here and the old velocity stays.
            if (Physics2DLimits::IsFinite(velocity.x, velocity.y))
            {
                m_Body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
                if (velocity.x != 0.0f || velocity.y != 0.0f)
                    m_Body->SetAwake(true);
            }
        }
        // The turn is spread over the next step and stays pending until RestoreAngularOverride
        // runs.
        MoveRotation(angle);
    }
    m_Body->SetAwake(true);
    return true;
}

void Rigidbody2D::RestoreAngularOverride()
{
    if (!m_Interpolation.rotationOverridePending)
        return;
    // Cleared even without a body, so a body created later does not start with an old override.
    m_Interpolation.rotationOverridePending = false;
    if (m_Body == nullptr)
        return;
    if (m_Body->GetType() != b2_staticBody && !m_Body->IsFixedRotation())
    {
        m_Body->SetAngularVelocity(m_Interpolation.savedAngularVelocity);
        if (m_Interpolation.savedAngularVelocity != 0.0f)
            m_Body->SetAwake(true);
    }
    // Reads the field, not a saved copy, so a drag set during the turn takes effect now.
    m_Body->SetAngularDamping(m_AngularDrag);
}

Vector2f Rigidbody2D::GetVelocity() const
{
    if (m_Body == nullptr)
        return Vector2f(0.0f, 0.0f);
    const b2Vec2& velocity = m_Body->GetLinearVelocity();
    return Vector2f(velocity.x, velocity.y);
}

void Rigidbody2D::SetVelocity(const Vector2f& velocity)
{
    if (m_Body == nullptr || !Physics2DLimits::IsFinite(velocity.x, velocity.y))
        return;
    // Box2D wakes the body for a velocity other than zero; setting zero leaves a sleeping body
    // asleep.
    m_Body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::GetAngularVelocityDegrees() const
{
    if (m_Body == nullptr)
        return 0.0f;
    // During a pending turn the body carries a borrowed velocity, so callers are given the one
    // that will be restored.
    const float radians =
        m_Interpolation.rotationOverridePending ? m_Interpolation.savedAngularVelocity : m_Body->GetAngularVelocity();
    return radians * kRadiansToDegrees;
}

bool Rigidbody2D::IsSleeping() const { return m_Body != nullptr && !m_Body->IsAwake(); }

bool Rigidbody2D::IsBodyActive() const { return m_Body != nullptr && m_Body->IsEnabled(); }

void Rigidbody2D::ResetBody()
{
    if (m_Body == nullptr)
        return;
    m_Body->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    if (m_Body->GetType() == b2_staticBody)
        return;
    m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    if (!m_Body->IsFixedRotation())
        m_Body->SetAngularVelocity(0.0f);
    // Joints are made again after the move, so that they are built from the new pose.
    RecreateJoints();
}

void Rigidbody2D::RecreateJoints()
{
    if (m_Body == nullptr)
        return;
    // The list is a copy, as each re-creation changes the body's own joint list.
    for (Joint2D* joint : JointsOnBody(*m_Body))
        joint->RecreateJoint(false);
}

void Rigidbody2D::TransformChanged(int mask)
{
    b2World* world = GetBox2DWorld();
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (m_Body == nullptr || world == nullptr || world->IsLocked() || transform == nullptr)
        return;
    Physics2DManager* manager = GetPhysics2DManager();
    const bool messagesOn = manager == nullptr || manager->GetColliderTransformMessages();
    if (!messagesOn)
    {
        // The manager's own writes; a sleeping or kinematic body still follows its moved parent.
        if (m_Interpolation.beingWritten)
            return;
        // An awake dynamic body is driven by the simulation, so transform changes do not steer it
        // in this mode.
        if (m_Body->GetType() == b2_dynamicBody && m_Body->IsAwake())
            return;
    }
    if ((mask & kParentChanged) != 0 && manager != nullptr)
        manager->AddRigidbody(*this);
    if ((mask & (kPositionChanged | kRotationChanged)) == 0)
    {
        // A change of scale alone does not move the body, but the joints are still rebuilt.
        if ((mask & kScaleChanged) != 0)
            RecreateJoints();
        return;
    }
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    bool moved = (mask & kPositionChanged) != 0;
    // With interpolation on, the transform normally lies between two poses of the body. A
    // difference within the tolerance on both axes is therefore not taken as a move.
    if (moved && m_Interpolate == kInterpolate && m_Interpolation.previousPoseValid &&
        std::fabs(position.x - m_Interpolation.lastTransformPosition.x) <= kInterpolatedMoveTolerance &&
        std::fabs(position.y - m_Interpolation.lastTransformPosition.y) <= kInterpolatedMoveTolerance)
        moved = false;
    m_Interpolation.lastTransformPosition = position;
    m_Interpolation.lastTransformRotation = rotation;
    // Only the part named in the mask comes from the transform. After a pure rotation the body
    // keeps its own position, which may differ from an interpolated transform.
    const b2Vec2 bodyPosition = (mask & kPositionChanged) != 0 ? b2Vec2(position.x, position.y) : m_Body->GetPosition();
    const float angle = (mask & kRotationChanged) != 0 ? TurnAboutZ(rotation) : m_Body->GetAngle();
    if ((mask & kRotationChanged) != 0 || moved)
    {
        if (!Physics2DLimits::IsFinite(bodyPosition.x, bodyPosition.y) || !std::isfinite(angle))
        {
            LogError("Rigidbody2D: the transform's pose is not finite; the body stays where it is", 0, GetInstanceID());
            return;
        }
        m_Body->SetTransform(bodyPosition, angle);
        m_Body->SetAwake(true);
        // The freeze joints still hold the old anchors and would pull the body back to its former
        // line.
        ApplyConstraints(false);
    }
    // After a real move, interpolating from the previous pose would sweep the object across the
    // gap.
    if (messagesOn && moved)
        m_Interpolation.previousPoseValid = false;
    // A rotation set from outside ends a pending turn, or its borrowed velocity would go on
    // turning the body away from the new angle.
    if (messagesOn && (mask & kRotationChanged) != 0)
        RestoreAngularOverride();
    RecreateJoints();
}

Rigidbody2D* FindAttachedRigidbody2D(const Moxel::GameObject& gameObject, const Rigidbody2D* excluded)
{
    // The search starts at the object itself, so its own body wins over one on a parent, and the
    // nearest wins among parents.
    for (const Transform* transform = gameObject.QueryTransform(); transform != nullptr;
         transform = transform->GetParent())
    {
        const Moxel::GameObject& owner = transform->GetGameObject();
        auto* body = static_cast<Rigidbody2D*>(owner.QueryComponentExactClassID(Rigidbody2D::kClassID));
        // Excluding a body lets colliders look past one that is about to go. With no exclusion the
        // null check alone decides, and bodies on inactive objects are passed over.
        if (body != nullptr && body != excluded && owner.IsActive())
            return body;
    }
    return nullptr;
}
