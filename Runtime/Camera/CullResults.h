// CullResults: everything one camera cull produces (the visible node
// indices of each renderer list, the visible renderers with a copy of their
// transform information and LOD fade, the renderers that asked for
// "OnWillRenderObject", the visible lights and their shadow entries) and
// CullScene, the pass that fills it: the scene's culling jobs, the combine
// job that gathers the visible renderers, the callbacks after culling, the
// will-render message and the transform refresh. A CullResults lives for one
// camera render; its lists use the job allocator and must not outlive the
// frame. Its destructor waits for any job still writing into it.
#pragma once

#include <cstdint>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraLODSelection.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Threading/JobFence.h"
#include "Runtime/Threading/JobFenceList.h"

class Light;
class Shader;

struct VisibleNode
{
    TransformInfo transformInfo;
    BaseRenderer* renderer = nullptr;
    // The fade of the node's LOD group at the node's LOD; 0 outside LOD groups.
    float lodFade = 0.0f;
};

// The two leading flags of a visible light.
enum VisibleLightFlags : uint8_t
{
    kVisibleLightOnScreen = 1 << 0,
    kVisibleLightShadowsVisible = 1 << 1,
};

// The light's shadow type that casts none.
constexpr int kLightShadowsNone = 0;

struct VisibleLightInfo
{
    Light* light = nullptr;
    uint8_t flags = 0;
    int shadowType = kLightShadowsNone;
    // The index of the light's shadow entry; -1 when it casts no shadows here.
    int shadowEntry = -1;
};

// The shadow set-up of one shadow-casting light.
struct ShadowEntry
{
    int lightIndex = 0;
    SceneCullingParameters cullingParameters;
    JobFence fence;
};

struct VisibleLightInfos
{
    // The main directional light first, then the other directional lights, then the local ones.
    DynamicArray<VisibleLightInfo> lights{kMemTempJobAllocId};
    int directionalCount = 0;
    int localCount = 0;
    bool hasMainLight = false;
    bool hasAnyLight = false;
};

class CullResults
{
public:
    CullResults();
    ~CullResults();
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    // Sizes the five visible index lists to the renderer lists, so that the
    // jobs never grow them, and zeroes the light range sizes. There is no
    // occlusion module, so no occlusion buffer is made.
    void PrepareVisibleLists(const SceneNodeLists& renderers);
    // Waits for every job that may still write into the results.
    void SyncFences();

    JobFence occlusionFence;
    JobFenceList listFences;
    CullingOutput visibleIndices;
    JobFence combineFence;

    DynamicArray<VisibleNode> visibleRenderers{kMemTempJobAllocId};
    DynamicArray<BaseRenderer*> willRenderObjects{kMemTempJobAllocId};

    VisibleLightInfos lights;
    DynamicArray<Sphere> lightBoundingSpheres{kMemTempJobAllocId};
    DynamicArray<uint8_t> lightFlags{kMemTempJobAllocId};
    JobFence shadowFence;
    DynamicArray<int> shadowCasterWork[2] = {DynamicArray<int>{kMemTempJobAllocId},
                                             DynamicArray<int>{kMemTempJobAllocId}};
    DynamicArray<ShadowEntry> shadowEntries{kMemTempJobAllocId};

    SceneCullingParameters parameters;
    // Filled by the terrain module; renderer list 4 points into them.
    DynamicArray<RendererSceneNode> terrainNodes{kMemTempJobAllocId};
    DynamicArray<AABB> terrainBounds{kMemTempJobAllocId};

    Shader* replacementShader = nullptr;
    int replacementTag = -1;
    bool isCulled = false;
    // Per-object forward lights are wanted (the forward path only).
    bool wantsForwardLights = false;
    // Passed through from the camera's culling arguments.
    int customCullValues[2] = {};
    // Set by culling: a shadowed directional light collects screen-space shadows.
    bool needsScreenSpaceShadowDepth = false;
    // The LOD selection the cull used.
    CameraLODSelection lodSelection;

    SceneListCulling listCulling[kRendererListCount];

private:
    DynamicArray<int> m_VisibleIndexStorage[kRendererListCount];
};

// The pass: culls the parameters' lists into the results (see the header
// comment). The scene stays locked until the pass is done.
void CullScene(const SceneCullingParameters& parameters, CullResults& results);
// The combine job: the visible renderers and the will-render list, in list
// order and, within a list, in index order.
void CombineVisibleRenderers(void* results);
// Sends "OnWillRenderObject" to each renderer's game object in order, the
// scene locked meanwhile.
void SendWillRenderObject(const DynamicArray<BaseRenderer*>& renderers);
// The visible lights and their shadow entries. No light manager lists
// lights, so none are found and the light summary is cleared.
void CullLightsAndShadowCasters(const SceneCullingParameters& parameters, CullResults& results);
// For each light in [first, end) whose two leading flags are set and whose
// shadow type casts shadows: a zeroed shadow entry holding its index, linked
// from the light; the others link none.
void AddShadowEntries(VisibleLightInfos& lights, DynamicArray<ShadowEntry>& shadowEntries, int first, int end);
