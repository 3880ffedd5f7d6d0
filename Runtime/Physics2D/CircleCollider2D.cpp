// The 2D circle's fixture and stored values.
#include "Runtime/Physics2D/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Collider2DTransfer.h"

void CircleCollider2D::SetRadius(float radius)
{
    m_Radius = radius;
    SetShapeOutOfDate();
}

void CircleCollider2D::CreateShape(b2Body& body, const Vector2f& offset, const Vector2f& scale) const
{
    const float radius = std::fabs(m_Radius) * std::max(scale.x, scale.y);
    if (!(radius >= b2_linearSlop))
        return;
    b2CircleShape circle;
    circle.m_p.Set(offset.x, offset.y);
    circle.m_radius = radius;
    body.CreateFixture(&circle, 0.0f);
}

template <class TransferFunction>
void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Radius);
}

IMPLEMENT_OBJECT_TRANSFERS(CircleCollider2D)
