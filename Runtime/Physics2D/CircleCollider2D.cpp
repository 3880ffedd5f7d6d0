// The 2D circle's shape and stored values.
#include "Runtime/Physics2D/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2DTransfer.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Renderers/RendererLocalBounds.h"

// Keeps a radius and builds one circle fixture from it, with its centre placed by the base class's
// matrix and its radius scaled separately. SetRadius stores the value and asks the base for a
// rebuild, which comes back through CreateShapes; loading and SmartReset only store. Version 1
// data held the offset here as m_Center, and Transfer moves it into the base class's field.
template <class TransferFunction>
void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(m_Radius);
    if (transfer.IsVersionOlderThan(2))
    {
        Vector2f offset = GetOffset();
        transfer.Transfer(offset, "m_Center", kMetaCompoundMathType);
        SetOffsetValue(offset);
    }
}

IMPLEMENT_OBJECT_TRANSFERS(CircleCollider2D)

void CircleCollider2D::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
}

void CircleCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Radius = Physics2DLimits::Clamp(m_Radius, kSmallestRadius, kLargestRadius);
}

// The radius is stored as given and only the scaled radius is clamped on building: after
// SetRadius(0), GetRadius returns 0 while the fixture gets 0.0001.
void CircleCollider2D::SetRadius(float radius)
{
    if (!std::isfinite(radius))
    {
        LogError("CircleCollider2D: the radius must be finite", 0, GetInstanceID());
        return;
    }
    m_Radius = radius;
    RecreateShapes(true, nullptr);
}

void CircleCollider2D::CreateShapes(const Rigidbody2D* excluded)
{
    if (!IsActiveInHierarchy())
        return;
    const BodyMatrix placement = ComputeBodyMatrix(excluded);
    const Vector2f centre = ToBody(placement.matrix, GetOffset());
    const Vector3f scale = GetGameObject().QueryTransform()->GetWorldScaleLossy();
    // A circle cannot become an ellipse, so the larger absolute scale wins: radius 0.5 under scale
    // (2, -3) gives 1.5. The absolute value keeps a mirrored transform from making the radius
    // negative.
    const float radius = Physics2DLimits::Clamp(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.y)),
                                                kSmallestRadius, kLargestRadius);
    // A NaN centre would put a NaN box into the library's broadphase tree.
    if (!Physics2DLimits::IsFinite(centre.x, centre.y) || !std::isfinite(scale.x) || !std::isfinite(scale.y))
        return;
    b2CircleShape circle;
    circle.m_p.Set(centre.x, centre.y);
    circle.m_radius = radius;
    const b2Shape* shapes[] = {&circle};
    AddFixtures(placement, shapes, 1);
}

void CircleCollider2D::SmartReset()
{
    Super::SmartReset();
    AABB bounds;
    if (!CalculateRendererLocalBounds(GetGameObject(), bounds))
        return;
    // The larger half extent spans the longer side: extents (0.5, 2) give radius 2. The corners of
    // the bounds may still lie slightly outside the circle.
    m_Radius = Physics2DLimits::Clamp(std::max(bounds.extents.x, bounds.extents.y), kSmallestRadius, kLargestRadius);
    SetOffsetValue(Vector2f(bounds.center.x, bounds.center.y));
}
