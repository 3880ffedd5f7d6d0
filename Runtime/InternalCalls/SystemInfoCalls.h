// The internal calls of SystemInfo.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::SystemInfo
{
using ostrac::DeclaredCall;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<Ref<String>()> get_deviceUniqueIdentifier{
    "MoxelEngine.SystemInfo::get_deviceUniqueIdentifier()"};
}  // namespace MoxelEngine::Calls::SystemInfo
