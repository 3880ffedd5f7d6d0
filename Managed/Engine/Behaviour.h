// MoxelEngine.Behaviour: a component that can be enabled and disabled.
#pragma once

#include "Managed/Engine/Component.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Runtime/InternalCalls/ComponentCalls.h"

namespace MoxelEngine
{
class Behaviour : public Component
{
public:
    MOXEL_BEHAVIOUR_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)
};
}  // namespace MoxelEngine
