// The managed half of RenderTexture.
#include "Managed/Engine/RenderTexture.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/RenderTextureCalls.h"

namespace MoxelEngine
{

// The cast drops const because the internal call takes a mutable pointer. The size is asked of the
// engine on every call and never cached here.
int32_t RenderTexture::width() const { return Internal_GetWidth(const_cast<RenderTexture*>(this)); }

int32_t RenderTexture::height() const { return Internal_GetHeight(const_cast<RenderTexture*>(this)); }

// Static form with the texture as an argument, handed on as it is, so a null is left to the
// internal call.
int32_t RenderTexture::Internal_GetWidth(RenderTexture* texture)
{
    return Calls::RenderTexture::Internal_GetWidth(texture);
}

int32_t RenderTexture::Internal_GetHeight(RenderTexture* texture)
{
    return Calls::RenderTexture::Internal_GetHeight(texture);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::RenderTexture, MoxelEngine::Texture) {}
