// The list of enabled screen elements and the point test they share.
#include "Runtime/Camera/GUIElement.h"

#include <algorithm>
#include <vector>

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

IMPLEMENT_OBJECT_TRANSFERS(GUIElement)

namespace
{
std::vector<GUIElement*>& ListedElements()
{
    static std::vector<GUIElement*> s_Elements;
    return s_Elements;
}
}  // namespace

void GUIElement::AddToManager()
{
    std::vector<GUIElement*>& elements = ListedElements();
    if (std::find(elements.begin(), elements.end(), this) == elements.end())
        elements.push_back(this);
}

void GUIElement::RemoveFromManager()
{
    std::vector<GUIElement*>& elements = ListedElements();
    elements.erase(std::remove(elements.begin(), elements.end(), this), elements.end());
}

bool GUIElement::HitTest(const Vector2f& screenPoint, const Rectf& cameraRect) const
{
    const Rectf rect = GetScreenRect(cameraRect);
    return screenPoint.x >= rect.x && screenPoint.x < rect.x + rect.width && screenPoint.y >= rect.y &&
           screenPoint.y < rect.y + rect.height;
}

std::span<GUIElement* const> GUIElement::GetListedElements() { return ListedElements(); }
