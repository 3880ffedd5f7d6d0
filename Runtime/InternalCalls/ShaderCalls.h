// The internal calls of Shader: lookup by name and property IDs.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::Shader
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<Ref<Object>(String*)> Find{"MoxelEngine.Shader::Find(System.String)"};
inline const DeclaredCall<int32_t(String*)> PropertyToID{"MoxelEngine.Shader::PropertyToID(System.String)"};
}  // namespace MoxelEngine::Calls::Shader
