// The internal calls of WebCamTexture.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"

namespace MoxelEngine::Calls::WebCamTexture
{
using ostrac::DeclaredCall;
using ostrac::Object;

// Types two calls on a camera texture: one starts it, the other asks whether it was updated in
// this frame.
inline const DeclaredCall<void(Object*)> Play{"MoxelEngine.WebCamTexture::Play()"};
inline const DeclaredCall<bool(Object*)> get_didUpdateThisFrame{"MoxelEngine.WebCamTexture::get_didUpdateThisFrame()"};
}  // namespace MoxelEngine::Calls::WebCamTexture
