// The internal calls of LayerMask: layer names and numbers.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::LayerMask
{
using ostrac::DeclaredCall;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<Ref<String>(int32_t)> LayerToName{"MoxelEngine.LayerMask::LayerToName(System.Int32)"};
inline const DeclaredCall<int32_t(String*)> NameToLayer{"MoxelEngine.LayerMask::NameToLayer(System.String)"};
}  // namespace MoxelEngine::Calls::LayerMask
