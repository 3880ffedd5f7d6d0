// MoxelEngine.Physics: ray queries against the 3D physics scene. Layer
// masks are bit sets over the 32 layers; without one, every layer but
// layer 2 ("Ignore Raycast") takes part.
#pragma once

#include <cstdint>
#include <limits>

#include "Managed/Engine/Ray.h"
#include "Managed/Engine/RaycastHit.h"
#include "Platform/ScriptRuntime/Array.h"

namespace MoxelEngine
{
class Physics
{
public:
    static constexpr int32_t kDefaultRaycastLayers = -5;  // every layer but layer 2
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                        int32_t layerMask);
    // Every hit along the ray, as a new array of exactly that many.
    static ostrac::Array<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                                int32_t layerMask = kDefaultRaycastLayers);
    static ostrac::Array<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                int32_t layermask);

private:
    static bool Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                                 int32_t layermask);
};
}  // namespace MoxelEngine
