// The video textures module's classes.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Video/BaseVideoTexture.h"
#include "Runtime/Video/WebCamTexture.h"

namespace
{
const ClassListEntry kVideoTexturesClasses[] = {
    MOXEL_BUILT_CLASS(BaseVideoTexture, &BaseVideoTexture::InitializeClass, nullptr, &BaseVideoTexture::CleanupClass),
    {WebCamTexture::kClassID, Texture::kClassID, nullptr, &RegisterWebCamTextureClass, nullptr, nullptr, nullptr},
};
}  // namespace

MOXEL_MODULE(moxel_videotextures, kVideoTexturesClasses, nullptr);
