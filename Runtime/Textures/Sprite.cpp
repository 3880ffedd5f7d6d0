// The sprite's bounds, its texture rectangles and padding, and its stored
// fields.
#include "Runtime/Textures/Sprite.h"

#include <algorithm>

#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
const Vector4f kWholeTexture(0.0f, 0.0f, 1.0f, 1.0f);
}  // namespace

AABB Sprite::GetBounds() const
{
    if (!(m_PixelsToUnits > 0.0f))
        return kZeroAABB;
    const float scale = 1.0f / m_PixelsToUnits;
    return AABB{Vector3f(-m_Offset.x * scale, -m_Offset.y * scale, 0.0f),
                Vector3f(m_Rect.width * 0.5f * scale, m_Rect.height * 0.5f * scale, 0.0f)};
}

Texture2D* Sprite::GetTexture() const
{
    return DynamicObjectCast<Texture2D>(Object::IDToPointer(m_RD.m_Texture.GetInstanceID()));
}

bool Sprite::GetTexelScale(float& scaleX, float& scaleY) const
{
    const Texture2D* texture = GetTexture();
    if (texture == nullptr || texture->GetDataWidth() <= 0 || texture->GetDataHeight() <= 0)
        return false;
    scaleX = 1.0f / static_cast<float>(texture->GetDataWidth());
    scaleY = 1.0f / static_cast<float>(texture->GetDataHeight());
    return true;
}

Vector4f Sprite::GetOuterUV() const
{
    float scaleX = 0.0f, scaleY = 0.0f;
    if (!GetTexelScale(scaleX, scaleY))
        return kWholeTexture;
    const Rectf& rect = m_RD.m_TextureRect;
    return Vector4f(rect.x * scaleX, rect.y * scaleY, (rect.x + rect.width) * scaleX,
                    (rect.y + rect.height) * scaleY);
}

Vector4f Sprite::GetInnerUV() const
{
    float scaleX = 0.0f, scaleY = 0.0f;
    if (!GetTexelScale(scaleX, scaleY))
        return kWholeTexture;
    // The border counts from the sprite rectangle's edges; what of it falls
    // in the cut-away margins does not shrink the kept part.
    const Vector4f padding = GetPadding();
    const float left = std::max(0.0f, m_Border.x - padding.x);
    const float bottom = std::max(0.0f, m_Border.y - padding.y);
    const float right = std::max(0.0f, m_Border.z - padding.z);
    const float top = std::max(0.0f, m_Border.w - padding.w);
    const Rectf& rect = m_RD.m_TextureRect;
    return Vector4f((rect.x + left) * scaleX, (rect.y + bottom) * scaleY, (rect.x + rect.width - right) * scaleX,
                    (rect.y + rect.height - top) * scaleY);
}

Vector4f Sprite::GetPadding() const
{
    const Vector2f& offset = m_RD.m_TextureRectOffset;
    const Rectf& kept = m_RD.m_TextureRect;
    return Vector4f(offset.x, offset.y, m_Rect.width - (offset.x + kept.width),
                    m_Rect.height - (offset.y + kept.height));
}

template <class TransferFunction>
void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Texture);
    TRANSFER(m_TextureRect);
    TRANSFER(m_TextureRectOffset);
    TRANSFER(m_SettingsRaw);
}

template <class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Rect);
    TRANSFER(m_Offset);
    TRANSFER(m_Border);
    TRANSFER(m_PixelsToUnits);
    TRANSFER(m_RD);
}

IMPLEMENT_OBJECT_TRANSFERS(Sprite)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Sprite);

void MarkAllSpriteUVsDirty() {}
