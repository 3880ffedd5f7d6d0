// GUITexture: a screen-space image whose transform's x and y place its centre
// in the viewport (0 to 1), whose world scale sizes it in viewport units,
// and whose pixel inset moves and grows it in pixels. Borders make it a
// nine-part grid whose border rows and columns keep their texture pixels.
#pragma once

#include <cstdint>

#include "Runtime/Camera/EffectVertex.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Numerics/ColorRGBAf.h"

class GUITexture : public GUIElement
{
    DECLARE_OBJECT_CLASS(GUITexture, GUIElement, 131, false)
public:
    GUITexture(MemLabelIdentifier label, ObjectCreationMode mode) : GUIElement(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;

    // Draws the texture (tinted, as a grid when it has borders) in the
    // camera's pixel rectangle; nothing without a texture with pixels.
    void RenderGUIElement(const Rectf& cameraRect) override;
    // Only the camera rectangle's size counts.
    Rectf GetScreenRect(const Rectf& cameraRect) const override;

    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    // An instance ID of a texture; 0 for none.
    int32_t GetTexture() const { return m_Texture; }
    void SetTexture(int32_t texture) { m_Texture = texture; }
    // Read and written directly, without notification.
    Rectf& GetPixelInset() { return m_PixelInset; }
    // Border widths in texture pixels.
    void SetBorders(int32_t left, int32_t right, int32_t top, int32_t bottom);
    int32_t GetLeftBorder() const { return m_LeftBorder; }
    int32_t GetRightBorder() const { return m_RightBorder; }
    int32_t GetTopBorder() const { return m_TopBorder; }
    int32_t GetBottomBorder() const { return m_BottomBorder; }

private:
    int32_t m_LeftBorder = 0;
    int32_t m_RightBorder = 0;
    int32_t m_TopBorder = 0;
    int32_t m_BottomBorder = 0;
    int32_t m_Texture = 0;
    // Half intensity is the neutral tint of screen images.
    ColorRGBAf m_Color{0.5f, 0.5f, 0.5f, 0.5f};
    Rectf m_PixelInset;
};

// The grid of a screen image: four column and four row lines (positions in
// pixels, y up, and their texture coordinates), 16 vertices, vertex 4r + c
// at row r and column c, and two triangles per cell.
inline constexpr uint32_t kGUIGridVertexCount = 16;
inline constexpr uint32_t kGUIQuadVertexCount = 4;
inline constexpr uint32_t kGUIQuadIndexCount = 6;
inline constexpr uint32_t kGUIGridIndexCount = 54;
struct GUIGridLines
{
    float x[4];
    float u[4];
    float y[4];
    float v[4];
};
void WriteGUIGrid(const GUIGridLines& lines, ColorRGBA32 color, EffectVertex* vertices, uint16_t* indices);
// The lines of a rectangle whose edges are rounded to whole pixels, with
// borders measured in a texture of the given size (nothing for a texture
// without pixels: false).
bool MakeGUITextureGridLines(const Rectf& rect, int32_t left, int32_t right, int32_t top, int32_t bottom,
                             int textureWidth, int textureHeight, GUIGridLines& outLines);

// Draws a texture (an instance ID) in GUI space (y down) through the GUI
// texture shader with the device's matrices: one quad without borders, else
// a 16-vertex grid whose border rows and columns keep their texture pixels;
// the source rectangle is in texture coordinates. An unknown texture is
// logged as "DrawGUITexture: texture is null"; one without pixels draws
// nothing.
void DrawGUITexture(const Rectf& screenRect, int32_t texture, const Rectf& sourceRect, int32_t left, int32_t right,
                    int32_t top, int32_t bottom, ColorRGBA32 color);
// The whole texture.
void DrawGUITexture(const Rectf& screenRect, int32_t texture, int32_t left, int32_t right, int32_t top, int32_t bottom,
                    ColorRGBA32 color);
