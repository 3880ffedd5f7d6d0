// PhysicsRaycaster: casts a ray from its camera through the pointer into the
// 3D physics scene and reports the colliders hit, nearest first.
#pragma once

#include <cstdint>

#include "Managed/Engine/LayerMask.h"
#include "Managed/Engine/Ray.h"
#include "Managed/EngineUI/EventSystems/BaseEventData.h"
#include "Managed/EngineUI/EventSystems/BaseRaycaster.h"

namespace MoxelEngine::EventSystems
{
class PhysicsRaycaster : public BaseRaycaster
{
public:
    // The final mask without an event camera.
    static constexpr int32_t kNoEventMaskSet = -1;
    // The depth without an event camera.
    static constexpr int32_t kNoCameraDepth = 0xFFFFFF;

    void Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList) override;
    // This object's camera, else the main camera.
    ostrac::Ref<Camera> eventCamera() override;
    // The camera's depth truncated toward zero.
    virtual int32_t depth();
    LayerMask eventMask() const { return m_EventMask; }
    void set_eventMask(LayerMask value) { m_EventMask = value; }
    int32_t finalEventMask();

protected:
    // The ray through the pointer and its length (far minus near plane);
    // false without an event camera.
    bool PointerRay(PointerEventData* eventData, Ray& ray, float& distance);

private:
    OSTRAC_REGISTRATION_ACCESS;
    ostrac::Ref<Camera> m_EventCamera;
    LayerMask m_EventMask{-1};
};
}  // namespace MoxelEngine::EventSystems
