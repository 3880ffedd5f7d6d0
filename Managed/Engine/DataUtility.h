// MoxelEngine.Sprites.DataUtility: what the UI draws a sprite with, its
// texture rectangles in texture coordinates (xMin, yMin, xMax, yMax), its
// padding and the least size its border allows.
#pragma once

#include "Managed/Engine/Sprite.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector4.h"

namespace MoxelEngine::Sprites
{
class DataUtility
{
public:
    // Less the border; (0, 0, 1, 1) without a texture.
    static Vector4 GetInnerUV(Sprite* sprite);
    // The whole texture rectangle; (0, 0, 1, 1) without a texture.
    static Vector4 GetOuterUV(Sprite* sprite);
    // The margins around the pixels kept in the texture (left, bottom, right, top).
    static Vector4 GetPadding(Sprite* sprite);
    // (border.x + border.z, border.y + border.w).
    static Vector2 GetMinSize(Sprite* sprite);
};
}  // namespace MoxelEngine::Sprites
