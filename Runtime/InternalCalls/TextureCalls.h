// The internal calls of Texture.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"

namespace MoxelEngine::Calls::Texture
{
using ostrac::DeclaredCall;
using ostrac::Object;

// Types the width and height queries. Each name lists the texture as a parameter, so the single
// Object* is that parameter and no instance precedes it.
inline const DeclaredCall<int32_t(Object*)> Internal_GetWidth{
    "MoxelEngine.Texture::Internal_GetWidth(MoxelEngine.Texture)"};
inline const DeclaredCall<int32_t(Object*)> Internal_GetHeight{
    "MoxelEngine.Texture::Internal_GetHeight(MoxelEngine.Texture)"};
}  // namespace MoxelEngine::Calls::Texture
