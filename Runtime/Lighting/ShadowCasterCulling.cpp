/*
 * Finds, for each shadowed light, the nodes that can cast a shadow into the camera's shadowed
 * view. It builds planes around that view extended towards the light, then schedules block jobs
 * for each non-empty renderer list. Each block culls and compacts its own stretch of the entry's
 * caster array, and a combine job closes the gaps and stores the count. With occlusion, receiver
 * corners are gathered first, then each light's query buffer is filled, then the blocks run,
 * ordered by fences. Results and entries must stay in place until those fences complete.
 */
#include "Runtime/Lighting/ShadowCasterCulling.h"

#include <cmath>
#include <memory>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ScreenProjection.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/PlaneBounds.h"
#include "Runtime/Interfaces/IUmbra.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Threading/JobFenceList.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// A local light this close to a plane lies on it: the plane faces the light
// but gives no silhouette edge.
constexpr float kOnPlaneTolerance = 0.01f;
constexpr float kMinimumEdgeLength = 1e-5f;
// Below this length the edge runs almost along the light, or the light sits almost on it, and the
// plane's direction would be unreliable.
constexpr float kMinimumNormalLength = 0.001f;
// The light frustum of a spot light's caster filter starts at the light.
constexpr float kSpotCasterNear = 0.0001f;
// The smallest block of nodes one caster culling job takes.
constexpr int kMinimumNodesPerCasterJob = 4096;

// The side planes in the order their edges go round the frustum.
constexpr int kSideCycle[4] = {kFrustumPlaneLeft, kFrustumPlaneBottom, kFrustumPlaneRight, kFrustumPlaneTop};
// Indexed by frustum plane, so the order must match the plane constants. Adding directions of
// three different axes gives a clip-space corner: left, bottom and far give (-1, -1, 1).
const Vector3f kClipDirections[kFrustumPlaneCount] = {
    Vector3f(-1.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f),  Vector3f(0.0f, -1.0f, 0.0f),
    Vector3f(0.0f, 1.0f, 0.0f),  Vector3f(0.0f, 0.0f, -1.0f), Vector3f(0.0f, 0.0f, 1.0f),
};

// The light is a direction for a directional light and a position for a local one. The builder
// borrows its pointers, so what they point at must outlive it.
struct PlaneBuilder
{
    bool orthographic;
    const Plane* frustum;
    const Matrix4x4f* clipToWorld;
    Vector3f cameraPosition;
    bool directional;
    Vector3f light;
    float nearScale;
    float farScale;
    ShadowCasterPlanes* out;

    bool Full() const { return out->count >= kMaxShadowCasterPlanes; }
    // Checks no bound, so callers must stop as soon as Full returns true.
    void Add(const Vector3f& normal, float distance) { out->planes[out->count++] = Plane{normal, distance}; }

    Vector3f Corner(const Vector3f& clip) const
    {
        const Matrix4x4f& m = *clipToWorld;
        const float x = m.Get(0, 0) * clip.x + m.Get(0, 1) * clip.y + m.Get(0, 2) * clip.z + m.Get(0, 3);
        const float y = m.Get(1, 0) * clip.x + m.Get(1, 1) * clip.y + m.Get(1, 2) * clip.z + m.Get(1, 3);
        const float z = m.Get(2, 0) * clip.x + m.Get(2, 1) * clip.y + m.Get(2, 2) * clip.z + m.Get(2, 3);
        const float w = m.Get(3, 0) * clip.x + m.Get(3, 1) * clip.y + m.Get(3, 2) * clip.z + m.Get(3, 3);
        if (!(std::fabs(w) > 0.0f) || !std::isfinite(w))
            return Vector3f(0.0f, 0.0f, 0.0f);
        Vector3f corner(x / w, y / w, z / w);
        // Perspective corners slide along their ray from the camera: a near corner at depth 0.3
        // with a scale of 10 lands at depth 3. Orthographic corners are not scaled.
        if (!orthographic)
            corner = cameraPosition + (corner - cameraPosition) * (clip.z < 0.0f ? nearScale : farScale);
        return corner;
    }

    // The plane through the edge where planes a and b meet, running along
    // direction c, holding the light (a local light) or its direction.
    void AddEdge(int a, int b, int c)
    {
        // With a left, b bottom and c far, the base is (-1, -1, 0) and the ends are (-1, -1, -1)
        // and (-1, -1, 1). The three planes must belong to three different axes, or the ends are
        // not frustum corners.
        const Vector3f base = kClipDirections[a] + kClipDirections[b];
        const Vector3f first = Corner(base - kClipDirections[c]);
        const Vector3f second = Corner(base + kClipDirections[c]);
        Vector3f edge = second - first;
        Vector3f normal;
        if (directional)
        {
            // With a unit edge and a unit light direction, the cross product's length is the sine
            // of the angle between them, so the test below measures angle and not edge size. A
            // tiny edge becomes zero and fails that test.
            const float length = Magnitude(edge);
            edge = length > kMinimumEdgeLength ? edge / length : Vector3f(0.0f, 0.0f, 0.0f);
            normal = Cross(edge, light);
        }
        else
            normal = Cross(edge, light - first);
        const float length = Magnitude(normal);
        // A missing plane only lets more casters through; it cannot drop one that is needed.
        if (length < kMinimumNormalLength)
            return;
        normal = normal / length;
        // The cross product's sign depends on which way the edge runs. Both frustum normals point
        // inwards, so agreeing with their sum keeps the view on the plane's inner side.
        if (Dot(normal, frustum[a].normal + frustum[b].normal) < 0.0f)
            normal = -normal;
        Add(normal, -Dot(normal, first));
    }
};

// What one light's culling jobs of one renderer list read and write.
enum CasterFilter : int
{
    kCasterFilterDirectional,
    kCasterFilterSphere,
    kCasterFilterLightFrustum,
    // Adds no test after the layer and distance filter; used for offscreen lights that are neither
    // point nor spot.
    kCasterFilterNone,
};

// The occlusion kit's part in a visible light's caster culling: the light's
// query buffer, which its caster-volume job fills before the block jobs run.
struct CasterOcclusion
{
    IUmbra* umbra = nullptr;
    const OcclusionKit::Tome* data = nullptr;
    const UmbraQueryBuffer* queryBuffer = nullptr;
};

// One heap object per renderer list, shared by that list's blocks. A block writes only its own
// part of output and its own survivors slot, so no lock is needed. CombineCasterBlocks deletes the
// object.
struct CasterCullJobData
{
    SceneCullingParameters parameters;
    ShadowCasterQuery query;
    CasterFilter filter = kCasterFilterDirectional;
    CasterOcclusion occlusion;
    int listIndex = 0;
    RendererCullList list;
    int* output = nullptr;
    int* outputCount = nullptr;
    JobBlockRange blocks[kMaxJobBlockRanges] = {};
    int survivors[kMaxJobBlockRanges] = {};
};

void CullCasterBlock(void* userData, unsigned blockIndex)
{
    auto& data = *static_cast<CasterCullJobData*>(userData);
    const int first = static_cast<int>(data.blocks[blockIndex].startIndex);
    const int end = first + static_cast<int>(data.blocks[blockIndex].rangeSize);
    // The block compacts in place from its own offset. It cannot keep more nodes than it covers,
    // so it does not reach the next block's part.
    int* kept = data.output + first;
    int count = 0;
    if (data.occlusion.umbra != nullptr)
    {
        ShadowCasterOcclusionBlock block;
        block.nodeList = data.listIndex;
        block.boxes = data.list.bounds;
        block.queryBuffer = data.occlusion.queryBuffer;
        block.data = data.occlusion.data;
        block.output = kept;
        count = data.occlusion.umbra->CullShadowCasters(block, data.blocks[blockIndex], kMemTempJobAllocId);
    }
    else
        count = SelectNodesInFrustumRange(kept, data.parameters, data.list.bounds, first, end);
    count = FilterNodesByLayerAndDistance(data.parameters, data.list.nodes, data.list.bounds, kept, count);
    switch (data.filter)
    {
        case kCasterFilterDirectional:
            count = FilterShadowCasters(kept, count, data.list.nodes, data.list.bounds, data.query);
            break;
        case kCasterFilterSphere:
            count = FilterShadowCastersInSphere(kept, count, data.list.nodes, data.list.bounds, data.query);
            break;
        case kCasterFilterLightFrustum:
            count = FilterShadowCastersInLightFrustum(kept, count, data.list.nodes, data.list.bounds, data.query);
            break;
        case kCasterFilterNone:
            break;
    }
    // Runs last, so the callback sees only nodes that passed the tests, and its return value
    // becomes the block's count.
    if (data.parameters.blockCallback != nullptr)
        count = data.parameters.blockCallback(data.parameters.blockCallbackData, data.list, kept, count);
    data.survivors[blockIndex] = count;
}

void CombineCasterBlocks(void* userData)
{
    std::unique_ptr<CasterCullJobData> data(static_cast<CasterCullJobData*>(userData));
    // Block 0's survivors already sit at the front. Later ones slide down, and as total never
    // passes the start of the block being read, no entry is overwritten before it is copied. With
    // blocks of 4096 and survivors of 100 and 50, entries 4096 to 4145 move to 100 to 149.
    int total = data->survivors[0];
    const int blockCount = static_cast<int>(data->blocks[0].rangesTotal);
    for (int block = 1; block < blockCount; ++block)
    {
        const int* from = data->output + data->blocks[block].startIndex;
        for (int k = 0; k < data->survivors[block]; ++k)
            data->output[total++] = from[k];
    }
    *data->outputCount = total;
}

// The corners of the visible nodes of renderer lists 1 to 4: the receivers
// whose shadow casters the kit's caster volumes cover.
void GatherShadowReceiverCorners(void* userData)
{
    CullResults& results = *static_cast<CullResults*>(userData);
    std::vector<Vector3f>& corners = results.shadowReceiverCorners;
    corners.clear();
    for (int list = kRendererListStatic + 1; list < kRendererListCount; ++list)
    {
        const AABB* bounds = results.parameters.renderers.lists[list].bounds;
        const int* visible = results.visibleIndices.visible[list];
        for (int k = 0; k < results.visibleIndices.visibleCount[list]; ++k)
        {
            const AABB& box = bounds[visible[k]];
            // Two corners per box, minimum then maximum; QueryCasterVolume halves the corner count
            // to get the number of boxes.
            corners.push_back(box.center - box.extents);
            corners.push_back(box.center + box.extents);
        }
    }
}

struct CasterVolumeJobData
{
    IUmbra* umbra = nullptr;
    UmbraQueryBuffer* queryBuffer = nullptr;
    const CullResults* results = nullptr;
    Vector3f lightDirection;
};

// Fills the query buffer that the block jobs read, so it must finish before them;
// casterVolumeFence enforces that. The job owns its data and deletes it on return.
void QueryCasterVolume(void* userData)
{
    std::unique_ptr<CasterVolumeJobData> data(static_cast<CasterVolumeJobData*>(userData));
    const CullResults& results = *data->results;
    const std::vector<Vector3f>& corners = results.shadowReceiverCorners;
    data->umbra->QueryShadowCasterVolume(data->queryBuffer, results.occlusion.GetSharedVisibility(), results.parameters,
                                         data->lightDirection, corners.data(), static_cast<int>(corners.size() / 2));
}

// Whether a baked mixed light's shadows leave lightmapped casters to the
// shadows baked into their lightmaps (on the forward path).
bool ExcludesLightmappedCasters(const Light& light, const SceneCullingParameters& parameters)
{
    return light.GetType() != kLightArea && light.GetActuallyLightmapped() &&
           light.GetLightmappingMode() == kLightmappingMixed && parameters.renderingPath == Camera::kRenderPathForward;
}

// Preparation comes first, because it sizes the caster arrays the jobs write into and sets the
// culling parameters each job copies. With umbra, the volume job waits for the receiver corners
// and the blocks wait for the volume job.
void ScheduleShadowEntryCulling(ShadowEntry& entry, CullResults& results, bool visibleLight, IUmbra* umbra)
{
    MOXEL_ASSERT(umbra == nullptr || visibleLight);
    PrepareShadowedLightCulling(entry, results);
    const VisibleLight& visible = results.lights.lights[static_cast<size_t>(entry.lightIndex)];
    const Light& light = *visible.light;
    CasterOcclusion occlusion;
    if (umbra != nullptr)
    {
        entry.occlusionQueryBuffer = umbra->CreateQueryBuffer();
        auto volume = std::make_unique<CasterVolumeJobData>();
        volume->umbra = umbra;
        volume->queryBuffer = entry.occlusionQueryBuffer;
        volume->results = &results;
        volume->lightDirection = light.GetWorldForward();
        ScheduleJobDepends(entry.casterVolumeFence, &QueryCasterVolume, volume.release(), results.shadowReceiverFence);
        occlusion = CasterOcclusion{umbra, results.parameters.occlusionData, entry.occlusionQueryBuffer};
    }
    ShadowCasterQuery query;
    query.camera = &results.shadowCullInfo;
    query.excludeLightmapped = ExcludesLightmappedCasters(light, results.parameters);
    query.layerMask = visible.cullingMask & results.parameters.cullingMask;
    // Visible lights of every type keep this filter, which checks renderer, layer and distance but
    // not the light's shape. Offscreen point and spot lights get a shape test below.
    CasterFilter filter = kCasterFilterDirectional;
    if (!visibleLight)
    {
        filter = kCasterFilterNone;
        if (light.GetType() == kLightPoint)
        {
            filter = kCasterFilterSphere;
            query.lightSphere = Sphere{light.GetWorldPosition(), light.GetRange()};
        }
        else if (light.GetType() == kLightSpot)
        {
            filter = kCasterFilterLightFrustum;
            constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
            // Uses half the spot angle: 90 degrees gives 1 / tan(45 degrees) = 1, and 60 degrees
            // gives 1.73.
            const float cotangent = 1.0f / std::tan(light.GetSpotAngle() * 0.5f * kDegreesToRadians);
            query.lightProjection.SetPerspectiveCotan(cotangent, kSpotCasterNear, light.GetRange());
            // The light shines along its +Z while the projection looks down -Z, so z is negated
            // between the two.
            Matrix4x4f flip;
            flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
            query.worldToLight = flip * light.GetWorldToLightMatrix();
            ExtractProjectionPlanes(query.lightProjection * query.worldToLight, query.lightPlanes);
        }
    }

    const SceneNodeLists& lists = results.parameters.renderers;
    JobFenceList fences;
    fences.Begin(CountNonEmptyRendererLists(lists));
    for (int list = 0; list < kRendererListCount; ++list)
    {
        const RendererCullList& nodes = lists.lists[list];
        if (nodes.count <= 0)
            continue;
        auto data = std::make_unique<CasterCullJobData>();
        data->parameters = entry.cullingParameters;
        // Narrows the mask in this job's copy, so the layer filter already drops nodes on layers
        // the light leaves out.
        data->parameters.cullingMask = query.layerMask;
        data->query = query;
        data->filter = filter;
        data->occlusion = occlusion;
        data->listIndex = list;
        data->list = nodes;
        // These point straight into the entry, so its arrays must not be moved or resized before
        // entry.fence has completed.
        data->output = entry.casters[list].data();
        data->outputCount = &entry.casterCount[list];
        const int blockCount = BuildJobBlockRanges(data->blocks, nodes.count, kMinimumNodesPerCasterJob);
        fences.AddJobForEach(&CullCasterBlock, data.release(), blockCount, entry.casterVolumeFence,
                             &CombineCasterBlocks);
    }
    fences.End();
    entry.fence = fences.GetFence();
}
}  // namespace

// Bounds the space from which something can cast a shadow into the frustum. A plane with the light
// on its inner side stays, as nothing beyond it can shadow the inside. The others are dropped,
// because casters beyond them may stand between light and view, and planes through the light and
// the outline edges close the gap. For light shining straight down, a bottom plane with its normal
// up gives -1 and stays; a top plane gives +1 and goes.
void CalculateShadowCasterCullingPlanes(bool orthographic, const Plane frustum[kFrustumPlaneCount],
                                        const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, int lightType,
                                        const Vector3f& lightVector, const bool skip[kFrustumPlaneCount],
                                        float nearScale, float farScale, ShadowCasterPlanes& out)
{
    out.count = 0;
    const bool directional = lightType == kLightDirectional;
    PlaneBuilder builder{orthographic, frustum,  &clipToWorld, cameraPosition, directional, lightVector,
                         nearScale,    farScale, &out};
    bool facing[kFrustumPlaneCount] = {};
    // Marks planes that the light does not lie on, the only ones allowed to form outline edges. It
    // is filled for skipped planes too, since edges of their neighbours depend on it.
    bool usable[kFrustumPlaneCount] = {};
    for (int i = 0; i < kFrustumPlaneCount; ++i)
    {
        const Plane& plane = frustum[i];
        float distance = plane.distance;
        if (directional)
        {
            facing[i] = Dot(plane.normal, lightVector) < 0.0f;
            usable[i] = true;
        }
        else
        {
            const float offset = Dot(plane.normal, lightVector) + plane.distance;
            if (!(offset > -kOnPlaneTolerance))
            {
                usable[i] = true;
                continue;
            }
            facing[i] = true;
            usable[i] = offset >= kOnPlaneTolerance;
            // A light just outside, say at offset -0.004, moves the plane out by 0.004 until it
            // passes through the light.
            if (offset < 0.0f)
                distance -= offset;
        }
        if (facing[i] && !skip[i])
        {
            builder.Add(plane.normal, distance);
            // Stopping early leaves the volume looser, never tighter. Frustum planes are added
            // first, so edge planes are the first to be left out.
            if (builder.Full())
                return;
        }
    }
    // An edge lies on the outline seen from the light when exactly one of its two planes faces the
    // light.
    const auto isEdge = [&](int a, int b) { return facing[a] != facing[b] && usable[a] && usable[b]; };
    for (int j = 0; j < 4; ++j)
    {
        const int a = kSideCycle[j];
        const int b = kSideCycle[(j + 1) % 4];
        if (skip[a] || !isEdge(a, b))
            continue;
        builder.AddEdge(a, b, kFrustumPlaneFar);
        if (builder.Full())
            return;
    }
    // Near and far share no edge, so each is paired with the four sides only. Neighbours in
    // kSideCycle lie on different axes, so the next side gives the edge's direction: the edge of
    // near and left runs along bottom.
    for (int p : {static_cast<int>(kFrustumPlaneNear), static_cast<int>(kFrustumPlaneFar)})
    {
        if (skip[p])
            continue;
        for (int j = 0; j < 4; ++j)
        {
            const int side = kSideCycle[j];
            if (!isEdge(p, side))
                continue;
            builder.AddEdge(p, side, kSideCycle[(j + 1) % 4]);
            if (builder.Full())
                return;
        }
    }
}

void CalculateLightCullingPlanes(const ShadowCullInfo& camera, int lightType, const Matrix4x4f& lightToWorld,
                                 ShadowCasterPlanes& out)
{
    const bool directional = lightType == kLightDirectional;
    const Vector3f lightVector = directional
                                     ? lightToWorld.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f))
                                     : Vector3f(lightToWorld.Get(0, 3), lightToWorld.Get(1, 3), lightToWorld.Get(2, 3));
    const bool skip[kFrustumPlaneCount] = {};
    // Pulls the far corners in to the shadow distance: 150 with a far plane at 1000 gives 0.15.
    // The near corners keep a scale of 1.
    const float farScale = camera.farPlane > 0.0f ? camera.shadowDistance / camera.farPlane : 1.0f;
    CalculateShadowCasterCullingPlanes(camera.orthographic, camera.shadowCullPlanes, camera.cullingClipToWorld,
                                       camera.position, lightType, lightVector, skip, 1.0f, farScale, out);
}

// Starts from the camera's parameters and replaces their planes with the light's own. Each caster
// array gets the full length of its renderer list, so that every block can write at its own
// offset.
void PrepareShadowedLightCulling(ShadowEntry& entry, const CullResults& results)
{
    const VisibleLight& visible = results.lights.lights[static_cast<size_t>(entry.lightIndex)];
    MOXEL_ASSERT(visible.light != nullptr);
    const Light& light = *visible.light;
    entry.cullingParameters = results.parameters;
    const SceneNodeLists& lists = results.parameters.renderers;
    for (int list = 0; list < kRendererListCount; ++list)
    {
        entry.casters[list].assign(static_cast<size_t>(std::max(lists.lists[list].count, 0)), 0);
        entry.casterCount[list] = 0;
    }
    Matrix4x4f lightToWorld;
    // A matrix that cannot be inverted leaves the light at the origin, facing +Z.
    if (!InvertMatrix4x4Affine(light.GetWorldToLightMatrix(), lightToWorld))
        lightToWorld.SetIdentity();
    ShadowCasterPlanes planes;
    CalculateLightCullingPlanes(results.shadowCullInfo, light.GetType(), lightToWorld, planes);
    entry.cullingParameters.SetCullingPlanes(planes.planes, planes.count);
    if (light.GetType() == kLightDirectional)
        entry.directionToLight = -light.GetWorldForward();
}

// Checks on the renderer and its layer come before the geometry. A layer distance of 0 means no
// limit. Otherwise spherical mode measures to the box's centre and ignores its size, while planar
// mode tests the whole box against one plane.
bool IsShadowCaster(const ShadowCasterQuery& query, const RendererSceneNode& node, const AABB& box)
{
    MOXEL_ASSERT(query.camera != nullptr);
    const BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || renderer->GetCastShadows() == 0)
        return false;
    if (query.excludeLightmapped && renderer->GetLightmapIndexInt() != kNoLightmapIndex)
        return false;
    // Keeping the low five bits holds the shift within the 32-bit mask.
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

// Tests each box twice. The world box goes first against world planes; then the renderer's local
// box is tested against planes carried into its own space, which is tighter for a rotated renderer
// whose world box has grown. IsShadowCaster runs first and rules out a null renderer.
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
        // The centre test is a shortcut; a box whose centre lies outside can still overlap the
        // sphere, so the full test follows.
        return SqrMagnitude(box.center - sphere.center) < sphere.radius * sphere.radius ||
               IntersectAABBSphere(box, sphere);
    }
    constexpr int kShadowDistancePlane = 5;
    return IntersectAABBPlaneBounds(box, &camera.shadowCullPlanes[kShadowDistancePlane], 1);
}

// Takes the first count entries as the visible lights. A renderingPath of 0 schedules nothing and
// leaves the entries untouched.
void CullShadowCastersWithOcclusion(int count, const SceneCullingParameters& parameters, CullResults& results)
{
    MOXEL_ASSERT(count >= 0 && count <= static_cast<int>(results.shadowEntries.size()));
    if (parameters.renderingPath == 0)
        return;
    // With the camera's occlusion query, the kit keeps the casters whose
    // shadows can reach what the camera sees.
    IUmbra* umbra = GetIUmbra();
    // Occlusion needs all of these together. If one is missing, umbra becomes null and the lights
    // are culled by planes alone; with no lights, the receiver job is not scheduled either.
    if (umbra == nullptr || !results.visibleIndices.useOcclusionCulling || parameters.occlusionData == nullptr ||
        results.occlusion.GetSharedVisibility() == nullptr || count == 0)
        umbra = nullptr;
    else
        ScheduleJobDepends(results.shadowReceiverFence, &GatherShadowReceiverCorners, &results,
                           results.listFences.GetFence());
    for (int index = 0; index < count; ++index)
        ScheduleShadowEntryCulling(results.shadowEntries[static_cast<size_t>(index)], results, true, umbra);
}

// Handles entries from first up to but not including end, without occlusion. Point and spot lights
// among them also test casters against their sphere or light frustum.
void CullShadowCastersOffscreen(int first, int end, const SceneCullingParameters& parameters, CullResults& results)
{
    MOXEL_ASSERT(first >= 0 && first <= end && end <= static_cast<int>(results.shadowEntries.size()));
    if (parameters.renderingPath == 0)
        return;
    for (int index = first; index < end; ++index)
        ScheduleShadowEntryCulling(results.shadowEntries[static_cast<size_t>(index)], results, false, nullptr);
}
