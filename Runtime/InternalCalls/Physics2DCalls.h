// The internal calls of Physics2D.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
// Declares the 2D ray queries, one for a single hit and one for an array of hits. Both start with
// the same six arguments, in the same order.
class ArrayBase;
}  // namespace ostrac

namespace MoxelEngine::Calls::Physics2D
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Ref;

// Returns nothing: the hit is written through the last pointer, so the caller provides the record.
// The two closing floats are neighbours of one type, so swapping them would still compile.
inline const DeclaredCall<void(MoxelEngine::Vector2*, MoxelEngine::Vector2*, float, int32_t, float, float,
                               MoxelEngine::RaycastHit2D*)>
    INTERNAL_CALL_Internal_Raycast{
        "MoxelEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(MoxelEngine.Vector2&,MoxelEngine.Vector2&,"
        "System.Single,System.Int32,System.Single,System.Single,MoxelEngine.RaycastHit2D&)"};
inline const DeclaredCall<Ref<ArrayBase>(MoxelEngine::Vector2*, MoxelEngine::Vector2*, float, int32_t, float, float)>
    INTERNAL_CALL_RaycastAll{
        "MoxelEngine.Physics2D::INTERNAL_CALL_RaycastAll(MoxelEngine.Vector2&,MoxelEngine.Vector2&,"
        "System.Single,System.Int32,System.Single,System.Single)"};
}  // namespace MoxelEngine::Calls::Physics2D
