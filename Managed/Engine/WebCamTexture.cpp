// The managed half of WebCamTexture.
#include "Managed/Engine/WebCamTexture.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/WebCamTextureCalls.h"

namespace MoxelEngine
{
void WebCamTexture::Play() { Calls::WebCamTexture::Play(this); }
bool WebCamTexture::didUpdateThisFrame() const
{
    // The engine call takes a non-const pointer, so the cast lets this query stay const for its
    // callers.
    return Calls::WebCamTexture::get_didUpdateThisFrame(const_cast<WebCamTexture*>(this));
}
}  // namespace MoxelEngine

// No field is added to Texture's, so the body is empty.
MOXEL_ENGINE_CLASS(MoxelEngine::WebCamTexture, MoxelEngine::Texture) {}
