// The box collider's shape and stored values.
#include "Runtime/Physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics/ColliderTransfer.h"

void BoxCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    SetShapeOutOfDate();
}

void BoxCollider::SetSize(const Vector3f& size)
{
    m_Size = size;
    SetShapeOutOfDate();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3f& scale) const
{
    const Vector3f halfSize = Scale(m_Size, scale) * 0.5f;
    return std::make_unique<btBoxShape>(btVector3(std::fabs(halfSize.x), std::fabs(halfSize.y), std::fabs(halfSize.z)));
}

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Size);
    TRANSFER(m_Center);
}

IMPLEMENT_OBJECT_TRANSFERS(BoxCollider)
