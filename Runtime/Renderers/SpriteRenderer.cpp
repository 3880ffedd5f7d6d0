// The sprite renderer's sprite reference and the query RectTransform uses.
#include "Runtime/Renderers/SpriteRenderer.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/RectTransformSprite.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Shaders/Properties/ShaderPropertyBlock.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/Texture.h"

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

SpriteRenderer::SpriteRenderer(MemLabelIdentifier label, ObjectCreationMode mode)
    : Renderer(kRendererSprite, label, mode)
{
    SetCastShadows(0);
    SetReceiveShadows(false);
}

void SpriteRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    SetDirty();
    UpdateSpriteProperties();
}

void SpriteRenderer::SetSprite(int32_t spriteInstanceID)
{
    if (m_Sprite.GetInstanceID() == spriteInstanceID)
        return;
    m_Sprite.SetInstanceID(spriteInstanceID);
    SetDirty();
    UpdateSpriteProperties();
}

ColorRGBA32 SpriteRenderer::GetVertexColor() const
{
    ColorRGBAf color = m_Color;
    if (IsActiveColorSpaceLinear())
    {
        color.r = GammaToLinearSpace(color.r);
        color.g = GammaToLinearSpace(color.g);
        color.b = GammaToLinearSpace(color.b);
    }
    return color.ToRGBA32();
}

void SpriteRenderer::UpdateSpriteProperties()
{
    const Sprite* sprite = GetSprite();
    if (sprite == nullptr)
        return;
    static const int s_MainTex = GetPropertyNameIndex("_MainTex");
    static const int s_MainTexTexelSize = GetPropertyNameIndex("_MainTex_TexelSize");
    constexpr int kTexture2D = 2;
    ShaderPropertyBlock& block = GetPropertyBlock();
    const Texture2D* texture = sprite->GetTexture();
    float texelSize[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (texture != nullptr)
    {
        texelSize[0] = texture->GetTexelSizeX();
        texelSize[1] = texture->GetTexelSizeY();
        texelSize[2] = static_cast<float>(texture->GetDataWidth());
        texelSize[3] = static_cast<float>(texture->GetDataHeight());
    }
    block.SetTexture(s_MainTex, kTexture2D, texture != nullptr ? texture->GetInstanceID() : 0);
    block.SetVector(s_MainTexTexelSize, texelSize);
    block.ComputeHash();
}

void SpriteRenderer::UpdateTransformInfo()
{
    Super::UpdateTransformInfo();
    m_TransformType = static_cast<uint8_t>((m_TransformType & ~0x7u) | 0x2u);
}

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
    transfer.Transfer(m_Color, "m_Color");
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(SpriteRenderer)
