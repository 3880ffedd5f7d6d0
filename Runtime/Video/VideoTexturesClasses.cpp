// The video textures module's classes and its internal calls, which play a
// camera texture and say whether a new frame came this frame.
#include "Runtime/InternalCalls/WebCamTextureCalls.h"
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Video/BaseVideoTexture.h"
#include "Runtime/Video/WebCamTexture.h"

namespace
{
const ClassListEntry kVideoTexturesClasses[] = {
    MOXEL_BUILT_CLASS(BaseVideoTexture, &BaseVideoTexture::InitializeClass, nullptr, &BaseVideoTexture::CleanupClass),
    {WebCamTexture::kClassID, Texture::kClassID, nullptr, &RegisterWebCamTextureClass, nullptr, nullptr, nullptr},
};

void RegisterVideoTexturesBindings()
{
    RegisterBinding(
        Calls::WebCamTexture::Play,
        +[](ScriptingObjectPtr self) { ScriptingObjectToNative<WebCamTexture>(self).Play(); });
    RegisterBinding(
        Calls::WebCamTexture::get_didUpdateThisFrame,
        +[](ScriptingObjectPtr self) { return ScriptingObjectToNative<WebCamTexture>(self).DidUpdateThisFrame(); });
}
}  // namespace

MOXEL_MODULE(moxel_videotextures, kVideoTexturesClasses, nullptr, &RegisterVideoTexturesBindings);
