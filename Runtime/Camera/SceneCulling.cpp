// The culling jobs of the renderer lists: node, plane and layer distance
// tests over blocks, joined in block order.
#include "Runtime/Camera/SceneCulling.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/CameraLODSelection.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/OcclusionCulling.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Threading/JobFenceList.h"

// Culls the renderer lists in jobs, turning each list's nodes into an ordered array of surviving
// indices. The scheduler starts the occlusion query first, then gives each non-empty list a
// SceneListCulling whose blocks run CullRange. CullRange selects indices by layer and LOD, then
// shrinks them in place through the plane or occlusion test, the layer distance test and an
// optional callback. CombineBlocks then closes the gaps between blocks. The jobs read the shared
// parameters, so the planes must be set before scheduling.
void SceneCullingParameters::SetCullingPlanes(const Plane* planes, int count)
{
    // The plane arrays are fixed at 12 entries, so a larger count would write past their end.
    MOXEL_ASSERT(count >= 0 && count <= kMaxCullingPlanes);
    cullingPlaneCount = count;
    std::copy(planes, planes + count, cullingPlanes);
    // The box tests read only the prepared form and its own count, so both forms must change
    // together.
    preparedPlaneCount = PrepareOptimizedPlanes(cullingPlanes, count, preparedPlanes);
}

bool IsNodeInLayerAndLOD(const RendererSceneNode& node, const SceneCullingParameters& parameters)
{
    // The & 31 keeps the shift below 32, beyond which it is undefined; layer 5 tests mask bit
    // 0x20.
    if ((parameters.cullingMask & (1u << (static_cast<uint32_t>(node.layer) & 31u))) == 0)
        return false;
    if (node.renderer == nullptr || node.removalPending != 0)
        return false;
    // A mask of 0 ends the test here, so such nodes pass even without a LOD selection.
    if (node.lodMask == 0)
        return true;
    return parameters.lodSelection != nullptr && parameters.lodSelection->IsNodeInLOD(node);
}

bool IsWithinLayerCullDistance(const RendererSceneNode& node, const AABB& bounds,
                               const SceneCullingParameters& parameters)
{
    const float distance = parameters.layerCullDistances[static_cast<uint32_t>(node.layer) & 31u];
    switch (parameters.layerCullMode)
    {
    case kLayerCullSpherical:
        // Comparing squares avoids a square root: at distance 10, a centre offset by (6, 8, 0)
        // gives 100 <= 100 and passes.
        return distance == 0.0f || SqrMagnitude(bounds.center - parameters.cameraPosition) <= distance * distance;
    case kLayerCullPlanar: {
        // The distance goes into the plane as it is, so 0 has no keep-all meaning here, and
        // cameraPosition plays no part.
        const Plane plane{parameters.layerCullPlaneNormal, distance};
        return IntersectAABBPlaneBounds(bounds, &plane, 1);
    }
    default:
        return true;
    }
}

int SelectNodesInRange(const RendererSceneNode* nodes, const SceneCullingParameters& parameters, int first, int end,
                       int* outList)
{
    int count = 0;
    for (int index = first; index < end; ++index)
    {
        // count never exceeds index - first, so the output needs at most end - first entries.
        if (IsNodeInLayerAndLOD(nodes[index], parameters))
            outList[count++] = index;
    }
    return count;
}

int SelectNodesInFrustumRange(int* outList, const SceneCullingParameters& parameters, const AABB* bounds, int first,
                              int end)
{
    int count = 0;
    for (int index = first; index < end; ++index)
    {
        if (IntersectAABBPlaneBoundsOptimized(bounds[index], parameters.preparedPlanes, parameters.preparedPlaneCount))
            outList[count++] = index;
    }
    return count;
}

int FilterNodesByFrustum(const SceneCullingParameters& parameters, const AABB* bounds, int* list, int count)
{
    return CompactIndexList(list, count, [&](int index) {
        return IntersectAABBPlaneBoundsOptimized(bounds[index], parameters.preparedPlanes,
                                                 parameters.preparedPlaneCount);
    });
}

int FilterNodesByLayerCullDistance(const SceneCullingParameters& parameters, const RendererSceneNode* nodes,
                                   const AABB* bounds, int* list, int count)
{
    return CompactIndexList(
        list, count, [&](int index) { return IsWithinLayerCullDistance(nodes[index], bounds[index], parameters); });
}

int FilterNodesByLayerAndDistance(const SceneCullingParameters& parameters, const RendererSceneNode* nodes,
                                  const AABB* bounds, int* list, int count)
{
    // The layer test short-circuits, so the distance is worked out only for nodes that pass it.
    return CompactIndexList(list, count, [&](int index) {
        return IsNodeInLayerAndLOD(nodes[index], parameters) &&
               IsWithinLayerCullDistance(nodes[index], bounds[index], parameters);
    });
}

int SceneListCulling::CullRange(int first, int count) const
{
    const SceneCullingParameters& cull = *parameters;
    // Each block writes from its own first index on, so blocks of one list share the output
    // without a lock.
    int* kept = output + first;
    int survivors = SelectNodesInRange(list.nodes, cull, first, first + count, kept);
    if (results != nullptr && results->visibleIndices.useOcclusionCulling)
        survivors = FilterNodesByOcclusion(list.bounds, results->GetOcclusionBuffer(), kept, survivors);
    else
        survivors = FilterNodesByFrustum(cull, list.bounds, kept, survivors);
    survivors = FilterNodesByLayerCullDistance(cull, list.nodes, list.bounds, kept, survivors);
    // The callback gets indices into the whole list, not the block, and its answer becomes the
    // block's survivor count.
    if (cull.blockCallback != nullptr)
        survivors = cull.blockCallback(cull.blockCallbackData, list, kept, survivors);
    return survivors;
}

bool SceneListCulling::IsFilledByOcclusion() const
{
    return listIndex == kRendererListStatic && results != nullptr && results->visibleIndices.useOcclusionCulling;
}

void SceneListCulling::CullBlock(void* userData, unsigned block)
{
    SceneListCulling& culling = *static_cast<SceneListCulling*>(userData);
    // Asked when the job runs, not when it is scheduled, so a flag cleared in between sends the
    // block on to CullRange.
    if (culling.IsFilledByOcclusion())
        return;
    const JobBlockRange& range = culling.blocks[block];
    culling.survivors[block] = culling.CullRange(static_cast<int>(range.startIndex), static_cast<int>(range.rangeSize));
}

void SceneListCulling::CombineBlocks(void* userData)
{
    SceneListCulling& culling = *static_cast<SceneListCulling*>(userData);
    // Returning leaves the count and indices as the occlusion query wrote them.
    if (culling.IsFilledByOcclusion())
        return;
    const int blockCount = static_cast<int>(culling.blocks[0].rangesTotal);
    int total = culling.survivors[0];
    for (int block = 1; block < blockCount; ++block)
    {
        const int* from = culling.output + culling.blocks[block].startIndex;
        // With 250 and 200 survivors and block 1 starting at 256, entries 256..455 move to
        // 250..449; the ranges overlap, hence memmove. Blocks must go in ascending order: total
        // never passes the next block's start, so no survivor is overwritten before it is moved.
        std::memmove(culling.output + total, from, static_cast<size_t>(culling.survivors[block]) * sizeof(int));
        total += culling.survivors[block];
    }
    *culling.outputCount = total;
}

void ScheduleSceneCullingJobs(JobFence& occlusionFence, JobFenceList& listFences,
                              const SceneCullingParameters& parameters, CullResults& results)
{
    // Reset before the query is scheduled, because the value read after that call decides how the
    // static list is split.
    results.visibleIndices.useOcclusionCulling = false;
    // Counts start at 0 before any job runs: the occlusion query's combine
    // step may write the static list's count before the lists are set up.
    for (int list = 0; list < kRendererListCount; ++list)
        results.visibleIndices.visibleCount[list] = 0;
    ScheduleOcclusionQueryJobs(occlusionFence, parameters, results);
    const bool occlusionQueried = results.visibleIndices.useOcclusionCulling;
    listFences.Begin(kRendererListCount);
    for (int list = 0; list < kRendererListCount; ++list)
    {
        SceneListCulling& culling = results.listCulling[list];
        // The jobs keep these addresses, so parameters and results must outlive them.
        culling.parameters = &parameters;
        culling.results = &results;
        culling.listIndex = list;
        culling.list = parameters.renderers.lists[list];
        culling.output = results.visibleIndices.visible[list];
        culling.outputCount = &results.visibleIndices.visibleCount[list];
        // An empty list gets no job and keeps the count of 0 set above.
        if (culling.list.count == 0)
            continue;
        // The occlusion query fills the static list; should it fail, one block culls the list by its planes.
        const int blockCount =
            occlusionQueried && list == kRendererListStatic
                ? SplitIntoJobBlocks(culling.blocks, culling.list.count, 1)
                : BuildJobBlockRanges(culling.blocks, culling.list.count, kMinimumNodesPerCullingJob);
        listFences.AddJobForEach(&SceneListCulling::CullBlock, &culling, blockCount, occlusionFence,
                                 &SceneListCulling::CombineBlocks);
    }
    listFences.End();
}

int CountNonEmptyRendererLists(const SceneNodeLists& lists)
{
    return static_cast<int>(std::count_if(std::begin(lists.lists), std::end(lists.lists),
                                          [](const RendererCullList& list) { return list.count != 0; }));
}
