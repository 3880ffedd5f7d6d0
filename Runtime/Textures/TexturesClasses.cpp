// The texture module's classes.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/SparseTexture.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture3D.h"

namespace
{
const ClassListEntry kTexturesClasses[] = {
    MOXEL_BUILT_CLASS(Texture, &Texture::InitializeClass, nullptr, &Texture::CleanupClass),
    MOXEL_BUILT_CLASS(Texture2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(RenderTexture, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Cubemap, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Texture3D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SparseTexture, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Sprite, nullptr, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_textures, kTexturesClasses, nullptr);
