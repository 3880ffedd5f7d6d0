// Camera.RaycastTry and RaycastTry2D: what the camera's event layers show
// along a ray, as the game object hit (a rigid body's when the collider has
// one). Every failure gives null; layer 2 never takes part and the
// script's layer mask is not used.
#include "Runtime/Bindings/BindingGroups.h"

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/InternalCalls/CameraCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics2D/RaycastHit2D.h"

namespace
{
// Shorter distances (2^-23) give null without a query.
constexpr float kShortestDistance = 1.1920929e-7f;
constexpr uint32_t kIgnoreRaycastLayerBit = 1u << 2;

// The camera's event layers, and the ray with a unit direction; false when
// the query is not to run.
bool PrepareCameraQuery(ScriptingObjectPtr self, MoxelEngine::Ray* given, float distance, Ray& ray,
                        uint32_t& layerMask)
{
    const Camera& camera = ScriptingObjectToNative<Camera>(self);
    ray = ReadScriptingValue<Ray>(given);
    if (!(distance >= kShortestDistance))
        return false;
    const float length = Magnitude(ray.direction);
    if (!(length > kShortestRayDirection))
        return false;
    ray.direction = ray.direction / length;
    layerMask = camera.GetCullingMask() & camera.GetEventMask() & ~kIgnoreRaycastLayerBit;
    return true;
}

// The game object the module reports for the closest hit, or null.
template <class Hit, class Module, class Cast, class HitObject>
ScriptingObjectRef RaycastFromCamera(ScriptingObjectPtr self, MoxelEngine::Ray* given, float distance, Module* module,
                                     Cast cast, HitObject hitObject)
{
    Ray ray;
    uint32_t layerMask = 0;
    if (!PrepareCameraQuery(self, given, distance, ray, layerMask) || module == nullptr)
        return nullptr;
    Hit hit{};
    if (!cast(*module, ray, layerMask, hit))
        return nullptr;
    return NativeToScriptingObject(hitObject(*module, hit));
}

ScriptingObjectRef Camera_RaycastTry(ScriptingObjectPtr self, MoxelEngine::Ray* given, float distance, int32_t)
{
    return RaycastFromCamera<RaycastHit>(
        self, given, distance, GetIRaycast(),
        [distance](IRaycast& service, const Ray& ray, uint32_t mask, RaycastHit& hit) {
            return service.Raycast(ray, mask, hit, distance);
        },
        [](IRaycast& service, const RaycastHit& hit) { return service.GetHitGameObject(hit); });
}

ScriptingObjectRef Camera_RaycastTry2D(ScriptingObjectPtr self, MoxelEngine::Ray* given, float distance, int32_t)
{
    return RaycastFromCamera<RaycastHit2D>(
        self, given, distance, GetIPhysics2D(),
        [distance](IPhysics2D& module, const Ray& ray, uint32_t mask, RaycastHit2D& hit) {
            return module.GetRayIntersection(ray, mask, hit, distance);
        },
        [](IPhysics2D& module, const RaycastHit2D& hit) { return module.GetRayIntersectionObject(hit); });
}
}  // namespace

void RegisterCameraRaycastBindings()
{
    RegisterBinding(Calls::Camera::INTERNAL_CALL_RaycastTry, &Camera_RaycastTry);
    RegisterBinding(Calls::Camera::INTERNAL_CALL_RaycastTry2D, &Camera_RaycastTry2D);
}
