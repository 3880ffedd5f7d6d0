// Physics2DRaycaster: the physics raycaster against 2D colliders; a hit
// carries the sorting layer and order of the renderer it hit.
#pragma once

#include "Managed/EngineUI/EventSystems/PhysicsRaycaster.h"

namespace MoxelEngine::EventSystems
{
class Physics2DRaycaster : public PhysicsRaycaster
{
public:
    void Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList) override;
};
}  // namespace MoxelEngine::EventSystems
