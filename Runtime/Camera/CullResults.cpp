// The scene culling pass and the lists it fills.
#include "Runtime/Camera/CullResults.h"

#include "Runtime/Camera/CameraLODSelection.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/PerObjectLightCulling.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Threading/JobScheduling.h"

CullResults::CullResults()
{
    for (DynamicArray<int>& storage : m_VisibleIndexStorage)
        storage.set_memory_label(kMemTempJobAllocId);
}

CullResults::~CullResults() { SyncFences(); }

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

void CullResults::SyncFences()
{
    SyncJobFence(occlusionFence);
    SyncJobFence(listFences.GetFence());
    SyncJobFence(combineFence);
    SyncJobFence(shadowFence);
    SyncJobFence(perObjectLightsFence);
    for (ShadowEntry& entry : shadowEntries)
        SyncJobFence(entry.fence);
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
    ScheduleJobDepends(results.combineFence, &CombineVisibleRenderers, &results, results.listFences.GetFence());
    if (results.parameters.cullLightsAndShadows)
        CullLightsAndShadowCasters(results.parameters, results);

    SyncJobFence(results.listFences.GetFence());
    GetGlobalCallbacks().afterCulling.Invoke(results.visibleIndices, results.parameters.renderers);
    SyncJobFence(results.combineFence);

    SendWillRenderObject(results.willRenderObjects);
    // The renderers lie scattered in memory: fetching a few entries ahead
    // keeps the walk from waiting on each one in turn.
    constexpr size_t kPrefetchDistance = 8;
    DynamicArray<VisibleNode>& visibleRenderers = results.visibleRenderers;
    for (size_t i = 0; i < visibleRenderers.size(); ++i)
    {
        if (i + kPrefetchDistance < visibleRenderers.size())
            visibleRenderers[i + kPrefetchDistance].renderer->PrefetchTransformInfo();
        VisibleNode& visible = visibleRenderers[i];
        // Refreshes the transform information when either dirty flag is set.
        visible.renderer->GetWorldAABB();
        visible.transformInfo = visible.renderer->GetTransformInfo();
    }
    if (results.parameters.cullLightsAndShadows)
    {
        PerObjectLightFacts facts;
        facts.renderingPath = results.parameters.renderingPath;
        CullPerObjectLights(results.perObjectLightsFence, facts, visibleRenderers.data(),
                            static_cast<int>(visibleRenderers.size()), results.lights, results.perObjectLights);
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

void CullLightsAndShadowCasters(const SceneCullingParameters& /*parameters*/, CullResults& results)
{
    CullCameraLights(results);
}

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
        shadowEntries.emplace_back().lightIndex = index;
    }
}
