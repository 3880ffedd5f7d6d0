// Sprites and their atlases from content text. A Texture2D with an "atlas"
// description is packed (Texture2D::PackTextures) from the PNG sources of
// the sprites of its file that name it:
//   atlas: {maximum: 256, padding: 2}
// A Sprite with a "sprite" description cuts a rectangle out of a texture of
// its file, or packs its own PNG source into an atlas, and gets its mesh:
//   sprite: {texture: {id: 4}, rect: [0, 16, 32, 16], mesh: quad}
//   sprite: {source: Textures/PriceTag.png, atlas: {id: 33000}, mesh: tight,
//            pivot: [0.5, 0.5], border: [2, 2, 2, 2], pixelsPerUnit: 64,
//            extrude: 1, detail: 0.75}
// A quad is the rectangle's two triangles; a tight mesh triangulates the
// traced outline of the pixels with any alpha (holes left out). The
// description fills the sprite's rectangle, pivot offset, border,
// pixels-per-unit, extrude and render data, which cannot be given beside it.
#pragma once

#include <string>

#include "Tools/DataBuilder/BuiltFile.h"
#include "Tools/DataBuilder/ContentFile.h"

inline constexpr const char* kSpriteDescriptionKey = "sprite";
inline constexpr const char* kSpriteAtlasKey = "atlas";

// The sprite's fields a description fills.
bool IsFieldOfSpriteDescription(const std::string& field);

// Packs the file's atlases and fills its described sprites, after every
// object's own fields were read. False, with each refusal reported.
bool FillSpritesFromContent(const ContentFile& content, BuiltFile& file);
