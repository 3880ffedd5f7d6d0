// MoxelEngine.Collider2D: the base of the 2D colliders, with the rigid body
// it belongs to.
#pragma once

#include "Managed/Engine/Component.h"

namespace MoxelEngine
{
class Rigidbody2D;

class Collider2D : public Component
{
public:
    // The 2D rigid body on this game object or the nearest parent; null when none.
    ostrac::Ref<Rigidbody2D> attachedRigidbody() const;
};
}  // namespace MoxelEngine
