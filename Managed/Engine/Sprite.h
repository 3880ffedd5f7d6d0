// MoxelEngine.Sprite: a rectangle of a texture drawn as a 2D image; every
// property is read from the engine.
#pragma once

#include "Managed/Engine/Object.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Engine/Vector4.h"

namespace MoxelEngine
{
class Sprite : public Object
{
public:
    // In the source texture, in pixels.
    Rect rect() const;
    float pixelsPerUnit() const;
    ostrac::Ref<Texture2D> texture() const;
    // In the (possibly packed) texture; a tightly packed sprite raises
    // MoxelException "Sprite is not rectangle-packed. TextureRect is invalid.".
    Rect textureRect() const;
    // Nine-slice widths: x left, y bottom, z right, w top.
    Vector4 border() const;
};
}  // namespace MoxelEngine
