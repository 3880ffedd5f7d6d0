// Textures the engine makes in code: blank 2D, cube and volume textures.
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture3D.h"

namespace
{
constexpr int kAwakeFromCode = 4;

template <class T> T* CreateFromCode(int awakeMode, MemLabelIdentifier label)
{
    T* texture = ProduceObject<T>(0, label);
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->AwakeFromLoad(awakeMode);
    return texture;
}
}  // namespace

Texture2D* CreateTexture2DFromCode(int awakeMode, MemLabelIdentifier label)
{
    return CreateFromCode<Texture2D>(awakeMode, label);
}

Cubemap* CreateCubemapFromCode(MemLabelIdentifier label) { return CreateFromCode<Cubemap>(kAwakeFromCode, label); }

Texture3D* CreateTexture3DFromCode(MemLabelIdentifier label)
{
    return CreateFromCode<Texture3D>(kAwakeFromCode, label);
}
