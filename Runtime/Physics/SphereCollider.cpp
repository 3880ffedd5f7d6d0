// The sphere collider's geometry, pose, bounds and stored values.
#include "Runtime/Physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/ColliderTransfer.h"
#include "Runtime/Physics/PrimitiveColliderSupport.h"
#include "Runtime/Renderers/RendererLocalBounds.h"

namespace
{
// Turns a local centre and radius into a kit sphere shape. Radius and scale changes both end in
// ScaleChanged, which rewrites the live shape's geometry, while a new centre goes through
// TransformChanged. Without a shape the setters only store, and Create reads the radius when it
// builds one.
constexpr int kSphereVersion = 2;
constexpr float kDefaultSphereRadius = 0.5f;
}  // namespace

float SphereCollider::GetScaledRadius(const Vector3f& extraScale) const
{
    // Takes the largest absolute scale component, so the sphere stays round: radius 0.5 at scale
    // (1, -3, 2) gives 1.5. The floor keeps a zero radius or scale from reaching the kit.
    const Vector3f scale = Scale(GetWorldScale(), extraScale);
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return std::max(std::fabs(m_Radius * largest), kMinimumRadiusOrLength);
}

Vector3f SphereCollider::GetWorldCenter() const
{
    const Transform* transform = GetTransformPtr();
    return transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
}

void SphereCollider::Create(Rigidbody* ignore)
{
    if (m_Shape != nullptr)
        Cleanup();
    CreateActor(physx::PxSphereGeometry(GetScaledRadius(kNoExtraScale)), ignore);
}

void SphereCollider::ScaleChanged()
{
    physx::PxSphereGeometry sphere;
    if (m_Shape == nullptr || !m_Shape->getSphereGeometry(sphere))
        return;
    sphere.radius = GetScaledRadius(kNoExtraScale);
    m_Shape->setGeometry(sphere);
}

void SphereCollider::SetRadius(float radius)
{
    if (radius != m_Radius)
        m_Radius = radius;
    // From here on the shape is updated even for an unchanged radius. AwakeFromLoad needs that,
    // because it passes in the field itself.
    if (m_Shape == nullptr)
        return;
    ScaleChanged();
    RefreshRigidbodyMass();
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    if (center != m_Center)
        m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kGeometryChanged | kPositionChanged | kRotationChanged);
}

ShapePose SphereCollider::CalculateShapeMatrix(const Transform& transform) const
{
    return ShapePose{transform.TransformPoint(m_Center), transform.GetRotation()};
}

void SphereCollider::TransformChanged(uint32_t mask) { FollowTransform(mask, kScaleChanged | kGeometryChanged); }

AABB SphereCollider::GetBounds()
{
    physx::PxSphereGeometry sphere;
    if (m_Shape == nullptr || !m_Shape->getSphereGeometry(sphere))
        return Collider::GetBounds();
    // The kit's radius already includes the scale, so only the centre goes through the transform.
    return AABB{GetWorldCenter(), Vector3f(sphere.radius, sphere.radius, sphere.radius)};
}

void SphereCollider::AwakeFromLoad(int awakeMode)
{
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Collider::AwakeFromLoad(awakeMode);
}

void SphereCollider::SmartReset()
{
    Super::SmartReset();
    AABB bounds;
    if (CalculateRendererLocalBounds(GetGameObject(), bounds))
    {
        // The extents are half sizes, so the longest one becomes the radius: (0.5, 1, 0.2) gives
        // 1.
        SetRadius(std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z}));
        SetCenter(bounds.center);
        return;
    }
    SetRadius(kDefaultSphereRadius);
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

template <class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSphereVersion);
    TRANSFER_WITH_FLAGS(m_Radius, kMetaScriptVisible);
    TRANSFER(m_Center);
}

IMPLEMENT_OBJECT_TRANSFERS(SphereCollider)
