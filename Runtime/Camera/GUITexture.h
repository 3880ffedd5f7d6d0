// GUITexture: a screen-space image whose transform's x and y place its centre
// in the viewport (0 to 1), whose world scale sizes it in viewport units,
// and whose pixel inset moves and grows it in pixels. Borders make it a
// nine-part grid whose border rows and columns keep their texture pixels.
#pragma once

#include <cstdint>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/EffectVertex.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Numerics/ColorRGBAf.h"

namespace Shadrix
{
class PropertySheet;
}  // namespace Shadrix

// The part of the device's allocation a texture's data covers (at its mip
// limit) times its own UV scale; false when the texture's coordinates need
// no scale (a power-of-two size, or a device that holds it at its size).
bool GUITextureAllocationScale(const TextureShape& shape, Vector2f& outScale);

class GUITexture : public GUIElement
{
    DECLARE_OBJECT_CLASS(GUITexture, GUIElement, 131, false)
public:
    GUITexture(MemLabelIdentifier label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    ~GUITexture() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void AwakeFromLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;

    // Draws the texture (tinted, as a grid when it has borders) in the
    // camera's pixel rectangle; nothing without a texture with pixels.
    void RenderGUIElement(const Rectf& cameraRect) override;
    // Only the camera rectangle's size counts.
    Rectf GetScreenRect(const Rectf& cameraRect) const override;

    const ColorRGBAf& GetColor() const { return m_Color; }
    // Both rebuild the sheet.
    void SetColor(const ColorRGBAf& color);
    // An instance ID of a texture; 0 for none.
    int32_t GetTexture() const { return m_Texture; }
    void SetTexture(int32_t texture);
    // The GUI texture shader's sheet with "_MainTex" set to the texture
    // and its scale-offset vector holding the coordinate scale; null until
    // a texture the texture service knows was first resolved.
    const Shadrix::PropertySheet* GetPropertySheet() const { return m_Sheet; }
    // Read and written directly, without notification.
    Rectf& GetPixelInset() { return m_PixelInset; }
    // Border widths in texture pixels.
    void SetBorders(int32_t left, int32_t right, int32_t top, int32_t bottom);
    int32_t GetLeftBorder() const { return m_LeftBorder; }
    int32_t GetRightBorder() const { return m_RightBorder; }
    int32_t GetTopBorder() const { return m_TopBorder; }
    int32_t GetBottomBorder() const { return m_BottomBorder; }

private:
    // A new sheet for the texture, replacing the old one; the old one stays
    // without a texture or a shader.
    void RebuildPropertySheet();
    // Keeps the texture's data size and mip limit; whether they changed.
    bool CacheTextureSize(const TextureShape& shape);

    int32_t m_LeftBorder = 0;
    int32_t m_RightBorder = 0;
    int32_t m_TopBorder = 0;
    int32_t m_BottomBorder = 0;
    int32_t m_Texture = 0;
    // Half intensity is the neutral tint of screen images.
    ColorRGBAf m_Color{0.5f, 0.5f, 0.5f, 0.5f};
    Rectf m_PixelInset;
    // One reference, shared with the render thread's draws.
    Shadrix::PropertySheet* m_Sheet = nullptr;
    // The texture's data size and mip limit when the sheet was built.
    int m_CachedWidth = 0;
    int m_CachedHeight = 0;
    int m_CachedMipLimit = 0;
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
