// The internal calls of RenderTexture.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"

namespace MoxelEngine::Calls::RenderTexture
{
using ostrac::DeclaredCall;
using ostrac::Object;

// Declares the calls that read a render texture's width and height; both names list the texture as
// a parameter, so the Object* is a static call's argument.
inline const DeclaredCall<int32_t(Object*)> Internal_GetWidth{
    "MoxelEngine.RenderTexture::Internal_GetWidth(MoxelEngine.RenderTexture)"};
inline const DeclaredCall<int32_t(Object*)> Internal_GetHeight{
    "MoxelEngine.RenderTexture::Internal_GetHeight(MoxelEngine.RenderTexture)"};
}  // namespace MoxelEngine::Calls::RenderTexture
