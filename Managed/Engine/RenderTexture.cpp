// The managed half of RenderTexture.
#include "Managed/Engine/RenderTexture.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
using ostrac::InternalCall;

int32_t RenderTexture::width() const { return Internal_GetWidth(const_cast<RenderTexture*>(this)); }

int32_t RenderTexture::height() const { return Internal_GetHeight(const_cast<RenderTexture*>(this)); }

int32_t RenderTexture::Internal_GetWidth(RenderTexture* texture)
{
    static InternalCall<int32_t(ostrac::Object*)> call(
        "MoxelEngine.RenderTexture::Internal_GetWidth(MoxelEngine.RenderTexture)");
    return call(texture);
}

int32_t RenderTexture::Internal_GetHeight(RenderTexture* texture)
{
    static InternalCall<int32_t(ostrac::Object*)> call(
        "MoxelEngine.RenderTexture::Internal_GetHeight(MoxelEngine.RenderTexture)");
    return call(texture);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::RenderTexture, MoxelEngine::Texture, "RenderTexture") {}
