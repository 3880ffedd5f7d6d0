// Textures the engine makes in code: a blank Texture2D, and the built-in
// white texture.
#include <cstring>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/Texture.h"

namespace
{
constexpr int kWhiteTextureSize = 4;
constexpr int kAwakeFromCode = 4;
// Hide and do not save: the engine's own object, not a scene's.
constexpr uint32_t kBuiltinHideFlags = 61;

int32_t gWhiteTextureID = 0;
}  // namespace

Texture2D* CreateTexture2DFromCode(int awakeMode, MemLabelIdentifier label)
{
    Texture2D* texture = ProduceObject<Texture2D>(0, label);
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->AwakeFromLoad(awakeMode);
    return texture;
}

Texture2D* GetBuiltinWhiteTexture()
{
    // Looked up by ID so that a texture destroyed with the scene's objects is remade.
    if (auto* existing = DynamicObjectCast<Texture2D>(Object::IDToPointer(gWhiteTextureID)))
        return existing;
    Texture2D* texture = CreateTexture2DFromCode(kAwakeFromCode, kMemTextureId);
    if (texture == nullptr)
        return nullptr;
    if (!texture->InitTexture(kWhiteTextureSize, kWhiteTextureSize, kTexFormatRGBA32, 0, 1, 0))
    {
        DestroySingleObject(texture);
        return nullptr;
    }
    texture->SetName("White");
    texture->SetHideFlags(kBuiltinHideFlags);
    std::memset(texture->GetImageData(0), 0xFF,
                static_cast<size_t>(kWhiteTextureSize) * kWhiteTextureSize * 4);
    gWhiteTextureID = texture->GetInstanceID();
    return texture;
}
