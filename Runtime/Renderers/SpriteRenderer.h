// SpriteRenderer: a renderer component holding the sprite reference that a
// RectTransform's reset reads; its bounds are the sprite's, it draws the
// sprite's vertex channels a pass reads, and each batched draw leaves the
// device's next CPU fence in the sprite.
#pragma once
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Textures/Sprite.h"

class SpriteRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(SpriteRenderer, Renderer, 212, false)
public:
    SpriteRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Renderer(kRendererSprite, label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t GetSpriteInstanceID() const { return m_Sprite.GetInstanceID(); }
    void SetSprite(int32_t spriteInstanceID) { m_Sprite.SetInstanceID(spriteInstanceID); }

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
};
