// The internal calls of Light.
#pragma once

#include "Runtime/InternalCalls/PropertyCalls.h"

// The light recomputes its final colour from the colour it is given.
#define MOXEL_LIGHT_PROPERTIES(Property) Property(Light, color, MoxelEngine::Color, ByAddress)

namespace MoxelEngine::Calls::Light
{
MOXEL_LIGHT_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)
}  // namespace MoxelEngine::Calls::Light
