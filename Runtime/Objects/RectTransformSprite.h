// What a RectTransform's reset reads of a sprite renderer on its game
// object: the sprite's pixel size, pixels-per-unit and bounds. The sprite
// code installs the query; without it every renderer counts as having no
// sprite.
#pragma once
#include "Runtime/Numerics/Vector2.h"

namespace Moxel
{
class Component;
}

struct SpriteRectInfo
{
    Vector2f sizeInPixels;
    float pixelsPerUnit = 0.0f;
    // The lower-left corner of the sprite's bounds, in local units.
    Vector2f boundsMin;
};

// False when the renderer's sprite reference resolves to no sprite.
using SpriteRendererQuery = bool (*)(Moxel::Component& spriteRenderer, SpriteRectInfo& info);

// Null removes the query.
void SetSpriteRendererQuery(SpriteRendererQuery query);
bool QuerySpriteOfRenderer(Moxel::Component& spriteRenderer, SpriteRectInfo& info);
