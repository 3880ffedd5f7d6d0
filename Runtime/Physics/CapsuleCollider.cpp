// The capsule collider's geometry, axis, pose, bounds and stored values.
#include "Runtime/Physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/ColliderTransfer.h"
#include "Runtime/Physics/PrimitiveColliderSupport.h"
#include "Runtime/Renderers/RendererLocalBounds.h"

namespace
{
// SmartReset uses this radius and height only when it finds no renderer bounds, but the direction
// in both cases. A height of 1 equals twice the radius, so practically no cylinder is left between
// the caps.
constexpr float kDefaultCapsuleRadius = 0.5f;
constexpr float kDefaultCapsuleHeight = 1.0f;
constexpr int kDefaultCapsuleDirection = 1;

float AxisComponent(const Vector3f& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
}  // namespace

// The radius follows the larger scale across the axis and the height follows the scale along it.
// With axis Y, radius 0.5, height 2 and scale (1, 3, 2), r is 1, the length is 6 - 2 = 4 and the
// half height is 2.
physx::PxCapsuleGeometry CapsuleCollider::GetScaledRadiusAndLength(const Vector3f& extraScale) const
{
    const int axis = CapsuleAxisOf(m_Direction);
    const Vector3f t = Scale(GetWorldScale(), extraScale);
    // The modulo picks the two axes other than the capsule's own: for axis 1 they are 2 and 0. The
    // absolute values keep a mirrored scale from making the radius negative.
    const float r =
        m_Radius * std::max(std::fabs(AxisComponent(t, (axis + 1) % 3)), std::fabs(AxisComponent(t, (axis + 2) % 3)));
    // The kit measures only the part between the caps, so both caps come off the height. When they
    // are taller than the height the result is negative, and the clamp below leaves almost a
    // sphere of radius r.
    const float length = std::max(std::fabs(m_Height * AxisComponent(t, axis)), kMinimumRadiusOrLength) - 2.0f * r;
    return physx::PxCapsuleGeometry(std::max(r, kMinimumRadiusOrLength),
                                    std::max(length, kMinimumRadiusOrLength) * 0.5f);
}

ShapePose CapsuleCollider::CalculateShapeMatrix(const Transform& transform) const
{
    // The axis rotation stands on the right, so it turns the capsule in local space before the
    // transform's rotation applies.
    return ShapePose{transform.TransformPoint(m_Center), transform.GetRotation() * CapsuleAxisRotation(m_Direction)};
}

ShapePose CapsuleCollider::GetWorldMatrix() const
{
    const Transform* transform = GetTransformPtr();
    return transform != nullptr ? CalculateShapeMatrix(*transform)
                                : ShapePose{m_Center, CapsuleAxisRotation(m_Direction)};
}

void CapsuleCollider::Create(Rigidbody* ignore)
{
    // The old shape goes first, so a repeated call replaces it.
    if (m_Shape != nullptr)
        Cleanup();
    CreateActor(GetScaledRadiusAndLength(kNoExtraScale), ignore);
}

void CapsuleCollider::ScaleChanged()
{
    physx::PxCapsuleGeometry capsule;
    if (m_Shape == nullptr || !m_Shape->getCapsuleGeometry(capsule))
        return;
    // Both dimensions are recomputed from the stored values, not from the shape's current ones, so
    // repeated scale changes do not add up.
    const physx::PxCapsuleGeometry scaled = GetScaledRadiusAndLength(kNoExtraScale);
    capsule.radius = scaled.radius;
    capsule.halfHeight = scaled.halfHeight;
    m_Shape->setGeometry(capsule);
}

void CapsuleCollider::SetRadius(float radius)
{
    // Only the store depends on a change; the shape is updated even for an equal value, which
    // AwakeFromLoad relies on when it passes the members themselves.
    if (radius != m_Radius)
        m_Radius = radius;
    physx::PxCapsuleGeometry capsule;
    if (m_Shape == nullptr || !m_Shape->getCapsuleGeometry(capsule))
        return;
    capsule.radius = GetScaledRadiusAndLength(kNoExtraScale).radius;
    m_Shape->setGeometry(capsule);
    RefreshRigidbodyMass();
}

void CapsuleCollider::SetHeight(float height)
{
    if (height != m_Height)
        m_Height = height;
    physx::PxCapsuleGeometry capsule;
    if (m_Shape == nullptr || !m_Shape->getCapsuleGeometry(capsule))
        return;
    capsule.halfHeight = GetScaledRadiusAndLength(kNoExtraScale).halfHeight;
    m_Shape->setGeometry(capsule);
    RefreshRigidbodyMass();
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    if (center != m_Center)
        m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kGeometryChanged | kPositionChanged | kRotationChanged);
}

void CapsuleCollider::TransformChanged(uint32_t mask) { FollowTransform(mask, kScaleChanged | kGeometryChanged); }

// The box is a sphere of the radius swept along the turned half segment. With radius 1, half
// height 2 and the axis turned onto world X, the extents are (3, 1, 1).
AABB CapsuleCollider::GetBounds()
{
    physx::PxCapsuleGeometry capsule;
    const Transform* transform = GetTransformPtr();
    if (m_Shape == nullptr || transform == nullptr || !m_Shape->getCapsuleGeometry(capsule))
        return Collider::GetBounds();
    Vector3f along(0.0f, 0.0f, 0.0f);
    const int axis = CapsuleAxisOf(m_Direction);
    (axis == 0 ? along.x : (axis == 1 ? along.y : along.z)) = capsule.halfHeight;
    const Vector3f world = transform->TransformDirection(along);
    const float r = capsule.radius;
    return AABB{transform->TransformPoint(m_Center),
                Vector3f(r + std::fabs(world.x), r + std::fabs(world.y), r + std::fabs(world.z))};
}

void CapsuleCollider::CheckConsistency()
{
    Super::CheckConsistency();
    m_Direction = CapsuleAxisOf(m_Direction);
}

void CapsuleCollider::AwakeFromLoad(int awakeMode)
{
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        TransformChanged(kGeometryChanged);
    }
    Collider::AwakeFromLoad(awakeMode);
}

void CapsuleCollider::SmartReset()
{
    Super::SmartReset();
    AABB bounds;
    const bool found = CalculateRendererLocalBounds(GetGameObject(), bounds);
    // Extents are half sizes, so they serve as the radius directly and are doubled for the height:
    // extents (0.4, 0.9, 0.3) give radius 0.4 and height 1.8.
    SetRadius(found ? std::max(bounds.extents.x, bounds.extents.z) : kDefaultCapsuleRadius);
    SetHeight(found ? 2.0f * bounds.extents.y : kDefaultCapsuleHeight);
    SetCenter(found ? bounds.center : Vector3f(0.0f, 0.0f, 0.0f));
    m_Direction = kDefaultCapsuleDirection;
    if (found)
        TransformChanged(kGeometryChanged);
}

template <class TransferFunction> void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER_WITH_FLAGS(m_Radius, kMetaScriptVisible);
    TRANSFER_WITH_FLAGS(m_Height, kMetaScriptVisible);
    TRANSFER(m_Direction);
    TRANSFER(m_Center);
}

IMPLEMENT_OBJECT_TRANSFERS(CapsuleCollider)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(CapsuleCollider);
