// The screen image's stored fields and its place on the screen.
#include "Runtime/Camera/GUITexture.h"

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Color);
    TRANSFER(m_PixelInset);
}

IMPLEMENT_OBJECT_TRANSFERS(GUITexture)

Rectf GUITexture::GetScreenRect(const Rectf& cameraRect) const
{
    Vector3f position(0.0f, 0.0f, 0.0f);
    Vector3f scale(0.0f, 0.0f, 0.0f);
    if (Moxel::GameObject* gameObject = GetGameObjectPtr())
    {
        if (Transform* transform = gameObject->QueryTransform())
        {
            position = transform->GetPosition();
            scale = transform->GetLocalScale();
        }
    }
    const float width = scale.x * cameraRect.width;
    const float height = scale.y * cameraRect.height;
    return Rectf{cameraRect.x + position.x * cameraRect.width - width * 0.5f + m_PixelInset.x,
                 cameraRect.y + position.y * cameraRect.height - height * 0.5f + m_PixelInset.y,
                 width + m_PixelInset.width, height + m_PixelInset.height};
}
