// The screen-element hit test of a camera's GUI layer.
#include "Runtime/Camera/GUILayer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/Transfer.h"

IMPLEMENT_OBJECT_TRANSFERS(GUILayer)

namespace
{
float DepthOf(const GUIElement& element)
{
    Transform* transform = element.GetGameObject().QueryTransform();
    return transform != nullptr ? transform->GetPosition().z : 0.0f;
}
}  // namespace

GUIElement* GUILayer::HitTest(const Vector2f& screenPosition) const
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    Camera* camera = gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
    if (camera == nullptr)
        return nullptr;
    const Rectf cameraRect = camera->GetCameraRect(false);
    GUIElement* topmost = nullptr;
    for (GUIElement* element : GUIElement::GetListedElements())
    {
        const uint32_t layerBit = 1u << (element->GetGameObject().GetLayer() & 31u);
        if ((camera->GetCullingMask() & layerBit) == 0 || !element->HitTest(screenPosition, cameraRect))
            continue;
        if (topmost == nullptr || DepthOf(*element) > DepthOf(*topmost))
            topmost = element;
    }
    return topmost;
}
