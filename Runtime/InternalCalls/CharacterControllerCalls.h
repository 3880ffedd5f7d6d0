// The internal calls of CharacterController.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::CharacterController
{
using ostrac::DeclaredCall;
using ostrac::Object;

// Pairs the C++ and script signatures of one move call. The controller comes first, the vector
// goes by address, and the returned int32_t shows only in the C++ type.
inline const DeclaredCall<int32_t(Object*, MoxelEngine::Vector3*)> INTERNAL_CALL_Move{
    "MoxelEngine.CharacterController::INTERNAL_CALL_Move(MoxelEngine.CharacterController,MoxelEngine.Vector3&)"};
}  // namespace MoxelEngine::Calls::CharacterController
