// MoxelEngine.Collider: the base of the 3D colliders, with its switch,
// trigger flag, world bounds and the rigid body it belongs to.
#pragma once

#include "Managed/Engine/Bounds.h"
#include "Managed/Engine/Component.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Runtime/InternalCalls/ColliderCalls.h"

namespace MoxelEngine
{
class Rigidbody;

class Collider : public Component
{
public:
    MOXEL_COLLIDER_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)
    // The rigid body on this game object or the nearest parent; null when none.
    ostrac::Ref<Rigidbody> attachedRigidbody() const;
    void set_isTrigger(bool value);
};
}  // namespace MoxelEngine
