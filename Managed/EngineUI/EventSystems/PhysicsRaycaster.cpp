// The 3D physics raycaster and its registration.
#include "Managed/EngineUI/EventSystems/PhysicsRaycaster.h"

#include <algorithm>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Collider.h"
#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/Physics.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"

namespace MoxelEngine::EventSystems
{
// Turns a pointer position into a ray from the event camera, queries the 3D physics scene along it
// and appends one result per hit, nearest first. Raycast takes the ray and its length from
// PointerRay and the layers from finalEventMask; these two and depth get their camera from
// eventCamera. That method keeps the camera found on its own object in m_EventCamera and looks
// again whenever the field reads as null. The main camera is returned without being stored, so a
// camera added to the object later still takes over.
ostrac::Ref<Camera> PhysicsRaycaster::eventCamera()
{
    if (MoxelEngine::Object::EqualsNull(m_EventCamera.Get()))
        m_EventCamera = GetComponent<Camera>();
    if (!MoxelEngine::Object::EqualsNull(m_EventCamera.Get()))
        return m_EventCamera;
    return Camera::main();
}

int32_t PhysicsRaycaster::depth()
{
    ostrac::Ref<Camera> camera = eventCamera();
    return MoxelEngine::Object::EqualsNull(camera.Get()) ? kNoCameraDepth : static_cast<int32_t>(camera->depth());
}

int32_t PhysicsRaycaster::finalEventMask()
{
    ostrac::Ref<Camera> camera = eventCamera();
    // A layer must be in both masks to be hit: a culling mask of 0b0111 and an event mask of
    // 0b0101 leave 0b0101.
    return MoxelEngine::Object::EqualsNull(camera.Get()) ? kNoEventMaskSet : camera->cullingMask() & m_EventMask;
}

bool PhysicsRaycaster::PointerRay(PointerEventData* eventData, Ray& ray, float& distance)
{
    ostrac::Ref<Camera> camera = eventCamera();
    if (MoxelEngine::Object::EqualsNull(camera.Get()))
        return false;
    ray = camera->ScreenPointToRay(Vector3(eventData->position.x, eventData->position.y, 0.0f));
    // With a near plane at 0.3 and a far plane at 1000 the ray is 999.7 long.
    distance = camera->farClipPlane() - camera->nearClipPlane();
    return true;
}

void PhysicsRaycaster::Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList)
{
    Ray ray;
    float distance = 0.0f;
    if (!PointerRay(eventData, ray, distance))
        return;
    ostrac::Array<RaycastHit> found = Physics::RaycastAll(ray, distance, finalEventMask());
    // The hits are copied into a vector so that they can be sorted in place; nothing here relies
    // on the order in which the query returns them.
    ostrac::ScriptVector<RaycastHit> hits;
    hits.reserve(static_cast<size_t>(found.Length()));
    for (int32_t i = 0; i < found.Length(); ++i)
        hits.push_back(found[i]);
    if (hits.size() > 1)
        std::sort(hits.begin(), hits.end(),
                  [](const RaycastHit& a, const RaycastHit& b) { return a.distance() < b.distance(); });
    for (const RaycastHit& hit : hits)
    {
        RaycastResult result;
        result.m_GameObject = hit.collider()->gameObject();
        result.module = ostrac::Ref<BaseRaycaster>(this);
        result.distance = hit.distance();
        result.worldPosition = hit.point();
        result.worldNormal = hit.normal();
        // Read before Add, and counted over the whole shared list: if other raycasters left 3
        // results, the first hit here gets 3 and the next 4.
        result.index = static_cast<float>(resultAppendList->Count());
        resultAppendList->Add(std::move(result));
    }
}
}  // namespace MoxelEngine::EventSystems

OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::PhysicsRaycaster,
                MoxelEngine::EventSystems::BaseRaycaster)
{
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::Camera>();
    // The camera is a cache that eventCamera can refill, so it is not serialized; the mask below
    // is a setting and is.
    OSTRAC_FIELDS(m_EventCamera).Private().NotSerialized();
    OSTRAC_FIELDS(m_EventMask).Private().Attribute<MoxelEngine::SerializeField>();
}
