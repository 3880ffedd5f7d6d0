// The managed half of Physics: defaults and argument order, then the
// internal calls by full name.
#include "Managed/Engine/Physics.h"

#include "Platform/ScriptRuntime/InternalCall.h"

namespace MoxelEngine
{
bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance)
{
    return Raycast(ray, hitInfo, maxDistance, kDefaultRaycastLayers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask)
{
    return Internal_Raycast(ray.origin(), ray.direction(), hitInfo, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int32_t layerMask)
{
    return Internal_Raycast(origin, direction, hitInfo, maxDistance, layerMask);
}

bool Physics::Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                               int32_t layermask)
{
    static ostrac::InternalCall<bool(Vector3*, Vector3*, RaycastHit*, float, int32_t)> call(
        "MoxelEngine.Physics::INTERNAL_CALL_Internal_Raycast(MoxelEngine.Vector3&,MoxelEngine.Vector3&,"
        "MoxelEngine.RaycastHit&,System.Single,System.Int32)");
    return call(&origin, &direction, &hitInfo, maxDistance, layermask);
}

ostrac::Array<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask)
{
    return RaycastAll(ray.origin(), ray.direction(), maxDistance, layerMask);
}

ostrac::Array<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                              int32_t layermask)
{
    static ostrac::InternalCall<ostrac::Ref<ostrac::ArrayBase>(Vector3*, Vector3*, float, int32_t)> call(
        "MoxelEngine.Physics::INTERNAL_CALL_RaycastAll(MoxelEngine.Vector3&,MoxelEngine.Vector3&,System.Single,"
        "System.Int32)");
    ostrac::Ref<ostrac::ArrayBase> hits = call(&origin, &direction, maxDistance, layermask);
    return ostrac::Array<RaycastHit>::FromObject(hits.Get());
}
}  // namespace MoxelEngine
