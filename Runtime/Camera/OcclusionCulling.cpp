// The occlusion query jobs of a camera cull, their combine step, and the
// occlusion filter of the culling jobs.
#include "Runtime/Camera/OcclusionCulling.h"

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Interfaces/IUmbra.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// Fewer workers than this query as one job.
constexpr int kWorkersForSplitOcclusionQuery = 3;

void OcclusionQueryJob(void* userData, unsigned job)
{
    CullingOcclusion& occlusion = *static_cast<CullingOcclusion*>(userData);
    occlusion.jobFailed[job] = GetIUmbra()->QueryCameraVisibility(occlusion.visibilities[job], *occlusion.parameters, 0,
                                                                  static_cast<int>(job), occlusion.jobCount);
}

void ReleaseExtraVisibilities(CullingOcclusion& occlusion)
{
    IUmbra* umbra = GetIUmbra();
    for (int job = 1; job < kMaxOcclusionQueryJobs; ++job)
    {
        umbra->ReleaseVisibility(occlusion.visibilities[job], true, kMemTempJobAllocId);
        occlusion.visibilities[job] = nullptr;
    }
}

void CombineOcclusionQuery(void* userData)
{
    CullingOcclusion& occlusion = *static_cast<CullingOcclusion*>(userData);
    CullResults& results = *occlusion.results;
    bool failed = false;
    for (int job = 0; job < occlusion.jobCount; ++job)
        failed = failed || occlusion.jobFailed[job];
    if (failed)
    {
        // The kit cannot answer for this view: the whole cull falls back to the planes.
        results.visibleIndices.useOcclusionCulling = false;
    }
    else
    {
        GetIUmbra()->CombineVisibility(results, occlusion.data, occlusion.visibilities, occlusion.jobCount);
        const RendererCullList& list = occlusion.parameters->renderers.lists[kRendererListStatic];
        int& count = results.visibleIndices.visibleCount[kRendererListStatic];
        count = FilterNodesByLayerAndDistance(*occlusion.parameters, list.nodes, list.bounds,
                                              results.visibleIndices.visible[kRendererListStatic], count);
    }
    ReleaseExtraVisibilities(occlusion);
}
}  // namespace

int GetOcclusionQueryJobCount()
{
    return GetJobWorkerCount() < kWorkersForSplitOcclusionQuery ? 1 : kMaxOcclusionQueryJobs;
}

void ScheduleOcclusionQueryJobs(JobFence& fence, const SceneCullingParameters& parameters, CullResults& results)
{
    IUmbra* umbra = GetIUmbra();
    if (umbra == nullptr || parameters.occlusionData == nullptr)
        return;
    CullingOcclusion& occlusion = results.occlusion;
    MOXEL_ASSERT_MSG(occlusion.visibilities[0] == nullptr, "a cull runs its occlusion query once");
    MOXEL_ASSERT_MSG(parameters.renderers.lists[kRendererListStatic].count ==
                         umbra->GetStaticObjectCount(parameters.occlusionData),
                     "the static list holds the occlusion data's objects");
    occlusion.data = parameters.occlusionData;
    occlusion.parameters = &parameters;
    occlusion.results = &results;
    occlusion.jobCount = GetOcclusionQueryJobCount();
    occlusion.visibilities[0] = umbra->CreateVisibility(
        occlusion.data, results.visibleIndices.visible[kRendererListStatic], kMemTempJobAllocId);
    for (int job = 0; job < occlusion.jobCount; ++job)
    {
        occlusion.jobFailed[job] = false;
        if (job > 0)
            occlusion.visibilities[job] = umbra->CreateVisibility(occlusion.data, nullptr, kMemTempJobAllocId);
    }
    results.visibleIndices.useOcclusionCulling = true;
    ScheduleJobForEach(fence, &OcclusionQueryJob, &occlusion, occlusion.jobCount, &CombineOcclusionQuery);
}

void ReleaseCullingOcclusion(CullingOcclusion& occlusion)
{
    if (occlusion.visibilities[0] == nullptr)
        return;
    ReleaseExtraVisibilities(occlusion);
    GetIUmbra()->ReleaseVisibility(occlusion.visibilities[0], false, kMemTempJobAllocId);
    occlusion = CullingOcclusion();
}

int FilterNodesByOcclusion(const AABB* bounds, const OcclusionKit::OcclusionBuffer* buffer, int* list, int count)
{
    return GetIUmbra()->FilterByOcclusionBuffer(bounds, buffer, list, count);
}
