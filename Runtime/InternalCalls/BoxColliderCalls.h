// The internal calls of BoxCollider.
#pragma once

#include "Runtime/InternalCalls/PropertyCalls.h"

// Lists the center and size of a box collider once, then declares their calls by applying a macro
// to each row. Both cross as a Vector3 by address.
#define MOXEL_BOX_COLLIDER_PROPERTIES(Property)                                                                        \
    Property(BoxCollider, center, MoxelEngine::Vector3, ByAddress)                                                     \
        Property(BoxCollider, size, MoxelEngine::Vector3, ByAddress)

namespace MoxelEngine::Calls::BoxCollider
{
MOXEL_BOX_COLLIDER_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)
}  // namespace MoxelEngine::Calls::BoxCollider
