// Shadow-caster culling: the planes a light's casters must touch (built from
// the shadowed part of the camera's view and the light), the tests that
// keep, of a light's candidate nodes, the renderers that may cast into its
// shadow map, the test whether a box lies where shadows are drawn, and the
// caster culling jobs of a camera cull, one fence per shadowed light.
#pragma once

#include <cstdint>

#include "Runtime/Camera/CullResults.h"

class Light;

// Up to ten world planes that a caster must touch.
constexpr int kMaxShadowCasterPlanes = 10;
struct ShadowCasterPlanes
{
    Plane planes[kMaxShadowCasterPlanes] = {};
    int count = 0;
};

// What one light's caster culling asks of a node.
struct ShadowCasterQuery
{
    // The camera's, for its layer cull distances.
    const ShadowCullInfo* camera = nullptr;
    // Set for the casters of realtime shadows: lightmapped renderers' shadows are baked.
    bool excludeLightmapped = false;
    // The light's culling mask restricted to the camera's.
    uint32_t layerMask = ~0u;
    // A point light's reach.
    Sphere lightSphere = Sphere{Vector3f(0.0f, 0.0f, 0.0f), 0.0f};
    // A spot light's frustum, and the projection and world-to-light matrix it is made of.
    Plane lightPlanes[kFrustumPlaneCount] = {};
    Matrix4x4f lightProjection;
    Matrix4x4f worldToLight;
};

// The renderer casts shadows (and, for the query that excludes them, is not
// lightmapped), its layer is in the query's mask, and its box is within the
// camera's cull distance of its layer (spherical or planar as the camera
// culls layers; 0 is no limit).
bool IsShadowCaster(const ShadowCasterQuery& query, const RendererSceneNode& node, const AABB& box);

// The caster filters: each compacts the index list in place and answers how
// many remain. A directional light's casters pass IsShadowCaster; a point
// light's also touch its sphere; a spot light's also reach into its frustum,
// by world box and by the renderer's local box against the frustum brought
// into the renderer's space.
int FilterShadowCasters(int* list, int count, const RendererSceneNode* nodes, const AABB* bounds,
                        const ShadowCasterQuery& query);
int FilterShadowCastersInSphere(int* list, int count, const RendererSceneNode* nodes, const AABB* bounds,
                                const ShadowCasterQuery& query);
int FilterShadowCastersInLightFrustum(int* list, int count, const RendererSceneNode* nodes, const AABB* bounds,
                                      const ShadowCasterQuery& query);

// Whether the box lies where shadows are drawn: in or touching the camera's
// shadow sphere when it has one, else not behind the plane at the shadow
// distance.
bool IsInShadowRange(const ShadowCullInfo& camera, const AABB& box);

// The planes of the frustum (left, right, bottom, top, near, far) that face
// the light, then the planes through the frustum's silhouette edges seen
// from the light, at most ten. lightVector is a directional light's forward
// axis or a local light's position; skipped planes add no plane and no edge
// of their own. A perspective frustum's corners are moved along their rays
// from the camera by nearScale (near corners) and farScale (far corners).
void CalculateShadowCasterCullingPlanes(bool orthographic, const Plane frustum[kFrustumPlaneCount],
                                        const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, int lightType,
                                        const Vector3f& lightVector, const bool skip[kFrustumPlaneCount],
                                        float nearScale, float farScale, ShadowCasterPlanes& out);
// The caster planes of a light for the shadowed part of the camera's view.
void CalculateLightCullingPlanes(const ShadowCullInfo& camera, int lightType, const Matrix4x4f& lightToWorld,
                                 ShadowCasterPlanes& out);
// Copies the camera's culling parameters into the entry with the light's
// caster planes, sizes its caster lists to the renderer lists and, for a
// directional light, stores the direction towards it.
void PrepareShadowedLightCulling(ShadowEntry& entry, const CullResults& results);

// The casters of shadow entries [0, count), those of the lights found
// before the local lights' visibility (the directional ones). Each entry's
// jobs cull every non-empty renderer list against the light's planes, then
// keep the casters; the entry's fence completes with them. When the cull
// runs the camera's occlusion query, the occlusion module gives each light
// a query buffer (released with the results), fills it with the caster
// volume over the visible receivers, and picks the candidates in place of
// the planes.
void CullShadowCastersWithOcclusion(int count, const SceneCullingParameters& parameters, CullResults& results);
// The casters of shadow entries [first, end), those of the on-screen local
// lights: a spot light's also reach into its frustum, a point light's touch
// its sphere.
void CullShadowCastersOffscreen(int first, int end, const SceneCullingParameters& parameters, CullResults& results);
