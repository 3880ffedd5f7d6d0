// OcclusionCulling: the occlusion steps of a camera cull. With occlusion
// data, the camera's visibility query runs first as a group of jobs (one
// with fewer than 3 workers, else six), each into a visibility of its own
// that the combine step merges into the first; the merged static objects
// become the static list's visible nodes, and the other lists are tested
// against the merged occlusion buffer in place of the frustum. The blocks
// the module's light and caster tests take are here too.
#pragma once

#include <cstdint>

#include "Runtime/Threading/JobFence.h"

struct AABB;
struct Sphere;
struct SceneCullingParameters;
class CullResults;
struct UmbraQueryBuffer;

namespace OcclusionKit
{
class Tome;
struct Visibility;
struct OcclusionBuffer;
}  // namespace OcclusionKit

constexpr int kMaxOcclusionQueryJobs = 6;

// What one cull keeps of its occlusion query. Job 0's visibility is the
// shared one; it lives until the results are cleaned up.
struct CullingOcclusion
{
    const OcclusionKit::Tome* data = nullptr;
    OcclusionKit::Visibility* visibilities[kMaxOcclusionQueryJobs] = {};
    bool jobFailed[kMaxOcclusionQueryJobs] = {};
    int jobCount = 0;
    const SceneCullingParameters* parameters = nullptr;
    CullResults* results = nullptr;

    const OcclusionKit::Visibility* GetSharedVisibility() const { return visibilities[0]; }
};

// The light visibility block of CullLightsByOcclusion: the block's visible
// lights are indices into the spheres and flags.
struct LightOcclusionBlock
{
    const Sphere* spheres = nullptr;
    const int32_t* shadowFlags = nullptr;
    int* visible = nullptr;
    const OcclusionKit::Tome* data = nullptr;
    const OcclusionKit::Visibility* sharedVisibility = nullptr;
    bool useOcclusionCulling = false;
};

// A shadow-caster job's block: list 0 is the occlusion data's static objects.
struct ShadowCasterOcclusionBlock
{
    int nodeList = 0;
    const AABB* boxes = nullptr;
    const UmbraQueryBuffer* queryBuffer = nullptr;
    const OcclusionKit::Tome* data = nullptr;
    // Room for the block's nodes (list 0: for the data's static objects).
    int* output = nullptr;
};

// 1 with fewer than 3 job workers, else kMaxOcclusionQueryJobs.
int GetOcclusionQueryJobCount();

// With occlusion data in the parameters and the module present: creates the
// visibilities and schedules the query jobs and their combine into the
// fence, and turns occlusion culling on in the results' visible lists.
// Otherwise nothing.
void ScheduleOcclusionQueryJobs(JobFence& fence, const SceneCullingParameters& parameters, CullResults& results);
// Releases the shared visibility (its object array is the results').
void ReleaseCullingOcclusion(CullingOcclusion& occlusion);

// Keeps the indices whose box the camera's occlusion buffer reports visible.
int FilterNodesByOcclusion(const AABB* bounds, const OcclusionKit::OcclusionBuffer* buffer, int* list, int count);
