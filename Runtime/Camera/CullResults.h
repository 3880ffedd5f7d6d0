// CullResults: everything one camera cull produces (the visible node
// indices of each renderer list, the visible renderers with a copy of their
// transform information and LOD fade, the renderers that asked for
// "OnWillRenderObject", the visible lights and their shadow entries, the
// per-object light lists) and
// CullScene, the pass that fills it: the scene's culling jobs, the combine
// job that gathers the visible renderers, the callbacks after culling, the
// will-render message and the transform refresh. A CullResults lives for one
// camera render; its lists must not outlive the frame. Its destructor waits
// for any job still writing into it, then hands the storage of its visible
// lists to the next cull.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraLODSelection.h"
#include "Runtime/Camera/OcclusionCulling.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Threading/JobFence.h"
#include "Runtime/Threading/JobFenceList.h"

class Camera;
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

// What the light culling of one camera render keeps of one light.
struct VisibleLight
{
    Light* light = nullptr;
    uint8_t flags = 0;
    int shadowType = kLightShadowsNone;
    // The index of the light's shadow entry; -1 when it casts no shadows here.
    int shadowEntry = -1;
    // 0 realtime; 1 mixed and baked (baked for lightmapped objects); 2 baked only.
    int32_t bakeState = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    bool crossesNearPlane = false;
    bool crossesFarPlane = false;
    // The light volume's world box: center, then extents.
    float bounds[6] = {};
    // x, y, width, height in the viewport, 0..1.
    float screenRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    bool hasCookie = false;
    int32_t renderMode = 0;
    int32_t type = 0;
    int32_t localIndex = 0;
    float position[3] = {};
    float range = 0.0f;
    // Intensity × luminance of the colour (weights 0.3, 0.59, 0.11).
    float baseImportance = 0.0f;
    bool offScreen = false;
    float fade = 1.0f;
};

// The shadow set-up of one shadow-casting light: its culling parameters
// (the camera's, with the light's caster planes) and the visible casters of
// each renderer list, which the light's culling jobs fill; sync the fence
// before reading them.
struct ShadowEntry
{
    int lightIndex = 0;
    SceneCullingParameters cullingParameters;
    // A directional light's direction towards the light.
    Vector3f directionToLight = Vector3f(0.0f, 0.0f, 0.0f);
    std::vector<int> casters[kRendererListCount];
    int casterCount[kRendererListCount] = {};
    JobFence fence;
    // The light's occlusion query buffer when the camera culls with
    // occlusion data; released with the results.
    UmbraQueryBuffer* occlusionQueryBuffer = nullptr;
    // The job that fills the query buffer; the caster jobs wait for it.
    JobFence casterVolumeFence;
};

// One light of a node's per-object list: its index in the visible-light
// set and its importance for the node.
struct ObjectLightEntry
{
    int32_t lightIndex = 0;
    float importance = 0.0f;
};

struct VisibleLightSet
{
    // The main directional light first, then the other directional lights, then the local ones.
    DynamicArray<VisibleLight> lights{kMemTempJobAllocId};
    int directionalCount = 0;
    int localCount = 0;
    bool hasMainLight = false;
    bool hasAnyLight = false;
    int64_t onScreenSpotCount = 0;
    int64_t onScreenPointCount = 0;
    int64_t offScreenSpotCount = 0;
    int64_t offScreenPointCount = 0;
    // Some directional light casts shadows.
    bool hasDirectionalShadows = false;
};

// The per-object light lists of one cull: node i's entries run from offsets[i] to offsets[i + 1].
struct PerObjectLights
{
    std::vector<ObjectLightEntry> entries;
    std::vector<int32_t> offsets;
    // Per visible node: an entry came from an off-screen light.
    std::vector<uint8_t> litByOffScreenLights;
};

// The cascade count, split distances and spheres a directional shadow map
// can hold.
constexpr int kMaxShadowCascades = 4;

// What the light culling and the shadow maps need of the camera they work
// for: filled once per cull by Build, the cascade values per light by the
// shadow map rendering.
struct ShadowCullInfo
{
    // Fills the record from the camera (its matrices, planes, distances and
    // shadow sphere) and the cull's parameters and replacement shader.
    void Build(const Camera& camera, const SceneCullingParameters& parameters, Shader* replacement, int tag);

    const Camera* camera = nullptr;
    Vector3f viewDirection = Vector3f(0.0f, 0.0f, 1.0f);
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    bool orthographic = false;
    // As the camera reports it.
    Matrix4x4f worldToClip;
    // The camera's, or, for a projection that is not a plain perspective,
    // the projection for its near and far planes times its view; and the
    // inverse.
    Matrix4x4f cullingWorldToClip;
    Matrix4x4f cullingClipToWorld;
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
    // 0: no shadows reach anything.
    float shadowDistance = 0.0f;
    float shadowDistanceOverFar = 0.0f;
    // The far plane's constant through the camera, and with the far clip.
    float baseFarDistance = 0.0f;
    float farClipDistance = 0.0f;
    // The camera's layer cull distances as it stores them (0: no limit), and
    // whether they are measured as spheres about the camera.
    float layerCullDistances[kCullingLayerCount] = {};
    bool layerCullSpherical = false;
    // The sphere the shadowed part of the view is fit to, when there is one.
    Sphere shadowCullSphere = Sphere{Vector3f(0.0f, 0.0f, 0.0f), 0.0f};
    float shadowCullRadiusSquared = 0.0f;
    bool hasShadowCullSphere = false;
    // The planes of the shadowed part of the view; the sixth lies at the
    // shadow distance. The caster tests use a copy.
    Plane shadowCullPlanes[6] = {};
    Plane casterTestPlanes[6] = {};
    const SceneCullingParameters* sceneCullParameters = nullptr;
    Shader* replacementShader = nullptr;
    int replacementTag = -1;
    // Per light: the cascades of its shadow map.
    int cascadeCount = 1;
    float splitDistances[kMaxShadowCascades + 1] = {};
    float splitFractions[kMaxShadowCascades + 1] = {};
    // Centre, then radius squared.
    Vector4f cascadeSpheres[kMaxShadowCascades] = {};
    int resolutionShift = 0;
};

class CullResults
{
public:
    CullResults();
    ~CullResults();
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    // Sizes the five visible index lists to the renderer lists, so that the
    // jobs never grow them, and zeroes the light range sizes.
    void PrepareVisibleLists(const SceneNodeLists& renderers);
    // Waits for every job that may still write into the results.
    void SyncFences();
    // The camera's occlusion buffer while the cull uses occlusion culling.
    const OcclusionKit::OcclusionBuffer* GetOcclusionBuffer() const;

    JobFence occlusionFence;
    JobFenceList listFences;
    CullingOutput visibleIndices;
    JobFence combineFence;

    DynamicArray<VisibleNode> visibleRenderers{kMemCullingId};
    DynamicArray<BaseRenderer*> willRenderObjects{kMemTempJobAllocId};

    VisibleLightSet lights;
    DynamicArray<Sphere> lightBoundingSpheres{kMemTempJobAllocId};
    DynamicArray<uint8_t> lightFlags{kMemTempJobAllocId};
    JobFence shadowFence;
    DynamicArray<int> shadowCasterWork[2] = {DynamicArray<int>{kMemTempJobAllocId},
                                             DynamicArray<int>{kMemTempJobAllocId}};
    DynamicArray<ShadowEntry> shadowEntries{kMemTempJobAllocId};
    // With occlusion culling: the minimum and maximum corners of every
    // visible node of renderer lists 1 to 4, which the caster volumes of the
    // shadowed lights cover; a job fills them once per cull.
    std::vector<Vector3f> shadowReceiverCorners;
    JobFence shadowReceiverFence;

    SceneCullingParameters parameters;
    ShadowCullInfo shadowCullInfo;
    // Filled by jobs after culling when lights were culled; sync the fence
    // before reading them.
    PerObjectLights perObjectLights;
    JobFence perObjectLightsFence;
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
    CullingOcclusion occlusion;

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
