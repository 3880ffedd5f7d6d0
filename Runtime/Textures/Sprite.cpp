// The sprite's bounds and its stored rectangle, offset and pixels-per-unit.
#include "Runtime/Textures/Sprite.h"

#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

AABB Sprite::GetBounds() const
{
    if (!(m_PixelsToUnits > 0.0f))
        return kZeroAABB;
    const float scale = 1.0f / m_PixelsToUnits;
    return AABB{Vector3f(-m_Offset.x * scale, -m_Offset.y * scale, 0.0f),
                Vector3f(m_Rect.width * 0.5f * scale, m_Rect.height * 0.5f * scale, 0.0f)};
}

template <class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Rect);
    TRANSFER(m_Offset);
    TRANSFER(m_PixelsToUnits);
}

IMPLEMENT_OBJECT_TRANSFERS(Sprite)
