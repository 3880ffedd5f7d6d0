// GUIText: the screen element that shows a text at a point of its camera's
// viewport given by its transform (0 to 1), drawn by the camera's GUI layer
// after the scene from the text mesh cache, in whole screen pixels or scaled
// by the transform. The anchor point of the text block sits at that point.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Serialize/PPtr.h"

class Font;
class Material;
class TextMeshGenerator;

namespace TextRenderingPrivate
{
class GUIText : public GUIElement
{
    DECLARE_OBJECT_CLASS(GUIText, GUIElement, 132, false)
public:
    static constexpr int16_t kStoredVersion = 3;
    using Text = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemFontId>>;

    GUIText(MemLabelIdentifier label, ObjectCreationMode mode) : GUIElement(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    // In the render manager's window pixels, height not negative; the
    // camera rectangle is not used.
    Rectf GetScreenRect(const Rectf& cameraRect) const override;

    // m_Font and m_Material, the font's material for a missing material, and
    // the built-in font and its material for what is still missing; either
    // may stay null.
    void GetFontAndMaterial(Font*& font, Material*& material) const;

    const Text& GetText() const { return m_Text; }
    void SetText(const Text& text) { m_Text = text; }
    void SetFont(Font* font);
    void SetMaterial(Material* material);
    void SetAnchor(int16_t anchor) { m_Anchor = anchor; }
    void SetAlignment(int16_t alignment) { m_Alignment = alignment; }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    void SetPixelCorrect(bool pixelCorrect) { m_PixelCorrect = pixelCorrect; }
    void SetFontSize(int32_t size) { m_FontSize = size; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }

private:
    // The cache's entry for the fields with the font; null without a mesh.
    const TextMeshGenerator* Generator(Font& font) const;
    // The text's anchor point in pixels of a screen of that size.
    Vector2f PixelPoint(float screenWidth, float screenHeight) const;
    // Font units to viewport units without pixel correction.
    Vector2f ViewportScale(const Font& font) const;

    Text m_Text;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    Vector2f m_PixelOffset{0.0f, 0.0f};
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    PPtr<Font> m_Font;
    PPtr<Material> m_Material;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color{255, 255, 255, 255};
    bool m_PixelCorrect = true;
    bool m_RichText = true;
};
}  // namespace TextRenderingPrivate
