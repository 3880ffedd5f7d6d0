// The internal calls of Bounds.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::Bounds
{
using ostrac::DeclaredCall;

// Pairs C++ and script signatures for geometric queries on a bounding box. Boxes, points and rays
// are plain values, so they go by address and no script object comes first. The bool and float
// results are returned directly, while the ray query also has a float pointer for a second result.
inline const DeclaredCall<bool(MoxelEngine::Bounds*, MoxelEngine::Vector3*)> INTERNAL_CALL_Internal_Contains{
    "MoxelEngine.Bounds::INTERNAL_CALL_Internal_Contains(MoxelEngine.Bounds&,MoxelEngine.Vector3&)"};
inline const DeclaredCall<float(MoxelEngine::Bounds*, MoxelEngine::Vector3*)> INTERNAL_CALL_Internal_SqrDistance{
    "MoxelEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance(MoxelEngine.Bounds&,MoxelEngine.Vector3&)"};
inline const DeclaredCall<bool(MoxelEngine::Ray*, MoxelEngine::Bounds*, float*)> INTERNAL_CALL_Internal_IntersectRay{
    "MoxelEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay(MoxelEngine.Ray&,MoxelEngine.Bounds&,System.Single&)"};
// The string lists two arguments but the C++ type has three: the last Vector3* receives the point.
// The two literals join into one string with no space between.
inline const DeclaredCall<void(MoxelEngine::Bounds*, MoxelEngine::Vector3*, MoxelEngine::Vector3*)>
    INTERNAL_CALL_Internal_GetClosestPoint{
        "MoxelEngine.Bounds::INTERNAL_CALL_Internal_GetClosestPoint(MoxelEngine.Bounds&,"
        "MoxelEngine.Vector3&)"};
}  // namespace MoxelEngine::Calls::Bounds
