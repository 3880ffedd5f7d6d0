// SpriteRenderer: a renderer component drawing one sprite tinted by a
// colour, with no mesh of its own: each draw writes the sprite's vertices
// into the device's dynamic vertex buffer, the tint baked into the vertex
// colour, and runs of sprite renderers of one pass are merged into draws of
// at most kMaxBatchIndices indices. The sprite's texture reaches shaders
// through the property block, so every sprite can share one material (the
// built-in "Sprites-Default.mat"). It also holds the sprite reference a
// RectTransform's reset reads; each batched draw leaves the device's next
// CPU fence in the sprite.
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
    // The most indices one merged draw of sprites holds.
    static constexpr int kMaxBatchIndices = 2048;
    static constexpr char kDefaultMaterialName[] = "Sprites-Default.mat";
    // Finds a built-in material by resource name; null when there is none.
    using BuiltinMaterialLoader = Material* (*)(const char* resourceName);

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
    // One material: the default sprite material (none before graphics start-up).
    void SmartReset() override;

    // Draws the sprite through one chunk of the dynamic vertex buffer; the
    // device's world matrix is the renderer's. Nothing without a sprite
    // that has vertices and indices, or when the buffer refuses.
    void Render(int subsetIndex, const VertexChannelMap& channels) override;
    bool CanDynamicBatch() const override { return true; }
    // Merges consecutive sprites into dynamic batches of at most
    // kMaxBatchIndices indices, each drawn with its first renderer's
    // property block; a sprite larger than that is drawn alone. Without
    // dynamic batching each sprite is drawn on its own.
    void RenderMultiple(const BatchInstanceData* instances, int count, bool dynamicBatching,
                        const VertexChannelMap& channels) override;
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

    // Installs the sprite query that RectTransform reads, the loading of the
    // default material when graphics start-up completes and the sprite
    // animation binding.
    static void InitializeClass();
    static void CleanupClass();
    // The loader the default material is fetched through; the player
    // installs the built-in resources' lookup.
    static void SetBuiltinMaterialLoader(BuiltinMaterialLoader loader);
    // Fetches "Sprites-Default.mat" through the loader (run when graphics
    // initialisation completes).
    static void LoadDefaultSpriteMaterial();
    // Null until loaded and after class clean-up.
    static Material* GetDefaultSpriteMaterial();

private:
    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
};
