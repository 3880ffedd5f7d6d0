// The internal calls of TextMesh.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"

namespace ostrac
{
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::TextMesh
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::String;

inline const DeclaredCall<void(Object*, String*)> set_text{"MoxelEngine.TextMesh::set_text(System.String)"};
}  // namespace MoxelEngine::Calls::TextMesh
