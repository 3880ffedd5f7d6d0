// The joint base: frames from anchors and axes, the connected anchor, the
// common settings every kind's creation ends with, release, and the rule
// by which soft limits' contact distances reach the kit.
#include "Runtime/Physics/Joint.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Numerics/MathConstants.h"
#include "Runtime/Numerics/VectorNormalization.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Renderers/RendererLocalBounds.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

namespace
{
// Looks after the kit joint's life and its two local frames. AwakeFromLoad runs the derived Create
// on an active joint, and Create ends in ApplyCommonSettings, which sets break limits, flags and
// actors and calls ApplyLocalFrames for changed bodies or a first creation. Setters store a value
// and, with a live kit joint, send it on, refresh the frames or create again. m_FramesInitialized
// says that the frames were computed and may be kept; ReleaseKitJoint clears it along with
// m_KitJoint.
constexpr float kDegenerateAxis = 1e-5f;
constexpr float kNoPreprocessingResponse = 1e-8f;
// A soft limit's own contact distance: a share of its range, at most this.
constexpr float kAngularContactShare = 0.49f;
constexpr float kLargestAngularContact = 0.1f;
constexpr float kLinearContact = 0.01f;
constexpr float kBouncingContact = 1e-5f;
constexpr float kSmallestContact = 0.2f;

// Parts outside the mask keep the kit's present value, so moving an anchor leaves the joint's rest
// rotation alone.
physx::PxTransform WithMask(physx::PxTransform pose, int mask, const Vector3f& position, const Quaternionf& rotation)
{
    if (mask & Joint::kFramePositions)
        pose.p = ToKitVector(position);
    if (mask & Joint::kFrameRotations)
        pose.q = ToKitRotation(rotation);
    return pose;
}
}  // namespace

IMPLEMENT_OBJECT_TRANSFERS(Joint)

float JointRadians(float degrees) { return degrees / 360.0f * 2.0f * kPI; }

// Positive infinity becomes the largest finite value, as the kit accepts only finite limits; other
// values, NaN included, pass unchanged.
float KitThreshold(float value) { return std::isinf(value) && value > 0.0f ? kJointLargestFloat : value; }

// Angular extents are in radians, but an angular d is in degrees: 30 over an extent of 1 returns
// about 0.524, and over 0.3 it is cut to 0.3 when clampToExtent is set. With d at 0, an angular
// extent of 2 gives 0.1, which the floor raises to 0.2. A positive b overrides all this with 1e-5.
float LimitContactDistance(float d, float b, float extent, bool angular, bool clampToExtent)
{
    float c;
    if (d > 0.0f)
    {
        c = angular ? JointRadians(d) : d;
        // An extent of zero or less gives 0, since std::clamp must not get an upper bound below
        // its lower one.
        if (clampToExtent)
            c = extent > 0.0f ? std::clamp(c, 0.0f, extent) : 0.0f;
    }
    else
        c = angular ? std::min(kAngularContactShare * extent, kLargestAngularContact) : kLinearContact;
    return b > 0.0f ? kBouncingContact : std::max(c, kSmallestContact);
}

// Needs x and y perpendicular and of unit length. The branches keep the divisor s at 2 or more, up
// to rounding. Identity has trace 3 and s 4 and gives (0, 0, 0, 1); a half turn about x has trace
// -1, takes the second branch with s 4 and gives (1, 0, 0, 0).
Quaternionf FrameRotation(const Vector3f& x, const Vector3f& y)
{
    const Vector3f z = Cross(x, y);
    // m[row][column] with the axes as columns.
    const float m[3][3] = {{x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z}};
    Quaternionf q;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace >= 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = Quaternionf((m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25f * s);
    }
    else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2])
    {
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        q = Quaternionf(0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s);
    }
    else if (m[1][1] >= m[2][2])
    {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        q = Quaternionf((m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s);
    }
    else
    {
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        q = Quaternionf((m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[1][0] - m[0][1]) / s);
    }
    return NormalizeSafe(q);
}

// A sleeping body would not react to a changed joint. A null actor stands for the world, static
// actors fail the cast, and kinematic ones are skipped because the kit does not allow waking them.
void WakeKitJointActors(physx::PxJoint& joint)
{
    physx::PxRigidActor* actors[2] = {nullptr, nullptr};
    joint.getActors(actors[0], actors[1]);
    for (physx::PxRigidActor* actor : actors)
        if (physx::PxRigidDynamic* body = actor != nullptr ? actor->is<physx::PxRigidDynamic>() : nullptr)
            if (!(body->getRigidBodyFlags() & physx::PxRigidBodyFlag::eKINEMATIC))
                body->wakeUp();
}

// Deactivate or CleanupBeforeDestroy must have released the kit joint by now; nothing is released
// here.
Joint::~Joint() { MOXEL_ASSERT_MSG(m_KitJoint == nullptr, "a joint is destroyed with its kit joint"); }

Rigidbody* Joint::GetOwnBody() const
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Rigidbody*>(gameObject->QueryComponentExactClassID(Rigidbody::kClassID))
                                 : nullptr;
}

// Looked up from the instance ID at each call, so no body pointer is cached. Callers take null to
// mean the world.
Rigidbody* Joint::ResolveConnectedBody() const
{
    return DynamicObjectCast<Rigidbody>(InstanceIDToObject(m_ConnectedBody.GetInstanceID()));
}

physx::PxPhysics* Joint::KitPhysics() { return gPhysicsSDK; }

// False means only that the kit is missing; after true either actor may still be null. The
// connected body just gives the actor it has now; ApplyCommonSettings later calls its Create and
// swaps the actor in.
bool Joint::KitActorsForCreation(physx::PxRigidActor*& own, physx::PxRigidActor*& connected) const
{
    own = connected = nullptr;
    if (gPhysicsSDK == nullptr)
        return false;
    if (Rigidbody* body = GetOwnBody(); body != nullptr && body->Create(true))
        own = body->GetActor();
    if (const Rigidbody* body = ResolveConnectedBody())
        connected = body->GetActor();
    return true;
}

void Joint::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (IsActive())
        Create();
    else
        ReleaseKitJoint();
}

void Joint::CleanupBeforeDestroy()
{
    // Goes before the base cleanup, since the release still looks up both bodies to wake them.
    ReleaseKitJoint();
    Super::CleanupBeforeDestroy();
}

void Joint::Deactivate(int operation)
{
    ReleaseKitJoint();
    Super::Deactivate(operation);
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    Rigidbody* connected = ResolveConnectedBody();
    // A joint from a body to itself becomes a joint to the world.
    if (connected != nullptr && connected == GetOwnBody())
        m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::Reset()
{
    Super::Reset();
    AABB bounds;
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    // Puts the anchor at the height of the bounds' top: centre y 0.5 and extent 1 give 1.5.
    if (gameObject != nullptr && CalculateRendererLocalBounds(*gameObject, bounds))
        m_Anchor = Vector3f(0.0f, bounds.center.y + bounds.extents.y, 0.0f);
    else
        m_Anchor = Vector3f(0.0f, 0.0f, 0.0f);
    m_ConnectedAnchor = Vector3f(0.0f, 0.0f, 0.0f);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1.0f, 0.0f, 0.0f);
}

void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    RefreshFrames(kFrameRotations);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    RefreshFrames(kFramePositions);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    // With auto-configuration on and a live kit joint, the refresh computes the anchor again and
    // replaces this value.
    m_ConnectedAnchor = anchor;
    RefreshFrames(kFramePositions);
}

void Joint::SetAutoConfigureConnectedAnchor(bool value)
{
    // Switching it off keeps the last computed anchor. The rotations are refreshed too, so the
    // present pose becomes the rest pose.
    m_AutoConfigureConnectedAnchor = value;
    RefreshFrames(kFrameAll);
}

void Joint::SetEnableCollision(bool value)
{
    m_EnableCollision = value;
    if (m_KitJoint != nullptr)
        m_KitJoint->setConstraintFlag(physx::PxConstraintFlag::eCOLLISION_ENABLED, value);
}

void Joint::SetEnablePreprocessing(bool value)
{
    m_EnablePreprocessing = value;
    if (m_KitJoint == nullptr)
        return;
    // The kit's flag has the opposite sense, hence the negation.
    m_KitJoint->setConstraintFlag(physx::PxConstraintFlag::eDISABLE_PREPROCESSING, !value);
    m_KitJoint->getConstraint()->setMinResponseThreshold(value ? 0.0f : kNoPreprocessingResponse);
}

void Joint::SetBreakForce(float force)
{
    m_BreakForce = force;
    // The kit takes force and torque together, so the unchanged one is sent again.
    if (m_KitJoint != nullptr)
        m_KitJoint->setBreakForce(KitThreshold(m_BreakForce), KitThreshold(m_BreakTorque));
}

void Joint::SetBreakTorque(float torque)
{
    m_BreakTorque = torque;
    if (m_KitJoint != nullptr)
        m_KitJoint->setBreakForce(KitThreshold(m_BreakForce), KitThreshold(m_BreakTorque));
}

void Joint::SetConnectedBody(PPtr<Rigidbody> body)
{
    m_ConnectedBody = body;
    // Create ends in ApplyCommonSettings, which computes the frames for a new partner.
    if (IsActiveWithKitJoint())
        Create();
}

void Joint::RefreshFrames(int mask)
{
    if (IsActiveWithKitJoint())
        ApplyLocalFrames(mask);
}

// Call only while a kit joint exists; the pointer is used without a fallback.
void Joint::GetConstraintForce(Vector3f& linear, Vector3f& angular) const
{
    MOXEL_ASSERT_MSG(m_KitJoint != nullptr, "the constraint force is read without a kit joint");
    physx::PxVec3 force, torque;
    m_KitJoint->getConstraint()->getForce(force, torque);
    linear = FromKitVector(force);
    angular = FromKitVector(torque);
}

void Joint::WorldAnchorAndAxes(const Vector3f* localSecondary, bool worldSpaceAxes, Vector3f& anchor, Vector3f& axis,
                               Vector3f& secondary) const
{
    // Compares the squared length, so an axis shorter than about 0.0032 falls back to x.
    axis = SqrMagnitude(m_Axis) < kDegenerateAxis ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    secondary = localSecondary != nullptr ? *localSecondary : Cross(axis, m_Anchor);
    OrthoNormalize(axis, secondary);
    const Transform* transform = GetGameObject().QueryTransform();
    anchor = transform->TransformPoint(m_Anchor);
    // The anchor is local in both cases; only the axes may already be in world space.
    if (worldSpaceAxes)
        return;
    axis = transform->TransformDirection(axis);
    secondary = transform->TransformDirection(secondary);
}

void Joint::GetWorldAnchorAndAxes(Vector3f& anchor, Vector3f& axis, Vector3f& secondary) const
{
    WorldAnchorAndAxes(nullptr, false, anchor, axis, secondary);
}

// Returns a world point but keeps m_ConnectedAnchor in the connected body's space, or in world
// space without one. With that body at (5, 0, 0), unrotated and unscaled, the world point (6, 1,
// 0) is stored as (1, 1, 0). Without autoConfigure the stored value is only read.
Vector3f Joint::CalculateConnectedAnchor(bool autoConfigure)
{
    const Rigidbody* connected = ResolveConnectedBody();
    const Transform* connectedTransform = connected != nullptr ? connected->GetGameObject().QueryTransform() : nullptr;
    if (autoConfigure)
    {
        const Vector3f world = GetGameObject().QueryTransform()->TransformPoint(m_Anchor);
        if (connectedTransform == nullptr)
        {
            m_ConnectedAnchor = world;
            return world;
        }
        m_ConnectedAnchor = connectedTransform->InverseTransformPoint(world);
    }
    return connectedTransform != nullptr ? connectedTransform->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

void Joint::ApplyLocalFrames(int mask)
{
    MOXEL_ASSERT_MSG(m_KitJoint != nullptr, "frames are applied without a kit joint");
    Vector3f anchor, axis, secondary;
    // Both frames come from these same world axes at the present poses, so the present relative
    // rotation counts as zero.
    GetWorldAnchorAndAxes(anchor, axis, secondary);
    const Vector3f connectedPoint = CalculateConnectedAnchor(m_AutoConfigureConnectedAnchor);

    const Transform& own = *GetGameObject().QueryTransform();
    // Only rotation and position are undone, because a kit pose has no scale.
    const Quaternionf ownInverse = Conjugate(own.GetRotation());
    const physx::PxTransform pose0 =
        WithMask(m_KitJoint->getLocalPose(physx::PxJointActorIndex::eACTOR0), mask,
                 RotateVectorByQuat(ownInverse, anchor - own.GetPosition()),
                 FrameRotation(RotateVectorByQuat(ownInverse, axis), RotateVectorByQuat(ownInverse, secondary)));
    m_KitJoint->setLocalPose(physx::PxJointActorIndex::eACTOR0, pose0);

    const Rigidbody* connected = ResolveConnectedBody();
    const Transform* other = connected != nullptr ? connected->GetGameObject().QueryTransform() : nullptr;
    Vector3f position = connectedPoint;
    Quaternionf rotation = FrameRotation(axis, secondary);
    if (other != nullptr)
    {
        const Quaternionf otherInverse = Conjugate(other->GetRotation());
        position = RotateVectorByQuat(otherInverse, connectedPoint - other->GetPosition());
        rotation = FrameRotation(RotateVectorByQuat(otherInverse, axis), RotateVectorByQuat(otherInverse, secondary));
    }
    m_KitJoint->setLocalPose(
        physx::PxJointActorIndex::eACTOR1,
        WithMask(m_KitJoint->getLocalPose(physx::PxJointActorIndex::eACTOR1), mask, position, rotation));
}

void Joint::ApplyCommonSettings(int ownActorIndex)
{
    if (m_KitJoint == nullptr)
        return;
    m_KitJoint->setBreakForce(KitThreshold(m_BreakForce), KitThreshold(m_BreakTorque));
    m_KitJoint->userData = this;
    SetEnablePreprocessing(m_EnablePreprocessing);
    m_KitJoint->setConstraintFlag(physx::PxConstraintFlag::eCOLLISION_ENABLED, m_EnableCollision);

    Rigidbody* own = GetOwnBody();
    physx::PxRigidActor* ownActor = nullptr;
    if (own != nullptr && own->Create(true))
    {
        // The frames are computed from the transforms, so the kit body has to stand at the same
        // pose.
        own->SetPoseFromTransform();
        ownActor = own->GetActor();
    }
    physx::PxRigidActor* actors[2] = {nullptr, nullptr};
    m_KitJoint->getActors(actors[0], actors[1]);
    bool changed = false;
    if (actors[ownActorIndex] != ownActor)
    {
        actors[ownActorIndex] = ownActor;
        changed = true;
    }
    physx::PxRigidActor* partner = nullptr;
    Rigidbody* connected = ResolveConnectedBody();
    // An inactive connected body is left out, and the null partner ties the joint to the world.
    if (connected != nullptr && connected->IsActive() && connected->Create(true))
    {
        connected->SetPoseFromTransform();
        partner = connected->GetActor();
    }
    if (actors[1 - ownActorIndex] != partner)
    {
        actors[1 - ownActorIndex] = partner;
        changed = true;
    }
    // Frames are relative to their actors, so those made for the old pair cannot be kept.
    if (changed)
    {
        m_KitJoint->setActors(actors[0], actors[1]);
        ApplyLocalFrames(kFrameAll);
    }
    // Later calls with the same bodies skip this; otherwise each would make the present pose the
    // new rest pose.
    if (!m_FramesInitialized)
    {
        ApplyLocalFrames(kFrameAll);
        m_FramesInitialized = true;
    }
}

void Joint::ReleaseKitJoint()
{
    if (m_KitJoint == nullptr)
        return;
    m_KitJoint->release();
    m_KitJoint = nullptr;
    m_FramesInitialized = false;
    // Bodies asleep while the joint held them would otherwise stay where they are.
    if (Rigidbody* connected = ResolveConnectedBody())
        connected->WakeUp();
    if (Rigidbody* own = GetOwnBody())
        own->WakeUp();
}
