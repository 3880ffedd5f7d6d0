// The sphere collider's shape and stored values.
#include "Runtime/Physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics/ColliderTransfer.h"

void SphereCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    SetShapeOutOfDate();
}

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    SetShapeOutOfDate();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3f& scale) const
{
    const float largestScale = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::fabs(m_Radius) * largestScale);
}

template <class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Radius);
    TRANSFER(m_Center);
}

IMPLEMENT_OBJECT_TRANSFERS(SphereCollider)
