// MoxelEngine.NavMeshAgent: the rotation switch of a character on the
// navigation mesh.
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
