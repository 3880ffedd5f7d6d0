// RenderTexture: a texture the cameras draw into, holding its stored size.
#pragma once

#include "Runtime/Textures/Texture.h"

class RenderTexture : public Texture
{
    DECLARE_OBJECT_CLASS(RenderTexture, Texture, 84, false)
public:
    RenderTexture(MemLabelIdentifier label, ObjectCreationMode mode) : Texture(label, mode) {}

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // Negative sizes read as 0.
    void SetWidth(int width);
    void SetHeight(int height);

    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    int m_Width = 256;
    int m_Height = 256;
};
