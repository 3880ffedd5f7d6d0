// SpriteRenderer: a renderer component holding the sprite reference that a
// RectTransform's reset reads and the tint; its bounds are the sprite's,
// the sprite's texture reaches shaders through its property block, it
// draws the sprite's vertex channels a pass reads, and each batched draw
// leaves the device's next CPU fence in the sprite.
#pragma once
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Textures/Sprite.h"

class SpriteRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(SpriteRenderer, Renderer, 212, false)
public:
    SpriteRenderer(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t GetSpriteInstanceID() const { return m_Sprite.GetInstanceID(); }
    // A different sprite refreshes the bounds and the texture properties.
    void SetSprite(int32_t spriteInstanceID);
    // The tint, in gamma space.
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    // The tint as vertices carry it: r, g and b made linear in a
    // linear-space project.
    ColorRGBA32 GetVertexColor() const;
    // Puts the sprite's texture and its texel size ("_MainTex",
    // "_MainTex_TexelSize") into the property block; no texture and zeros
    // for a sprite without one. A sprite that does not resolve leaves the
    // block as it is.
    void UpdateSpriteProperties();

    void AwakeFromLoad(int awakeMode) override;
    // The world matrix with transform type 2: sprites never flip their
    // winding for a negative scale.
    void UpdateTransformInfo() override;

    Sprite* GetSprite() const;
    // The sprite's bounds, or the zero box without one.
    void UpdateLocalAABB() override;
    // The vertex channels the sprite is drawn with under a pass reading
    // `passChannelMask`.
    static uint32_t GetSpriteChannels(uint32_t passChannelMask) { return GetSpriteVertexChannelMask(passChannelMask); }
    // What a batched draw of the sprite records: the fence that destroying
    // the sprite waits for.
    void RecordBatchedDraw();

    // Installs the sprite query that RectTransform reads.
    static void InitializeClass();
    static void CleanupClass();

private:
    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
};
