// MoxelEngine.Light: a light, reduced to its colour.
#pragma once

#include "Managed/Engine/Behaviour.h"
#include "Managed/Engine/Color.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Runtime/InternalCalls/LightCalls.h"

namespace MoxelEngine
{
class Light : public Behaviour
{
public:
    MOXEL_LIGHT_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)
};
}  // namespace MoxelEngine
