// Per-object light lists: for every visible node, the visible lights that
// touch it, ranked by importance, built by jobs over blocks of nodes and
// joined in block order.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Lighting/ObjectLightSelection.h"
#include "Runtime/Threading/JobFence.h"

struct PerObjectLightFacts
{
    int renderingPath = 0;
    bool hasLightProbeTetrahedra = false;
    bool hasLightProbes = false;
};

// The facts of a camera's render on that path, the scene's light probes
// taken from the camera services.
PerObjectLightFacts GetPerObjectLightFacts(int renderingPath);

// The +1000 / 0 / -1000 bonus of a render mode.
float LightRenderModeBonus(int32_t renderMode);
// The importance of a visible light for a node whose world box has that center.
float LightImportanceForNode(const VisibleLight& light, const Vector3f& nodeCenter);

// The camera's deferred lighting and deferred shading paths, whose nodes
// get lights only where the deferred loop cannot light them.
bool IsDeferredRenderingPath(int renderingPath);
// Every node of the forward and vertex-lit paths needs lights; a node of a
// deferred path when one of its materials draws after the opaque queues or
// has no sub-shader for the path (the first such material decides).
bool NodeNeedsLights(const BaseRenderer& renderer, int renderingPath);

// Highest importance first; entries of equal importance keep their order.
void SortObjectLightEntries(ObjectLightEntry* first, ObjectLightEntry* last);

// The job count estimate for that many light-node pairs (about 500 a job),
// in 64 bits so large scenes do not overflow.
int64_t EstimatePerObjectLightJobs(int64_t lightCount, int64_t nodeCount);

// Schedules the jobs; the fence completes once the lists are joined. Nothing
// is scheduled, and the lists stay empty, without visible nodes or lights.
// The inputs must stay alive and unchanged until the fence is synced.
void CullPerObjectLights(JobFence& fence, const PerObjectLightFacts& facts, const VisibleNode* nodes, int nodeCount,
                         const VisibleLightSet& lights, PerObjectLights& out);
