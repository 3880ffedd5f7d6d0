// The internal calls of AsyncOperation.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"

namespace MoxelEngine::Calls::AsyncOperation
{
using ostrac::DeclaredCall;
using ostrac::Object;

inline const DeclaredCall<void(Object*)> InternalDestroy{"MoxelEngine.AsyncOperation::InternalDestroy()"};
}  // namespace MoxelEngine::Calls::AsyncOperation
