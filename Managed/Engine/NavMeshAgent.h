// MoxelEngine.NavMeshAgent: a character walking the navigation mesh; only
// the rotation switch exists yet.
#pragma once

#include "Managed/Engine/Behaviour.h"

namespace MoxelEngine
{
class NavMeshAgent : public Behaviour
{
public:
    // Off, the agent leaves its rotation to the script.
    void set_updateRotation(bool value);
};
}  // namespace MoxelEngine
