// The internal calls of Matrix4x4.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::Matrix4x4
{
using ostrac::DeclaredCall;

// Does matrix work natively, with matrices, vectors and rotations passed by address. Where the
// script method returns a matrix, the C++ signature has one more pointer at the end for the
// result, which the quoted name omits: Inverse names one matrix but takes two.
inline const DeclaredCall<void(MoxelEngine::Matrix4x4*, MoxelEngine::Matrix4x4*)> INTERNAL_CALL_Inverse{
    "MoxelEngine.Matrix4x4::INTERNAL_CALL_Inverse(MoxelEngine.Matrix4x4&)"};
inline const DeclaredCall<void(MoxelEngine::Matrix4x4*, MoxelEngine::Matrix4x4*)> INTERNAL_CALL_Transpose{
    "MoxelEngine.Matrix4x4::INTERNAL_CALL_Transpose(MoxelEngine.Matrix4x4&)"};
// Both matrices are in the name here, because the script method itself has two parameters and
// returns the bool. Nothing is appended.
inline const DeclaredCall<bool(MoxelEngine::Matrix4x4*, MoxelEngine::Matrix4x4*)> INTERNAL_CALL_Invert{
    "MoxelEngine.Matrix4x4::INTERNAL_CALL_Invert(MoxelEngine.Matrix4x4&,MoxelEngine.Matrix4x4&)"};
// Three parameters in the name, four here, the result being last. The first and third are both
// Vector3*, so swapping them compiles.
inline const DeclaredCall<void(MoxelEngine::Vector3*, MoxelEngine::Quaternion*, MoxelEngine::Vector3*,
                               MoxelEngine::Matrix4x4*)>
    INTERNAL_CALL_TRS{"MoxelEngine.Matrix4x4::INTERNAL_CALL_TRS(MoxelEngine.Vector3&,MoxelEngine.Quaternion&,"
                      "MoxelEngine.Vector3&)"};
inline const DeclaredCall<bool(MoxelEngine::Matrix4x4*)> get_isIdentity{"MoxelEngine.Matrix4x4::get_isIdentity()"};
inline const DeclaredCall<void(float, float, float, float, float, float, MoxelEngine::Matrix4x4*)> Ortho{
    "MoxelEngine.Matrix4x4::Ortho(System.Single,System.Single,System.Single,System.Single,System.Single,"
    "System.Single)"};
inline const DeclaredCall<void(float, float, float, float, MoxelEngine::Matrix4x4*)> Perspective{
    "MoxelEngine.Matrix4x4::Perspective(System.Single,System.Single,System.Single,System.Single)"};
}  // namespace MoxelEngine::Calls::Matrix4x4
