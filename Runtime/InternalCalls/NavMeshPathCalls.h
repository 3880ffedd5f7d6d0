// The internal calls of NavMeshPath.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// Declares the calls that construct and destroy a script path object and that clear or compute its
// corners. Each takes the path as its only argument.
class ArrayBase;
}  // namespace ostrac

namespace ostrac
{
class Object;
}  // namespace ostrac

namespace MoxelEngine::Calls::NavMeshPath
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

// Named as the managed constructor, so it runs on an object that is already allocated and returns
// nothing.
inline const DeclaredCall<void(Object*)> ctor{"MoxelEngine.NavMeshPath::.ctor()"};
inline const DeclaredCall<void(Object*)> ClearCornersInternal{"MoxelEngine.NavMeshPath::ClearCornersInternal()"};
inline const DeclaredCall<Ref<ArrayBase>(Object*)> CalculateCornersInternal{
    "MoxelEngine.NavMeshPath::CalculateCornersInternal()"};
inline const DeclaredCall<void(Object*)> DestroyNavMeshPath{"MoxelEngine.NavMeshPath::DestroyNavMeshPath()"};
}  // namespace MoxelEngine::Calls::NavMeshPath
