// SceneCulling: what one cull of the renderer scene is given (the culling
// planes, layer mask, LOD selection, layer cull distances and up to five
// lists of nodes with their bounds) and the jobs that cull those lists. Each
// list is cut into blocks of at least 256 nodes; a block's job keeps the
// indices of the nodes that pass, compacted within the block's own range of
// the list's output, and the list's combine step joins the blocks in block
// order, so the output is the same whatever number of workers ran it.
#pragma once

#include <cstdint>

#include "Runtime/Geometry/PlaneBounds.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Threading/JobBlockRange.h"

class CameraLODSelection;
class CullResults;
class JobFenceList;
struct JobFence;
struct RendererSceneNode;
namespace OcclusionKit
{
class Tome;
}  // namespace OcclusionKit

// The renderer lists a cull covers, in this order.
enum RendererListIndex : int
{
    // The renderer scene's nodes the occlusion data covers.
    kRendererListStatic = 0,
    kRendererListDynamic = 1,
    // The intermediate renderers of the whole scene, then of the camera.
    kRendererListSceneIntermediate = 2,
    kRendererListCameraIntermediate = 3,
    // The renderers the terrain module supplies.
    kRendererListTerrain = 4,
    kRendererListCount = 5,
};

// The smallest block of nodes one culling job takes.
constexpr int kMinimumNodesPerCullingJob = 256;
constexpr int kCullingLayerCount = 32;

struct RendererCullList
{
    const AABB* bounds = nullptr;
    const RendererSceneNode* nodes = nullptr;
    int count = 0;
};

// The node lists of one cull (the callbacks after culling receive them).
struct SceneNodeLists
{
    RendererCullList lists[kRendererListCount];
};

// The indices of the visible nodes of each list, in list order.
struct CullingOutput
{
    int* visible[kRendererListCount] = {};
    int visibleCount[kRendererListCount] = {};
    bool useOcclusionCulling = false;
};

enum LayerCullMode : int
{
    kLayerCullNone = 0,
    // A node passes when its box reaches the plane of its layer's distance.
    kLayerCullPlanar = 1,
    // A node passes when its box centre is within its layer's distance of the camera.
    kLayerCullSpherical = 2,
};

// Filters a block's surviving indices in place; answers how many remain.
using CullingBlockCallback = int (*)(void* userData, const RendererCullList& list, int* indices, int count);

struct SceneCullingParameters
{
    static constexpr int kMaxCullingPlanes = 12;

    // Stores the planes and their four-wide prepared form, which the jobs test.
    void SetCullingPlanes(const Plane* planes, int count);
    int GetCullingPlaneCount() const { return cullingPlaneCount; }
    const Plane* GetCullingPlanes() const { return cullingPlanes; }

    // A node is culled unless its layer's bit is set.
    uint32_t cullingMask = ~0u;
    SceneNodeLists renderers;
    // The camera's LOD selection; without one, nodes of LOD groups are culled.
    const CameraLODSelection* lodSelection = nullptr;

    LayerCullMode layerCullMode = kLayerCullNone;
    // Per layer; 0 keeps every node of the layer in the spherical mode.
    float layerCullDistances[kCullingLayerCount] = {};
    Vector3f cameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    // The normal of the planar mode's planes.
    Vector3f layerCullPlaneNormal = Vector3f(0.0f, 0.0f, 1.0f);

    CullingBlockCallback blockCallback = nullptr;
    void* blockCallbackData = nullptr;

    bool cullLightsAndShadows = false;
    // 0: no shadows.
    int renderingPath = 0;

    // The scene's occlusion data and portal states when the camera culls
    // with them; null otherwise.
    const OcclusionKit::Tome* occlusionData = nullptr;
    const uint32_t* portalStates = nullptr;
    // The camera's, for the occlusion query.
    Matrix4x4f worldToClip;

private:
    Plane cullingPlanes[kMaxCullingPlanes] = {};
    int cullingPlaneCount = 0;
    float preparedPlanes[kMaxCullingPlanes * 4] = {};
    int preparedPlaneCount = 0;

    friend struct SceneListCulling;
    friend int FilterNodesByFrustum(const SceneCullingParameters&, const AABB*, int*, int);
    friend int SelectNodesInFrustumRange(int*, const SceneCullingParameters&, const AABB*, int, int);
};

// One list's culling jobs: its blocks and the survivors of each.
struct SceneListCulling
{
    const SceneCullingParameters* parameters = nullptr;
    // Whose visible lists say whether this cull uses occlusion culling.
    const CullResults* results = nullptr;
    int listIndex = 0;
    RendererCullList list;
    int* output = nullptr;
    int* outputCount = nullptr;
    JobBlockRange blocks[kMaxJobBlockRanges] = {};
    int survivors[kMaxJobBlockRanges] = {};

    // The node test, the plane (or, with occlusion culling, the occlusion
    // buffer) test and the layer distance test over one block. Under
    // occlusion culling the static list is the occlusion query's, and its
    // block does nothing.
    static void CullBlock(void* userData, unsigned block);
    // Joins the blocks' survivors in block order (not the static list's under occlusion culling).
    static void CombineBlocks(void* userData);
    bool IsFilledByOcclusion() const;

    // Keeps the indices in [first, first + count) of the nodes that pass;
    // answers how many, written from output[first] on.
    int CullRange(int first, int count) const;
};

// Schedules the jobs of every non-empty list into the fence list (begun and
// ended here), writing the results' visible index lists; with occlusion
// data, after the occlusion query jobs of the occlusion fence, the static
// list as one block.
void ScheduleSceneCullingJobs(JobFence& occlusionFence, JobFenceList& listFences,
                              const SceneCullingParameters& parameters, CullResults& results);

// The node's layer is in the culling mask, it has a renderer that is not
// being removed, and its LOD mask is 0 or shows at its group's selected LOD.
bool IsNodeInLayerAndLOD(const RendererSceneNode& node, const SceneCullingParameters& parameters);

// The layer distance test: spherical mode keeps boxes whose center is within
// the layer's distance (0 keeps all), planar mode boxes not behind the
// layer's plane.
bool IsWithinLayerCullDistance(const RendererSceneNode& node, const AABB& bounds,
                               const SceneCullingParameters& parameters);

// The node-list filters: each compacts the index list in place and answers
// how many remain. SelectNodesInRange writes the indices in [first, end)
// that pass IsNodeInLayerAndLOD.
int SelectNodesInRange(const RendererSceneNode* nodes, const SceneCullingParameters& parameters, int first, int end,
                       int* outList);
// Writes the indices in [first, end) whose box is not entirely behind any
// of the parameters' planes (the shadow casters' first step).
int SelectNodesInFrustumRange(int* outList, const SceneCullingParameters& parameters, const AABB* bounds, int first,
                              int end);
int FilterNodesByFrustum(const SceneCullingParameters& parameters, const AABB* bounds, int* list, int count);
int FilterNodesByLayerCullDistance(const SceneCullingParameters& parameters, const RendererSceneNode* nodes,
                                   const AABB* bounds, int* list, int count);
int FilterNodesByLayerAndDistance(const SceneCullingParameters& parameters, const RendererSceneNode* nodes,
                                  const AABB* bounds, int* list, int count);

// Keeps the indices of the list that pass, in order, at its front; answers
// how many remain.
template <class Predicate> int CompactIndexList(int* list, int count, Predicate passes)
{
    int kept = 0;
    for (int k = 0; k < count; ++k)
    {
        if (passes(list[k]))
            list[kept++] = list[k];
    }
    return kept;
}

// How many of the five lists hold nodes.
int CountNonEmptyRendererLists(const SceneNodeLists& lists);
