// Collider: where a shape goes (a rigid body's actor or an own static
// actor), its configuration, pair filtering, and the life cycle.
#include "Runtime/Physics/Collider.h"

#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/ColliderTransfer.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
constexpr uint32_t kStayInterest = 1u << 0;
constexpr uint32_t kEnterExitInterest = 1u << 1;
// Actor and continuous codes share word2 of the filter data. A continuous code is an actor code
// mask shifted left by two: 4 is 1 << 2 and matches static actors, 12 is 3 << 2 and matches static
// and dynamic ones. FilterShapePair shifts it back to compare.
constexpr uint32_t kDynamicActorCode = 2;
constexpr uint32_t kStaticActorCode = 1;
constexpr uint32_t kContinuousAgainstStatic = 4;
constexpr uint32_t kContinuousAgainstAll = 12;
constexpr uint32_t kContinuousPairMask = 0x3FF3;
constexpr const char* kCouldNotCreateActor =
    "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";

void OnTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Collider*>(receiver)->TransformChanged(static_cast<uint32_t>(data.GetInt()));
}

void OnLayersChanged(Object* receiver, int, MessageData&) { static_cast<Collider*>(receiver)->UpdateLayer(); }

// Create runs here whether or not a shape exists already, whereas CreateIfActive stops at an
// existing one.
void OnForceRecreate(Object* receiver, int, MessageData&)
{
    auto* collider = static_cast<Collider*>(receiver);
    const Moxel::GameObject* gameObject = collider->GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive() && collider->GetEnabled())
        collider->Create(nullptr);
}

// Stay interest wins when both bits are set: a mask of 3 gives the stay bits, 2 gives the enter
// and exit bits, and 0 reports nothing.
uint32_t ReportBitsOf(uint32_t mask)
{
    if (mask & kStayInterest)
        return Collider::kReportStayBits;
    return (mask & kEnterExitInterest) ? Collider::kReportEnterExitBits : 0;
}

uint32_t ContinuousCode(int mode)
{
    return mode == 1 ? kContinuousAgainstStatic : (mode == 2 ? kContinuousAgainstAll : 0);
}

// Splits the collider's address over two 32-bit words, for instance 0x00007FF612345678 into word1
// 0x12345678 and word3 0x00007FF6. FromFilterWords joins them again, so the two must change
// together.
void AddressWords(const Collider& collider, physx::PxFilterData& data)
{
    const auto address = reinterpret_cast<uintptr_t>(&collider);
    data.word1 = static_cast<uint32_t>(address & 0xFFFFFFFFu);
    // Widened to 64 bits before the shift, because shifting a 32-bit address by 32 would be
    // undefined.
    data.word3 = static_cast<uint32_t>(static_cast<uint64_t>(address) >> 32);
}

bool IsFinite(const ShapePose& pose)
{
    return IsFinite(pose.position) && std::isfinite(pose.rotation.x) && std::isfinite(pose.rotation.y) &&
           std::isfinite(pose.rotation.z) && std::isfinite(pose.rotation.w);
}
}  // namespace

uint32_t Collider::ContactReportBitsFor(uint32_t supportedMessages) { return ReportBitsOf(supportedMessages); }

physx::PxTransform ToKitPose(const ShapePose& pose)
{
    return physx::PxTransform(physx::PxVec3(pose.position.x, pose.position.y, pose.position.z),
                              physx::PxQuat(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w));
}

// Without a physics manager the contact offset keeps its initial value. CreateShape passes the
// offset on to each shape it makes.
Collider::Collider(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        m_ContactOffset = manager->GetDefaultContactOffset();
}

// The shape's user data and filter words hold this object's address, so Cleanup must have dropped
// the shape before the destructor runs.
Collider::~Collider() { MOXEL_ASSERT_MSG(m_Shape == nullptr, "a collider is destroyed with its shape in the scene"); }

// The shape goes first, so it no longer carries this address when the manager forgets the collider
// and the base class tears down.
void Collider::CleanupBeforeDestroy()
{
    Cleanup();
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ForgetCollider(*this);
    Super::CleanupBeforeDestroy();
}

void Collider::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnLayersChanged, &OnLayersChanged, kMessageNoParameter);
    Moxel::GameObject::RegisterMessageHandler(kClassID, kForceRecreateCollider, &OnForceRecreate, kMessageNoParameter);
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &OnTransformChanged,
                                              kMessageIntParameter);
}

bool Collider::HasActiveGameObject() const
{
    const Moxel::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

Transform* Collider::GetTransformPtr() const
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
}

Vector3f Collider::GetWorldScale() const
{
    const Transform* transform = GetTransformPtr();
    return transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
}

// Brings the kit state in line with the loaded fields. An inactive or disabled collider loses its
// shape, an existing shape gets its material and trigger state again, and a missing one is
// created.
void Collider::AwakeFromLoad(int awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    if (!HasActiveGameObject() || !m_Enabled)
    {
        Cleanup();
        return;
    }
    if (m_Shape != nullptr)
    {
        // Asked first because SetMaterial logs an error for collider types without material
        // support.
        if (SupportsMaterial())
            SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    CreateIfActive();
    RefreshRigidbodyMass();
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    // Stored before the calls below because CreateIfActive reads it: disabling ends after Cleanup,
    // enabling goes on to a new shape.
    m_Enabled = enabled;
    Cleanup();
    CreateIfActive();
}

void Collider::CreateIfActive()
{
    if (m_Shape == nullptr && HasActiveGameObject() && m_Enabled)
        Create(nullptr);
}

// Does nothing without a shape, so a disabled or inactive collider is not brought into the scene
// by a rebuild. The new shape may land on another actor, since Create looks for the body afresh.
void Collider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    Cleanup();
    Create(nullptr);
}

void Collider::Deactivate(int operation)
{
    Cleanup();
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ForgetTriggerPairs(*this);
    Super::Deactivate(operation);
}

// The actor's user data tells who owns it. Non-null means a rigid body's actor, which outlives
// this shape, so only the shape is detached and objects that touched it are woken. Null means the
// collider's own static actor, which is released along with its shape. Calling this without a
// shape is harmless.
void Collider::Cleanup()
{
    if (m_Shape == nullptr)
        return;
    physx::PxRigidActor* actor = m_Shape->getActor();
    if (actor->userData != nullptr)
        actor->detachShape(*m_Shape, true);
    else
        actor->release();
    m_Shape = nullptr;
}

// Walks from the collider's own transform to the root and returns the nearest rigid body on an
// active object. The ignored body is passed over, not a stopping point: with body B below body A,
// ignoring B yields A. Null means the collider needs its own static actor.
Rigidbody* Collider::FindAttachedRigidbody(Rigidbody* ignore) const
{
    const Transform* transform = GetTransformPtr();
    for (; transform != nullptr; transform = transform->GetParent())
    {
        const Moxel::GameObject* gameObject = transform->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        auto* body = static_cast<Rigidbody*>(gameObject->QueryComponentExactClassID(Rigidbody::kClassID));
        if (body != nullptr && body != ignore && gameObject->IsActive())
            return body;
    }
    return nullptr;
}

// The body the shape is attached to now, read from the actor. After a change of parent it can
// differ from what FindAttachedRigidbody finds, and TransformChanged relies on that difference.
Rigidbody* Collider::GetRigidbody() const
{
    return m_Shape != nullptr ? static_cast<Rigidbody*>(m_Shape->getActor()->userData) : nullptr;
}

physx::PxMaterial* Collider::GetKitMaterial() const
{
    auto* material = DynamicObjectCast<PhysicMaterial>(InstanceIDToObject(m_Material.GetInstanceID()));
    return material != nullptr ? material->GetKitMaterial() : nullptr;
}

// Falls back to the first material registered with the SDK. The result is null if there is no SDK
// or it holds no materials.
physx::PxMaterial* Collider::ChooseKitMaterial() const
{
    if (physx::PxMaterial* material = GetKitMaterial())
        return material;
    physx::PxMaterial* fallback = nullptr;
    if (gPhysicsSDK != nullptr)
        gPhysicsSDK->getMaterials(&fallback, 1, 0);
    return fallback;
}

// Puts the shape on the nearest body's actor, or on a new static actor when no body is found. On
// failure m_Shape stays null, which the other methods take as not being in the scene.
void Collider::CreateActor(const physx::PxGeometry& geometry, Rigidbody* ignore)
{
    if (gPhysicsSDK == nullptr || gPhysicsScene == nullptr)
        return;
    if (Rigidbody* body = FindAttachedRigidbody(ignore))
    {
        // The body may not have its actor yet, so it is asked to create it before the shape is
        // attached.
        body->Create(true);
        physx::PxRigidDynamic* actor = body->GetActor();
        if (actor == nullptr)
        {
            LogError(kCouldNotCreateActor, 0, GetInstanceID());
            return;
        }
        const int mode = body->GetCollisionDetectionMode();
        actor->setRigidBodyFlag(physx::PxRigidBodyFlag::eENABLE_CCD, mode == 1 || mode == 2);
        CreateShape(geometry, *actor, mode, !body->GetDetectCollisions());
        const Transform* bodyTransform = body->GetGameObject().QueryTransform();
        ShapePose relative;
        // If the relative pose cannot be computed, the shape keeps the local pose it was created
        // with.
        if (m_Shape != nullptr && bodyTransform != nullptr && GetRelativeBodyMatrix(*bodyTransform, relative))
            m_Shape->setLocalPose(ToKitPose(relative));
        // The new shape changes the centre of mass and inertia but not the total mass, so the
        // current mass is passed back in. Triggers, query-only meshes and kinematic bodies are
        // left out, as are bodies whose mass properties are set by hand.
        if (m_Shape != nullptr && body->HasAutomaticMassProperties() &&
            (m_Shape->getFlags() & physx::PxShapeFlag::eSIMULATION_SHAPE) &&
            !(actor->getRigidBodyFlags() & physx::PxRigidBodyFlag::eKINEMATIC))
            physx::PxRigidBodyExt::setMassAndUpdateInertia(*actor, actor->getMass());
        return;
    }
    physx::PxRigidStatic* actor = gPhysicsSDK->createRigidStatic(physx::PxTransform());
    if (actor == nullptr)
    {
        LogError(kCouldNotCreateActor, 0, GetInstanceID());
        return;
    }
    // Null user data marks the actor as the collider's own; Cleanup, GetRigidbody and
    // SupportedMessagesDidChange all test for it.
    actor->userData = nullptr;
    CreateShape(geometry, *actor, 0, false);
    if (m_Shape == nullptr)
    {
        // The refused geometry leaves an actor no one owns.
        actor->release();
        return;
    }
    // The actor was created at the identity pose, so it is placed before it enters the scene and
    // never appears at the origin.
    UpdateStaticActorPose();
    gPhysicsScene->addActor(*actor);
    // CreateShape has already set the report bits from the same mask; what this adds is the
    // promotion of trigger pairs when the object wants stay messages.
    if (const Moxel::GameObject* gameObject = GetGameObjectPtr())
        SupportedMessagesDidChange(gameObject->GetSupportedMessages());
}

// Joins the masks of the collider's object and the body's object before choosing bits. If the
// collider wants enter and exit but the body wants stay, the shape reports stay.
uint32_t Collider::ContactReportBits(const physx::PxRigidActor& actor) const
{
    uint32_t mask = GetGameObject().GetSupportedMessages();
    if (const auto* body = static_cast<const Rigidbody*>(actor.userData))
        mask |= body->GetGameObject().GetSupportedMessages();
    return ReportBitsOf(mask);
}

// Needs m_Shape to be set, since it reads the geometry type from it. Of the current flags only
// visualization survives. Trigger and simulation flags are mutually exclusive in PhysX, so a
// trigger returns early.
uint32_t Collider::ShapeFlagsFor(physx::PxShapeFlags current, const physx::PxRigidActor& actor) const
{
    using physx::PxShapeFlag;
    uint32_t flags = (current & PxShapeFlag::eVISUALIZATION) | PxShapeFlag::eSCENE_QUERY_SHAPE;
    if (m_IsTrigger)
        return flags | PxShapeFlag::eTRIGGER_SHAPE;
    const physx::PxGeometryType::Enum type = m_Shape->getGeometryType();
    auto* dynamic = const_cast<physx::PxRigidActor&>(actor).is<physx::PxRigidDynamic>();
    const bool meshOnMovingBody =
        (type == physx::PxGeometryType::eTRIANGLEMESH || type == physx::PxGeometryType::eHEIGHTFIELD) &&
        dynamic != nullptr && !(dynamic->getRigidBodyFlags() & physx::PxRigidBodyFlag::eKINEMATIC);
    // PhysX does not simulate triangle meshes or height fields on non-kinematic dynamic actors, so
    // such a shape only answers scene queries.
    return meshOnMovingBody ? flags : flags | PxShapeFlag::eSIMULATION_SHAPE;
}

void Collider::CreateShape(const physx::PxGeometry& geometry, physx::PxRigidActor& actor, int collisionDetectionMode,
                           bool collisionsDisabled)
{
    physx::PxMaterial* material = ChooseKitMaterial();
    constexpr physx::PxShapeFlags kCreationFlags = physx::PxShapeFlag::eSIMULATION_SHAPE |
                                                   physx::PxShapeFlag::eSCENE_QUERY_SHAPE |
                                                   physx::PxShapeFlag::eVISUALIZATION;
    m_Shape = actor.createShape(geometry, &material, 1, kCreationFlags);
    if (m_Shape == nullptr)
        return;
    m_Shape->userData = this;
    // Computed after m_Shape is assigned because ShapeFlagsFor reads the member.
    const uint32_t flags = ShapeFlagsFor(m_Shape->getFlags(), actor);
    physx::PxFilterData simulation;
    simulation.word0 = (GetGameObject().GetLayer() & kLayerBits) | ContactReportBits(actor);
    AddressWords(*this, simulation);
    // The actor and continuous codes use separate bits, so adding them works like or. A dynamic
    // body in mode 2 gets 12 + 2 = 14, one in mode 1 gets 4 + 2 = 6, and a static actor gets 1.
    simulation.word2 = ContinuousCode(collisionDetectionMode) +
                       (actor.getType() == physx::PxActorType::eRIGID_DYNAMIC ? kDynamicActorCode : kStaticActorCode) +
                       (collisionsDisabled ? kCollisionsDisabledCode : 0);
    // Queries share the layer and address words, but their word2 holds a vehicle tag instead of
    // the pair codes.
    physx::PxFilterData query = simulation;
    // A shape joining a vehicle's body carries the vehicle's tag at once, so
    // the wheels' rays never meet it.
    const auto* body = static_cast<const Rigidbody*>(actor.userData);
    query.word2 =
        body != nullptr && body->GetVehicle() != nullptr ? PhysicsManager::VehicleTag(body->GetVehicleIndex()) : 0;
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
    m_Shape->setFlags(flags);
    m_Shape->setRestOffset(0.0f);
    m_Shape->setContactOffset(m_ContactOffset);
    SetShapeCollisionsDisabled(collisionsDisabled);
}

void Collider::SetShapeCollisionsDisabled(bool disabled)
{
    if (m_Shape == nullptr)
        return;
    physx::PxFilterData data = m_Shape->getSimulationFilterData();
    const uint32_t word2 = disabled ? (data.word2 | kCollisionsDisabledCode) : (data.word2 & ~kCollisionsDisabledCode);
    if (word2 == data.word2)
        return;
    data.word2 = word2;
    m_Shape->setSimulationFilterData(data);
}

// Decides from filter data alone whether two shapes interact and what is reported. Disabled
// collisions or an ignored layer pair suppress the pair with no flags set.
physx::PxFilterFlags Collider::FilterShapePair(physx::PxFilterObjectAttributes attributes0,
                                               physx::PxFilterData filterData0,
                                               physx::PxFilterObjectAttributes attributes1,
                                               physx::PxFilterData filterData1, physx::PxPairFlags& pairFlags,
                                               const void*, physx::PxU32)
{
    using physx::PxPairFlag;
    pairFlags = 0;
    if ((filterData0.word2 & kCollisionsDisabledCode) || (filterData1.word2 & kCollisionsDisabledCode))
        return physx::PxFilterFlag::eSUPPRESS;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && manager->GetIgnoreCollision(static_cast<int>(filterData0.word0 & kLayerBits),
                                                          static_cast<int>(filterData1.word0 & kLayerBits)))
        return physx::PxFilterFlag::eSUPPRESS;
    // Report bits sit eight bits up in word0, so the shift turns both shapes' requests into pair
    // flags. One interested side is enough.
    pairFlags = (filterData0.word0 | filterData1.word0) >> 8;
    const bool trigger = ((attributes0 | attributes1) & physx::PxFilterObjectFlag::eTRIGGER) != 0;
    pairFlags |= trigger ? (PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_LOST)
                         : (PxPairFlag::eSOLVE_CONTACT | PxPairFlag::eDETECT_DISCRETE_CONTACT);
    // Each side's continuous code is matched against the other's actor code. Mode 1 against static
    // gives (6 >> 2) & 1 = 1, so continuous detection is on; mode 1 against mode 1 gives 1 & 6 =
    // 0, so it stays off; mode 2 against a discrete body gives 3 & 2 = 2 and turns it on. The mask
    // drops bits 2 and 3, where the other word keeps its own continuous code.
    if ((((filterData0.word2 >> 2) & filterData1.word2) | ((filterData1.word2 >> 2) & filterData0.word2)) &
        kContinuousPairMask)
        pairFlags |= PxPairFlag::eSOLVE_CONTACT | PxPairFlag::eDETECT_CCD_CONTACT;
    return physx::PxFilterFlag::eDEFAULT;
}

// Inverse of AddressWords. The pointer is only valid while the collider that wrote the words is
// alive.
Collider* Collider::FromFilterWords(const physx::PxFilterData& data)
{
    return reinterpret_cast<Collider*>(static_cast<uintptr_t>((static_cast<uint64_t>(data.word3) << 32) | data.word1));
}

ShapePose Collider::CalculateShapeMatrix(const Transform& transform) const
{
    return ShapePose{transform.GetPosition(), transform.GetRotation()};
}

// Expresses the shape's world pose in the body's space. With the body at (10, 0, 0) turned 180
// degrees about y and the shape at (13, 0, 0), the relative position is (-3, 0, 0). The output is
// written even when the result is false, so callers must check the result before using it.
bool Collider::GetRelativeBodyMatrix(const Transform& bodyTransform, ShapePose& relative) const
{
    const Transform* own = GetTransformPtr();
    if (own == nullptr)
        return false;
    const ShapePose shape = CalculateShapeMatrix(*own);
    // The conjugate equals the inverse only for a unit quaternion.
    const Quaternionf inverse = Conjugate(bodyTransform.GetRotation());
    relative.position = RotateVectorByQuat(inverse, shape.position - bodyTransform.GetPosition());
    relative.rotation = inverse * shape.rotation;
    if (IsFinite(relative))
        return true;
    LogError("Infinity or nan floating point numbers appear when calculating matrices for collider.", 0,
             GetInstanceID());
    return false;
}

// PhysX allows waking only for a non-kinematic dynamic actor that is in a scene, hence the three
// tests. A sleeping body would otherwise not react to its moved shape.
void Collider::SetLocalPoseAndWake(physx::PxShape& shape, physx::PxRigidActor& actor, const ShapePose& relative)
{
    shape.setLocalPose(ToKitPose(relative));
    physx::PxRigidDynamic* dynamic = actor.is<physx::PxRigidDynamic>();
    if (dynamic != nullptr && dynamic->getScene() != nullptr &&
        !(dynamic->getRigidBodyFlags() & physx::PxRigidBodyFlag::eKINEMATIC))
        dynamic->wakeUp();
}

// Moves the whole actor, so it is meant for the collider's own static actor; on a body's actor it
// would move the body.
void Collider::UpdateStaticActorPose()
{
    const Transform* transform = GetTransformPtr();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    m_Shape->getActor()->setGlobalPose(ToKitPose(CalculateShapeMatrix(*transform)), true);
}

void Collider::SetIsTrigger(bool isTrigger)
{
    // Stored first because ShapeFlagsFor reads it. The mass refresh follows because a trigger no
    // longer counts as a simulation shape.
    m_IsTrigger = isTrigger;
    if (m_Shape == nullptr)
        return;
    m_Shape->setFlags(ShapeFlagsFor(m_Shape->getFlags(), *m_Shape->getActor()));
    RefreshRigidbodyMass();
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (!SupportsMaterial())
        LogError(
            FormatString("Setting the Material property is not supported for Colliders of type %s.", GetClassName())
                .c_str(),
            0, GetInstanceID());
    m_Material = material;
    if (m_Shape == nullptr)
        return;
    // A null or unloaded material ends up as the SDK's fallback instead of keeping the shape's
    // previous one.
    physx::PxMaterial* kitMaterial = ChooseKitMaterial();
    m_Shape->setMaterials(&kitMaterial, 1);
}

void Collider::RefreshRigidbodyMass()
{
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassDistribution();
}

// Without a shape the box has zero extents at the transform's position, or at the origin if there
// is no transform.
AABB Collider::GetBounds()
{
    if (m_Shape == nullptr)
    {
        const Transform* transform = GetTransformPtr();
        return AABB{transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f),
                    Vector3f(0.0f, 0.0f, 0.0f)};
    }
    const physx::PxTransform pose = m_Shape->getActor()->getGlobalPose().transform(m_Shape->getLocalPose());
    // An inflation of 1.0 keeps the box at its exact size.
    const physx::PxBounds3 box = physx::PxGeometryQuery::getWorldBounds(m_Shape->getGeometry().any(), pose, 1.0f);
    const Vector3f minimum(box.minimum.x, box.minimum.y, box.minimum.z);
    const Vector3f maximum(box.maximum.x, box.maximum.y, box.maximum.z);
    // Centre and half size: corners (1, 0, 0) and (3, 4, 6) give centre (2, 2, 3) and extents (1,
    // 2, 3).
    return AABB{(minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f};
}

void Collider::SupportedMessagesDidChange(uint32_t mask)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr();
        manager != nullptr && m_Shape != nullptr && (mask & PhysicsManager::kTriggerStayInterest))
        manager->PromoteTriggerPairs(*this);
    // Only shapes on their own static actor are rewritten here. On a body the bits also depend on
    // the body's object, which this mask does not cover.
    if (m_Shape == nullptr || m_Shape->getActor()->userData != nullptr)
        return;
    physx::PxFilterData data = m_Shape->getSimulationFilterData();
    data.word0 = (data.word0 & kLayerBits) | ReportBitsOf(mask);
    m_Shape->setSimulationFilterData(data);
}

// Replaces the layer and keeps the report bits. Words 0, 1 and 3 are copied to the query data, but
// not word2, which holds the vehicle tag there.
void Collider::UpdateLayer()
{
    if (m_Shape == nullptr)
        return;
    physx::PxFilterData simulation = m_Shape->getSimulationFilterData();
    physx::PxFilterData query = m_Shape->getQueryFilterData();
    simulation.word0 = (simulation.word0 & ~kLayerBits) | (GetGameObject().GetLayer() & kLayerBits);
    AddressWords(*this, simulation);
    query.word0 = simulation.word0;
    query.word1 = simulation.word1;
    query.word3 = simulation.word3;
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
}

// A new parent matters only if it leads to a different body. Moves below the same body, or between
// parents without one, keep the shape.
void Collider::TransformChanged(uint32_t mask)
{
    if (m_Shape != nullptr && (mask & kParentChanged) && GetRigidbody() != FindAttachedRigidbody(nullptr))
        ReCreate();
}

void Collider::FollowTransform(uint32_t mask, uint32_t massRefreshMask)
{
    // Simulated poses written back into transforms leave the shapes alone.
    if (PhysicsManager* manager = GetPhysicsManagerPtr(); manager != nullptr && !manager->GetTransformMessagesEnabled())
        return;
    // The qualified call runs this class's version even if a subclass overrides the method. It may
    // rebuild the shape, so m_Shape is tested again afterwards.
    Collider::TransformChanged(mask);
    if (m_Shape == nullptr)
        return;
    if (mask & kScaleChanged)
        ScaleChanged();
    if (Rigidbody* body = GetRigidbody())
    {
        const Transform* bodyTransform = body->GetGameObject().QueryTransform();
        ShapePose relative;
        if (bodyTransform != nullptr && GetRelativeBodyMatrix(*bodyTransform, relative))
            SetLocalPoseAndWake(*m_Shape, *m_Shape->getActor(), relative);
        // A collider on the body's own object moves along with it, so its mass distribution is
        // refreshed only for the changes named in the mask. One on a child object may have shifted
        // relative to the body.
        if (&body->GetGameObject() != GetGameObjectPtr() || (mask & massRefreshMask))
            RefreshRigidbodyMass();
        return;
    }
    UpdateStaticActorPose();
}

IMPLEMENT_OBJECT_TRANSFERS(Collider)
