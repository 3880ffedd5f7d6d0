// SpriteRenderer (least form): a renderer component that draws a sprite.
// Only its sprite reference exists yet, which a RectTransform's reset reads.
#pragma once
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Textures/Sprite.h"

class SpriteRenderer : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(SpriteRenderer, Moxel::Component, 212, false)
public:
    // The registry base is Renderer (25), a placeholder until renderers exist.
    static constexpr int kRendererClassID = 25;

    SpriteRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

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
