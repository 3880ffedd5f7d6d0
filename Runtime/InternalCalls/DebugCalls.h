// The internal calls of Debug, all static. The level crosses as int32_t
// (0 log, 1 warning, 2 error, any other assert).
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
class Exception;
class Object;
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::Debug
{
using ostrac::DeclaredCall;
using ostrac::Exception;
using ostrac::Object;
using ostrac::String;

inline const DeclaredCall<void(int32_t, String*, Object*)> Internal_Log{
    "MoxelEngine.Debug::Internal_Log(System.Int32,System.String,MoxelEngine.Object)"};
inline const DeclaredCall<void(Exception*, Object*)> Internal_LogException{
    "MoxelEngine.Debug::Internal_LogException(System.Exception,MoxelEngine.Object)"};
inline const DeclaredCall<void(Vector3*, Vector3*, Color*, float, bool)> INTERNAL_CALL_DrawLine{
    "MoxelEngine.Debug::INTERNAL_CALL_DrawLine(MoxelEngine.Vector3&,MoxelEngine.Vector3&,MoxelEngine.Color&,"
    "System.Single,System.Boolean)"};
inline const DeclaredCall<bool()> get_isDebugBuild{"MoxelEngine.Debug::get_isDebugBuild()"};
}  // namespace MoxelEngine::Calls::Debug
