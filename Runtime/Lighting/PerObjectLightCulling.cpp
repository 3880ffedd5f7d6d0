// The per-object light jobs and their combine step.
#include "Runtime/Lighting/PerObjectLightCulling.h"

#include <algorithm>
#include <memory>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/RetainedArrayStorage.h"
#include "Runtime/Camera/ScreenProjection.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/PlaneBounds.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Threading/JobBlockRange.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// This is only starting capacity, not a limit. A block of 100 nodes reserves 500 entries, and a
// block whose nodes meet more lights grows its list.
constexpr int kEntriesReservedPerNode = 5;

// One culling pass's shared state. CullPerObjectLights allocates and fills it, the block jobs read
// it and write only their own slots, and CombinePerObjectLights deletes it. The nodes, lights and
// output are borrowed pointers, so their owners must outlive the jobs.
struct PerObjectLightJobData
{
    PerObjectLightFacts facts;
    const VisibleNode* nodes;
    const VisibleLightSet* lights;
    PerObjectLights* out;
    JobBlockRange ranges[kMaxJobBlockRanges];
    int blockCount;
    // One list per block, so workers need no lock. Offsets stored for a block's nodes count from
    // the start of that block's list until the combine step shifts them.
    DynamicArray<ObjectLightEntry> blockEntries[kMaxJobBlockRanges];
    // Per light of the set, the six planes of a spot light's frustum.
    std::vector<Plane> spotPlanes;
    // Per visible node of a deferred path, whether it needs lights; empty
    // when every node does.
    std::vector<uint8_t> needsLights;
};

// Each camera's lists need about as many entries per block as the last
// one's: the blocks start on the storage the last lists grew.
RetainedArrayStorage<ObjectLightEntry>& RetainedBlockEntries(int block)
{
    // The storage outlives a single pass: CullPerObjectLights takes from it before scheduling, and
    // the combine step gives the grown lists back. The initialisers are written out one per block,
    // so raising kMaxJobBlockRanges means adding entries here, which the assertion enforces.
    static RetainedArrayStorage<ObjectLightEntry> s_Storage[kMaxJobBlockRanges] = {
        RetainedArrayStorage<ObjectLightEntry>{kMemCullingId}, RetainedArrayStorage<ObjectLightEntry>{kMemCullingId},
        RetainedArrayStorage<ObjectLightEntry>{kMemCullingId}, RetainedArrayStorage<ObjectLightEntry>{kMemCullingId},
        RetainedArrayStorage<ObjectLightEntry>{kMemCullingId}, RetainedArrayStorage<ObjectLightEntry>{kMemCullingId},
        RetainedArrayStorage<ObjectLightEntry>{kMemCullingId}, RetainedArrayStorage<ObjectLightEntry>{kMemCullingId},
        RetainedArrayStorage<ObjectLightEntry>{kMemCullingId}, RetainedArrayStorage<ObjectLightEntry>{kMemCullingId},
        RetainedArrayStorage<ObjectLightEntry>{kMemCullingId}, RetainedArrayStorage<ObjectLightEntry>{kMemCullingId},
        RetainedArrayStorage<ObjectLightEntry>{kMemCullingId}, RetainedArrayStorage<ObjectLightEntry>{kMemCullingId},
        RetainedArrayStorage<ObjectLightEntry>{kMemCullingId}, RetainedArrayStorage<ObjectLightEntry>{kMemCullingId}};
    static_assert(kMaxJobBlockRanges == 16, "one retained storage per block");
    return s_Storage[block];
}

// True when the renderer has a lightmap index in the real lightmap range or, on a rendering path
// other than 0, is lit by light probes. The job then drops lights whose bakeState is 1 for this
// renderer.
bool IsBakeLit(const BaseRenderer& renderer, const PerObjectLightFacts& facts)
{
    return renderer.GetLightmapIndexInt() < kFirstNonLightmapIndex ||
           (facts.renderingPath != 0 &&
            RendererUsesLightProbes(renderer, facts.hasLightProbeTetrahedra, facts.hasLightProbes));
}

// The six floats are a centre followed by half sizes. The comparison is strict, so boxes that
// merely touch do not overlap: centres 0 and 3 with half sizes 1 and 2 give 3 < 3, which fails.
// Writing it negated also rejects NaN.
bool BoxesOverlap(const AABB& box, const float bounds[6])
{
    const float center[3] = {box.center.x, box.center.y, box.center.z};
    const float extents[3] = {box.extents.x, box.extents.y, box.extents.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!(std::fabs(center[axis] - bounds[axis]) < extents[axis] + bounds[3 + axis]))
            return false;
    }
    return true;
}

// The matrix includes world-to-light, so the planes come out in world space and can be tested
// directly against a node's world box. The near distance scales with the range but never drops
// below 0.0001: a range of 100 gives 0.001, a range of 1 gives 0.0001.
void SpotFrustumPlanes(const VisibleLight& visible, Plane planes[kFrustumPlaneCount])
{
    const Light& light = *visible.light;
    const float range = light.GetRange();
    Matrix4x4f projection;
    projection.SetPerspectiveCotan(light.GetSpotProjectionScale(), std::max(range * 0.00001f, 0.0001f), range);
    Matrix4x4f flip;
    // Light-space z is negated before the projection applies. The product works from right to
    // left, so this matrix has to stay between the other two.
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    ExtractProjectionPlanes(projection * flip * light.GetWorldToLightMatrix(), planes);
}

// Tests run from cheap to exact. A directional light reaches every node. A spot light must pass a
// box test before its six planes are tried, and other types test their sphere against the world
// box, then against the node's own local box under its transform, which can be tighter.
bool LightTouchesNode(const PerObjectLightJobData& data, int lightIndex, const VisibleNode& node)
{
    const VisibleLight& light = data.lights->lights[static_cast<size_t>(lightIndex)];
    const AABB& box = node.transformInfo.worldAABB;
    switch (light.type)
    {
        case kLightDirectional:
            return true;
        case kLightSpot:
            return BoxesOverlap(box, light.bounds) &&
                   IntersectAABBFrustum(box, &data.spotPlanes[static_cast<size_t>(lightIndex) * kFrustumPlaneCount]);
        default: {
            const Sphere sphere{Vector3f(light.position[0], light.position[1], light.position[2]), light.range};
            return IntersectAABBSphere(box, sphere) &&
                   IntersectTransformedAABBSphere(node.transformInfo.localAABB, node.transformInfo.worldMatrix,
                                                  node.transformInfo.transformType, sphere);
        }
    }
}

// Handles one block of consecutive nodes. For each node it records where its entries start,
// appends the lights that pass the mask, bake and shape tests, then sorts just that stretch. It
// writes only to the output slots of its own nodes, so blocks can run at the same time.
void PerObjectLightJob(void* userData, unsigned block)
{
    auto& data = *static_cast<PerObjectLightJobData*>(userData);
    // Filled on this thread's stack and put back at the end: the blocks'
    // lists lie side by side, and growing them in place would pass their
    // cache lines between the workers at every entry.
    DynamicArray<ObjectLightEntry> entries;
    entries.swap(data.blockEntries[block]);
    const int first = static_cast<int>(data.ranges[block].startIndex);
    const int end = first + static_cast<int>(data.ranges[block].rangeSize);
    const VisibleLightSet& set = *data.lights;
    const int lightCount = static_cast<int>(set.lights.size());
    // Off-screen lights are counted from the end of the set. With 10 lights, 2 off-screen spots
    // and 1 off-screen point, the first is index 7, so indices 7 to 9 mark a node as lit from off
    // screen.
    const int firstOffScreen =
        lightCount - static_cast<int>(set.offScreenSpotCount) - static_cast<int>(set.offScreenPointCount);
    entries.reserve(static_cast<size_t>(end - first) * kEntriesReservedPerNode);
    for (int i = first; i < end; ++i)
    {
        // Written before the skip below, so a node that needs no lights still gets a valid offset
        // and an empty stretch of entries.
        data.out->offsets[static_cast<size_t>(i)] = static_cast<int32_t>(entries.size());
        if (!data.needsLights.empty() && data.needsLights[static_cast<size_t>(i)] == 0)
        {
            data.out->litByOffScreenLights[static_cast<size_t>(i)] = 0;
            continue;
        }
        const VisibleNode& node = data.nodes[i];
        const size_t nodeStart = entries.size();
        const BaseRenderer& renderer = *node.renderer;
        const bool bakeLit = IsBakeLit(renderer, data.facts);
        // The layer is masked to 0 to 31 because shifting a 32-bit value by 32 or more is
        // undefined.
        const uint32_t layerBit = 1u << (static_cast<uint32_t>(renderer.GetLayer()) & 31u);
        bool offScreenLit = false;
        for (int lightIndex = 0; lightIndex < lightCount; ++lightIndex)
        {
            const VisibleLight& light = set.lights[static_cast<size_t>(lightIndex)];
            if ((light.cullingMask & layerBit) == 0 || (bakeLit && light.bakeState == 1))
                continue;
            if (!LightTouchesNode(data, lightIndex, node))
                continue;
            entries.push_back(
                ObjectLightEntry{lightIndex, LightImportanceForNode(light, node.transformInfo.worldAABB.center)});
            offScreenLit = offScreenLit || lightIndex >= firstOffScreen;
        }
        // Sorting starts at nodeStart because earlier nodes' entries in this block are already in
        // their final order.
        SortObjectLightEntries(entries.data() + nodeStart, entries.data() + entries.size());
        data.out->litByOffScreenLights[static_cast<size_t>(i)] = offScreenLit ? 1 : 0;
    }
    data.blockEntries[block].swap(entries);
}

// Joins the block lists into one array and frees the job data on return. Blocks are appended in
// index order, matching the node order of their ranges, so the offsets keep rising across the
// whole array.
void CombinePerObjectLights(void* userData)
{
    std::unique_ptr<PerObjectLightJobData> data(static_cast<PerObjectLightJobData*>(userData));
    PerObjectLights& out = *data->out;
    size_t total = 0;
    for (int block = 0; block < data->blockCount; ++block)
        total += data->blockEntries[block].size();
    out.entries.reserve(total);
    for (int block = 0; block < data->blockCount; ++block)
    {
        // Block-relative offsets become global by adding the entries already joined. If block 0
        // produced 3 entries, offsets 0 and 2 in block 1 become 3 and 5.
        const int base = static_cast<int>(out.entries.size());
        const int first = static_cast<int>(data->ranges[block].startIndex);
        const int end = first + static_cast<int>(data->ranges[block].rangeSize);
        for (int i = first; i < end; ++i)
            out.offsets[static_cast<size_t>(i)] += base;
        out.entries.insert(out.entries.end(), data->blockEntries[block].begin(), data->blockEntries[block].end());
        RetainedBlockEntries(block).Give(data->blockEntries[block]);
    }
    // The extra last slot closes the final node's stretch, so node i owns the entries from
    // offsets[i] up to but excluding offsets[i + 1], with no special case at the end.
    out.offsets.back() = static_cast<int32_t>(out.entries.size());
}
}  // namespace

float LightRenderModeBonus(int32_t renderMode)
{
    switch (renderMode)
    {
        case kLightRenderModeImportant:
            return 1000.0f;
        case kLightRenderModeNotImportant:
            return -1000.0f;
        default:
            return 0.0f;
    }
}

// The render-mode bonus is added after all scaling, so distance never weakens it. A directional
// light with base 2 and shadows scores 32, or 1032 when marked important. Other types are scaled
// by their attenuation at the squared distance to the node's centre.
float LightImportanceForNode(const VisibleLight& light, const Vector3f& nodeCenter)
{
    float importance = light.baseImportance;
    if (light.type == kLightDirectional)
    {
        if (light.shadowType != kLightShadowsNone)
            importance *= 16.0f;
    }
    else
    {
        const Vector3f toNode = nodeCenter - Vector3f(light.position[0], light.position[1], light.position[2]);
        importance *= LightAttenuationAt(*light.light, SqrMagnitude(toNode));
    }
    return importance + LightRenderModeBonus(light.renderMode);
}

// Without the probe service both probe flags keep their default of false.
PerObjectLightFacts GetPerObjectLightFacts(int renderingPath)
{
    PerObjectLightFacts facts;
    facts.renderingPath = renderingPath;
    if (const auto probeFacts = GetCameraServices().sceneLightProbeFacts)
        probeFacts(&facts.hasLightProbeTetrahedra, &facts.hasLightProbes);
    return facts;
}

bool IsDeferredRenderingPath(int renderingPath)
{
    return renderingPath == Camera::kRenderPathPrePass || renderingPath == Camera::kRenderPathDeferred;
}

// When the service is not set, a deferred node counts as needing lights, which costs extra work
// rather than losing light.
bool NodeNeedsLights(const BaseRenderer& renderer, int renderingPath)
{
    if (!IsDeferredRenderingPath(renderingPath))
        return true;
    const CameraServices& services = GetCameraServices();
    return services.rendererNeedsDeferredLights == nullptr ||
           services.rendererNeedsDeferredLights(renderer, renderingPath);
}

// The strict comparison keeps equal entries in order: importances 3a, 1, 3b become 3a, 3b, 1. An
// empty range starts at its own end, so nothing is dereferenced.
void SortObjectLightEntries(ObjectLightEntry* first, ObjectLightEntry* last)
{
    // A node meets a handful of lights: an insertion sort in place beats
    // one that takes a buffer from the allocator for every node.
    for (ObjectLightEntry* at = first + (first != last ? 1 : 0); at < last; ++at)
    {
        const ObjectLightEntry entry = *at;
        ObjectLightEntry* hole = at;
        for (; hole > first && (hole - 1)->importance < entry.importance; --hole)
            *hole = *(hole - 1);
        *hole = entry;
    }
}

// Division rounding up: 10 lights and 120 nodes make 1200 pairs and (1200 + 499) / 500 = 3 jobs,
// while no pairs give 0.
int64_t EstimatePerObjectLightJobs(int64_t lightCount, int64_t nodeCount)
{
    return (lightCount * nodeCount + 499) / 500;
}

void CullPerObjectLights(JobFence& fence, const PerObjectLightFacts& facts, const VisibleNode* nodes, int nodeCount,
                         const VisibleLightSet& lights, PerObjectLights& out)
{
    out.entries.clear();
    out.offsets.clear();
    out.litByOffScreenLights.clear();
    const int lightCount = static_cast<int>(lights.lights.size());
    // Returning here leaves offsets with no elements at all, not even the closing one, so readers
    // must check for that before indexing by node.
    if (nodeCount <= 0 || lightCount == 0)
        return;
    auto data = std::make_unique<PerObjectLightJobData>();
    data->facts = facts;
    data->nodes = nodes;
    data->lights = &lights;
    data->out = &out;
    const int64_t jobs = std::max<int64_t>(EstimatePerObjectLightJobs(lightCount, nodeCount), 1);
    // The estimate becomes a smallest block size: 120 nodes over 3 jobs give 40 nodes a block.
    // Both steps are held to at least 1, which avoids dividing by zero and zero-sized blocks.
    const int minimumBlock = static_cast<int>(std::max<int64_t>(nodeCount / jobs, 1));
    data->blockCount = BuildJobBlockRanges(data->ranges, nodeCount, minimumBlock);
    for (int block = 0; block < data->blockCount; ++block)
        RetainedBlockEntries(block).Take(data->blockEntries[block]);
    // Every light gets a slot, spot or not, so the jobs can find planes by light index alone.
    // Slots of other types stay unused.
    data->spotPlanes.resize(static_cast<size_t>(lightCount) * kFrustumPlaneCount);
    for (int i = 0; i < lightCount; ++i)
    {
        if (lights.lights[static_cast<size_t>(i)].type == kLightSpot)
            SpotFrustumPlanes(lights.lights[static_cast<size_t>(i)],
                              &data->spotPlanes[static_cast<size_t>(i) * kFrustumPlaneCount]);
    }
    // The service is asked here, before scheduling, so the workers only read the finished flags.
    if (IsDeferredRenderingPath(facts.renderingPath))
    {
        data->needsLights.resize(static_cast<size_t>(nodeCount));
        for (int i = 0; i < nodeCount; ++i)
            data->needsLights[static_cast<size_t>(i)] =
                NodeNeedsLights(*nodes[i].renderer, facts.renderingPath) ? 1 : 0;
    }
    // The arrays get their full size before any job starts, since the jobs write by index and a
    // resize would move memory under them.
    out.offsets.assign(static_cast<size_t>(nodeCount) + 1, 0);
    out.litByOffScreenLights.assign(static_cast<size_t>(nodeCount), 0);
    // Read before the release below: the order in which call arguments are evaluated is not fixed,
    // so reading it through the pointer inside the call could hit a null.
    const int blockCount = data->blockCount;
    ScheduleJobForEach(fence, &PerObjectLightJob, data.release(), blockCount, &CombinePerObjectLights);
}
