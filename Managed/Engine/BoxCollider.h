// MoxelEngine.BoxCollider: a box collider's centre and size in its local
// space, and the half size.
#pragma once

#include "Managed/Engine/Collider.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Managed/Engine/Vector3.h"
#include "Runtime/InternalCalls/BoxColliderCalls.h"

namespace MoxelEngine
{
class BoxCollider : public Collider
{
public:
    MOXEL_BOX_COLLIDER_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)
    // Half the size.
    Vector3 extents() const { return size() * 0.5f; }
};
}  // namespace MoxelEngine
