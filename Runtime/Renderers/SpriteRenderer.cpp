// The sprite renderer's sprite reference and the query RectTransform uses.
#include "Runtime/Renderers/SpriteRenderer.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/RectTransformSprite.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
bool QuerySprite(Moxel::Component& renderer, SpriteRectInfo& info)
{
    auto* sprite = DynamicObjectCast<Sprite>(
        InstanceIDToObject(static_cast<SpriteRenderer&>(renderer).GetSpriteInstanceID()));
    if (sprite == nullptr)
        return false;
    const AABB bounds = sprite->GetBounds();
    info.sizeInPixels = Vector2f(sprite->GetRect().width, sprite->GetRect().height);
    info.pixelsPerUnit = sprite->GetPixelsToUnits();
    info.boundsMin = Vector2f(bounds.center.x - bounds.extents.x, bounds.center.y - bounds.extents.y);
    return true;
}
}  // namespace

Sprite* SpriteRenderer::GetSprite() const
{
    return DynamicObjectCast<Sprite>(InstanceIDToObject(m_Sprite.GetInstanceID()));
}

void SpriteRenderer::UpdateLocalAABB()
{
    const Sprite* sprite = GetSprite();
    m_LocalAABB = sprite != nullptr ? sprite->GetBounds() : kZeroAABB;
}

void SpriteRenderer::RecordBatchedDraw()
{
    Sprite* sprite = GetSprite();
    if (sprite != nullptr && IsGfxDevice())
        sprite->SetRenderFence(static_cast<uint32_t>(GetGfxDevice().GetNextCPUFence()));
}

void SpriteRenderer::InitializeClass() { SetSpriteRendererQuery(&QuerySprite); }

void SpriteRenderer::CleanupClass() { SetSpriteRendererQuery(nullptr); }

template <class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Sprite);
}

IMPLEMENT_OBJECT_TRANSFERS(SpriteRenderer)
