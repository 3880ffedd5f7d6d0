// The 2D box's fixture and stored values.
#include "Runtime/Physics2D/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Collider2DTransfer.h"

void BoxCollider2D::SetSize(const Vector2f& size)
{
    m_Size = size;
    SetShapeOutOfDate();
}

void BoxCollider2D::CreateShape(b2Body& body, const Vector2f& offset, const Vector2f& scale) const
{
    const float halfWidth = std::fabs(m_Size.x * scale.x) * 0.5f;
    const float halfHeight = std::fabs(m_Size.y * scale.y) * 0.5f;
    // Box2D cannot hold a polygon thinner than its linear tolerance.
    if (halfWidth < b2_linearSlop || halfHeight < b2_linearSlop)
        return;
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight, b2Vec2(offset.x, offset.y), 0.0f);
    body.CreateFixture(&box, 0.0f);
}

template <class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Size);
}

IMPLEMENT_OBJECT_TRANSFERS(BoxCollider2D)
