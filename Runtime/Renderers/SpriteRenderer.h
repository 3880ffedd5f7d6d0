// SpriteRenderer: a renderer component holding the sprite reference that a
// RectTransform's reset reads.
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

    // Installs the sprite query that RectTransform reads.
    static void InitializeClass();
    static void CleanupClass();

private:
    PPtr<Sprite> m_Sprite;
};
