// The internal calls of Gradient.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"

namespace MoxelEngine::Calls::Gradient
{
using ostrac::DeclaredCall;
using ostrac::Object;

// The native gradient behind the wrapper's m_Ptr, made and released.
inline const DeclaredCall<void(Object*)> Init{"MoxelEngine.Gradient::Init()"};
inline const DeclaredCall<void(Object*)> Cleanup{"MoxelEngine.Gradient::Cleanup()"};
}  // namespace MoxelEngine::Calls::Gradient
