// RawImage: the maskable graphic that draws a part of any texture as one
// quad. An odd pixel size of that part covers its share of the next even
// size, so a 255-pixel part fills 255/256 of the rectangle.
#pragma once

#include "Managed/Engine/Rect.h"
#include "Managed/Engine/Texture.h"
#include "Managed/EngineUI/MaskableGraphic.h"

namespace MoxelEngine::UI
{
class RawImage : public MaskableGraphic
{
public:
    ostrac::Ref<Texture> texture() const { return m_Texture; }
    // Another texture rebuilds the vertices and the material.
    void set_texture(Texture* value);
    Rect uvRect() const { return m_UVRect; }
    // In texture coordinates; a different rectangle rebuilds the vertices.
    void set_uvRect(Rect value);

    // The texture, or the white texture without one.
    ostrac::Ref<Texture> mainTexture() const override;
    // The rectangle takes the pixel size of the part shown.
    void SetNativeSize() override;

protected:
    void OnFillVBO(VertexList& vbo) override;

private:
    OSTRAC_REGISTRATION_ACCESS;
    // The pixel size of the part of the texture shown.
    Vector2 ShownPixels() const;

    ostrac::Ref<Texture> m_Texture;
    Rect m_UVRect = Rect(0.0f, 0.0f, 1.0f, 1.0f);
};
}  // namespace MoxelEngine::UI
