// The camera's lights: the filter, the directional lights, the visibility
// jobs over the local lights and the records of those that light the view.
#include "Runtime/Lighting/LightCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Geometry/FrustumGeometry.h"
#include "Runtime/Geometry/PlaneBounds.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Interfaces/IUmbra.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightManager.h"
#include "Runtime/Lighting/ObjectLightSelection.h"
#include "Runtime/Lighting/PerObjectLightCulling.h"
#include "Runtime/Lighting/ShadowCasterCulling.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Threading/JobBlockRange.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// Passed to BuildJobBlockRanges as the smallest share of lights worth a job of its own.
constexpr int kMinimumLightsPerJob = 16;
// Rectangles are fractions of the view, so this is a width or height of 0.00001 of the screen.
// AddLocalVisibleLights drops a light at or below it in either direction instead of moving it to
// the off-screen group.
constexpr float kMinimumRectSize = 1e-5f;

// Weights the light's set colour by perceived brightness and scales it by intensity. Colour (1,
// 0.5, 0) at intensity 2 gives 2 × (0.3 + 0.295) = 1.19. It reads GetColor, not GetFinalColor, so
// the result does not depend on the colour space.
float BaseImportance(const Light& light)
{
    const ColorRGBAf& color = light.GetColor();
    return light.GetIntensity() * (0.3f * color.r + 0.59f * color.g + 0.11f * color.b);
}

// 0 for a light that is not lightmapped, 1 for a lightmapped mixed light, 2 for area lights and
// other lightmapped ones. Lights that passed IsLightActiveForCamera can only give 0 or 1;
// InitLocalVisibleLight treats 1 specially.
int32_t BakeState(const Light& light)
{
    if (light.GetType() == kLightArea)
        return 2;
    if (!light.GetActuallyLightmapped())
        return 0;
    return light.GetLightmappingMode() == kLightmappingMixed ? 1 : 2;
}

// What every record takes from its light.
void FillFromLight(Light& light, VisibleLight& out)
{
    out.light = &light;
    out.bakeState = BakeState(light);
    out.cullingMask = light.GetCullingMask();
    // Tests the cookie assigned to the light, which is not the same as GetEffectiveCookie.
    out.hasCookie = light.GetCookie() != 0;
    out.renderMode = light.GetRenderMode();
    out.type = light.GetType();
    out.baseImportance = BaseImportance(light);
    out.shadowType = light.GetShadows().m_Type;
}

// Inverts the light's cached matrix. A matrix that cannot be inverted gives the identity, so
// callers still have a defined matrix to build the spot pyramid from.
Matrix4x4f LightToWorld(const Light& light)
{
    Matrix4x4f lightToWorld;
    if (!InvertMatrix4x4Affine(light.GetWorldToLightMatrix(), lightToWorld))
        lightToWorld.SetIdentity();
    return lightToWorld;
}

// Shared by all blocks of one visibility run. The pointers are borrowed and must stay valid until
// the fence is synced; the struct itself is freed by CombineLightVisibility. Blocks need no lock
// because each writes only its own count slots and its own index range of the output arrays.
struct LightVisibilityJobData
{
    const SceneCullingParameters* parameters;
    const ShadowCullInfo* camera;
    const CameraLights* lights;
    LightVisibility* out;
    // The cull whose occlusion query may narrow the visible lights; null for none.
    const CullResults* occlusionResults;
    JobBlockRange ranges[kMaxJobBlockRanges];
    int visibleCounts[kMaxJobBlockRanges];
    int offScreenCounts[kMaxJobBlockRanges];
    int blockCount;
};

// Sorts one block's lights into visible, off-screen but near, and neither. Both lists are packed
// from the start of the block's own range, so a block covering 16 to 31 with three visible lights
// fills slots 16, 17 and 18 of `visible`. CombineLightVisibility closes the gaps afterwards.
void LightVisibilityJob(void* userData, unsigned block)
{
    auto& data = *static_cast<LightVisibilityJobData*>(userData);
    LightVisibility& out = *data.out;
    const int first = static_cast<int>(data.ranges[block].startIndex);
    const int end = first + static_cast<int>(data.ranges[block].rangeSize);
    int visible = first;
    int offScreen = first;
    for (int i = first; i < end; ++i)
    {
        out.rectValid[static_cast<size_t>(i)] = 0;
        const Sphere& sphere = data.lights->spheres[static_cast<size_t>(i)];
        // PointOutsidePlanesDistance: how far the centre lies behind the planes.
        const float d = DistanceOutsidePlanes(sphere.center, data.parameters->GetCullingPlanes(),
                                              data.parameters->GetCullingPlaneCount());
        const float r = sphere.radius;
        // The sphere reaches into the culling volume when its centre lies less than one radius
        // outside. Between one and two radii the light is kept as off-screen with a fade; from two
        // radii on it is in neither list.
        if (d < r)
        {
            // The list slot and the light index differ once a light has been skipped. Rectangles
            // and their valid flags are stored by light index, so they stay correct when the lists
            // are packed or narrowed.
            out.visible[static_cast<size_t>(visible++)] = i;
            const Light& light = *data.lights->local[static_cast<size_t>(i)];
            out.rectValid[static_cast<size_t>(i)] =
                ComputeLightScreenRect(*data.camera, light, LightToWorld(light), &out.rects[static_cast<size_t>(i) * 4])
                    ? 1
                    : 0;
        }
        else if (d < 2.0f * r)
        {
            // Falls linearly from 1 at one radius outside to 0 at two. With r = 10 and d = 15 the
            // fade is 1 - 5 / 10 = 0.5.
            out.fades[static_cast<size_t>(offScreen)] = 1.0f - (d - r) / r;
            out.offScreen[static_cast<size_t>(offScreen++)] = i;
        }
    }
    // The count is stored only after the occlusion query, so that it reflects the lights the query
    // leaves. A light removed here does not become an off-screen light; it gets no record at all.
    int visibleCount = visible - first;
    IUmbra* umbra = GetIUmbra();
    if (umbra != nullptr && data.occlusionResults != nullptr)
    {
        const CullResults& results = *data.occlusionResults;
        LightOcclusionBlock occlusion;
        occlusion.spheres = data.lights->spheres.data();
        occlusion.shadowFlags = data.lights->shadowFlags.data();
        occlusion.visible = out.visible.data();
        occlusion.data = results.occlusion.data;
        occlusion.sharedVisibility = results.occlusion.GetSharedVisibility();
        occlusion.useOcclusionCulling = results.visibleIndices.useOcclusionCulling;
        umbra->CullLightsByOcclusion(occlusion, first, visibleCount);
    }
    data.visibleCounts[block] = visibleCount;
    data.offScreenCounts[block] = offScreen - first;
}

// Runs once the blocks are done, takes ownership of the job data and frees it on return. It packs
// the per-block lists in place: with blocks starting at 0 and 16 and visible counts 3 and 2, slots
// 16 and 17 move to 3 and 4. Going through the blocks in ascending order keeps the write position
// from passing the read position, so nothing is overwritten before it is copied.
void CombineLightVisibility(void* userData)
{
    std::unique_ptr<LightVisibilityJobData> owned(static_cast<LightVisibilityJobData*>(userData));
    const LightVisibilityJobData& data = *owned;
    LightVisibility& out = *data.out;
    int visible = 0;
    int offScreen = 0;
    for (int block = 0; block < data.blockCount; ++block)
    {
        const auto first = static_cast<size_t>(data.ranges[block].startIndex);
        for (int k = 0; k < data.visibleCounts[block]; ++k)
            out.visible[static_cast<size_t>(visible++)] = out.visible[first + static_cast<size_t>(k)];
        for (int k = 0; k < data.offScreenCounts[block]; ++k)
        {
            // Fades move together with their indices, since entry k of one list belongs to entry k
            // of the other.
            out.fades[static_cast<size_t>(offScreen)] = out.fades[first + static_cast<size_t>(k)];
            out.offScreen[static_cast<size_t>(offScreen++)] = out.offScreen[first + static_cast<size_t>(k)];
        }
    }
    // Only the packed lists shrink. The rectangles and valid flags keep one entry per local light
    // because they are looked up by light index.
    out.visible.resize(static_cast<size_t>(visible));
    out.offScreen.resize(static_cast<size_t>(offScreen));
    out.fades.resize(static_cast<size_t>(offScreen));
}

// Signed depth of a point along the view direction, measured from the camera position; negative
// behind the camera. It is a true distance only while viewDirection has unit length.
float DistanceInFront(const ShadowCullInfo& camera, const Vector3f& point)
{
    return Dot(camera.viewDirection, point) - Dot(camera.viewDirection, camera.position);
}
}  // namespace

bool IsLightActiveForCamera(const Light& light, uint32_t cullingMask)
{
    if (light.GetType() == kLightArea)
        return false;
    // A lightmapped light is drawn in real time only in mixed mode; in the other modes its
    // contribution is left to the lightmaps.
    if (light.GetActuallyLightmapped() && light.GetLightmappingMode() != kLightmappingMixed)
        return false;
    if ((light.GetCullingMask() & cullingMask) == 0)
        return false;
    // Written as a negated comparison so that a NaN intensity is rejected as well as small, zero
    // and negative ones.
    if (!(light.GetIntensity() >= 0.001f))
        return false;
    return light.HasLightVolume();
}

// Walks the manager's list in order and appends the lights that pass the filter, without clearing
// `out` first. `local`, `spheres` and `shadowFlags` are parallel arrays: one index names the same
// light in each, and that index is what the visibility lists and VisibleLight::localIndex hold. A
// new push to one must be matched in the other two.
void CollectCameraLights(LightManager& manager, uint32_t cullingMask, CameraLights& out)
{
    for (auto* node = manager.GetAllLights().begin(); node != manager.GetAllLights().end(); node = node->GetNext())
    {
        Light& light = *node->GetOwner();
        if (!IsLightActiveForCamera(light, cullingMask))
            continue;
        switch (light.GetType())
        {
            case kLightDirectional:
                out.directional.push_back(&light);
                break;
            case kLightSpot:
            case kLightPoint: {
                // Both kinds of sphere are centred on the light's position. For a spot that is the
                // apex rather than the middle of the cone, so the radius is the range scaled by
                // the factor derived from the spot angle.
                const float radius = light.GetType() == kLightPoint ? light.GetRange()
                                                                    : light.GetRange() * light.GetSpotBoundingFactor();
                out.spheres.push_back(Sphere{light.GetWorldPosition(), radius});
                out.local.push_back(&light);
                out.shadowFlags.push_back(light.GetShadows().m_Type != 0 ? 1 : 0);
                break;
            }
            // Area lights were filtered out above, so only a type value outside the enum gets
            // here. Such a light is logged and left out of every list.
            default:
                LogMessage("Unsupported light type", 0, "", 0, kLogModeError, light.GetInstanceID());
                break;
        }
    }
}

// Resets the record and fills it for a light without position or range: it counts as on screen
// with visible shadows without any test against the camera.
void InitDirectionalVisibleLight(Light& light, VisibleLight& out)
{
    out = VisibleLight();
    FillFromLight(light, out);
    out.flags = kVisibleLightOnScreen | kVisibleLightShadowsVisible;
    const float infinity = std::numeric_limits<float>::infinity();
    // Bounds hold the centre in the first three values and the half extents in the last three.
    // Zero centre with infinite extents makes a box that covers everything.
    std::fill(out.bounds, out.bounds + 3, 0.0f);
    std::fill(out.bounds + 3, out.bounds + 6, infinity);
}

// Adds the brightest directional light first and the others in their given order, so lights A, B,
// C with B brightest become B, A, C. The set must hold no records yet: hasMainLight then means
// that record 0 is the main light, and the directional records occupy indices 0 to
// directionalCount - 1.
void AddDirectionalVisibleLights(Light* const* lights, int count, VisibleLightSet& set)
{
    set.hasDirectionalShadows =
        std::any_of(lights, lights + count, [](const Light* light) { return light->GetShadows().m_Type != 0; });
    // A negative index means there is no main light, as with an empty list; the loop below then
    // skips none.
    const int main = FindBrightestLightIndex(lights, count);
    set.hasMainLight = main >= 0;
    if (main >= 0)
        InitDirectionalVisibleLight(*lights[main], set.lights.emplace_back());
    for (int i = 0; i < count; ++i)
    {
        if (i != main)
            InitDirectionalVisibleLight(*lights[i], set.lights.emplace_back());
    }
    set.directionalCount = count;
}

// Sizes the output and starts the per-block jobs after `dependency`. The jobs keep the addresses
// of the reference arguments, so these must outlive the work and stay unchanged until `fence` is
// synced.
void ScheduleLightVisibilityJobs(JobFence& fence, const JobFence& dependency, const SceneCullingParameters& parameters,
                                 const ShadowCullInfo& camera, const CameraLights& lights, LightVisibility& out,
                                 const CullResults* occlusionResults)
{
    const size_t count = lights.local.size();
    // Full size up front, because each block writes at its own offset from the start of its range
    // and must never grow a shared array.
    out.visible.assign(count, 0);
    out.offScreen.assign(count, 0);
    out.fades.assign(count, 0.0f);
    out.rects.assign(count * 4, 0.0f);
    out.rectValid.assign(count, 0);
    // With no local lights no job is scheduled and the fence is left as the caller passed it.
    if (count == 0)
    {
        out.visible.clear();
        out.offScreen.clear();
        out.fades.clear();
        return;
    }
    auto data = std::make_unique<LightVisibilityJobData>(
        LightVisibilityJobData{&parameters, &camera, &lights, &out, occlusionResults, {}, {}, {}, 0});
    data->blockCount = BuildJobBlockRanges(data->ranges, static_cast<int>(count), kMinimumLightsPerJob);
    // Copied out before the call below because the order in which arguments are evaluated is not
    // fixed: reading `data->blockCount` there could happen after release() had emptied the
    // pointer.
    const int blockCount = data->blockCount;
    ScheduleJobForEachDepends(fence, &LightVisibilityJob, data.release(), blockCount, dependency,
                              &CombineLightVisibility);
}

// Builds the faces of the light's volume (a cube for a point light, a pyramid for a spot), clips
// them at the near plane and turns their projected bounds into x, y, width and height as fractions
// of the view. Other types return false and leave `rect` untouched. On false the rectangle must
// not be used; LightVisibilityJob records that in rectValid.
bool ComputeLightScreenRect(const ShadowCullInfo& camera, const Light& light, const Matrix4x4f& lightToWorld,
                            float rect[4])
{
    // The cube needs the most room: 6 faces × 4 corners = 24. The pyramid takes 4 + 4 × 3 = 16.
    constexpr int kMaxVertices = 24;
    Vector3f vertices[kMaxVertices];
    uint8_t vertexCounts[6];
    int polygonCount = 0;
    const float range = light.GetRange();
    if (light.GetType() == kLightPoint)
    {
        const Vector3f c = light.GetWorldPosition();
        const Vector3f corners[8] = {
            c + Vector3f(-range, -range, -range), c + Vector3f(range, -range, -range),
            c + Vector3f(range, range, -range),   c + Vector3f(-range, range, -range),
            c + Vector3f(-range, -range, range),  c + Vector3f(range, -range, range),
            c + Vector3f(range, range, range),    c + Vector3f(-range, range, range),
        };
        // Each face lists its corners around the edge, never across the diagonal, so that clipping
        // works on a proper quad. The winding differs between faces, which does not matter when
        // only bounds are wanted.
        const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
        for (const auto& face : faces)
        {
            for (int k = 0; k < 4; ++k)
                vertices[polygonCount * 4 + k] = corners[face[k]];
            vertexCounts[polygonCount++] = 4;
        }
    }
    else if (light.GetType() == kLightSpot)
    {
        // GetSpotLightCorners: the apex, then the four far corners.
        Vector3f pyramid[5];
        CalculateSpotLightPyramid(lightToWorld, range, light.GetSpotProjectionScale(), pyramid);
        int at = 0;
        for (int k = 1; k <= 4; ++k)
            vertices[at++] = pyramid[k];
        vertexCounts[polygonCount++] = 4;
        for (int k = 1; k <= 4; ++k)
        {
            vertices[at++] = pyramid[0];
            vertices[at++] = pyramid[k];
            // The modulo closes the ring of far corners: side 4 joins corner 4 to 4 % 4 + 1 = 1.
            vertices[at++] = pyramid[k % 4 + 1];
            vertexCounts[polygonCount++] = 3;
        }
    }
    else
        return false;
    const Vector3f& forward = camera.viewDirection;
    const float c = Dot(forward, camera.position + forward * camera.nearPlane);
    // The plane is moved slightly forward so that clipped points stay in front of the true near
    // plane before they are projected. The shift grows with the coordinates, as rounding errors
    // do: range 10 and c = 100 give (10 + 100) × 0.0001 = 0.011.
    const Plane nearPlane{forward, -(c + (range + std::fabs(c)) * 0.0001f)};
    const float infinity = std::numeric_limits<float>::infinity();
    // Starts as an inverted, empty box, so that the first point added sets both ends and a volume
    // without points still has min above max.
    MinMaxAABB bounds{Vector3f(infinity, infinity, infinity), Vector3f(-infinity, -infinity, -infinity)};
    // ProjectClippedPolygonsBounds, clamped to the view.
    CalculateClippedPolygonsProjectedBounds(vertices, vertexCounts, polygonCount, nearPlane, camera.worldToClip,
                                            bounds);
    // Maps clip coordinates from -1..1 to 0..1. Bounds of -0.5 to 0.5 in x give a left edge of
    // 0.25 and a width of 0.5.
    rect[0] = (bounds.min.x + 1.0f) * 0.5f;
    rect[1] = (bounds.min.y + 1.0f) * 0.5f;
    rect[2] = (bounds.max.x - bounds.min.x) * 0.5f;
    rect[3] = (bounds.max.y - bounds.min.y) * 0.5f;
    // Extent along one axis is enough to return true. A rectangle flat in the other axis is
    // therefore valid here and is dropped later by the kMinimumRectSize test.
    return bounds.min.x < bounds.max.x || bounds.min.y < bounds.max.y;
}

// Fills one point or spot record, then decides from depth and shadow range which flags it keeps.
// `index` is the light's place in the CameraLights arrays, and `sphere` must be the entry at that
// index.
void InitLocalVisibleLight(const ShadowCullInfo& camera, Light& light, const Sphere& sphere, bool onScreen, int index,
                           const float rect[4], float fade, VisibleLight& out)
{
    out = VisibleLight();
    FillFromLight(light, out);
    out.flags = onScreen ? kVisibleLightOnScreen : 0;
    std::copy(rect, rect + 4, out.screenRect);
    out.fade = fade;
    out.localIndex = index;
    const Vector3f& position = light.GetWorldPosition();
    out.position[0] = position.x;
    out.position[1] = position.y;
    out.position[2] = position.z;
    out.range = light.GetRange();
    // Records the group the caller put the light in. The on-screen flag can still be cleared
    // below, so the two need not agree.
    out.offScreen = !onScreen;
    const float d = DistanceInFront(camera, sphere.center);
    const float r = sphere.radius;
    // Lower bound of the light's depth, compared with the shadow distance below; the spot branch
    // tightens it.
    float nearest = d - r;
    if (light.GetType() == kLightPoint)
    {
        out.bounds[0] = sphere.center.x;
        out.bounds[1] = sphere.center.y;
        out.bounds[2] = sphere.center.z;
        std::fill(out.bounds + 3, out.bounds + 6, r);
        // Tests an enlarged radius, so it can report a crossing before the sphere touches the
        // plane. With d = 12, r = 10 and a near plane of 0.3, 12 - 12.7 = -0.7 counts as crossing
        // although the sphere starts at depth 2. The 1.001 and 0.999 factors add a small tolerance
        // at both planes.
        out.crossesNearPlane = d - 1.27f * r <= camera.nearPlane * 1.001f;
        out.crossesFarPlane = camera.farPlane * 0.999f <= d + 1.27f * r;
    }
    else
    {
        Vector3f pyramid[5];
        CalculateSpotLightPyramid(LightToWorld(light), light.GetRange(), light.GetSpotProjectionScale(), pyramid);
        float closest = std::numeric_limits<float>::infinity();
        float farthest = -closest;
        Vector3f low = pyramid[0];
        Vector3f high = pyramid[0];
        for (const Vector3f& point : pyramid)
        {
            const float distance = DistanceInFront(camera, point);
            closest = std::min(closest, distance);
            farthest = std::max(farthest, distance);
            low = Vector3f(std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z));
            high = Vector3f(std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z));
        }
        out.crossesNearPlane = closest <= camera.nearPlane * 1.001f;
        out.crossesFarPlane = camera.farPlane * 0.999f <= farthest;
        // Sphere and pyramid each give a lower bound for the depth, and the larger one is closer
        // to the truth. A spot at depth 5 with radius 12 that points away from the camera has d -
        // r = -7, but its nearest pyramid point is the apex at 5.
        nearest = std::max(d - r, closest);
        // A spot wholly beyond the far plane loses its on-screen flag and rectangle, but its
        // record stays in the set and the caller still counts it in its group.
        if (nearest > camera.farPlane)
        {
            out.flags &= static_cast<uint8_t>(~kVisibleLightOnScreen);
            std::fill(out.screenRect, out.screenRect + 4, 0.0f);
        }
        // The same centre and half-extent layout as the point light's bounds, which lets the
        // shadow test below read either one.
        const Vector3f center = (high + low) * 0.5f;
        const Vector3f extents = (high - low) * 0.5f;
        const float box[6] = {center.x, center.y, center.z, extents.x, extents.y, extents.z};
        std::copy(box, box + 6, out.bounds);
    }
    // With a shadow distance at or before the near plane no shadow can be seen, however close the
    // light is.
    const bool shadowsPossible = camera.shadowDistance > camera.nearPlane;
    bool shadowsVisible = nearest < camera.shadowDistance && shadowsPossible;
    if (shadowsVisible && camera.hasShadowCullSphere)
    {
        const Sphere& shadowSphere = camera.shadowCullSphere;
        const float reach = r + shadowSphere.radius;
        const AABB lightBox{Vector3f(out.bounds[0], out.bounds[1], out.bounds[2]),
                            Vector3f(out.bounds[3], out.bounds[4], out.bounds[5])};
        // Compares squares to avoid a root: radii 5 and 20 reach 25, so centres up to a squared
        // distance of 625 pass. The cheap sphere test comes first and spares the box test when it
        // fails.
        shadowsVisible =
            reach * reach >= SqrMagnitude(sphere.center - shadowSphere.center) && IsInShadowRange(camera, lightBox);
    }
    if (shadowsVisible)
        out.flags |= kVisibleLightShadowsVisible;
    // A lightmapped mixed light stays on screen only where its shadows could be visible. The flag
    // tested is about position and distance alone; whether the light casts shadows at all plays no
    // part in it.
    if (out.bakeState == 1 && (out.flags & kVisibleLightShadowsVisible) == 0)
    {
        out.flags &= static_cast<uint8_t>(~kVisibleLightOnScreen);
        std::fill(out.screenRect, out.screenRect + 4, 0.0f);
    }
}

// Appends the local records in a fixed order after the directional ones: on-screen spots,
// on-screen points, off-screen spots, off-screen points. CullCameraLights and the group counts
// rely on this order to address a group as an index range. The visibility fence must be synced
// before this is called.
void AddLocalVisibleLights(const ShadowCullInfo& camera, const CameraLights& lights, const LightVisibility& visibility,
                           VisibleLightSet& set)
{
    // Copies, because visible lights without a usable rectangle are added to these lists while
    // `visibility` stays constant.
    std::vector<int> offScreen(visibility.offScreen);
    std::vector<float> fades(visibility.fades);
    int64_t* onScreenCounts[2] = {&set.onScreenSpotCount, &set.onScreenPointCount};
    int64_t* offScreenCounts[2] = {&set.offScreenSpotCount, &set.offScreenPointCount};
    const LightType groups[2] = {kLightSpot, kLightPoint};
    for (int group = 0; group < 2; ++group)
    {
        *onScreenCounts[group] = 0;
        for (int index : visibility.visible)
        {
            Light& light = *lights.local[static_cast<size_t>(index)];
            if (light.GetType() != groups[group])
                continue;
            const float* rect = &visibility.rects[static_cast<size_t>(index) * 4];
            // The sphere touches the view but the volume has no projected area, so the light is
            // handled as off-screen. Its fade is 1, the value the fade formula has at the edge of
            // the view. The type check above ensures that it is added in one of the two passes
            // only.
            if (!visibility.rectValid[static_cast<size_t>(index)])
            {
                offScreen.push_back(index);
                fades.push_back(1.0f);
                continue;
            }
            if (rect[2] <= kMinimumRectSize || rect[3] <= kMinimumRectSize)
                continue;
            InitLocalVisibleLight(camera, light, lights.spheres[static_cast<size_t>(index)], true, index, rect, 1.0f,
                                  set.lights.emplace_back());
            ++*onScreenCounts[group];
        }
    }
    const float noRect[4] = {};
    for (int group = 0; group < 2; ++group)
    {
        *offScreenCounts[group] = 0;
        for (size_t k = 0; k < offScreen.size(); ++k)
        {
            Light& light = *lights.local[static_cast<size_t>(offScreen[k])];
            if (light.GetType() != groups[group])
                continue;
            InitLocalVisibleLight(camera, light, lights.spheres[static_cast<size_t>(offScreen[k])], false, offScreen[k],
                                  noRect, fades[k], set.lights.emplace_back());
            ++*offScreenCounts[group];
        }
    }
    // Holds only while the set contained nothing but the directional records on entry.
    set.localCount = static_cast<int>(set.lights.size()) - set.directionalCount;
}

// Rebuilds the light set and shadow entries of one camera. Directional lights come first because
// they need no visibility test: their shadow casters are culled while the jobs for the local
// lights run. Once those jobs are synced the local records are added, then the shadow entries of
// those on screen.
void CullCameraLights(CullResults& results)
{
    VisibleLightSet& set = results.lights;
    set.lights.clear();
    set.hasMainLight = false;
    set.hasDirectionalShadows = false;
    set.directionalCount = set.localCount = 0;
    set.onScreenSpotCount = set.onScreenPointCount = set.offScreenSpotCount = set.offScreenPointCount = 0;
    results.shadowEntries.clear();
    LightManager* manager = GetLightManager();
    if (manager == nullptr || manager->GetAllLights().empty())
    {
        set.hasAnyLight = false;
        return;
    }
    CameraLights lights;
    // Counts the whole list before filtering to get an upper bound for the reservations below.
    size_t lightCount = 0;
    for (auto* node = manager->GetAllLights().begin(); node != manager->GetAllLights().end(); node = node->GetNext())
        ++lightCount;
    lights.directional.reserve(lightCount);
    lights.local.reserve(lightCount);
    lights.spheres.reserve(lightCount);
    lights.shadowFlags.reserve(lightCount);
    CollectCameraLights(*manager, results.parameters.cullingMask, lights);

    // A local light gets at most one record, so this is enough for the whole set and the records
    // do not move as they are added.
    set.lights.reserve(lights.directional.size() + lights.local.size());
    // The caster culling jobs of the first entries write into them while
    // later entries are added: the array must not move.
    results.shadowEntries.reserve(lightCount);
    AddDirectionalVisibleLights(lights.directional.data(), static_cast<int>(lights.directional.size()), set);
    // AddShadowedLightRecords for the directional lights.
    AddShadowEntries(set, results.shadowEntries, 0, set.directionalCount);
    // A directional light's shadows are collected from the camera's depth.
    results.needsScreenSpaceShadowDepth = !results.shadowEntries.empty() && GetDeviceCaps().hasScreenSpaceShadows;

    LightVisibility visibility;
    JobFence visibilityFence;
    // `lights` and `visibility` live on this stack frame and the jobs point into them, so the
    // function must not return before SyncJobFence below.
    ScheduleLightVisibilityJobs(visibilityFence, results.occlusionFence, results.parameters, results.shadowCullInfo,
                                lights, visibility, &results);
    // At this point the entries belong to directional lights only.
    CullShadowCastersWithOcclusion(static_cast<int>(results.shadowEntries.size()), results.parameters, results);
    SyncJobFence(visibilityFence);
    AddLocalVisibleLights(results.shadowCullInfo, lights, visibility, set);

    const QualitySettings* quality = GetQualitySettings();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrentLevel() : nullptr;
    if (level != nullptr && level->shadows != 0 && results.parameters.renderingPath != 0)
    {
        const int first = static_cast<int>(results.shadowEntries.size());
        // Ends before the off-screen groups. With 1 directional light, 2 on-screen spots and 3
        // on-screen points the range is 1 to 6, the end not included.
        const int onScreenEnd = set.directionalCount + static_cast<int>(set.onScreenSpotCount + set.onScreenPointCount);
        AddShadowEntries(set, results.shadowEntries, set.directionalCount, onScreenEnd);
        const int end = static_cast<int>(results.shadowEntries.size());
        // Only the entries just added are culled here; those before `first` were handled by the
        // earlier call.
        if (end > first)
            CullShadowCastersOffscreen(first, end, results.parameters, results);
    }
    set.hasAnyLight = !set.lights.empty();
}

// Matches the signature of the hook. The culling reads the parameters stored in `results` instead
// of the argument.
void CullLightsAndShadowCasters(const SceneCullingParameters& /*parameters*/, CullResults& results)
{
    CullCameraLights(results);
}

// Gives a shadow entry to each record in [first, end) that is on screen, has visible shadows and
// casts some; the others get -1. Record and entry refer to each other by index, so neither array
// may be reordered afterwards without updating both sides.
void AddShadowEntries(VisibleLightSet& lights, DynamicArray<ShadowEntry>& shadowEntries, int first, int end)
{
    MOXEL_ASSERT(first >= 0 && first <= end && end <= static_cast<int>(lights.lights.size()));
    constexpr uint8_t kBothLeadingFlags = kVisibleLightOnScreen | kVisibleLightShadowsVisible;
    for (int index = first; index < end; ++index)
    {
        VisibleLight& light = lights.lights[static_cast<size_t>(index)];
        if ((light.flags & kBothLeadingFlags) != kBothLeadingFlags || light.shadowType == kLightShadowsNone)
        {
            light.shadowEntry = -1;
            continue;
        }
        light.shadowEntry = static_cast<int>(shadowEntries.size());
        // Growing the array would move entries that caster jobs may still be writing to; callers
        // must reserve enough beforehand, as CullCameraLights does.
        shadowEntries.emplace_back().lightIndex = index;
    }
}

namespace
{
// Needs the visible renderers and the finished light set of the same results, so it has to come
// after the light culling.
void CullResultsPerObjectLights(CullResults& results)
{
    CullPerObjectLights(results.perObjectLightsFence, GetPerObjectLightFacts(results.parameters.renderingPath),
                        results.visibleRenderers.data(), static_cast<int>(results.visibleRenderers.size()),
                        results.lights, results.perObjectLights);
}

// Goes through the shadow entries rather than all lights, so only lights that received an entry
// have their command buffers' temporaries released. It must run while the entries still match the
// light records they index.
void ReleaseShadowLightTemporaries(const CullResults& results)
{
    for (const ShadowEntry& entry : results.shadowEntries)
    {
        Light* light = results.lights.lights[static_cast<size_t>(entry.lightIndex)].light;
        if (light != nullptr)
            ReleaseTemporaries(light->GetCommandBuffers());
    }
}
}  // namespace

// Connects this code to the camera by filling three scene hooks, replacing what they held. The
// camera reaches the functions above only through these pointers, so this has to run before the
// first cull that needs lights.
void InstallCameraLightCulling()
{
    CameraSceneHooks& hooks = GetCameraSceneHooks();
    hooks.cullLights = &CullLightsAndShadowCasters;
    hooks.cullPerObjectLights = &CullResultsPerObjectLights;
    hooks.releaseShadowLightTemporaries = &ReleaseShadowLightTemporaries;
}
