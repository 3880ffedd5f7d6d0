// The video textures module's classes and its internal call, which plays a
// camera texture.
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
}
}  // namespace

MOXEL_MODULE(moxel_videotextures, kVideoTexturesClasses, nullptr, &RegisterVideoTexturesBindings);
