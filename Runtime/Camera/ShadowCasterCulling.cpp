// The shadow-caster tests and filters. No shadow map is rendered from a
// shadow entry, so the camera cull's caster steps ask for no caster list
// and schedule nothing.
#include "Runtime/Camera/ShadowCasterCulling.h"

#include "Runtime/Camera/ScreenProjection.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/PlaneBounds.h"

bool IsShadowCaster(const ShadowCasterQuery& query, const RendererSceneNode& node, const AABB& box)
{
    MOXEL_ASSERT(query.camera != nullptr);
    const BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || renderer->GetCastShadows() == 0)
        return false;
    if (query.excludeLightmapped && renderer->GetLightmapIndexInt() != kNoLightmapIndex)
        return false;
    const uint32_t layer = static_cast<uint32_t>(node.layer) & 31u;
    if ((query.layerMask & (1u << layer)) == 0)
        return false;
    const ShadowCullInfo& camera = *query.camera;
    const float distance = camera.layerCullDistances[layer];
    if (distance == 0.0f)
        return true;
    if (camera.layerCullSpherical)
        return SqrMagnitude(box.center - camera.position) <= distance * distance;
    // The far plane's normal, moved to the layer's distance from the camera.
    const Plane plane{-camera.viewDirection, Dot(camera.viewDirection, camera.position) + distance};
    return IntersectAABBPlaneBounds(box, &plane, 1);
}

int FilterShadowCasters(int* list, int count, const RendererSceneNode* nodes, const AABB* bounds,
                        const ShadowCasterQuery& query)
{
    return CompactIndexList(list, count, [&](int index) { return IsShadowCaster(query, nodes[index], bounds[index]); });
}

int FilterShadowCastersInSphere(int* list, int count, const RendererSceneNode* nodes, const AABB* bounds,
                                const ShadowCasterQuery& query)
{
    return CompactIndexList(list, count, [&](int index) {
        return IsShadowCaster(query, nodes[index], bounds[index]) &&
               IntersectAABBSphere(bounds[index], query.lightSphere);
    });
}

int FilterShadowCastersInLightFrustum(int* list, int count, const RendererSceneNode* nodes, const AABB* bounds,
                                      const ShadowCasterQuery& query)
{
    const Matrix4x4f worldToLightClip = query.lightProjection * query.worldToLight;
    return CompactIndexList(list, count, [&](int index) {
        if (!IsShadowCaster(query, nodes[index], bounds[index]) ||
            !IntersectAABBFrustum(bounds[index], query.lightPlanes))
            return false;
        const BaseRenderer& renderer = *nodes[index].renderer;
        Plane localPlanes[kFrustumPlaneCount];
        ExtractProjectionPlanes(worldToLightClip * renderer.GetWorldMatrix(), localPlanes);
        return IntersectAABBFrustum(renderer.GetLocalAABB(), localPlanes);
    });
}

bool IsInShadowRange(const ShadowCullInfo& camera, const AABB& box)
{
    if (camera.hasShadowCullSphere)
    {
        const Sphere& sphere = camera.shadowCullSphere;
        return SqrMagnitude(box.center - sphere.center) < sphere.radius * sphere.radius ||
               IntersectAABBSphere(box, sphere);
    }
    constexpr int kShadowDistancePlane = 5;
    return IntersectAABBPlaneBounds(box, &camera.shadowCullPlanes[kShadowDistancePlane], 1);
}

void CullShadowCastersWithOcclusion(int count, const SceneCullingParameters& /*parameters*/, CullResults& results)
{
    MOXEL_ASSERT(count >= 0 && count <= static_cast<int>(results.shadowEntries.size()));
}

void CullShadowCastersOffscreen(int first, int end, const SceneCullingParameters& /*parameters*/, CullResults& results)
{
    MOXEL_ASSERT(first >= 0 && first <= end && end <= static_cast<int>(results.shadowEntries.size()));
}
