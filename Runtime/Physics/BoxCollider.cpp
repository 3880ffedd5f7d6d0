// The box collider's geometry, pose and stored values.
#include "Runtime/Physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/ColliderTransfer.h"
#include "Runtime/Physics/PrimitiveColliderSupport.h"
#include "Runtime/Renderers/RendererLocalBounds.h"

namespace
{
// Keeps a physics box shape in step with a size and centre stored in the object's local space.
// World scale goes into the half extents, while position and rotation form the shape's pose. The
// setters store a value and then push it to the shape if there is one; loading writes the fields
// directly, so AwakeFromLoad pushes them afterwards.
constexpr int kBoxVersion = 2;
}  // namespace

Vector3f BoxCollider::GetScaledHalfExtents(const Vector3f& extraScale) const
{
    // A mirrored scale gives negative values, hence the absolute value: scale -2 with size 3 gives
    // -3 and then 3. The minimum keeps a flat box from reaching zero thickness.
    const Vector3f scaled = Scale(Scale(GetWorldScale(), extraScale), m_Size) * 0.5f;
    return Vector3f(std::max(std::fabs(scaled.x), kMinimumHalfExtent),
                    std::max(std::fabs(scaled.y), kMinimumHalfExtent),
                    std::max(std::fabs(scaled.z), kMinimumHalfExtent));
}

void BoxCollider::Create(Rigidbody* ignore)
{
    if (m_Shape != nullptr)
        Cleanup();
    const Vector3f half = GetScaledHalfExtents(kNoExtraScale);
    CreateActor(physx::PxBoxGeometry(physx::PxVec3(half.x, half.y, half.z)), ignore);
}

void BoxCollider::ScaleChanged()
{
    physx::PxBoxGeometry box;
    // getBoxGeometry fills a copy and fails if the shape is not a box, so the change takes effect
    // only through setGeometry.
    if (m_Shape == nullptr || !m_Shape->getBoxGeometry(box))
        return;
    const Vector3f half = GetScaledHalfExtents(kNoExtraScale);
    box.halfExtents = physx::PxVec3(half.x, half.y, half.z);
    m_Shape->setGeometry(box);
}

void BoxCollider::SetSize(const Vector3f& size)
{
    // An unchanged size does not return early: AwakeFromLoad passes m_Size itself to bring the
    // shape up to date.
    if (size != m_Size)
        m_Size = size;
    if (m_Shape == nullptr)
        return;
    ScaleChanged();
    RefreshRigidbodyMass();
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    if (center != m_Center)
        m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kGeometryChanged | kPositionChanged | kRotationChanged);
}

ShapePose BoxCollider::CalculateShapeMatrix(const Transform& transform) const
{
    return ShapePose{transform.TransformPoint(m_Center), transform.GetRotation()};
}

void BoxCollider::TransformChanged(uint32_t mask) { FollowTransform(mask, kScaleChanged | kGeometryChanged); }

void BoxCollider::AwakeFromLoad(int awakeMode)
{
    if (m_Shape != nullptr)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Collider::AwakeFromLoad(awakeMode);
}

void BoxCollider::SmartReset()
{
    Super::SmartReset();
    AABB bounds;
    if (CalculateRendererLocalBounds(GetGameObject(), bounds))
    {
        // Extents are half sizes, so 0.5 becomes a size of 1. Without renderer bounds, the
        // fallback is a unit cube at the origin.
        SetSize(bounds.extents * 2.0f);
        SetCenter(bounds.center);
        return;
    }
    SetSize(Vector3f(1.0f, 1.0f, 1.0f));
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kBoxVersion);
    if constexpr (TransferFunction::kIsReading)
    {
        if (StoredVersionBefore(transfer, kBoxVersion))
        {
            // Data from before version 2 holds half extents: a stored 0.5 becomes a size of 1.
            // This branch reads both fields itself and returns, so the current layout below is not
            // read as well.
            Vector3f extents = m_Size * 0.5f;
            transfer.Transfer(extents, "m_Extents");
            m_Size = extents * 2.0f;
            TRANSFER(m_Center);
            return;
        }
    }
    TRANSFER_WITH_FLAGS(m_Size, kMetaScriptVisible);
    TRANSFER(m_Center);
}

IMPLEMENT_OBJECT_TRANSFERS(BoxCollider)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(BoxCollider);
