// The internal call of Coroutine: its finalizer's release of the native
// coroutine record.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"

namespace ostrac
{
class Object;
}  // namespace ostrac

namespace MoxelEngine::Calls::Coroutine
{
using ostrac::DeclaredCall;
using ostrac::Object;

inline const DeclaredCall<void(Object*)> ReleaseCoroutine{"MoxelEngine.Coroutine::ReleaseCoroutine()"};
}  // namespace MoxelEngine::Calls::Coroutine
