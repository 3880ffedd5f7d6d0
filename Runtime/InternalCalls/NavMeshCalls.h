// The internal calls of NavMesh.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
// Declares the path calculation between two points, which reports through a bool.
class Object;
}  // namespace ostrac

namespace MoxelEngine::Calls::NavMesh
{
using ostrac::DeclaredCall;
using ostrac::Object;

// Both points cross by address, matching the & in the name. The path is an object the caller
// supplies, because the return value carries only the bool.
inline const DeclaredCall<bool(MoxelEngine::Vector3*, MoxelEngine::Vector3*, int32_t, Object*)>
    INTERNAL_CALL_CalculatePathInternal{
        "MoxelEngine.NavMesh::INTERNAL_CALL_CalculatePathInternal(MoxelEngine.Vector3&,MoxelEngine.Vector3&,"
        "System.Int32,MoxelEngine.NavMeshPath)"};
}  // namespace MoxelEngine::Calls::NavMesh
