// The 2D physics raycaster and its registration.
#include "Managed/EngineUI/EventSystems/Physics2DRaycaster.h"

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Collider2D.h"
#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/Physics2D.h"
#include "Managed/Engine/Renderer.h"
#include "Managed/Engine/Transform.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::EventSystems
{
// Appends one result for each 2D collider hit along the pointer's ray, leaving earlier results in
// the list alone. The ray and its length come from PointerRay, the layers from finalEventMask, and
// EventSystem::RaycastAll orders the combined list afterwards.
void Physics2DRaycaster::Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList)
{
    Ray ray;
    float distance = 0.0f;
    // Without a usable ray the list stays as it was.
    if (!PointerRay(eventData, ray, distance))
        return;
    ostrac::Array<RaycastHit2D> hits =
        Physics2D::RaycastAll(Vector2(ray.origin()), Vector2(ray.direction()), distance, finalEventMask());
    const Vector3 cameraPosition = eventCamera()->transform()->position();
    for (int32_t i = 0; i < hits.Length(); ++i)
    {
        const RaycastHit2D& hit = hits[i];
        RaycastResult result;
        result.m_GameObject = hit.collider()->gameObject();
        result.module = ostrac::Ref<BaseRaycaster>(this);
        // Measured from the camera to the hit transform's position, not to the contact point, so
        // hits on one transform get equal distances.
        result.distance = Vector3::Distance(cameraPosition, hit.transform()->position());
        result.worldPosition = Vector3(hit.point().x, hit.point().y, 0.0f);
        result.worldNormal = Vector3(hit.normal().x, hit.normal().y, 0.0f);
        // Taken before Add, so it is the result's own position: with two results already present,
        // the first hit gets 2, the next 3.
        result.index = static_cast<float>(resultAppendList->Count());
        // The sprite's drawing order decides between overlapping 2D hits.
        if (ostrac::Ref<Renderer> renderer = result.m_GameObject->GetComponent<Renderer>();
            !MoxelEngine::Object::EqualsNull(renderer.Get()))
        {
            // Without a renderer both sorting fields keep their defaults.
            result.sortingLayer = renderer->sortingLayerID();
            result.sortingOrder = renderer->sortingOrder();
        }
        resultAppendList->Add(std::move(result));
    }
}
}  // namespace MoxelEngine::EventSystems

OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::Physics2DRaycaster,
                MoxelEngine::EventSystems::PhysicsRaycaster)
{
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::Camera>();
}
