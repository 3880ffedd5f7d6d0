// GUITexture: a screen-space image whose transform's x and y place its centre
// in the viewport (0 to 1), whose local scale sizes it in viewport units, and
// whose pixel inset moves and grows it in pixels.
#pragma once

#include <cstdint>

#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Numerics/ColorRGBAf.h"

class GUITexture : public GUIElement
{
    DECLARE_OBJECT_CLASS(GUITexture, GUIElement, 131, false)
public:
    GUITexture(MemLabelIdentifier label, ObjectCreationMode mode) : GUIElement(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Rectf GetScreenRect(const Rectf& cameraRect) const override;

    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    // An instance ID of a texture; 0 for none.
    int32_t GetTexture() const { return m_Texture; }
    void SetTexture(int32_t texture) { m_Texture = texture; }
    // Read and written directly, without notification.
    Rectf& GetPixelInset() { return m_PixelInset; }

private:
    int32_t m_Texture = 0;
    // Half intensity is the neutral tint of screen images.
    ColorRGBAf m_Color{0.5f, 0.5f, 0.5f, 0.5f};
    Rectf m_PixelInset;
};
