// The internal calls of Light.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::Light
{
using ostrac::DeclaredCall;
using ostrac::Object;

inline const DeclaredCall<void(Object*, Color*)> INTERNAL_get_color{
    "MoxelEngine.Light::INTERNAL_get_color(MoxelEngine.Color&)"};
inline const DeclaredCall<void(Object*, Color*)> INTERNAL_set_color{
    "MoxelEngine.Light::INTERNAL_set_color(MoxelEngine.Color&)"};
}  // namespace MoxelEngine::Calls::Light
