// MoxelEngine.GUITexture: a screen-space image with a tint, a texture and a
// pixel inset.
#pragma once

#include "Managed/Engine/Color.h"
#include "Managed/Engine/GUIElement.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/Texture.h"

namespace MoxelEngine
{
class GUITexture : public GUIElement
{
public:
    Color color() const;
    void set_color(Color value);
    // Null or destroyed clears it.
    void set_texture(Texture* value);
    Rect pixelInset() const;
    void set_pixelInset(Rect value);
};
}  // namespace MoxelEngine
