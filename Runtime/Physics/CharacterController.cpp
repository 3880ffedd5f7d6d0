// The character controller's stored form, its kit controller and the
// controller manager, moves with their hits, root motion, resizing and
// following the transform.
#include "Runtime/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "Platform/ScriptRuntime/Field.h"
#include "Runtime/Animation/AnimatorMoveRecord.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Numerics/MathConstants.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Renderers/RendererLocalBounds.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

// Moves an upright capsule through the physics scene by displacement and tells scripts what it
// touched. Create turns the stored values and the transform into a kit controller and takes over
// its shape. During Move the filters decide what blocks while the report gathers hits; the hits
// are then delivered and the transform is placed at the result. Root motion takes the same path
// with gravity mixed in. The report, the character filter and the manager are shared by all
// characters, and the manager must exist before a controller can be built.
ControllerHitReport gControllerHitReport;
ControllerFilterCallback gControllerFilterCallback;
// While this is null, Create leaves a character without a controller and its moves return 0.
physx::PxControllerManager* gControllerManager = nullptr;

namespace
{
constexpr float kDensity = 10.0f;
constexpr float kScaleCoefficient = 0.8f;
constexpr float kVolumeGrowth = 1.5f;
constexpr float kLargestSlopeLimit = 90.0f;
constexpr float kSmartResetRadius = 0.5f;
constexpr float kSmartResetHeight = 2.0f;
constexpr uint32_t kTransformPosition = 0x01;
constexpr uint32_t kTransformScale = 0x08;
// The prefilter flag makes the kit ask preFilter about each candidate; without it, ignored layers
// and the character's own children would block the move.
constexpr physx::PxQueryFlags kMoveQueryFlags =
    physx::PxQueryFlag::eSTATIC | physx::PxQueryFlag::eDYNAMIC | physx::PxQueryFlag::ePREFILTER;

// Relies on each shape's user data being either null or its collider, as Create sets it for the
// controller's shape.
Collider* ColliderOfShape(const physx::PxShape* shape)
{
    return shape != nullptr ? static_cast<Collider*>(shape->userData) : nullptr;
}

physx::PxShape* ShapeOfController(const physx::PxController& controller)
{
    physx::PxShape* shape = nullptr;
    controller.getActor()->getShapes(&shape, 1, 0);
    return shape;
}

// True when the other collider belongs to the character or a child of it.
bool IsPartOf(const Collider& other, const Moxel::GameObject& character)
{
    const Transform* own = character.QueryTransform();
    // The walk starts at the other object itself, so the character's own object counts as part of
    // it. If the character has no transform, nothing matches and the result is false.
    for (const Transform* t = other.GetGameObject().QueryTransform(); t != nullptr; t = t->GetParent())
        if (t == own)
            return true;
    return false;
}

bool LayersIgnore(const physx::PxFilterData& a, const physx::PxFilterData& b)
{
    // Without a physics manager no pair of layers is ignored.
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr && manager->GetIgnoreCollision(static_cast<int>(a.word0 & Collider::kLayerBits),
                                                             static_cast<int>(b.word0 & Collider::kLayerBits));
}

void OnAnimatorMoveBuiltin(Object* receiver, int, MessageData& data)
{
    if (auto* motion = reinterpret_cast<AnimatorMoveRecord*>(data.value))
        static_cast<CharacterController*>(receiver)->ApplyRootMotion(*motion);
}

// A new script ControllerColliderHit for the record; null without the
// scripting manager's class.
ScriptingObjectRef ConvertHitToScripting(CharacterController& controller, const ControllerHitRecord& record)
{
    ScriptingManager* manager = GetScriptingManager();
    ScriptingClassPtr klass = manager != nullptr ? manager->GetCommonClasses().controllerColliderHit : nullptr;
    if (klass == nullptr)
        return nullptr;
    ScriptingObjectRef hit = ScriptingInstantiateObject(klass);
    if (!hit)
        return nullptr;
    ScriptingObjectRef controllerWrapper = GetScriptingWrapper(&controller);
    ScriptingObjectRef colliderWrapper = GetScriptingWrapper(record.collider);
    // The field table below holds addresses of values, so the object pointers need storage that
    // lasts through the loop.
    ScriptingObjectPtr references[] = {controllerWrapper.Get(), colliderWrapper.Get()};
    const int32_t push = 0;
    const struct
    {
        const char* name;
        const void* value;
    } fields[] = {{"m_Controller", &references[0]},
                  {"m_Collider", &references[1]},
                  {"m_Point", &record.point},
                  {"m_Normal", &record.normal},
                  {"m_MoveDirection", &record.moveDirection},
                  {"m_MoveLength", &record.moveLength},
                  {"m_Push", &push}};
    for (const auto& field : fields)
    {
        ScriptingFieldPtr found = ScriptingClassGetFieldFromName(klass, field.name);
        if (found == nullptr)
        {
            // One missing field gives up the whole object, so a script never receives a hit that
            // is only partly filled.
            LogError(FormatString("The script class ControllerColliderHit has no field %s", field.name).c_str());
            return nullptr;
        }
        found->SetValue(hit.Get(), field.value);
    }
    return hit;
}
}  // namespace

// The tests run from cheap to costly, with the walk up the hierarchy last. A result of eNONE lets
// the move pass through the shape.
physx::PxQueryHitType::Enum ControllerContactFilter::preFilter(const physx::PxFilterData& filterData,
                                                               const physx::PxShape* shape, const physx::PxRigidActor*,
                                                               physx::PxHitFlags&)
{
    if (shape == m_OwnShape)
        return physx::PxQueryHitType::eNONE;
    if (shape == nullptr)
        return physx::PxQueryHitType::eBLOCK;
    if (LayersIgnore(filterData, shape->getQueryFilterData()))
        return physx::PxQueryHitType::eNONE;
    // The character is reached through its own shape, so the hierarchy test is skipped while no
    // own shape is set.
    const Collider* own = m_OwnShape != nullptr ? ColliderOfShape(m_OwnShape) : nullptr;
    const Collider* other = ColliderOfShape(shape);
    if (own != nullptr && other != nullptr && IsPartOf(*other, own->GetGameObject()))
        return physx::PxQueryHitType::eNONE;
    return physx::PxQueryHitType::eBLOCK;
}

physx::PxQueryHitType::Enum ControllerContactFilter::postFilter(const physx::PxFilterData&, const physx::PxQueryHit&)
{
    return physx::PxQueryHitType::eBLOCK;
}

void ControllerHitReport::onShapeHit(const physx::PxControllerShapeHit& hit)
{
    Record(hit, ColliderOfShape(hit.shape));
}

void ControllerHitReport::onControllerHit(const physx::PxControllersHit& hit)
{
    // The other controller's user data is its character, which is itself the collider to report.
    Record(hit, static_cast<Collider*>(hit.other->getUserData()));
}

void ControllerHitReport::Record(const physx::PxControllerHit& hit, Collider* other)
{
    auto* moving = static_cast<CharacterController*>(hit.controller->getUserData());
    // Characters whose object has no handler for the message leave no records, so nothing is
    // gathered that would not be delivered.
    if (moving == nullptr || moving->GetGameObjectPtr() == nullptr ||
        !moving->GetGameObject().WillHandleMessage(kOnControllerColliderHit))
        return;
    m_Records.push_back(
        ControllerHitRecord{other,
                            Vector3f(static_cast<float>(hit.worldPos.x), static_cast<float>(hit.worldPos.y),
                                     static_cast<float>(hit.worldPos.z)),
                            FromKitVector(hit.worldNormal), FromKitVector(hit.dir), hit.length});
}

std::vector<ControllerHitRecord> ControllerHitReport::Take()
{
    std::vector<ControllerHitRecord> taken;
    // The swap empties the shared list before any handler runs. A handler that moves a character
    // again therefore gathers fresh records and does not disturb the ones being delivered.
    taken.swap(m_Records);
    return taken;
}

// True lets the two characters block each other, which is also the answer when an owner, the
// manager or a shape is missing.
bool ControllerFilterCallback::filter(const physx::PxController& a, const physx::PxController& b)
{
    const auto* first = static_cast<const CharacterController*>(a.getUserData());
    const auto* second = static_cast<const CharacterController*>(b.getUserData());
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (first == nullptr || second == nullptr || manager == nullptr)
        return true;
    const uint32_t layerA = first->GetGameObject().GetLayer();
    const uint32_t layerB = second->GetGameObject().GetLayer();
    const std::vector<uint32_t>& matrix = manager->GetLayerCollisionMatrix();
    // Each row is a bit mask of the layers it collides with: for layers 8 and 9, a clear bit 9 in
    // row 8 lets them pass. A layer outside the matrix skips this test.
    if (layerA < matrix.size() && layerB < 32 && !((matrix[layerA] >> layerB) & 1u))
        return false;
    const physx::PxShape* shapeA = ShapeOfController(a);
    const physx::PxShape* shapeB = ShapeOfController(b);
    if (shapeA == nullptr || shapeB == nullptr)
        return true;
    if (LayersIgnore(shapeA->getQueryFilterData(), shapeB->getQueryFilterData()))
        return false;
    // Either character may be the parent of the other, so both directions are checked.
    return !IsPartOf(*second, first->GetGameObject()) && !IsPartOf(*first, second->GetGameObject());
}

void CreateControllerManager()
{
    // Does nothing without a scene or when a manager already exists, so a second call cannot
    // replace a manager in use.
    if (gPhysicsScene != nullptr && gControllerManager == nullptr)
        gControllerManager = physx::PxCreateControllerManager(*gPhysicsScene);
}

void ReleaseControllerManager()
{
    if (gControllerManager == nullptr)
        return;
    // Releasing the manager destroys its controllers, so each owner drops its pointers first or it
    // would keep dangling ones. Counting down with the test before the decrement takes effect also
    // handles a count of zero.
    for (physx::PxU32 i = gControllerManager->getNbControllers(); i-- > 0;)
        if (auto* owner = static_cast<CharacterController*>(gControllerManager->getController(i)->getUserData()))
            owner->ForgetController();
    gControllerManager->release();
    gControllerManager = nullptr;
}

void RecreateControllerManager()
{
    if (gControllerManager == nullptr)
        return;
    // The new manager starts empty: the characters have forgotten their controllers and stay
    // without one until Create runs for them again.
    ReleaseControllerManager();
    CreateControllerManager();
}

template <class TransferFunction> void CharacterController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height", kMetaScriptVisible);
    transfer.Transfer(m_Radius, "m_Radius", kMetaScriptVisible);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", kMetaScriptVisible);
    transfer.Transfer(m_StepOffset, "m_StepOffset", kMetaScriptVisible);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", kMetaScriptVisible);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
    // Data stored before version 2 has its slope limit capped at 45 degrees: 60 becomes 45, while
    // 30 stays.
    if (transfer.IsVersionOlderThan(2))
        m_SlopeLimit = std::min(m_SlopeLimit, kDefaultSlopeLimit);
}

IMPLEMENT_OBJECT_TRANSFERS(CharacterController)

CharacterController::~CharacterController()
{
    // The destructor does not release the controller itself, so Cleanup or ForgetController must
    // have run before.
    MOXEL_ASSERT_MSG(m_Controller == nullptr, "a character controller is destroyed with its kit controller");
}

void CharacterController::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnAnimatorMoveBuiltin, &OnAnimatorMoveBuiltin,
                                              kOnAnimatorMoveBuiltin.parameterType);
}

// Resets the stored values alone and leaves an existing kit controller as it is, unlike
// SmartReset, whose setters resize it.
void CharacterController::Reset()
{
    m_MinMoveDistance = kDefaultMinMoveDistance;
    m_SkinWidth = kDefaultSkinWidth;
    m_SlopeLimit = kDefaultSlopeLimit;
    m_StepOffset = kDefaultStepOffset;
    m_Height = kDefaultHeight;
    m_Radius = kDefaultRadius;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void CharacterController::SmartReset()
{
    AABB bounds;
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && CalculateRendererLocalBounds(*gameObject, bounds))
    {
        // Centre plus extent is the distance from the local origin to the far side of the bounds.
        // With a centre of 0.5 and an extent of 1 on Y, the height is 2 * 1.5 = 3.
        SetRadius(std::max(bounds.center.x + bounds.extents.x, bounds.center.z + bounds.extents.z));
        SetHeight(2.0f * (bounds.center.y + bounds.extents.y));
        return;
    }
    SetRadius(kSmartResetRadius);
    SetHeight(kSmartResetHeight);
}

void CharacterController::AwakeFromLoad(int awakeMode)
{
    // The controller is built before the base class continues, so the base already finds the
    // shape. An inactive object gets none here.
    if (GetGameObjectPtr() != nullptr && GetGameObject().IsActive())
        Create(nullptr);
    Collider::AwakeFromLoad(awakeMode);
}

void CharacterController::SetIsTrigger(bool isTrigger)
{
    if (isTrigger)
        LogError("A Character Controller cannot be a trigger.", 0, GetInstanceID());
    // The base receives false whatever was asked for, so the character stays solid after the
    // error.
    Collider::SetIsTrigger(false);
}

// With radius 0.5, height 2 and scale (1, 2, 1), the full height is 4 and the results are radius
// 0.5 and height 4 - 1 = 3. The X and Z scales affect only the radius.
void CharacterController::GetScaledDimensions(float& radius, float& height) const
{
    const Transform* transform = GetTransformPtr();
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
    const float r = m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    const float h = std::max(std::fabs(m_Height * scale.y), kSmallestDimension);
    // A height below twice the radius would turn negative here; the floor leaves a near sphere.
    height = std::max(h - 2.0f * r, kSmallestDimension);
    radius = std::max(r, kSmallestDimension);
}

AABB CharacterController::GetBounds()
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    float radius = 0.0f, height = 0.0f;
    GetScaledDimensions(radius, height);
    // The capsule never turns, so no rotation enters the extents. Half the cylinder plus one cap
    // gives the Y extent: radius 0.5 and height 3 give 2.
    return AABB{GetTransformPtr()->TransformPoint(m_Center), Vector3f(radius, radius + height * 0.5f, radius)};
}

// No check returns early, so one call logs every problem it finds. A negative slope limit also
// gives false, although Create itself goes on with zero.
bool CharacterController::CheckValidity() const
{
    bool valid = true;
    if (m_SlopeLimit > kLargestSlopeLimit)
    {
        LogError("Slope Limit must be smaller than 90 degrees.", 0, GetInstanceID());
        valid = false;
    }
    if (m_SlopeLimit < 0.0f)
    {
        LogWarning("Slope Limit should be positive or zero, clamping to zero.", 0, GetInstanceID());
        valid = false;
    }
    if (m_SkinWidth <= 0.0f)
    {
        LogError("Skin Width must be positive.", 0, GetInstanceID());
        valid = false;
    }
    if (m_StepOffset <= 0.0f)
    {
        LogError("Step Offset must be positive.", 0, GetInstanceID());
        valid = false;
    }
    float radius = 0.0f, height = 0.0f;
    GetScaledDimensions(radius, height);
    // The limit is the full height with both caps: height 3 and radius 0.5 allow a step of up to
    // 4.
    if (m_StepOffset > height + 2.0f * radius)
    {
        LogError(FormatString("Step Offset must be less or equal to %g + %g * 2", height, radius).c_str(), 0,
                 GetInstanceID());
        valid = false;
    }
    return valid;
}

// Fills a description from the stored values, drops the old controller and builds a new one. The
// kit takes the slope limit as a cosine, so 0 degrees becomes 1 and 45 about 0.707, and angles
// past 90 are held at 0.
void CharacterController::Create(Rigidbody*)
{
    const Transform* transform = GetTransformPtr();
    physx::PxCapsuleControllerDesc desc;
    const Vector3f centre = transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
    desc.position = physx::PxExtendedVec3(centre.x, centre.y, centre.z);
    desc.upDirection = physx::PxVec3(0.0f, 1.0f, 0.0f);
    // A negative limit counts as zero, as its warning says.
    desc.slopeLimit = std::max(std::cos(std::max(m_SlopeLimit, 0.0f) / 360.0f * 2.0f * kPI), 0.0f);
    desc.invisibleWallHeight = 0.0f;
    desc.maxJumpHeight = 0.0f;
    desc.contactOffset = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.density = kDensity;
    desc.scaleCoeff = kScaleCoefficient;
    desc.volumeGrowth = kVolumeGrowth;
    desc.reportCallback = &gControllerHitReport;
    desc.nonWalkableMode = physx::PxControllerNonWalkableMode::ePREVENT_CLIMBING;
    // The first material of the SDK serves every character. If there is none, the pointer stays
    // null and the description fails its validity check.
    physx::PxMaterial* material = nullptr;
    if (gPhysicsSDK != nullptr)
        gPhysicsSDK->getMaterials(&material, 1, 0);
    desc.material = material;
    // The shared callbacks receive only kit controllers and find the character through this
    // pointer.
    desc.userData = this;
    GetScaledDimensions(desc.radius, desc.height);
    desc.climbingMode = physx::PxCapsuleClimbingMode::eCONSTRAINED;

    // The old controller goes before the new description is checked, so invalid values leave the
    // character with none rather than with an outdated one.
    if (m_Controller != nullptr)
    {
        m_Controller->release();
        m_Controller = nullptr;
    }
    m_Shape = nullptr;
    m_ContactFilter.m_OwnShape = nullptr;
    // Zero marks that no move has been made, so the first move after a rebuild passes an elapsed
    // time of 0.
    m_LastMoveTime = 0.0;
    if (!desc.isValid())
    {
        // CheckValidity logs the causes it knows and then returns false; the general message
        // appears only when it found none.
        if (CheckValidity())
            LogError("Uncaught error", 0, GetInstanceID());
        return;
    }
    if (gControllerManager == nullptr)
        return;
    m_Controller = static_cast<physx::PxCapsuleController*>(gControllerManager->createController(desc));
    if (m_Controller == nullptr)
        return;
    m_Shape = ShapeOfController(*m_Controller);
    // The filters and the hit report find the collider through the shape, so this must be set
    // before the first move.
    m_Shape->userData = this;
    UpdateLayer();
    // The new shape knows nothing of an earlier SetDetectCollisions, so the stored choice is
    // applied again.
    SetShapeCollisionsDisabled(!m_DetectCollisions);
    m_ContactFilter.m_OwnShape = m_Shape;
}

void CharacterController::Cleanup()
{
    if (m_Controller != nullptr)
        m_Controller->release();
    m_Controller = nullptr;
    m_Shape = nullptr;
    m_ContactFilter.m_OwnShape = nullptr;
}

// Drops the pointers without releasing the controller, because the manager that calls this is
// about to destroy it; a release here as well would free it twice.
void CharacterController::ForgetController()
{
    m_Controller = nullptr;
    m_Shape = nullptr;
    m_ContactFilter.m_OwnShape = nullptr;
}

void CharacterController::SetDetectCollisions(bool detect)
{
    // Kept in a member so that the choice survives a rebuild of the controller.
    m_DetectCollisions = detect;
    SetShapeCollisionsDisabled(!detect);
}

void CharacterController::Resize()
{
    if (m_Controller == nullptr)
        return;
    float radius = 0.0f, height = 0.0f;
    // Radius and height are always set together, because the kit's height depends on the radius.
    GetScaledDimensions(radius, height);
    m_Controller->setRadius(radius);
    m_Controller->setHeight(height);
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    Resize();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    Resize();
}

void CharacterController::ScaleChanged() { Resize(); }

void CharacterController::TransformChanged(uint32_t mask)
{
    // A move that places the transform ends up here too. Without the flag it would teleport the
    // controller and clear the vertical speed on each move.
    if (m_Controller == nullptr || m_PlacingTransform)
        return;
    if (mask & kTransformScale)
        Resize();
    if (mask & kTransformPosition)
    {
        const Vector3f centre = GetTransformPtr()->TransformPoint(m_Center);
        m_Controller->setPosition(physx::PxExtendedVec3(centre.x, centre.y, centre.z));
        // A position set from outside is a teleport, so speed gathered while falling does not
        // carry over.
        m_VerticalSpeed = 0.0f;
    }
}

bool CharacterController::DeliverHits()
{
    // The earlier setting is saved and put back on both ways out, so a move made inside a handler
    // does not lift the protection of the outer one.
    const bool previous = GetDisableImmediateDestruction();
    SetDisableImmediateDestruction(true);
    const std::vector<ControllerHitRecord> records = gControllerHitReport.Take();
    for (const ControllerHitRecord& record : records)
    {
        ScriptingObjectRef hit = ConvertHitToScripting(*this, record);
        MessageData data = MessageData::ForScriptingObject(hit.Get());
        SendMessageAny(kOnControllerColliderHit, data);
        // A handler may have removed or disabled the controller through Cleanup. The remaining
        // hits are then dropped and the caller must not touch the controller.
        if (m_Controller == nullptr)
        {
            SetDisableImmediateDestruction(previous);
            return false;
        }
    }
    SetDisableImmediateDestruction(previous);
    return true;
}

// Returns the kit's collision flags, or 0 without a controller. Scripts run in the middle of this
// method, so state read before DeliverHits may have changed after it.
int CharacterController::Move(const Vector3f& displacement)
{
    if (m_Controller == nullptr)
        return 0;
    // Makes the kit look up the surrounding geometry afresh instead of using what it cached for
    // the previous move.
    m_Controller->invalidateCache();
    // The filters keep a pointer to this copy, so it must outlive the call to move.
    const physx::PxFilterData data = m_Shape->getQueryFilterData();
    physx::PxControllerFilters filters(&data, &m_ContactFilter, &gControllerFilterCallback);
    filters.mFilterFlags = kMoveQueryFlags;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    const double now = manager != nullptr ? manager->GetSimulatedTime() : 0.0;
    // Moves at simulated times 2.00 and 2.02 hand the kit 0.02 seconds.
    m_LastElapsedTime = m_LastMoveTime > 0.0 ? static_cast<float>(now - m_LastMoveTime) : 0.0f;
    m_LastMoveTime = now;
    const physx::PxControllerCollisionFlags flags =
        m_Controller->move(ToKitVector(displacement), m_MinMoveDistance, m_LastElapsedTime, filters, nullptr);
    // False means the controller is gone, and reading its position below would go through a null
    // pointer.
    if (!DeliverHits())
        return flags;
    // Landing ends the fall; otherwise gravity would keep adding speed while the character stands.
    // An upward speed is kept.
    if ((flags & physx::PxControllerCollisionFlag::eCOLLISION_DOWN) && m_VerticalSpeed < 0.0f)
        m_VerticalSpeed = 0.0f;
    const physx::PxExtendedVec3& position = m_Controller->getPosition();
    if (Transform* transform = GetTransformPtr())
    {
        m_PlacingTransform = true;
        // The kit reports the capsule's centre, so the local centre is passed along to place the
        // transform's origin and not the centre there.
        transform->SetPositionWithLocalOffset(
            Vector3f(static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.z)),
            m_Center);
        m_PlacingTransform = false;
    }
    return flags;
}

void CharacterController::ApplyRootMotion(AnimatorMoveRecord& motion)
{
    // A disabled character returns before the record is marked as consumed.
    if (!GetEnabled())
        return;
    const float inverse = PhysicsManager::GetInverseDeltaTime();
    // An inverse of zero gives a time step of zero, so neither gravity nor the fall adds anything.
    const float dt = inverse > 0.0f ? 1.0f / inverse : 0.0f;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    m_VerticalSpeed += dt * (manager != nullptr ? manager->GetGravity().y : 0.0f);
    const float weight = std::clamp(motion.gravityWeight, 0.0f, 1.0f);
    Vector3f displacement = motion.deltaPosition;
    // Blends the fall with the animation's own vertical motion. From rest, with dt 0.02 and
    // gravity -9.81, the speed becomes -0.1962; weight 1 moves Y by -0.003924 and weight 0 keeps
    // the animated value. The speed grows whatever the weight.
    displacement.y = dt * m_VerticalSpeed * weight + motion.deltaPosition.y * (1.0f - weight);
    Move(displacement);
    // The transform is fetched after the move because handlers have run in between. The rotation
    // is set directly and needs no sweep, since the capsule stays upright.
    if (Transform* transform = GetTransformPtr())
        transform->SetRotation(motion.targetRotation);
    motion.consumed = true;
}
