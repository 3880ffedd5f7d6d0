// The textures the Game Center layer hands to scripts: the blank 76 x 76
// texture (32-bit ARGB, no mipmaps, not filled) and textures made from the
// service's PNG images through the texture's own checked image loader.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

class Texture2D;

constexpr int kGameCenterBlankTextureSize = 76;

Texture2D* CreateGameCenterBlankTexture();
// Null, with nothing left behind, when the bytes are not an image the
// loader takes (broken, or larger than the device's largest texture).
Texture2D* CreateGameCenterTextureFromPNG(const std::vector<uint8_t>& png);
// A photo load's result: the photo when one came back and loads, else the
// blank texture.
Texture2D* GameCenterPhotoResult(const std::vector<uint8_t>& png, bool failed);
// The texture's script object (null for null).
ScriptingObjectRef GameCenterTextureObject(Texture2D* texture);
