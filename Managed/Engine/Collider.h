// MoxelEngine.Collider: the base of the 3D colliders, with its switch,
// trigger flag, world bounds and the rigid body it belongs to.
#pragma once

#include "Managed/Engine/Bounds.h"
#include "Managed/Engine/Component.h"

namespace MoxelEngine
{
class Rigidbody;

class Collider : public Component
{
public:
    bool enabled() const;
    void set_enabled(bool value);
    // The rigid body on this game object or the nearest parent; null when none.
    ostrac::Ref<Rigidbody> attachedRigidbody() const;
    void set_isTrigger(bool value);
    // World space.
    Bounds bounds() const;
};
}  // namespace MoxelEngine
