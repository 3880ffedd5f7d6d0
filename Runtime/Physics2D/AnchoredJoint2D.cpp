// AnchoredJoint2D: the anchors' stored form, their check and their scaling.
#include "Runtime/Physics2D/AnchoredJoint2D.h"

#include <box2d/box2d.h>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Joint2DTransfer.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Multiplies per axis and drops the z scale: anchor (0.5, 2) under world scale (2, -1, 5) gives
// (1, -2), so a negative scale mirrors the anchor. A null object or one without a transform counts
// as scale 1.
b2Vec2 Scaled(const Vector2f& anchor, const Moxel::GameObject* gameObject)
{
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
    return b2Vec2(anchor.x * scale.x, anchor.y * scale.y);
}
}  // namespace

IMPLEMENT_OBJECT_TRANSFERS(AnchoredJoint2D)

void AnchoredJoint2D::Reset()
{
    Super::Reset();
    // Written directly, not through the setters, so ChangeSetting does not run here.
    m_Anchor = m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

void AnchoredJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Anchor = Physics2DLimits::FiniteOrZero(m_Anchor);
    m_ConnectedAnchor = Physics2DLimits::FiniteOrZero(m_ConnectedAnchor);
}

// The scale is read afresh on each call and m_Anchor stays unscaled, so repeated calls never
// compound it.
b2Vec2 AnchoredJoint2D::GetScaledAnchor() const { return Scaled(m_Anchor, GetGameObjectPtr()); }

b2Vec2 AnchoredJoint2D::GetScaledConnectedAnchor() const
{
    // With a connected body scaled (2, 2), anchor (3, 1) becomes (6, 2); with none it stays (3,
    // 1), whatever this object's own scale.
    const Rigidbody2D* connected = GetConnectedRigidbody();
    return connected != nullptr ? Scaled(m_ConnectedAnchor, connected->GetGameObjectPtr())
                                : b2Vec2(m_ConnectedAnchor.x, m_ConnectedAnchor.y);
}
