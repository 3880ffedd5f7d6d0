// What the 3D and 2D hit records share: the collider's body, and the
// transform a hit stands for (the live body's, else the live collider's).
#pragma once

#include "Managed/Engine/Component.h"
#include "Managed/Engine/Transform.h"

namespace MoxelEngine
{
// Null for a null or destroyed collider, else its attached body.
template <class ColliderType>
auto AttachedBodyOf(ColliderType* collider) -> decltype(collider->attachedRigidbody())
{
    if (!Object::Exists(collider))
        return nullptr;
    return collider->attachedRigidbody();
}

inline ostrac::Ref<Transform> TransformOfHit(Component* body, Component* collider)
{
    if (Object::Exists(body))
        return body->transform();
    if (Object::Exists(collider))
        return collider->transform();
    return nullptr;
}
}  // namespace MoxelEngine
