// MoxelEngine.GUILayer: lets its camera draw the screen elements, and finds
// the one under a screen point.
#pragma once

#include "Managed/Engine/Behaviour.h"
#include "Managed/Engine/GUIElement.h"
#include "Managed/Engine/Vector3.h"

namespace MoxelEngine
{
class GUILayer : public Behaviour
{
public:
    // The topmost element under the point (pixels), or null.
    ostrac::Ref<GUIElement> HitTest(Vector3 screenPosition);
    static ostrac::Ref<GUIElement> INTERNAL_CALL_HitTest(GUILayer* layer, Vector3& position);
};
}  // namespace MoxelEngine
