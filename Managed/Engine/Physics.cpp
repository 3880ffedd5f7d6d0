// The managed half of Physics: defaults and argument order, then the
// internal calls by full name.
#include "Managed/Engine/Physics.h"

#include "Runtime/InternalCalls/PhysicsCalls.h"

namespace MoxelEngine
{
// Narrows the ray query overloads down to two engine calls, one for a single hit and one for all
// hits. This overload supplies the default mask, -5, whose bits are all set except bit 2. The Ray
// overloads split the ray into origin and direction, and the single-hit ones end in
// Internal_Raycast. Vectors travel by value, so the addresses given to the engine point at local
// copies.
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
    // hitInfo is the caller's own record, filled in place; the result tells whether there was a
    // hit.
    return Calls::Physics::INTERNAL_CALL_Internal_Raycast(&origin, &direction, &hitInfo, maxDistance, layermask);
}

ostrac::Array<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask)
{
    return RaycastAll(ray.origin(), ray.direction(), maxDistance, layerMask);
}

ostrac::Array<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                              int32_t layermask)
{
    ostrac::Ref<ostrac::ArrayBase> hits =
        Calls::Physics::INTERNAL_CALL_RaycastAll(&origin, &direction, maxDistance, layermask);
    // The call returns an untyped array, held by the local reference while it is converted to the
    // typed one.
    return ostrac::Array<RaycastHit>::FromObject(hits.Get());
}
}  // namespace MoxelEngine
