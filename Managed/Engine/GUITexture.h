// MoxelEngine.GUITexture: a screen-space image with a tint, a texture and a
// pixel inset.
#pragma once

#include "Managed/Engine/Color.h"
#include "Managed/Engine/GUIElement.h"
#include "Managed/Engine/Rect.h"

namespace MoxelEngine
{
class GUITexture : public GUIElement
{
public:
    Color color() const;
    void set_color(Color value);
    // Any texture object; null or destroyed clears it.
    void set_texture(Object* value);
    Rect pixelInset() const;
    void set_pixelInset(Rect value);
};
}  // namespace MoxelEngine
