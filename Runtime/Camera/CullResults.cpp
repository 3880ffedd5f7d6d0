// The scene culling pass and the lists it fills.
#include "Runtime/Camera/CullResults.h"

#include "Runtime/Camera/CameraLODSelection.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/RetainedArrayStorage.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Interfaces/IUmbra.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Threading/JobBlockRange.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// Every camera culls about as many nodes each frame: the lists of a finished
// cull are kept for the next one, whose combine then writes into memory
// already mapped while the workers wait for it.
struct RetainedCullStorage
{
    RetainedArrayStorage<VisibleNode> visibleRenderers{kMemCullingId};
    RetainedArrayStorage<int> visibleIndices[kRendererListCount] = {
        RetainedArrayStorage<int>{kMemCullingId}, RetainedArrayStorage<int>{kMemCullingId},
        RetainedArrayStorage<int>{kMemCullingId}, RetainedArrayStorage<int>{kMemCullingId},
        RetainedArrayStorage<int>{kMemCullingId}};
};
static_assert(kRendererListCount == 5, "one retained storage per renderer list");

RetainedCullStorage& GetRetainedCullStorage()
{
    static RetainedCullStorage s_Storage;
    return s_Storage;
}

// The smallest block of visible renderers one transform copy job takes.
constexpr int kMinimumRenderersPerCopyJob = 256;

struct TransformCopyJobData
{
    VisibleNode* nodes = nullptr;
    JobBlockRange blocks[kMaxJobBlockRanges] = {};
    // A block met a renderer whose transform information is stale.
    bool stale[kMaxJobBlockRanges] = {};
};

bool HasStaleTransformInfo(const BaseRenderer& renderer)
{
    return renderer.IsTransformDirty() || renderer.IsBoundsDirty();
}

// Copies the transform information of the block's clean renderers; the
// refresh of a stale one reads caches of the transform hierarchy that are
// not safe to fill from several threads, so it is left to the main thread.
void CopyTransformInfoBlock(void* userData, unsigned block)
{
    auto& data = *static_cast<TransformCopyJobData*>(userData);
    // The renderers lie scattered in memory: fetching a few entries ahead
    // keeps the walk from waiting on each one in turn.
    constexpr int64_t kPrefetchDistance = 8;
    const int64_t first = data.blocks[block].startIndex;
    const int64_t end = first + data.blocks[block].rangeSize;
    for (int64_t i = first; i < end; ++i)
    {
        if (i + kPrefetchDistance < end)
            data.nodes[i + kPrefetchDistance].renderer->PrefetchTransformInfo();
        VisibleNode& visible = data.nodes[i];
        if (HasStaleTransformInfo(*visible.renderer))
            data.stale[block] = true;
        else
            visible.transformInfo = visible.renderer->GetTransformInfo();
    }
}

void CopyVisibleTransformInfo(DynamicArray<VisibleNode>& visibleRenderers)
{
    const int count = static_cast<int>(visibleRenderers.size());
    if (count == 0)
        return;
    TransformCopyJobData data;
    data.nodes = visibleRenderers.data();
    const int blockCount = BuildJobBlockRanges(data.blocks, count, kMinimumRenderersPerCopyJob);
    JobFence fence;
    ScheduleJobForEach(fence, &CopyTransformInfoBlock, &data, blockCount);
    SyncJobFence(fence);
    for (int block = 0; block < blockCount; ++block)
    {
        if (!data.stale[block])
            continue;
        const int64_t first = data.blocks[block].startIndex;
        for (int64_t i = first; i < first + data.blocks[block].rangeSize; ++i)
        {
            VisibleNode& visible = data.nodes[i];
            if (!HasStaleTransformInfo(*visible.renderer))
                continue;
            visible.renderer->GetWorldAABB();
            visible.transformInfo = visible.renderer->GetTransformInfo();
        }
    }
}
}  // namespace

CullResults::CullResults()
{
    RetainedCullStorage& retained = GetRetainedCullStorage();
    retained.visibleRenderers.Take(visibleRenderers);
    for (int list = 0; list < kRendererListCount; ++list)
    {
        m_VisibleIndexStorage[list].set_memory_label(kMemCullingId);
        retained.visibleIndices[list].Take(m_VisibleIndexStorage[list]);
    }
}

CullResults::~CullResults()
{
    SyncFences();
    // The occlusion module's buffers of this render go with it.
    if (IUmbra* umbra = GetIUmbra())
    {
        for (ShadowEntry& entry : shadowEntries)
            umbra->ReleaseQueryBuffer(entry.occlusionQueryBuffer);
        ReleaseCullingOcclusion(occlusion);
    }
    RetainedCullStorage& retained = GetRetainedCullStorage();
    retained.visibleRenderers.Give(visibleRenderers);
    for (int list = 0; list < kRendererListCount; ++list)
        retained.visibleIndices[list].Give(m_VisibleIndexStorage[list]);
}

void CullResults::PrepareVisibleLists(const SceneNodeLists& renderers)
{
    for (int list = 0; list < kRendererListCount; ++list)
    {
        DynamicArray<int>& storage = m_VisibleIndexStorage[list];
        storage.resize_uninitialized(static_cast<size_t>(renderers.lists[list].count));
        visibleIndices.visible[list] = storage.data();
        visibleIndices.visibleCount[list] = 0;
    }
    visibleIndices.useOcclusionCulling = false;
    lights.directionalCount = 0;
    lights.localCount = 0;
}

const OcclusionKit::OcclusionBuffer* CullResults::GetOcclusionBuffer() const
{
    MOXEL_ASSERT(visibleIndices.useOcclusionCulling && occlusion.visibilities[0] != nullptr);
    return GetIUmbra()->GetOcclusionBuffer(occlusion.visibilities[0]);
}

void CullResults::SyncFences()
{
    SyncJobFence(occlusionFence);
    SyncJobFence(listFences.GetFence());
    SyncJobFence(combineFence);
    SyncJobFence(shadowFence);
    SyncJobFence(perObjectLightsFence);
    SyncJobFence(shadowReceiverFence);
    for (ShadowEntry& entry : shadowEntries)
    {
        SyncJobFence(entry.casterVolumeFence);
        SyncJobFence(entry.fence);
    }
}

void CullScene(const SceneCullingParameters& parameters, CullResults& results)
{
    RendererScene& scene = GetRendererScene();
    // Bounds are read by the jobs; moved renderers refresh theirs first.
    scene.RecalculateDirtyBounds();
    scene.SetLocked(true);

    results.parameters = parameters;
    results.visibleRenderers.clear();
    results.willRenderObjects.clear();
    results.PrepareVisibleLists(results.parameters.renderers);
    ScheduleSceneCullingJobs(results.occlusionFence, results.listFences, results.parameters, results);
    // With no list to wait for, combining costs less than waking a worker.
    if (results.listFences.GetFence().group == nullptr)
        CombineVisibleRenderers(&results);
    else
        ScheduleJobDepends(results.combineFence, &CombineVisibleRenderers, &results,
                           results.listFences.GetFence());
    const CameraSceneHooks& hooks = GetCameraSceneHooks();
    if (results.parameters.cullLightsAndShadows && hooks.cullLights != nullptr)
        hooks.cullLights(results.parameters, results);

    SyncJobFence(results.listFences.GetFence());
    GetGlobalCallbacks().afterCulling.Invoke(results.visibleIndices, results.parameters.renderers);
    SyncJobFence(results.combineFence);

    SendWillRenderObject(results.willRenderObjects);
    // Refreshes the transform information of renderers whose either dirty flag is set.
    CopyVisibleTransformInfo(results.visibleRenderers);
    if (results.parameters.cullLightsAndShadows && hooks.cullPerObjectLights != nullptr)
        hooks.cullPerObjectLights(results);
    // The caster jobs read the camera's LOD selection and the scene's node
    // lists, which the main thread may change once the cull has returned.
    for (ShadowEntry& entry : results.shadowEntries)
    {
        SyncJobFence(entry.casterVolumeFence);
        SyncJobFence(entry.fence);
    }
    scene.SetLocked(false);
    results.isCulled = true;
}

void CombineVisibleRenderers(void* userData)
{
    CullResults& results = *static_cast<CullResults*>(userData);
    const CameraLODSelection* lod = results.parameters.lodSelection;
    DynamicArray<VisibleNode>& visibleRenderers = results.visibleRenderers;
    for (int list = 0; list < kRendererListCount; ++list)
    {
        const RendererCullList& nodes = results.parameters.renderers.lists[list];
        const int* visible = results.visibleIndices.visible[list];
        const int count = results.visibleIndices.visibleCount[list];
        const size_t first = visibleRenderers.size();
        // The transform information is copied in after the wait for this job.
        visibleRenderers.resize_uninitialized(first + static_cast<size_t>(count));
        for (int k = 0; k < count; ++k)
        {
            const RendererSceneNode& node = nodes.nodes[visible[k]];
            if (node.needsCullCallback != 0)
                results.willRenderObjects.push_back(node.renderer);
            VisibleNode& entry = visibleRenderers[first + static_cast<size_t>(k)];
            entry.renderer = node.renderer;
            entry.lodFade = lod != nullptr ? lod->GetNodeLODFade(node) : 0.0f;
        }
    }
}

void SendWillRenderObject(const DynamicArray<BaseRenderer*>& renderers)
{
    RendererScene& scene = GetRendererScene();
    scene.SetLocked(true);
    for (BaseRenderer* renderer : renderers)
    {
        MessageData none;
        if (Moxel::GameObject* gameObject = renderer->GetRendererGameObject())
            gameObject->SendMessageAny(kOnWillRenderObject, none);
    }
    scene.SetLocked(false);
}
