// The internal calls of Quaternion.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::Quaternion
{
using ostrac::DeclaredCall;

// Declares the quaternion operations whose result is a struct. Each returns void in C++ and writes
// its result through one extra last pointer, which the managed name does not list: this call names
// two vectors but takes three pointers.
inline const DeclaredCall<void(MoxelEngine::Vector3*, MoxelEngine::Vector3*, MoxelEngine::Quaternion*)>
    INTERNAL_CALL_LookRotation{"MoxelEngine.Quaternion::INTERNAL_CALL_LookRotation(MoxelEngine.Vector3&,"
                               "MoxelEngine.Vector3&)"};
// The type is written with its namespace because a bare Quaternion here would mean this namespace
// of calls.
inline const DeclaredCall<void(MoxelEngine::Quaternion*, MoxelEngine::Quaternion*, float, MoxelEngine::Quaternion*)>
    INTERNAL_CALL_Slerp{"MoxelEngine.Quaternion::INTERNAL_CALL_Slerp(MoxelEngine.Quaternion&,MoxelEngine.Quaternion&,"
                        "System.Single)"};
// Both pointers have one type, so their order matters: source first, result last.
inline const DeclaredCall<void(MoxelEngine::Quaternion*, MoxelEngine::Quaternion*)> INTERNAL_CALL_Inverse{
    "MoxelEngine.Quaternion::INTERNAL_CALL_Inverse(MoxelEngine.Quaternion&)"};
// Takes a quaternion and writes a vector; the next call has the same two types the other way
// round.
inline const DeclaredCall<void(MoxelEngine::Quaternion*, MoxelEngine::Vector3*)> INTERNAL_CALL_Internal_ToEulerRad{
    "MoxelEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(MoxelEngine.Quaternion&)"};
inline const DeclaredCall<void(MoxelEngine::Vector3*, MoxelEngine::Quaternion*)> INTERNAL_CALL_Internal_FromEulerRad{
    "MoxelEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(MoxelEngine.Vector3&)"};
}  // namespace MoxelEngine::Calls::Quaternion
