// Queuing screen elements for the registry and the point test they share.
#include "Runtime/Camera/GUIElement.h"

#include "Runtime/Camera/GUIElementRegistry.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/Transfer.h"

IMPLEMENT_OBJECT_TRANSFERS(GUIElement)

void GUIElement::AddToManager() { GetGUIElementRegistry().QueueAdd(GetInstanceID()); }

void GUIElement::RemoveFromManager() { GetGUIElementRegistry().QueueRemove(GetInstanceID()); }

// The right and top edges are excluded, so a point on the border of two adjoining elements hits
// just one of them: with x 10 and width 20, 10 is inside and 30 is not.
bool GUIElement::HitTest(const Vector2f& screenPoint, const Rectf& cameraRect) const
{
    const Rectf rect = GetScreenRect(cameraRect);
    return screenPoint.x >= rect.x && screenPoint.x < rect.x + rect.width && screenPoint.y >= rect.y &&
           screenPoint.y < rect.y + rect.height;
}

// Elements without a game object are dropped here because the depth and layer lookups that follow
// call GetGameObject without a check.
GUIElement* ResolveGUIElement(int32_t instanceID)
{
    GUIElement* element = DynamicObjectCast<GUIElement>(InstanceIDToObject(instanceID));
    return element != nullptr && element->GetGameObjectPtr() != nullptr ? element : nullptr;
}

float GUIElementDepth(const GUIElement& element)
{
    const Transform* transform = element.GetGameObject().QueryTransform();
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}
