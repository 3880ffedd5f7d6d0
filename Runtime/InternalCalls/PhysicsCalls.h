// The internal calls of Physics.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
// Declares the 3D ray queries, one filling in a single hit and one returning an array.
class ArrayBase;
}  // namespace ostrac

namespace MoxelEngine::Calls::Physics
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Ref;

// The hit record is the third argument here, ahead of the float and the integer, whereas the 2D
// call puts it last. The bool result is separate from the record.
inline const DeclaredCall<bool(MoxelEngine::Vector3*, MoxelEngine::Vector3*, MoxelEngine::RaycastHit*, float, int32_t)>
    INTERNAL_CALL_Internal_Raycast{
        "MoxelEngine.Physics::INTERNAL_CALL_Internal_Raycast(MoxelEngine.Vector3&,MoxelEngine.Vector3&,"
        "MoxelEngine.RaycastHit&,System.Single,System.Int32)"};
// Takes the same arguments without the hit record, since the hits come back in the array.
inline const DeclaredCall<Ref<ArrayBase>(MoxelEngine::Vector3*, MoxelEngine::Vector3*, float, int32_t)>
    INTERNAL_CALL_RaycastAll{"MoxelEngine.Physics::INTERNAL_CALL_RaycastAll(MoxelEngine.Vector3&,MoxelEngine.Vector3&,"
                             "System.Single,System.Int32)"};
}  // namespace MoxelEngine::Calls::Physics
