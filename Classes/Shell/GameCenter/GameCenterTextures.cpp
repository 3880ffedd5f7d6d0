// Blank and loaded textures for Game Center results.
#include "Classes/Shell/GameCenter/GameCenterTextures.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Makes the textures behind Game Center images and wraps them as script objects. Blank and PNG
// textures start from the same small texture; a PNG is then decoded into it, and a photo that is
// missing or fails is replaced by a blank one. Until they are wrapped, textures travel as plain
// pointers that are null on failure.
constexpr int kAwakeFromCode = 4;

Texture2D* CreateTextureOfBlankSize()
{
    Texture2D* texture = CreateTexture2DFromCode(kAwakeFromCode, kMemTextureId);
    if (texture == nullptr)
        return nullptr;
    if (!texture->InitTexture(kGameCenterBlankTextureSize, kGameCenterBlankTextureSize, kTexFormatARGB32, 0, 1, 0))
    {
        // The object already exists when its pixels cannot be set up, and the caller sees only
        // null, so it has to be destroyed here.
        DestroySingleObject(texture);
        return nullptr;
    }
    return texture;
}
}  // namespace

Texture2D* CreateGameCenterBlankTexture() { return CreateTextureOfBlankSize(); }

Texture2D* CreateGameCenterTextureFromPNG(const std::vector<uint8_t>& png)
{
    // No bytes means no photo, which gives null without an error in the log.
    if (png.empty())
        return nullptr;
    Texture2D* texture = CreateTextureOfBlankSize();
    if (texture == nullptr)
        return nullptr;
    // The loader sizes the texture to the image; an image that does not
    // decode gives no texture, not the loader's error image.
    if (!texture->LoadImage(png.data(), png.size()))
    {
        LogError("Game Center: an image from the service could not be loaded");
        DestroySingleObject(texture);
        return nullptr;
    }
    return texture;
}

Texture2D* GameCenterPhotoResult(const std::vector<uint8_t>& png, bool failed)
{
    Texture2D* photo = failed ? nullptr : CreateGameCenterTextureFromPNG(png);
    // Can still be null, when the blank texture cannot be made either.
    return photo != nullptr ? photo : CreateGameCenterBlankTexture();
}

ScriptingObjectRef GameCenterTextureObject(Texture2D* texture)
{
    return texture != nullptr ? GetScriptingWrapper(texture) : nullptr;
}
