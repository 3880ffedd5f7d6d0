// The internal calls of NavMeshAgent.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"

namespace ostrac
{
class Object;
}  // namespace ostrac

namespace MoxelEngine::Calls::NavMeshAgent
{
using ostrac::DeclaredCall;
using ostrac::Object;

inline const DeclaredCall<void(Object*, bool)> set_updateRotation{
    "MoxelEngine.NavMeshAgent::set_updateRotation(System.Boolean)"};
}  // namespace MoxelEngine::Calls::NavMeshAgent
