// The rigid body's stored form, its kit actor and the state carried from
// one actor to the next, mass properties, constraints, placement and forces.
#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Animation/AnimatorMoveRecord.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Awake bit that leaves the kit state alone, and the activation bit.
constexpr int kAwakeKeepsKitState = 0x01;
constexpr int kAwakeActivation = 0x08;
constexpr int kDeactivateDestroysHierarchy = 2;
constexpr float kSmallestInertia = 1.1920929e-7f;
constexpr float kUnitLengthTolerance = 0.01f;
// Bits of the change mask sent with a transform message; several may be set at once, and
// TransformChanged picks one branch from the combination.
constexpr uint32_t kTransformPosition = 0x01;
constexpr uint32_t kTransformRotation = 0x02;
constexpr uint32_t kTransformTeleport = 0x08;
constexpr uint32_t kTransformNoDirectPose = 0x10;
// Force mode numbers as callers pass them; ToKitForceMode treats any other number as a plain
// force.
constexpr int kForceModeImpulse = 1;
constexpr int kForceModeVelocityChange = 2;
constexpr int kForceModeAcceleration = 5;

void OnBodyTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody*>(receiver)->TransformChanged(static_cast<uint32_t>(data.GetInt()));
}

// The message value carries a pointer to the sender's record, which is passed on by reference so
// that the consumed mark set by ApplyRootMotion reaches the sender.
void OnAnimatorMoveBuiltin(Object* receiver, int, MessageData& data)
{
    auto* motion = reinterpret_cast<AnimatorMoveRecord*>(data.value);
    if (motion != nullptr)
        static_cast<Rigidbody*>(receiver)->ApplyRootMotion(*motion, PhysicsManager::GetInverseDeltaTime());
}

// Clears the components whose bit is set: (1, 2, 3) with only yBit set in the constraints gives
// (1, 0, 3).
Vector3f ZeroFrozenAxes(Vector3f v, int constraints, int xBit, int yBit, int zBit)
{
    if (constraints & xBit)
        v.x = 0.0f;
    if (constraints & yBit)
        v.y = 0.0f;
    if (constraints & zBit)
        v.z = 0.0f;
    return v;
}

// Returns a copied list, because callers go on to clean up or recreate the colliders, which
// changes the actor's shapes while they loop. Shapes without user data have no collider and are
// left out.
std::vector<Collider*> CollidersOn(physx::PxRigidActor& actor)
{
    std::vector<physx::PxShape*> shapes(actor.getNbShapes());
    actor.getShapes(shapes.data(), static_cast<physx::PxU32>(shapes.size()), 0);
    std::vector<Collider*> colliders;
    for (physx::PxShape* shape : shapes)
        if (shape->userData != nullptr)
            colliders.push_back(static_cast<Collider*>(shape->userData));
    return colliders;
}

// Takes position and rotation only, since a kit pose has no scale.
physx::PxTransform TransformPose(const Transform& transform)
{
    return ToKitPose(ShapePose{transform.GetPosition(), transform.GetRotation()});
}
}  // namespace

Rigidbody::~Rigidbody()
{
    MOXEL_ASSERT_MSG(m_Actor == nullptr, "a rigid body is destroyed with its actor");
    // The last wheel's release leaves the array here for the next growth.
    FreeWheelResults(m_WheelResults);
}

// The memory comes from the physics label, so it must go back through FreeWheelResults and not
// through delete.
physx::PxWheelQueryResult* Rigidbody::AllocateWheelResults(int count)
{
    MOXEL_ASSERT(count > 0);
    void* memory = LabelAlloc(sizeof(physx::PxWheelQueryResult) * static_cast<size_t>(count),
                              alignof(physx::PxWheelQueryResult), kMemPhysicsId);
    auto* results = static_cast<physx::PxWheelQueryResult*>(memory);
    std::uninitialized_default_construct_n(results, count);
    return results;
}

void Rigidbody::FreeWheelResults(physx::PxWheelQueryResult* results)
{
    if (results != nullptr)
        LabelFree(results, kMemPhysicsId);
}

// The body takes ownership of the new array and frees the one it held. Passing the array it
// already holds changes nothing, and passing null just frees the old one.
void Rigidbody::SetWheelResults(physx::PxWheelQueryResult* results)
{
    if (results != m_WheelResults)
        FreeWheelResults(m_WheelResults);
    m_WheelResults = results;
}

// Slots without a collider in their user data are skipped, so the result can be shorter than the
// vehicle's wheel count and its positions are not slot numbers.
std::vector<Collider*> Rigidbody::WheelsOnVehicle() const
{
    std::vector<Collider*> wheels;
    if (m_Vehicle == nullptr)
        return wheels;
    for (physx::PxU32 slot = 0; slot < m_Vehicle->getNbWheels(); ++slot)
        if (auto* wheel = static_cast<Collider*>(m_Vehicle->mWheelsDynData.getUserData(slot)))
            wheels.push_back(wheel);
    return wheels;
}

// The sprung masses split the body's mass over the wheels, so this must follow a change of the
// mass or of the centre of mass. It does nothing for a body without a vehicle.
void Rigidbody::UpdateVehicleMass()
{
    if (m_Vehicle != nullptr && m_Actor != nullptr)
        WheelCollider::UpdateSprungMasses(*this, *m_Vehicle, m_Actor->getMass());
}

void Rigidbody::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &OnBodyTransformChanged,
                                              kMessageIntParameter);
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnAnimatorMoveBuiltin, &OnAnimatorMoveBuiltin,
                                              kMessageAnimatorMoveParameter);
}

// The order of the calls is the stored layout for binary data, so a field cannot be moved or
// inserted without a new version.
template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass", kMetaScriptVisible);
    transfer.Transfer(m_Drag, "m_Drag", kMetaScriptVisible);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", kMetaScriptVisible);
    transfer.Transfer(m_UseGravity, "m_UseGravity", kMetaScriptVisible);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Align();
    // Data before version 2 held a single flag in this place, which becomes either all three
    // rotation bits or no constraint.
    if (transfer.IsVersionOlderThan(2))
    {
        bool freezeRotation = false;
        transfer.Transfer(freezeRotation, "m_FreezeRotation");
        m_Constraints = freezeRotation ? kFreezeRotation : 0;
    }
    else
        transfer.Transfer(m_Constraints, "m_Constraints", kMetaHidden | kMetaBitMask);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

IMPLEMENT_OBJECT_TRANSFERS(Rigidbody)

bool Rigidbody::Create(bool addToScene)
{
    // An actor with the wanted scene membership is kept as it is. One with the other membership is
    // replaced by a new actor, not moved in or out of the scene.
    if (m_Actor != nullptr && m_InScene == addToScene)
        return true;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (gPhysicsSDK == nullptr || gPhysicsScene == nullptr || manager == nullptr)
        return false;
    const Transform* transform = GetGameObject().QueryTransform();
    physx::PxRigidDynamic* actor =
        gPhysicsSDK->createRigidDynamic(transform != nullptr ? TransformPose(*transform) : physx::PxTransform());
    if (actor == nullptr)
        return false;
    actor->setSolverIterationCounts(static_cast<physx::PxU32>(manager->GetSolverIterationCount()), 1);
    actor->setSleepThreshold(manager->GetSleepThreshold());
    actor->userData = this;
    const bool rebuilt = m_Actor != nullptr;
    if (rebuilt)
    {
        // Everything to be carried over is read here, because ReleaseActor frees the old actor.
        physx::PxRigidDynamic* old = m_Actor;
        const physx::PxTransform massFrame = old->getCMassLocalPose();
        const physx::PxVec3 inertia = old->getMassSpaceInertiaTensor();
        const Vector3f velocity = FromKitVector(old->getLinearVelocity());
        const Vector3f angularVelocity = FromKitVector(old->getAngularVelocity());
        physx::PxU32 positionIterations = 0;
        physx::PxU32 velocityIterations = 0;
        old->getSolverIterationCounts(positionIterations, velocityIterations);
        const float sleepThreshold = old->getSleepThreshold();
        ReleaseActor(true);
        m_Actor = actor;
        m_InScene = addToScene;
        // Only mass properties set by hand are copied. Automatic ones are worked out again from
        // the shapes when ApplyFields sets the mass.
        if (!m_AutomaticMassProperties)
        {
            SetCenterOfMass(FromKitVector(massFrame.p));
            SetInertiaTensorRotation(FromKitRotation(massFrame.q));
            SetInertiaTensor(FromKitVector(inertia));
        }
        SetVelocity(velocity);
        SetAngularVelocity(angularVelocity);
        // Puts back the body's own values over the manager's defaults given to the new actor
        // above.
        m_Actor->setSolverIterationCounts(positionIterations, 1);
        m_Actor->setSleepThreshold(sleepThreshold);
        ApplyFields();
    }
    else
    {
        m_Actor = actor;
        m_InScene = addToScene;
        // Unit inertia gives the new actor a valid tensor until a mass update derives one from its
        // shapes.
        m_Actor->setMassSpaceInertiaTensor(physx::PxVec3(1.0f, 1.0f, 1.0f));
        m_Actor->setMass(m_Mass);
        m_Actor->setLinearDamping(m_Drag);
        m_Actor->setAngularDamping(m_AngularDrag);
        m_Actor->setActorFlag(physx::PxActorFlag::eDISABLE_GRAVITY, !m_UseGravity);
        m_Actor->setRigidBodyFlag(physx::PxRigidBodyFlag::eKINEMATIC, m_IsKinematic);
    }
    if (addToScene)
    {
        // The actor enters the scene only after its state is set, so no step sees it with default
        // values.
        gPhysicsScene->addActor(*m_Actor);
        SupportedMessagesDidChange(GetGameObject().GetSupportedMessages());
        if (rebuilt)
            ReattachJoints();
    }
    return true;
}

void Rigidbody::ReattachJoints()
{
    // The old actor's release left its joints holding the world in its
    // place; each joint of this body is made again on the new actor.
    DynamicArray<Object*> joints(kMemTempAllocId);
    Object::FindAllDerivedObjectsArray(Joint::kClassID, joints, false);
    for (Object* object : joints)
    {
        // A joint that has no kit joint now is left alone; only joints that were live on the old
        // actor are made again. The connected body counts as much as the owner, since either end
        // may have lost its actor.
        auto* joint = static_cast<Joint*>(object);
        if (joint->GetKitJoint() != nullptr && joint->IsActive() &&
            (joint->GetOwnBody() == this || joint->ResolveConnectedBody() == this))
            joint->Create();
    }
}

// Pushes the stored fields to the actor again. The kinematic state comes first because the mass
// update started by SetMass takes a different path for a kinematic body. Needs an actor, as the
// damping calls do not test for one.
void Rigidbody::ApplyFields()
{
    SetIsKinematic(m_IsKinematic);
    SetMass(m_Mass);
    m_Actor->setLinearDamping(m_Drag);
    m_Actor->setAngularDamping(m_AngularDrag);
    SetUseGravity(m_UseGravity);
    SetCollisionDetectionMode(m_CollisionDetection);
    SetDetectCollisions(m_DetectCollisions);
    SetConstraints(m_Constraints);
}

// Detaches the colliders and wheels, frees the actor and, when asked, creates the active and
// enabled colliders again on this body. Does nothing without an actor, so a second call is
// harmless.
void Rigidbody::ReleaseActor(bool recreateColliders)
{
    if (m_Actor == nullptr)
        return;
    std::vector<Collider*> colliders = CollidersOn(*m_Actor);
    for (Collider* collider : colliders)
        collider->Cleanup();
    // Wheels are found through the vehicle and not through the actor's shapes, so they are
    // gathered separately, and before the actor goes.
    const std::vector<Collider*> wheels = WheelsOnVehicle();
    for (Collider* wheel : wheels)
        wheel->Cleanup();
    colliders.insert(colliders.end(), wheels.begin(), wheels.end());
    if (m_InScene && m_Actor->getScene() != nullptr)
        m_Actor->getScene()->removeActor(*m_Actor, true);
    m_Actor->release();
    m_Actor = nullptr;
    m_InScene = false;
    if (recreateColliders)
        for (Collider* collider : colliders)
            if (collider->IsActive() && collider->GetEnabled())
                collider->Create(this);
    // Shapes made from now on use the current settings, so these are recorded as applied;
    // otherwise the next setter call would recreate the colliders for nothing.
    m_AppliedCollisionDetection = m_CollisionDetection;
    m_AppliedDetectCollisions = m_DetectCollisions;
}

// Brings mass, centre of mass and inertia in line with the shapes, the constraints and the
// vehicle. It must run again whenever one of these changes, and it does nothing without an actor.
void Rigidbody::UpdateMassDistribution()
{
    if (m_Actor == nullptr)
        return;
    // Forces do not move a kinematic body, so it needs no inertia from its shapes; SetIsKinematic
    // calls this again when the body turns dynamic.
    if (m_IsKinematic)
    {
        m_Actor->setMass(m_Mass);
        return;
    }
    // Centre and inertia set by hand must not be overwritten from the shapes; only the wheels'
    // share is renewed.
    if (!m_AutomaticMassProperties)
    {
        UpdateVehicleMass();
        return;
    }
    std::vector<physx::PxShape*> shapes(m_Actor->getNbShapes());
    m_Actor->getShapes(shapes.data(), static_cast<physx::PxU32>(shapes.size()), 0);
    // Trigger shapes carry no mass, so a body with triggers alone, or with no shape at all, cannot
    // have its inertia computed from them.
    const bool simulates = std::any_of(shapes.begin(), shapes.end(), [](const physx::PxShape* shape) {
        return !(shape->getFlags() & physx::PxShapeFlag::eTRIGGER_SHAPE);
    });
    // The fallback puts the centre of mass at the actor's origin with unit inertia and keeps the
    // rotation of the mass frame.
    if (!simulates || !physx::PxRigidBodyExt::setMassAndUpdateInertia(*m_Actor, m_Mass))
    {
        m_Actor->setMass(m_Mass);
        physx::PxTransform massFrame = m_Actor->getCMassLocalPose();
        massFrame.p = physx::PxVec3();
        m_Actor->setCMassLocalPose(massFrame);
        m_Actor->setMassSpaceInertiaTensor(physx::PxVec3(1.0f, 1.0f, 1.0f));
    }
    // The inertia just written has lost the zeros that hold frozen rotation axes, so the
    // constraints are applied again.
    if (m_Constraints != 0)
        ApplyConstraints();
    UpdateVehicleMass();
}

void Rigidbody::SetMass(float mass)
{
    // Clamping keeps any other value in range, but NaN passes std::clamp.
    if (std::isnan(mass))
    {
        LogError("Mass must be a number.", 0, GetInstanceID());
        return;
    }
    // The field takes the clamped value, so it and the actor agree, and a mass set before the
    // actor exists is kept for Create.
    m_Mass = std::clamp(mass, kMinimumMass, kMaximumMass);
    if (m_Actor == nullptr)
        return;
    if (m_AutomaticMassProperties)
        UpdateMassDistribution();
    else
    {
        m_Actor->setMass(m_Mass);
        UpdateVehicleMass();
    }
}

void Rigidbody::SetDrag(float drag)
{
    if (!IsValidDrag(drag, "Drag"))
        return;
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    if (!IsValidDrag(drag, "Angular drag"))
        return;
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

// The kit refuses such a damping, which would leave the field and the actor apart.
bool Rigidbody::IsValidDrag(float drag, const char* name) const
{
    if (std::isfinite(drag) && drag >= 0.0f)
        return true;
    LogError(FormatString("%s must be a finite value of at least zero.", name).c_str(), 0, GetInstanceID());
    return false;
}

// Sent through the whole hierarchy, because colliders on child objects can belong to this body
// too.
void Rigidbody::SendForceRecreateCollider()
{
    Transform* transform = GetGameObject().QueryTransform();
    if (transform == nullptr)
        return;
    MessageData data;
    transform->SendMessageToHierarchy(kForceRecreateCollider, data);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor == nullptr)
        return;
    // The actor's flag is compared and not the field, which was overwritten above and may already
    // equal the argument when ApplyFields calls.
    const bool current = (m_Actor->getRigidBodyFlags() & physx::PxRigidBodyFlag::eKINEMATIC) != 0;
    if (current == kinematic)
        return;
    // The colliders are recreated while the actor is kinematic on both
    // branches: a non-convex mesh shape may sit only on a kinematic body, so
    // it is attached after the flag is set and dropped before it is cleared.
    if (kinematic)
    {
        m_Actor->setRigidBodyFlag(physx::PxRigidBodyFlag::eKINEMATIC, true);
        if (m_InScene)
            SendForceRecreateCollider();
    }
    else
    {
        if (m_InScene)
            SendForceRecreateCollider();
        m_Actor->setRigidBodyFlag(physx::PxRigidBodyFlag::eKINEMATIC, false);
    }
    UpdateMassDistribution();
    // Read back from the actor, so the field tells the state the kit really took.
    m_IsKinematic = (m_Actor->getRigidBodyFlags() & physx::PxRigidBodyFlag::eKINEMATIC) != 0;
    // A target taken from the transform before the switch no longer counts.
    m_StateBits &= ~kTargetFromTransform;
    if (!m_IsKinematic && m_InScene)
        m_Actor->wakeUp();
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    if (m_Actor != nullptr)
    {
        // A sleeping body would otherwise stay hanging in place when its gravity is turned on.
        if (useGravity && m_InScene && !m_IsKinematic)
            m_Actor->wakeUp();
        m_Actor->setActorFlag(physx::PxActorFlag::eDISABLE_GRAVITY, !useGravity);
    }
    m_UseGravity = useGravity;
}

void Rigidbody::SetConstraints(int constraints)
{
    if (constraints == m_Constraints)
        return;
    // Tests for bits that are being released. Going from X and Y frozen to Y alone frees X, so the
    // body is woken to move along it; adding a constraint wakes nothing here.
    if ((m_Constraints & ~constraints) != 0 && IsInScene() && !m_IsKinematic)
        m_Actor->wakeUp();
    m_Constraints = constraints;
    // Recomputing also gives a released rotation axis its inertia back, which ApplyConstraints had
    // set to zero, provided the mass properties are automatic.
    UpdateMassDistribution();
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    // The wanted mode is stored even without an actor. The applied copy is what tells whether the
    // shapes were made for another mode, so repeating a mode costs no rebuild.
    m_CollisionDetection = mode;
    if (mode == m_AppliedCollisionDetection)
        return;
    m_AppliedCollisionDetection = mode;
    RecreateCarriedColliders();
}

void Rigidbody::RecreateCarriedColliders()
{
    // The CCD flag and the filter codes are set when a shape is made.
    if (m_Actor != nullptr)
        for (Collider* collider : CollidersOn(*m_Actor))
            collider->ReCreate();
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    m_DetectCollisions = detect;
    if (detect == m_AppliedDetectCollisions)
        return;
    m_AppliedDetectCollisions = detect;
    RecreateCarriedColliders();
}

void Rigidbody::SetInterpolation(int mode)
{
    m_Interpolate = static_cast<uint8_t>(mode);
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->UpdateInterpolationRecord(*this);
}

// Setting the centre by hand ends the automatic mass properties, so later shape changes leave it
// alone. The new centre also shifts the load between the wheels, hence the vehicle update.
void Rigidbody::SetCenterOfMass(const Vector3f& center)
{
    m_AutomaticMassProperties = false;
    if (m_Actor == nullptr)
        return;
    physx::PxTransform massFrame = m_Actor->getCMassLocalPose();
    massFrame.p = ToKitVector(center);
    m_Actor->setCMassLocalPose(massFrame);
    UpdateVehicleMass();
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    m_AutomaticMassProperties = false;
    if (m_Actor == nullptr)
        return;
    physx::PxTransform massFrame = m_Actor->getCMassLocalPose();
    massFrame.q = ToKitRotation(rotation);
    m_Actor->setCMassLocalPose(massFrame);
    UpdateVehicleMass();
}

void Rigidbody::SetInertiaTensor(const Vector3f& inertia)
{
    m_AutomaticMassProperties = false;
    // Written as a negated test so that NaN, which fails every comparison, is refused as well.
    if (!(inertia.x > kSmallestInertia && inertia.y > kSmallestInertia && inertia.z > kSmallestInertia))
    {
        LogError("Inertia tensor must be larger then zero in all coordinates.", 0, GetInstanceID());
        return;
    }
    if (m_Actor != nullptr)
        m_Actor->setMassSpaceInertiaTensor(ToKitVector(inertia));
}

Vector3f Rigidbody::GetCenterOfMass() const
{
    return m_Actor != nullptr ? FromKitVector(m_Actor->getCMassLocalPose().p) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Rigidbody::GetInertiaTensor() const
{
    return m_Actor != nullptr ? FromKitVector(m_Actor->getMassSpaceInertiaTensor()) : Vector3f(1.0f, 1.0f, 1.0f);
}

// Moves the centre of mass back to the transform's on frozen position axes and stops motion on
// frozen axes. It works on the centre of mass and not on the origin, as that is the point the
// linear velocity belongs to.
void Rigidbody::ApplyConstraints()
{
    const Transform* transform = GetGameObject().QueryTransform();
    if (m_Actor == nullptr || transform == nullptr)
        return;
    const Vector3f transformPosition = transform->GetPosition();
    const Quaternionf transformRotation = transform->GetRotation();
    const physx::PxTransform pose = m_Actor->getGlobalPose();
    const physx::PxTransform massFrame = m_Actor->getCMassLocalPose();
    const Quaternionf q = FromKitRotation(pose.q);
    const Vector3f c = FromKitVector(massFrame.p);
    const Vector3f actorCenter = FromKitVector(pose.p) + RotateVectorByQuat(q, c);
    // Where the centre of mass would be if the actor stood exactly at the transform; frozen axes
    // are taken from here.
    const Vector3f transformCenter = transformPosition + RotateVectorByQuat(transformRotation, c);

    Vector3f velocity = FromKitVector(m_Actor->getLinearVelocity());
    Vector3f center = actorCenter;
    const int axisBits[3] = {kFreezePositionX, kFreezePositionY, kFreezePositionZ};
    // With X frozen, an actor centre of (3, 1, 0) and a transform centre of (2, 1, 0) give (2, 1,
    // 0). Free axes keep the actor's value.
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!(m_Constraints & axisBits[axis]))
            continue;
        (&velocity.x)[axis] = 0.0f;
        (&center.x)[axis] = (&transformCenter.x)[axis];
    }
    // Passes false so that applying constraints does not wake a sleeping body.
    if (!m_IsKinematic)
        m_Actor->setLinearVelocity(ToKitVector(velocity), false);

    if (m_Constraints & kFreezeRotation)
    {
        // The inertia tensor is diagonal only in the mass frame, so the world angular velocity is
        // turned into that frame, cleared per axis there and turned back below.
        const Quaternionf massRotation = q * FromKitRotation(massFrame.q);
        Vector3f angular = RotateVectorByQuat(Conjugate(massRotation), FromKitVector(m_Actor->getAngularVelocity()));
        Vector3f inertia = FromKitVector(m_Actor->getMassSpaceInertiaTensor());
        const int rotationBits[3] = {kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ};
        bool zeroed = false;
        for (int axis = 0; axis < 3; ++axis)
        {
            // An axis already at zero needs no work. The kit takes zero inertia as infinite, so
            // torques no longer turn the body about that axis.
            if (!(m_Constraints & rotationBits[axis]) || !((&inertia.x)[axis] > 0.0f))
                continue;
            (&inertia.x)[axis] = 0.0f;
            (&angular.x)[axis] = 0.0f;
            zeroed = true;
        }
        if (zeroed)
        {
            m_Actor->setMassSpaceInertiaTensor(ToKitVector(inertia));
            if (!m_IsKinematic)
                m_Actor->setAngularVelocity(ToKitVector(RotateVectorByQuat(massRotation, angular)), true);
        }
    }
    // Turns the corrected centre back into an actor origin. In the example above, a local centre
    // of (0, 1, 0) without rotation gives the origin (2, 0, 0). The rotation is left as it was.
    const Vector3f position = center - RotateVectorByQuat(q, c);
    m_Actor->setGlobalPose(physx::PxTransform(ToKitVector(position), pose.q), false);
}

// Frozen axes are cleared before the actor gets the velocity, so a caller cannot push the body
// along them. Without an actor the value is dropped, as no field holds it.
void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Actor == nullptr)
        return;
    const Vector3f v = ZeroFrozenAxes(velocity, m_Constraints, kFreezePositionX, kFreezePositionY, kFreezePositionZ);
    m_Actor->setLinearVelocity(ToKitVector(v), true);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor == nullptr)
        return;
    const Vector3f v = ZeroFrozenAxes(velocity, m_Constraints, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ);
    m_Actor->setAngularVelocity(ToKitVector(v), true);
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? FromKitVector(m_Actor->getLinearVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? FromKitVector(m_Actor->getAngularVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? FromKitVector(m_Actor->getGlobalPose().p) : Vector3f(0.0f, 0.0f, 0.0f);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? FromKitRotation(m_Actor->getGlobalPose().q) : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

// A body without an actor counts as sleeping.
bool Rigidbody::IsSleeping() const { return m_Actor == nullptr || m_Actor->isSleeping(); }

// The kit allows waking only for a dynamic actor that is in a scene, so both are tested first.
void Rigidbody::WakeUp()
{
    if (IsInScene() && !m_IsKinematic)
        m_Actor->wakeUp();
}

// Changes one part of the kinematic target and keeps the other. Callers must have checked that the
// body is kinematic, as the kit takes a target only then.
void Rigidbody::SetKinematicTargetPart(const Vector3f* position, const Quaternionf* rotation)
{
    if (!IsInScene())
        return;
    physx::PxTransform target;
    // A target already set for this step is the base, so a position and a rotation set one after
    // the other both take effect; the current pose serves when there is none.
    if (!m_Actor->getKinematicTarget(target))
        target = m_Actor->getGlobalPose();
    if (position != nullptr)
        target.p = ToKitVector(*position);
    if (rotation != nullptr)
        target.q = ToKitRotation(*rotation);
    m_Actor->setKinematicTarget(target);
}

// Carries a transform change over to the actor. A kinematic body gets a target, and its pose too
// unless kTransformNoDirectPose is set; a dynamic body gets the pose at once and has its
// interpolation reset.
void Rigidbody::TransformChanged(uint32_t mask)
{
    const Transform* transform = GetGameObject().QueryTransform();
    if (m_Actor == nullptr || transform == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // While transform messages are off, an awake dynamic body ignores the change; a sleeping or
    // kinematic one still follows it.
    if (!m_IsKinematic && manager != nullptr && !manager->GetTransformMessagesEnabled() && !m_Actor->isSleeping())
        return;
    physx::PxTransform pose = m_Actor->getGlobalPose();
    // A mask of 0x03 or any mask with 0x08 takes the whole pose, 0x02 alone the rotation and 0x01
    // alone the position. A mask with none of these bits changes nothing.
    const bool both = (mask & kTransformPosition) && (mask & kTransformRotation);
    if (both || (mask & kTransformTeleport))
    {
        pose = TransformPose(*transform);
        if (m_IsKinematic)
        {
            if (!(mask & kTransformNoDirectPose))
                m_Actor->setGlobalPose(pose, true);
            // The kit is called directly here, so the scene test that SetKinematicTargetPart makes
            // for the other branches is needed.
            if (m_InScene)
                m_Actor->setKinematicTarget(pose);
            m_StateBits |= kTargetFromTransform;
            return;
        }
    }
    else if (mask & kTransformRotation)
    {
        const Quaternionf rotation = transform->GetRotation();
        pose.q = ToKitRotation(rotation);
        if (m_IsKinematic)
        {
            if (!(mask & kTransformNoDirectPose))
                m_Actor->setGlobalPose(pose, true);
            SetKinematicTargetPart(nullptr, &rotation);
            m_StateBits |= kTargetFromTransform;
            return;
        }
    }
    else if (mask & kTransformPosition)
    {
        const Vector3f position = transform->GetPosition();
        pose.p = ToKitVector(position);
        if (m_IsKinematic)
        {
            if (!(mask & kTransformNoDirectPose))
                m_Actor->setGlobalPose(pose, true);
            SetKinematicTargetPart(&position, nullptr);
            m_StateBits |= kTargetFromTransform;
            return;
        }
    }
    else
        return;
    // Only dynamic bodies get here, as each kinematic branch has returned.
    m_Actor->setGlobalPose(pose, true);
    if (manager != nullptr)
        manager->ResetInterpolation(*this);
}

// Puts the actor at the transform whatever changed. A kinematic body in the scene gets the same
// pose as its target, so an older target cannot pull it away at the next step.
void Rigidbody::SetPoseFromTransform()
{
    const Transform* transform = GetGameObject().QueryTransform();
    if (m_Actor == nullptr || transform == nullptr)
        return;
    const physx::PxTransform pose = TransformPose(*transform);
    if (m_IsKinematic && m_InScene)
    {
        m_Actor->setKinematicTarget(pose);
        m_StateBits |= kTargetFromTransform;
    }
    m_Actor->setGlobalPose(pose, true);
}

// Moves the actor at once. The pose is read first so that the rotation stays as it is.
void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    physx::PxTransform pose = m_Actor->getGlobalPose();
    pose.p = ToKitVector(position);
    if (m_IsKinematic)
    {
        SetKinematicTargetPart(&position, nullptr);
        // The target now comes from the caller and not from the transform, so the mark is taken
        // off.
        m_StateBits &= ~kTargetFromTransform;
    }
    else if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ResetInterpolation(*this);
    m_Actor->setGlobalPose(pose, true);
}

// Refuses a quaternion whose length is off by 0.01 or more: 1.005 passes, while 1.02 is logged and
// refused. Infinite or NaN components fail too.
bool Rigidbody::CheckUnitRotation(const Quaternionf& rotation) const
{
    const float length = Magnitude(rotation);
    if (std::isfinite(length) && std::fabs(length - 1.0f) < kUnitLengthTolerance)
        return true;
    LogError("Rotation quaternions must be unit length.", 0, GetInstanceID());
    return false;
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr || !CheckUnitRotation(rotation))
        return;
    physx::PxTransform pose = m_Actor->getGlobalPose();
    pose.q = ToKitRotation(rotation);
    if (m_IsKinematic)
    {
        SetKinematicTargetPart(nullptr, &rotation);
        m_StateBits &= ~kTargetFromTransform;
    }
    else if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ResetInterpolation(*this);
    m_Actor->setGlobalPose(pose, true);
}

// Unlike SetRotation, a kinematic body gets only the target here and turns to it during the next
// step, and a dynamic body is turned without resetting its interpolation.
void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr || !CheckUnitRotation(rotation))
        return;
    if (m_IsKinematic)
    {
        SetKinematicTargetPart(nullptr, &rotation);
        m_StateBits &= ~kTargetFromTransform;
        return;
    }
    physx::PxTransform pose = m_Actor->getGlobalPose();
    pose.q = ToKitRotation(rotation);
    m_Actor->setGlobalPose(pose, true);
}

physx::PxForceMode::Enum Rigidbody::ToKitForceMode(int mode)
{
    switch (mode)
    {
    case kForceModeImpulse:
        return physx::PxForceMode::eIMPULSE;
    case kForceModeVelocityChange:
        return physx::PxForceMode::eVELOCITY_CHANGE;
    case kForceModeAcceleration:
        return physx::PxForceMode::eACCELERATION;
    default:
        return physx::PxForceMode::eFORCE;
    }
}

// The kit takes forces only on dynamic actors in a scene. A zero push is dropped as well, so it
// does not wake a sleeping body.
bool Rigidbody::AcceptsPush(const Vector3f& push) const
{
    return IsInScene() && !m_IsKinematic && (push.x != 0.0f || push.y != 0.0f || push.z != 0.0f);
}

namespace
{
// Accelerations and velocity changes reach the kit as forces and impulses
// scaled by the body's mass.
physx::PxForceMode::Enum MassScaledMode(physx::PxForceMode::Enum mode, float mass, Vector3f& force)
{
    if (mode == physx::PxForceMode::eACCELERATION || mode == physx::PxForceMode::eVELOCITY_CHANGE)
    {
        // With a mass of 2, an acceleration of (0, 3, 0) becomes a force of (0, 6, 0), which gives
        // the same change of speed.
        force = force * mass;
        return mode == physx::PxForceMode::eACCELERATION ? physx::PxForceMode::eFORCE : physx::PxForceMode::eIMPULSE;
    }
    return mode;
}
}  // namespace

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    if (!AcceptsPush(force))
        return;
    Vector3f scaled = force;
    const physx::PxForceMode::Enum kitMode = MassScaledMode(ToKitForceMode(mode), m_Mass, scaled);
    m_Actor->addForce(ToKitVector(scaled), kitMode, true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (!AcceptsPush(force))
        return;
    Vector3f scaled = force;
    const physx::PxForceMode::Enum kitMode = MassScaledMode(ToKitForceMode(mode), m_Mass, scaled);
    // The kit's helper takes only forces and impulses, which is why the mode is converted first.
    // Pushing at the centre of mass moves the body without spinning it.
    physx::PxRigidBodyExt::addLocalForceAtLocalPos(*m_Actor, ToKitVector(scaled), m_Actor->getCMassLocalPose().p,
                                                   kitMode, true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (!AcceptsPush(torque))
        return;
    // The mode goes through unconverted, because the answer to a torque depends on the inertia and
    // not on the mass alone.
    m_Actor->addTorque(ToKitVector(torque), ToKitForceMode(mode), true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (!AcceptsPush(torque))
        return;
    // Turns the torque from the actor's frame into world space, which AddTorque expects.
    AddTorque(RotateVectorByQuat(FromKitRotation(m_Actor->getGlobalPose().q), torque), mode);
}

// Applies the animator's motion for one frame: as a new pose on a kinematic body, as a velocity
// and a rotation on a dynamic one. A consumed record is skipped, so the motion cannot be applied
// twice.
void Rigidbody::ApplyRootMotion(AnimatorMoveRecord& motion, float inverseDeltaTime)
{
    if (m_Actor == nullptr || motion.consumed)
        return;
    if (m_IsKinematic)
    {
        SetPosition(GetPosition() + motion.deltaPosition);
        SetRotation(motion.targetRotation);
    }
    else
    {
        const Quaternionf q = GetRotation();
        // Dividing by the time step turns the displacement into a speed: 0.1 units at an inverse
        // step of 50 is 5 units per second. Both velocities are compared in the body's own frame.
        const Vector3f animation = RotateVectorByQuat(Conjugate(q), motion.deltaPosition * inverseDeltaTime);
        const Vector3f current = RotateVectorByQuat(Conjugate(q), GetVelocity());
        const float w = motion.gravityWeight;
        // The weight blends only the vertical part: at 1 the body keeps its own fall speed, at 0
        // it takes the animation's. With w = 0.25, a current -4 and an animated 2 give -1 + 1.5 =
        // 0.5.
        const Vector3f velocity(animation.x, current.y * w + animation.y * (1.0f - w), animation.z);
        PhysicsManager* manager = GetPhysicsManagerPtr();
        if (manager != nullptr && !(m_Actor->getActorFlags() & physx::PxActorFlag::eDISABLE_GRAVITY))
            AddForce(manager->GetGravity() * -(1.0f - w), 0);
        SetVelocity(RotateVectorByQuat(q, velocity));
        MoveRotation(motion.targetRotation);
    }
    motion.consumed = true;
}

// The actor must exist before the fields, the pose and the manager's records can refer to it, so a
// failed Create ends the wake-up here.
void Rigidbody::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (!Create(IsActive()))
        return;
    // Create writes only part of the fields to a new actor; collision detection and constraints
    // reach it through ApplyFields.
    if (!(awakeMode & kAwakeKeepsKitState))
        ApplyFields();
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->UpdateInterpolationRecord(*this);
    if (IsActive())
        SetPoseFromTransform();
    if (!m_IsKinematic)
        m_StateBits &= ~kTargetFromTransform;
    if (awakeMode & kAwakeActivation)
        SendForceRecreateCollider();
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->UpdateDepthBucket(*this);
}

// The body keeps an actor while inactive, but outside the scene, so its state lasts until it is
// activated again. When the whole hierarchy is being destroyed, that replacement would be wasted
// and is not made.
void Rigidbody::Deactivate(int operation)
{
    if (operation != kDeactivateDestroysHierarchy)
        Create(false);
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
    {
        manager->ForgetRigidbody(*this);
        manager->ForgetTriggerPairs(*this);
    }
    Super::Deactivate(operation);
}

// The actor has to go here, as the destructor asserts that none is left. The colliders are not
// created again.
void Rigidbody::CleanupBeforeDestroy()
{
    ReleaseActor(false);
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ForgetRigidbody(*this);
    Super::CleanupBeforeDestroy();
}

// Raises a stored mass that is too small, since Create hands the field to the kit without
// clamping.
void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    m_Mass = std::max(m_Mass, kMinimumMass);
}

void Rigidbody::Reset()
{
    Super::Reset();
    // With an actor the setters are used so that it follows the defaults; without one, writing the
    // fields is enough, because Create reads them later.
    if (m_Actor != nullptr)
    {
        SetMass(1.0f);
        SetAngularDrag(kDefaultAngularDrag);
        SetDrag(0.0f);
        SetConstraints(0);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(0);
    }
    else
    {
        m_Mass = 1.0f;
        m_Drag = 0.0f;
        m_AngularDrag = kDefaultAngularDrag;
        m_UseGravity = true;
        m_IsKinematic = false;
        m_Constraints = 0;
        m_CollisionDetection = 0;
    }
    m_Interpolate = 0;
}

// Refreshes the contact report bits on the shapes when the object's set of handled messages
// changes. Create also calls it once a new actor is in the scene.
void Rigidbody::SupportedMessagesDidChange(uint32_t mask)
{
    if (m_Actor == nullptr)
        return;
    if (PhysicsManager* manager = GetPhysicsManagerPtr();
        manager != nullptr && (mask & PhysicsManager::kTriggerStayInterest))
        manager->PromoteTriggerPairs(*this);
    const uint32_t reportBits = Collider::ContactReportBitsFor(mask);
    constexpr physx::PxU32 kBatch = 8;
    physx::PxShape* shapes[kBatch];
    // Ends at the first batch that is not full: 20 shapes are read as 8, 8 and 4, while 16 need a
    // third read that returns none.
    for (physx::PxU32 start = 0;; start += kBatch)
    {
        const physx::PxU32 count = m_Actor->getShapes(shapes, kBatch, start);
        for (physx::PxU32 i = 0; i < count; ++i)
        {
            physx::PxFilterData data = shapes[i]->getSimulationFilterData();
            // Bits outside the layer are rebuilt from the mask, so reports no longer wanted are
            // switched off as well.
            data.word0 = (data.word0 & Collider::kLayerBits) | reportBits;
            shapes[i]->setSimulationFilterData(data);
        }
        if (count < kBatch)
            break;
    }
}
