// Sprite: a named asset cutting a rectangle out of a texture, with its pivot,
// pixels-per-unit, bounds and nine-slice border, and the render data that
// places its pixels in a (possibly packed) texture, from which its outer and
// inner texture rectangles and its padding follow.
#pragma once
#include <cstdint>

#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Textures/Texture.h"

// Where a sprite's pixels sit in the texture it is drawn from.
struct SpriteRenderData
{
    // The lowest two bits of the settings give the packing mode. A tightly
    // packed sprite keeps only its outline's pixels, so its texture
    // rectangle does not describe it.
    static constexpr uint32_t kPackingModeMask = 3u;
    static constexpr uint32_t kPackingModeTight = 1u;

    PPtr<Texture2D> m_Texture;
    // The kept part of the sprite's rectangle, in texture pixels.
    Rectf m_TextureRect;
    // Where the kept part starts inside the sprite's rectangle, in pixels.
    Vector2f m_TextureRectOffset{0.0f, 0.0f};
    uint32_t m_SettingsRaw = 0;

    bool IsPackedTight() const { return (m_SettingsRaw & kPackingModeMask) == kPackingModeTight; }

    static const char* GetTypeString() { return "SpriteRenderData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class Sprite : public NamedObject
{
    DECLARE_OBJECT_CLASS(Sprite, NamedObject, 213, false)
public:
    Sprite(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const Rectf& GetRect() const { return m_Rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    // Nine-slice widths in pixels: x left, y bottom, z right, w top.
    const Vector4f& GetBorder() const { return m_Border; }
    const SpriteRenderData& GetRenderData() const { return m_RD; }
    void SetRect(const Rectf& rect) { m_Rect = rect; }
    void SetOffset(const Vector2f& offset) { m_Offset = offset; }
    void SetPixelsToUnits(float pixelsToUnits) { m_PixelsToUnits = pixelsToUnits; }
    void SetBorder(const Vector4f& border) { m_Border = border; }
    void SetRenderData(const SpriteRenderData& renderData) { m_RD = renderData; }

    // Around the pivot, in world units; flat in z. A non-positive
    // pixels-per-unit gives the zero box.
    AABB GetBounds() const;

    // The texture, null when there is none or it is not loaded.
    Texture2D* GetTexture() const;
    // The texture rectangle in texture coordinates (xMin, yMin, xMax, yMax);
    // (0, 0, 1, 1) without a texture or one without an image.
    Vector4f GetOuterUV() const;
    // The same rectangle less the part of the border that lies inside it.
    Vector4f GetInnerUV() const;
    // The sprite rectangle's margins around the kept part, in pixels
    // (left, bottom, right, top).
    Vector4f GetPadding() const;

private:
    // Texture pixels to texture coordinates; false without a usable texture.
    bool GetTexelScale(float& scaleX, float& scaleY) const;

    Rectf m_Rect;
    // The pivot's offset from the rectangle's centre, in pixels.
    Vector2f m_Offset{0.0f, 0.0f};
    Vector4f m_Border{0.0f, 0.0f, 0.0f, 0.0f};
    float m_PixelsToUnits = 100.0f;
    SpriteRenderData m_RD;
};

// Sprites derive their texture coordinates from their render data whenever
// they are asked, so a texture reload leaves none of them to recompute.
void MarkAllSpriteUVsDirty();
