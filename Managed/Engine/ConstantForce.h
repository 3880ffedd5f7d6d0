// MoxelEngine.ConstantForce: the behaviour that pushes its rigid body every
// fixed step while it is enabled.
#pragma once

#include "Managed/Engine/Behaviour.h"

namespace MoxelEngine
{
class ConstantForce : public Behaviour
{
};
}  // namespace MoxelEngine
