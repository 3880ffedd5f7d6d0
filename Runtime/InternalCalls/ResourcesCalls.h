// The internal calls of Resources.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// Declares loading one resource by string and type, and finding objects by type. In both calls the
// type crosses as a plain Object*, and results come back in a Ref.
class ArrayBase;
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::Resources
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<Ref<Object>(String*, Object*)> Load{"MoxelEngine.Resources::Load(System.String,System.Type)"};
inline const DeclaredCall<Ref<ArrayBase>(Object*)> FindObjectsOfTypeAll{
    "MoxelEngine.Resources::FindObjectsOfTypeAll(System.Type)"};
}  // namespace MoxelEngine::Calls::Resources
