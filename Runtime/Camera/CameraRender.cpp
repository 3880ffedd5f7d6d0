// One render of a camera: culling into its results, the device and shader
// set-up, clearing and the skybox, the depth textures, the hand-over to the
// render loop, the script messages and object callbacks around it, and the
// standalone, cube-map and stereo renders.
#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Camera/ScreenProjection.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
// Without kRenderFlagStandalone in this set, Render asks GetEnabled before it runs image effects,
// the GUI layer and the late command buffers.
constexpr int kRenderFlagsFromManager = kRenderFlagSetTarget;
constexpr int kCubeFaceCount = 6;
constexpr float kCubeFieldOfView = 90.0f;

// The built-in values a camera writes, by their place in the device's tables.
enum CameraBuiltinVector : int
{
    kCameraVectorWorldSpaceCameraPos = 35,
    kCameraVectorProjectionParams = 36,
    kCameraVectorScreenParams = 37,
    kCameraVectorZBufferParams = 38,
    kCameraVectorOrthoParams = 39,
};
enum CameraBuiltinMatrix : int
{
    kCameraMatrixWorldToCamera = 3,
    kCameraMatrixCameraToWorld = 4,
    kCameraMatrixProjection = 15,
    kCameraMatrixInverseProjection = 16,
};

// The entries are optional function pointers: callers in this code test one for null before
// calling it and otherwise skip the step or use a fallback value.
const CameraServices& Hooks() { return GetCameraServices(); }

// clang-format off
constexpr char kRenderingWhileRenderingWarning[] = "Attempting to render from a camera that is currently rendering. Create a copy of the camera (Camera.CopyFrom) if you wish to do this.";
// clang-format on

// The shader the depth-normals texture is drawn with.
constexpr char kDepthNormalsShader[] = "Hidden/Camera-DepthNormalTexture";

// The refusals of RenderToCubemap, by the texture check's answer.
const char* const kCubemapTargetErrors[kCubemapTargetCheckCount] = {
    nullptr,
    "Unable to render to cubemap, make sure it's marked as'Readable'",
    "Unsupported cubemap format - needs to be ARGB32 or RGB24",
    "Render texture must be a cubemap",
    "A valid Cubemap texture or render texture must be provided",
};

// The game object's components get the message first, then the script event fires. A camera
// without a game object skips the message but still fires the event. Handlers can run arbitrary
// code here, so callers must read camera state such as GetEnabled again afterwards.
void SendCameraMessage(Camera& camera, const MessageDescriptor& message, CameraScriptEvent event)
{
    if (Moxel::GameObject* gameObject = camera.GetGameObjectPtr())
    {
        MessageData data;
        gameObject->SendMessageAny(message, data);
    }
    if (Hooks().fireScriptEvent != nullptr)
        Hooks().fireScriptEvent(event, camera);
}

int KeywordIndex(const char* name) { return ShaderKeywordRegistry::GetOrCreate(name); }

void SetKeyword(ShaderPassContext& context, const char* name, bool enabled)
{
    const int index = KeywordIndex(name);
    if (enabled)
        context.keywords.Enable(index);
    else
        context.keywords.Disable(index);
}

// The scissor confines the clear to the camera's own rectangle, so that other cameras' parts of a
// shared target survive. It is switched off again afterwards, otherwise later draws would be cut
// to this rectangle too. Depth is cleared to 1 and stencil to 0.
void ClearWithRect(GfxDevice& device, uint32_t flags, const float color[4], const Rectf& rectangle)
{
    device.SetScissorRect(RoundRectToRectInt(rectangle));
    if (Hooks().clearRenderTarget != nullptr)
        Hooks().clearRenderTarget(flags, color, 1.0f, 0);
    else
        device.Clear(flags, color, 1.0f, 0);
    device.DisableScissor();
}

// Null when there are no quality settings. The callers treat that as no anti-aliasing, no shadows
// and no soft particles.
const QualitySetting* CurrentQualityLevel()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrentLevel() : nullptr;
}

// The current camera is kept as an ID, not as a pointer, so RestoreDeviceState looks it up again
// and copes with one that no longer resolves.
void SaveDeviceState(GfxDevice& device, CameraRenderOldState& state)
{
    state.viewport = device.GetViewport();
    state.currentCamera = GetRenderManager().GetCurrentCameraID();
    state.activeTexture = device.GetActiveRenderTexture();
    state.sRGBWrite = device.GetSRGBWrite();
    state.world = device.GetWorldMatrix();
    state.view = device.GetViewMatrix();
    state.projection = device.GetProjectionMatrix();
}

// Puts back what SaveDeviceState took. The order matters: SetupRender of the previous camera
// writes that camera's shader values and keywords, but also overwrites the device's view and
// projection, so the saved matrices have to be written after it.
void RestoreDeviceState(GfxDevice& device, const CameraRenderOldState& state, ShaderPassContext& context)
{
    RenderManager& manager = GetRenderManager();
    manager.SetCurrentCameraID(state.currentCamera);
    // Flags of 0 keep this set-up from switching targets or preparing image filters again; it
    // refreshes matrices, keywords and shader values.
    if (Camera* current = manager.GetCurrentCamera())
        current->SetupRender(context, 0);
    if (Hooks().setActiveTexture != nullptr)
        Hooks().setActiveTexture(state.activeTexture, 0);
    device.SetActiveRenderTexture(state.activeTexture);
    device.SetSRGBWrite(state.sRGBWrite);
    device.SetViewport(state.viewport);
    device.SetProjectionMatrix(state.projection);
    device.SetViewMatrix(state.view);
    device.SetWorldMatrix(state.world);
}

// The face bases of a cube render: rows right, up and forward.
constexpr float kCubeFaceBases[kCubeFaceCount][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};
}  // namespace

// The cull for cameras driven by the manager. It lacks the force flag, so for an inactive or
// disabled camera CustomCull returns early without filling the results.
void Camera::Cull(CullResults& results)
{
    CameraCullingArguments arguments;
    arguments.flags = kCullFlagNeedsLighting | (m_OcclusionCulling ? kCullFlagOcclusionCull : 0);
    CustomCull(arguments, results);
}

// The cull for explicitly requested renders: the force flag lets an inactive or disabled camera
// through. A null or empty tag becomes index -1, which stands for no tag.
void Camera::StandaloneCull(Shader* replacementShader, const char* replacementTag, CullResults& results)
{
    CameraCullingArguments arguments;
    arguments.flags = kCullFlagForceEvenIfCameraIsNotActive | kCullFlagNeedsLighting |
                      (m_OcclusionCulling ? kCullFlagOcclusionCull : 0);
    arguments.replacementShader = replacementShader;
    arguments.replacementTagIndex =
        replacementTag != nullptr && replacementTag[0] != '\0' ? GetPropertyNameIndex(replacementTag) : -1;
    CustomCull(arguments, results);
}

// Sends OnPreCull, gathers the scene's lists and the camera's planes, then fills the results
// through CullScene. Every early return leaves the results as they came in, and Render refuses
// results whose isCulled is not set, so a caller need not test for failure in between.
void Camera::CustomCull(const CameraCullingArguments& arguments, CullResults& results)
{
    if (m_IsCulling)
    {
        LogError("Recursive culling with the same camera is not possible.", 0, GetInstanceID());
        return;
    }
    if (!IsValidToRender())
        return;
    SendCameraMessage(*this, kOnPreCull, kCameraFireOnPreCull);
    // Read after the message, so an OnPreCull handler that disables the camera still stops an
    // unforced cull.
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActive() && GetEnabled();
    if (!active && (arguments.flags & kCullFlagForceEvenIfCameraIsNotActive) == 0)
        return;

    // From here to the end of CullScene a nested cull of this camera is refused by the check at
    // the top. A new return path in between would have to clear the flag, or the camera could not
    // be culled again.
    m_IsCulling = true;
    SceneCullingParameters parameters;
    PrepareSceneCullingParameters(arguments, results, parameters);
    // A render given no replacement uses the camera's own.
    const CameraServices& services = Hooks();
    Shader* own = m_ReplacementShader != 0 && services.resolveShader != nullptr
                      ? services.resolveShader(m_ReplacementShader)
                      : nullptr;
    // Shader and tag are picked together: when the caller gives a shader, its tag index is taken
    // even if it is -1, and the camera's own tag is not mixed in.
    const bool given = arguments.replacementShader != nullptr;
    results.replacementShader = given ? arguments.replacementShader : own;
    results.replacementTag = given                      ? arguments.replacementTagIndex
                             : m_ReplacementTag.empty() ? -1
                                                        : GetPropertyNameIndex(m_ReplacementTag.c_str());
    results.shadowCullInfo.Build(*this, parameters, results.replacementShader, results.replacementTag);
    // The pointer goes to the member inside the results, not to the local parameters, which end
    // with this call while the shadow information is still needed during rendering.
    results.shadowCullInfo.sceneCullParameters = &results.parameters;
    CullScene(parameters, results);
    m_IsCulling = false;
}

// Collects what CullScene needs: four renderer lists (static, dynamic, and the intermediate ones
// of the scene and of this camera), the planes, occlusion data, the rendering path and the
// level-of-detail selection.
void Camera::PrepareSceneCullingParameters(const CameraCullingArguments& arguments, CullResults& results,
                                           SceneCullingParameters& parameters)
{
    const RendererScene& scene = GetRendererScene();
    parameters.renderers.lists[kRendererListStatic] = {scene.GetStaticBounds(), scene.GetStaticNodes(),
                                                       scene.GetStaticNodeCount()};
    parameters.renderers.lists[kRendererListDynamic] = {scene.GetDynamicBounds(), scene.GetDynamicNodes(),
                                                        scene.GetDynamicNodeCount()};
    const IntermediateRenderers& sceneIntermediates = GetSceneIntermediateRenderers();
    parameters.renderers.lists[kRendererListSceneIntermediate] = {
        sceneIntermediates.GetBounds(), sceneIntermediates.GetNodes(), sceneIntermediates.GetCount()};
    parameters.renderers.lists[kRendererListCameraIntermediate] = {
        m_IntermediateRenderers.GetBounds(), m_IntermediateRenderers.GetNodes(), m_IntermediateRenderers.GetCount()};
    CalculateCullingParameters(parameters);
    parameters.worldToClip = GetWorldToClipMatrix();
    // Occlusion culling needs both the caller's flag and occlusion data in the scene; lacking
    // either, these fields stay at their defaults.
    if ((arguments.flags & kCullFlagOcclusionCull) != 0 && scene.GetOcclusionData() != nullptr)
    {
        parameters.occlusionData = scene.GetOcclusionData();
        parameters.portalStates = scene.GetPortalStates();
    }
    results.customCullValues[0] = arguments.customCullValues[0];
    results.customCullValues[1] = arguments.customCullValues[1];
    parameters.cullLightsAndShadows = (arguments.flags & kCullFlagNeedsLighting) != 0;
    parameters.renderingPath = GetRenderingPath();
    results.wantsForwardLights = parameters.renderingPath == kRenderPathForward;
    // The selection is updated before the parameters point at it. It lives in the results, so it
    // outlasts the local parameters.
    PrepareLODData(results);
    parameters.lodSelection = &results.lodSelection;
}

// Without a frame clock the time step is 0, so the selection is updated as if no time had passed.
void Camera::PrepareLODData(CullResults& results)
{
    const CameraServices& services = Hooks();
    results.lodSelection.Update(*this, GetLODParameters(),
                                services.frameDeltaTime != nullptr ? services.frameDeltaTime() : 0.0f);
}

void Camera::FillCullingParameters(SceneCullingParameters& parameters, const Plane* planes, int planeCount) const
{
    parameters.SetCullingPlanes(planes, planeCount);
    parameters.cullingMask = GetCullingMask();
    parameters.cameraPosition = GetPosition();
}

// Fills in the planes and one cull distance per layer. The meaning of these distances depends on
// layerCullMode: radii around the camera when spherical, plane offsets when planar.
void Camera::CalculateCullingParameters(SceneCullingParameters& parameters) const
{
    Plane planes[kFrustumPlaneCount];
    CalculateFrustumPlanes(planes);
    FillCullingParameters(parameters, planes, kFrustumPlaneCount);
    // In spherical mode the distances are handed over unchanged, so a 0 stays 0 here, while the
    // planar branch replaces it with the far clip distance.
    if (m_LayerCullSpherical)
    {
        parameters.layerCullMode = kLayerCullSpherical;
        std::copy(std::begin(m_LayerCullDistances), std::end(m_LayerCullDistances), parameters.layerCullDistances);
        return;
    }
    // Each layer's far plane: the far plane's distance term without the far
    // distance, plus the layer's distance (the far clip plane for 0).
    parameters.layerCullMode = kLayerCullPlanar;
    // The layers share the far plane's normal, so one distance per layer is enough to describe its
    // plane.
    const Plane& farPlane = planes[kFrustumPlaneFar];
    parameters.layerCullPlaneNormal = farPlane.normal;
    // With an implicit view the far plane's distance is Dot(position, forward) + far clip. For a
    // dot product of 10 and a far clip of 1000 it is 1010, so the base is 10; a layer distance of
    // 50 then gives 60, and a layer left at 0 gives 1010, the far plane itself.
    const float base = farPlane.distance - m_FarClip;
    for (int layer = 0; layer < kLayerCount; ++layer)
        parameters.layerCullDistances[layer] =
            base + (m_LayerCullDistances[layer] != 0.0f ? m_LayerCullDistances[layer] : m_FarClip);
}

// All planes are first taken from the combined matrix. When the view follows the transform, near
// and far are replaced by planes built from the clip distances, which stay square to the view even
// if the projection is skewed. With an explicitly set view matrix the extracted planes stand.
void Camera::CalculateFrustumPlanes(Plane outPlanes[kFrustumPlaneCount]) const
{
    ExtractProjectionPlanes(GetWorldToClipMatrix(), outPlanes);
    if (!m_ImplicitWorldToCamera)
        return;
    // Planes square to the view, at exactly the clip distances.
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    // The camera looks along its negative z axis, hence the negated third column.
    const Vector3f forward(-cameraToWorld.Get(0, 2), -cameraToWorld.Get(1, 2), -cameraToWorld.Get(2, 2));
    const Vector3f position = GetPosition();
    // A point is inside where Dot(point, normal) + distance is not negative. With Dot(position,
    // forward) of 10 and a near clip of 0.3 the distance is -10.3, so a point 0.3 in front of the
    // camera gives exactly 0.
    outPlanes[kFrustumPlaneNear] = Plane{forward, -Dot(position, forward) - m_NearClip};
    outPlanes[kFrustumPlaneFar] = Plane{-forward, Dot(position, forward) + m_FarClip};
}

// Draws one culled view from OnPreRender to cleanup. The sequence is depth textures, target
// set-up, the scene through DoRender, flares and object callbacks, image effects, the GUI layer
// and the last command buffers. Results that were not culled make it return without sending a
// message or touching the device.
void Camera::Render(CullResults& results, ShaderPassContext& context, int flags)
{
    if (!IsValidToRender() || !results.isCulled)
        return;
    // Callbacks run during the render and could ask for the same camera again; the nested call
    // would overwrite the target and image filter state of the outer one.
    if (m_IsRendering)
    {
        LogWarning(kRenderingWhileRenderingWarning, 0, GetInstanceID());
        return;
    }
    GfxDevice& device = GetGfxDevice();
    if (!device.IsInsideFrame())
        device.BeginFrame();
    m_IsRendering = true;
    const Vector3f position = GetPosition();
    const CameraServices& services = Hooks();
    // Velocity is the movement since this camera's previous render times the inverse frame time: 2
    // units at an inverse of 50 give 100 units per second. With no clock it is zero.
    const float inverseDelta = services.inverseFrameDeltaTime != nullptr ? services.inverseFrameDeltaTime() : 0.0f;
    m_Velocity = (position - m_LastPosition) * inverseDelta;
    m_LastPosition = position;
    GetRenderManager().SetCurrentCameraID(GetInstanceID());
    if ((flags & kRenderFlagNoScriptEvents) == 0)
        SendCameraMessage(*this, kOnPreRender, kCameraFireOnPreRender);
    // Comes before the main set-up because the depth passes activate their own textures and run
    // SetupRender themselves, which resets m_CurrentTarget.
    UpdateDepthTextures(results, context);
    // The image filter temporaries are prepared here, once per render; the set-ups inside the
    // depth passes leave this flag out.
    SetupRender(context, flags | kRenderFlagPrepareImageFilters);
    DoRender(results, nullptr, flags);
    // Evaluated after DoRender, whose OnPostRender message may have disabled the camera. A
    // standalone render is finished regardless of the enabled state.
    const bool shown = (flags & kRenderFlagStandalone) != 0 || GetEnabled();
    if (shown)
    {
        // With a replacement shader the picture is not the normal scene, so flares and the
        // objects' own drawing are left out.
        if (results.replacementShader == nullptr)
            RenderFlaresAndObjectCallbacks();
        ExecuteCommandBuffers(BeforeImageEffects, context);
        RenderFinalImageFilters();
        ExecuteCommandBuffers(AfterImageEffects, context);
    }
    // The image effects have finished with the temporaries, so the current target goes back to the
    // camera's own texture, or to null without one. GetBuiltinRenderTexture reports this value to
    // later command buffers.
    m_CurrentTarget = services.resolveRenderTexture != nullptr && m_Targets.targetTexture != 0
                          ? services.resolveRenderTexture(m_Targets.targetTexture)
                          : nullptr;
    m_IsRendering = false;
    if (shown && (flags & kRenderFlagNoScriptEvents) == 0)
        RenderGUILayer();
    if (shown)
        ExecuteCommandBuffers(AfterEverything, context);
    results.SyncFences();
    // Comes after the last command buffers, because it releases temporaries that they may still
    // use.
    CleanupAfterRender(&results);
    // The first eye of a stereo pair leaves them for the second.
    if ((flags & kRenderFlagKeepIntermediateRenderers) == 0)
        m_IntermediateRenderers.Resize(0);
}

// Draws the scene by one of three routes: the given callback, the installed render loop, or a
// plain clear with skybox when neither exists. OnPostRender follows on every route unless script
// events are turned off.
void Camera::DoRender(CullResults& results, RenderCallback callback, int flags)
{
    if (!IsValidToRender())
        return;
    if (callback != nullptr)
    {
        callback(*this, results, flags);
    }
    else if (Hooks().renderLoop != nullptr)
    {
        // The render loop clears, and draws the skybox after the opaque queue.
        Hooks().renderLoop(*this, results, GetDefaultPassContext(), flags);
    }
    else
    {
        ClearNoSkybox(false);
        RenderSkybox();
    }
    if ((flags & kRenderFlagNoScriptEvents) == 0)
        SendCameraMessage(*this, kOnPostRender, kCameraFireOnPostRender);
    // Objects with a negative scale may leave the winding flipped; it is reset so the next draws
    // are not culled on the wrong side.
    GetGfxDevice().SetNegativeScaleWinding(false);
}

// The leading :: is required: inside the class the plain name finds this member, not the free
// function that does the work.
void Camera::ExecuteCommandBuffers(CameraEvent event, ShaderPassContext& context) const
{
    ::ExecuteCommandBuffers(m_CommandBuffers, event, context);
}

// Gives back what one render borrowed: shadow temporaries, those of command buffers and image
// filters, the render loop's textures and the depth textures. It accepts null results and then
// skips the shadow light part.
void Camera::CleanupAfterRender(CullResults* results)
{
    const CameraSceneHooks& hooks = GetCameraSceneHooks();
    if (results != nullptr && hooks.releaseShadowLightTemporaries != nullptr)
        hooks.releaseShadowLightTemporaries(*results);
    ReleaseTemporaries(m_CommandBuffers);
    m_ImageFilters.ReleaseTemporaries();
    if (m_RenderLoop != nullptr && m_ReleaseRenderLoopTextures != nullptr)
        m_ReleaseRenderLoopTextures(m_RenderLoop);
    CleanupDepthTextures();
    // In stereo the cached shadow maps are kept for the other eye, and RenderStereo clears them
    // after both.
    if (!UsesStereoRendering())
        ClearShadowMapCache();
}

// Runs the opaque or the final part of the image filter chain, ending in the camera's target
// texture or, without one, a null target. Returns whether the scene had to be copied into the
// chain first, which RenderOpaqueImageFilters needs to find the output.
bool Camera::RunImageFilters(bool opaqueStage)
{
    const CameraServices& services = Hooks();
    RenderTexture* target = services.resolveRenderTexture != nullptr && m_Targets.targetTexture != 0
                                ? services.resolveRenderTexture(m_Targets.targetTexture)
                                : nullptr;
    // A scene drawn straight into the camera's target reaches the chain by a copy.
    const bool grab = !m_SceneInTemporary && m_ImageFilters.GetFirstTemporary() != nullptr;
    // The chain reads its input from a temporary. If SetupRender let the scene go straight to the
    // target, that temporary does not hold the picture yet, so it is copied in before the filters
    // run.
    if (grab)
        ImageFilters::BlitOrGrab(nullptr, m_ImageFilters.GetFinalSource(false, true));
    m_ImageFilters.Run(target, m_SceneInTemporary, opaqueStage, grab, m_UsingHDR);
    return grab;
}

void Camera::RenderFinalImageFilters() { RunImageFilters(false); }

// Runs between the opaque and the transparent objects. With no opaque filters it returns at once,
// so the command buffers of the two opaque image effect events do not run either.
void Camera::RenderOpaqueImageFilters(ShaderPassContext& context)
{
    if (m_ImageFilters.GetFilters(true).empty())
        return;
    ExecuteCommandBuffers(BeforeImageEffectsOpaque, context);
    const bool grab = RunImageFilters(true);
    ExecuteCommandBuffers(AfterImageEffectsOpaque, context);
    // The chain left its output active with the scene's depth; the
    // transparent objects go on into it.
    if (m_SceneInTemporary)
        if (RenderTexture* next = m_ImageFilters.GetFinalSource(true, grab))
            m_CurrentTarget = next;
}

// Chooses where the camera draws and loads its matrices and shader values. The flags widen its
// effect: with 0 it leaves the device's active target and viewport alone,
// kRenderFlagPrepareImageFilters readies the temporaries, and kRenderFlagSetTarget binds the
// target. Keywords, matrices and m_CurrentTarget are updated in every case.
void Camera::SetupRender(ShaderPassContext& context, int flags)
{
    GfxDevice& device = GetGfxDevice();
    m_UsingHDR = GetUsingHDR();
    SetKeyword(context, "MOXEL_HDR_ON", m_UsingHDR);
    SetKeyword(context, "MOXEL_COLORSPACE_GAMMA", !IsActiveColorSpaceLinear());

    const CameraServices& services = Hooks();
    RenderTexture* target = services.resolveRenderTexture != nullptr && m_Targets.targetTexture != 0
                                ? services.resolveRenderTexture(m_Targets.targetTexture)
                                : nullptr;
    // Depends on m_UsingHDR's neighbours only through the path, quality and filters; the grab
    // decision needs this answer, because a scene already going to an intermediate texture has
    // nothing to grab.
    const bool intermediate = NeedsIntermediateTarget();
    const bool grab = NeedsBackBufferGrab(intermediate);
    if ((flags & kRenderFlagPrepareImageFilters) != 0)
    {
        // The pool's texture sizes follow the camera being set up.
        GetRenderManager().SetCurrentCameraID(GetInstanceID());
        m_ImageFilters.Prepare(intermediate, m_UsingHDR, GetTargetAntiAliasing());
    }
    // Both fields are rebuilt on every call. In the grab case they stay as set here, meaning that
    // the scene is drawn directly and RunImageFilters copies it later.
    m_CurrentTarget = nullptr;
    m_SceneInTemporary = false;
    if (!grab)
    {
        // Once the opaque filters have run, their output is in the second temporary, and drawing
        // has to go on there rather than in the first.
        RenderTexture* first = (flags & kRenderFlagAfterOpaqueOutput) != 0 ? m_ImageFilters.GetSecondTemporary()
                                                                           : m_ImageFilters.GetFirstTemporary();
        // These clear modes build on the picture already in the target. A temporary does not
        // contain it, so it is copied over first; with the skybox or a solid colour it would be
        // overwritten anyway.
        if (first != nullptr && target != nullptr && (GetClearFlags() == kDepthOnly || GetClearFlags() == kDontClear))
            ImageFilters::BlitOrGrab(target, first);
        m_SceneInTemporary = first != nullptr;
        // Without a temporary the camera draws into its own texture, and with neither the target
        // stays null, which SetActiveTargetSurfaces takes as the camera's surfaces.
        m_CurrentTarget = first != nullptr ? first : target;
    }
    RenderManager& manager = GetRenderManager();
    const RectInt viewport = RoundRectToRectInt(GetCameraRect(false));
    manager.SetCurrentViewport(viewport);
    if ((flags & kRenderFlagSetTarget) != 0)
    {
        ApplyTargetDisplay();
        // If creating the texture fails, the target falls back to null and the camera's own
        // surfaces are bound below.
        if (m_CurrentTarget != nullptr && services.createRenderTexture != nullptr &&
            !services.createRenderTexture(*m_CurrentTarget))
            m_CurrentTarget = nullptr;
        // The viewport depends on this answer: the back buffer uses the camera's place on the
        // screen, a texture uses the render rectangle. For a target display other than 0 the
        // viewport is not set here.
        const bool backBuffer = SetActiveTargetSurfaces();
        if (m_Targets.targetDisplay == 0)
            device.SetViewport(backBuffer ? viewport : RoundRectToRectInt(GetRenderRectangle()));
    }
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix());
    // Comes last, since the values written there include the projection and the device's
    // projection inversion, which must match the target chosen above.
    SetCameraShaderProps(context);
}

// A full set-up outside Render: it binds the target and prepares the image filters, but needs no
// cull results and draws nothing of the scene.
void Camera::SetupCurrentRender(ShaderPassContext& context)
{
    GetRenderManager().SetCurrentCameraID(GetInstanceID());
    SetupRender(context, kRenderFlagSetTarget | kRenderFlagPrepareImageFilters);
}

// Tells whether the scene must be drawn into a temporary first. The two deferred paths need one in
// any case. On other paths, opaque image filters ask for one, unless multisampling is on and the
// device cannot resolve it by itself.
bool Camera::NeedsIntermediateTarget() const
{
    const int32_t path = GetRenderingPath();
    if (path == kRenderPathPrePass || path == kRenderPathDeferred)
        return true;
    const DeviceCaps& caps = GetDeviceCaps();
    const QualitySetting* level = CurrentQualityLevel();
    if (caps.hasMultiSampleRT && !caps.hasMultiSampleAutoResolve && level != nullptr && level->antiAliasing > 1)
        return false;
    return !m_ImageFilters.GetFilters(true).empty();
}

// Tells whether the scene is drawn straight to the back buffer and copied for the image filters
// afterwards. It applies when multisampling needs it or when the clear mode keeps the earlier
// picture: a kDepthOnly camera drawn over another one continues in the back buffer, and the
// filters then see both.
bool Camera::NeedsBackBufferGrab(bool intermediateTarget) const
{
    if (intermediateTarget || m_Targets.targetTexture != 0)
        return false;
    const RenderSurfaceBase* color = m_Targets.targetColorSurface;
    if (color == nullptr || !color->backBuffer)
        return false;
    const DeviceCaps& caps = GetDeviceCaps();
    const QualitySetting* level = CurrentQualityLevel();
    if (caps.hasMultiSampleRT && !caps.hasMultiSampleAutoResolve && level != nullptr && level->antiAliasing >= 2)
        return true;
    return GetClearFlags() != kSkybox && GetClearFlags() != kSolidColor;
}

// Sample count for the image filter temporaries: that of the target texture, or 1 without a
// texture, on a deferred path, or where the device or the services cannot provide it.
int Camera::GetTargetAntiAliasing() const
{
    const int32_t path = GetRenderingPath();
    const bool deferred = path == kRenderPathPrePass || path == kRenderPathDeferred;
    const CameraServices& services = Hooks();
    if (m_Targets.targetTexture != 0 && GetDeviceCaps().hasMultiSampleRT && !deferred &&
        services.renderTextureAntiAliasing != nullptr && services.resolveRenderTexture != nullptr)
    {
        if (RenderTexture* texture = services.resolveRenderTexture(m_Targets.targetTexture))
            return services.renderTextureAntiAliasing(*texture);
    }
    return 1;
}

// Binds m_CurrentTarget if there is one, otherwise the camera's colour and depth surfaces. Returns
// true when drawing goes to the back buffer, which decides the viewport in SetupRender.
bool Camera::SetActiveTargetSurfaces()
{
    GfxDevice& device = GetGfxDevice();
    const CameraServices& services = Hooks();
    if (m_CurrentTarget != nullptr)
    {
        if (services.setActiveTexture != nullptr)
            services.setActiveTexture(m_CurrentTarget, 0);
        device.SetActiveRenderTexture(m_CurrentTarget);
        return false;
    }
    RenderTargetSetup setup;
    setup.colorCount = m_Targets.colorSurfaceCount;
    for (int i = 0; i < m_Targets.colorSurfaceCount; ++i)
        setup.color[i] = m_Targets.GetColorSurface(i);
    setup.depth = m_Targets.targetDepthSurface;
    // With no first colour surface the device's current targets are kept, and the return value
    // below counts that case as the back buffer.
    if (setup.color[0] != nullptr)
        device.SetRenderTargets(setup);
    // Surfaces taken from a render texture's buffers still belong to that texture, so it is
    // recorded as the current target.
    m_CurrentTarget = services.resolveRenderTexture != nullptr && m_Targets.buffersTexture != 0
                          ? services.resolveRenderTexture(m_Targets.buffersTexture)
                          : nullptr;
    device.SetActiveRenderTexture(m_CurrentTarget);
    return setup.color[0] == nullptr || setup.color[0]->backBuffer;
}

// Publishes the camera's position, matrices, clip distances and screen size to the shaders.
// Divisions are guarded, so a zero far plane, near plane or pixel size gives finite values.
void Camera::SetCameraShaderProps(ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderValues& values = device.GetBuiltinParamValues();
    const Vector3f position = GetPosition();
    values.SetVector(kCameraVectorWorldSpaceCameraPos, Vector4f(position.x, position.y, position.z, 0.0f));

    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    // The view matrix looks along negative z. Shaders get it with z negated, so depth grows in
    // front of the camera, while the device keeps the unflipped matrix set by SetupRender.
    const Matrix4x4f worldToCamera = flip * GetWorldToCameraMatrix();
    Matrix4x4f cameraToWorld;
    InvertMatrix4x4Affine(worldToCamera, cameraToWorld);
    values.SetMatrix(kCameraMatrixWorldToCamera, worldToCamera);
    values.SetMatrix(kCameraMatrixCameraToWorld, cameraToWorld);

    Matrix4x4f reflection = worldToCamera;
    // The translation is dropped: a reflection lookup depends on direction, not on where the
    // camera stands.
    reflection.Get(0, 3) = reflection.Get(1, 3) = reflection.Get(2, 3) = 0.0f;
    Matrix4x4f mirrorY;
    mirrorY.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
    static const int s_ReflectionID = GetPropertyNameIndex("_Reflection");
    context.properties.SetMatrix(s_ReflectionID, reflection * mirrorY);

    const float n = GetProjectionNear();
    const float f = GetProjectionFar();
    // Falls back to 1 for a far distance of 0 to avoid dividing by zero.
    const float inverseFar = f != 0.0f ? 1.0f / f : 1.0f;
    // The first component tells shaders whether the projection is flipped for the current target:
    // -1 when it is, 1 when not.
    values.SetVector(kCameraVectorProjectionParams,
                     Vector4f(device.GetInvertProjectionMatrix() ? -1.0f : 1.0f, n, f, inverseFar));
    const Rectf pixels = GetCameraRect(true);
    const float w = pixels.width;
    const float h = pixels.height;
    // The last two components are one plus the size of a pixel: a width of 200 gives 1.005.
    values.SetVector(kCameraVectorScreenParams,
                     Vector4f(w, h, w != 0.0f ? 1.0f + 1.0f / w : 1.0f, h != 0.0f ? 1.0f + 1.0f / h : 1.0f));
    const float x = n != 0.0f ? f / n : f;
    // Coefficients to turn a depth buffer value d into linear depth. For near 1 and far 100 they
    // are -99, 100, -0.99 and 1: 1 / (-99d + 100) gives 0.01 at d = 0 and 1 at d = 1, and 1 /
    // (-0.99d + 1) gives the distances 1 and 100.
    values.SetVector(kCameraVectorZBufferParams, Vector4f(1.0f - x, x, (1.0f - x) * inverseFar, x * inverseFar));
    const Matrix4x4f& projection = GetProjectionMatrix();
    // Read from the matrix, so an explicitly set projection counts as well. A bottom row of 0, 0,
    // 0, 1 means there is no perspective divide.
    const bool orthographicMatrix = projection.Get(3, 0) == 0.0f && projection.Get(3, 1) == 0.0f &&
                                    projection.Get(3, 2) == 0.0f && projection.Get(3, 3) == 1.0f;
    values.SetVector(kCameraVectorOrthoParams, Vector4f(m_OrthographicSize * m_Aspect, m_OrthographicSize, 0.0f,
                                                        orthographicMatrix ? 1.0f : 0.0f));
    Matrix4x4f inverseProjection;
    // A perspective matrix is not affine, so the full inversion is needed here, unlike for the
    // view matrix above.
    InvertMatrix4x4Full(projection, inverseProjection);
    values.SetMatrix(kCameraMatrixProjection, projection);
    values.SetMatrix(kCameraMatrixInverseProjection, inverseProjection);
}

// Clears according to the camera's clear mode, without drawing a skybox. The two switches narrow
// the mode and cannot add to it: colorOnly on a kDepthOnly camera leaves no flags, so nothing is
// cleared.
void Camera::ClearNoSkybox(bool skipColor, bool colorOnly)
{
    uint32_t flags = 0;
    switch (GetClearFlags())
    {
    case kDepthOnly:
        flags = kGfxClearDepth | kGfxClearStencil;
        break;
    case kDontClear:
        flags = 0;
        break;
    // Covers the solid colour and the skybox mode. The background colour therefore also stands in
    // for a skybox that turns out to have no material.
    default:
        flags = kGfxClearColor | kGfxClearDepth | kGfxClearStencil;
        break;
    }
    if (skipColor)
        flags &= ~static_cast<uint32_t>(kGfxClearColor);
    if (colorOnly)
        flags &= static_cast<uint32_t>(kGfxClearColor);
    if (flags == 0)
        return;
    float color[4] = {m_BackGroundColor.r, m_BackGroundColor.g, m_BackGroundColor.b, m_BackGroundColor.a};
    // The background colour is stored in gamma space and converted when rendering is linear. Alpha
    // is a coverage value, not a colour, and stays unchanged.
    if (IsActiveColorSpaceLinear())
    {
        for (int channel = 0; channel < 3; ++channel)
            color[channel] = GammaToLinearSpace(color[channel]);
    }
    ClearWithRect(GetGfxDevice(), flags, color, GetRenderRectangle());
}

// An enabled Skybox component on the camera's object with a material wins; a disabled or empty one
// falls through to the scene's skybox. 0 means no skybox.
int32_t Camera::GetSkyboxMaterial() const
{
    if (const Moxel::GameObject* gameObject = GetGameObjectPtr())
    {
        const Skybox* skybox = gameObject->QueryComponent<Skybox>();
        if (skybox != nullptr && skybox->GetEnabled() && skybox->GetMaterial() != 0)
            return skybox->GetMaterial();
    }
    const CameraSceneHooks& hooks = GetCameraSceneHooks();
    return hooks.sceneSkyboxMaterial != nullptr ? hooks.sceneSkyboxMaterial() : 0;
}

// The command buffers around the skybox run only when one is drawn: a different clear mode, no
// material or no drawing service skips them as well.
void Camera::RenderSkybox()
{
    const CameraServices& services = Hooks();
    const int32_t material = GetSkyboxMaterial();
    if (GetClearFlags() != kSkybox || material == 0 || services.renderSkybox == nullptr)
        return;
    ExecuteCommandBuffers(BeforeSkybox, GetDefaultPassContext());
    services.renderSkybox(*this, material);
    ExecuteCommandBuffers(AfterSkybox, GetDefaultPassContext());
}

// Needs a quality level with shadows turned on and a projection that is not oblique, whose depth
// values would not fit the usual reconstruction of positions.
bool Camera::CanUseScreenSpaceShadows() const
{
    const QualitySetting* level = CurrentQualityLevel();
    return level != nullptr && level->shadows != 0 && !IsProjectionOblique();
}

// Works out which of the two depth textures this render needs and draws them before the scene. The
// request starts from m_DepthTextureMode, grows by what shadows and the device need, and shrinks
// by what a deferred path does not need drawn separately.
void Camera::UpdateDepthTextures(CullResults& results, ShaderPassContext& context)
{
    // Keywords outlive a camera, so the one for soft particles is cleared first and set again
    // below only if this render has depth for it.
    SetKeyword(context, "SOFTPARTICLES_ON", false);
    const QualitySetting* level = CurrentQualityLevel();
    const bool softParticles = !GetOrthographic() && level != nullptr && level->softParticles;
    // Taken from the cull results, so the decision matches the path the scene was culled for.
    const int32_t path = results.parameters.renderingPath;
    const bool deferred = path == kRenderPathPrePass || path == kRenderPathDeferred;
    if (softParticles && deferred)
        SetKeyword(context, "SOFTPARTICLES_ON", true);
    const DeviceCaps& caps = GetDeviceCaps();
    uint32_t mode = m_DepthTextureMode;
    if (!caps.hasDepthTextures && deferred)
        mode |= kDepthTexDepthBit;
    if (!deferred && results.needsScreenSpaceShadowDepth && CanUseScreenSpaceShadows())
        mode |= kDepthTexDepthBit;
    // A deferred path drops the depth-normals request, and the depth request too where the device
    // has depth textures. With both bits set on such a device the mode becomes 0 and no extra pass
    // is drawn.
    if (deferred)
    {
        if (caps.hasDepthTextures)
            mode &= ~static_cast<uint32_t>(kDepthTexDepthBit);
        mode &= ~static_cast<uint32_t>(kDepthTexDepthNormalsBit);
    }
    if (mode == 0 || !IsValidToRender() || caps.renderTextureCount <= 0)
        return;
    if ((mode & kDepthTexDepthBit) != 0)
    {
        // Outside the deferred paths, soft particles do not ask for the texture themselves; they
        // are turned on when something else has requested it.
        if (softParticles)
            SetKeyword(context, "SOFTPARTICLES_ON", true);
        RenderDepthTexture(results, context);
    }
    if ((mode & kDepthTexDepthNormalsBit) != 0)
        RenderDepthNormalsTexture(results, context);
    // The depth passes left their own texture active, so the camera's target is made active again.
    if (m_CurrentTarget != nullptr && Hooks().setActiveTexture != nullptr)
        Hooks().setActiveTexture(m_CurrentTarget, 0);
}

// Draws one of the two depth textures into a pooled texture and publishes it under its global
// shader name. Returns false if no texture could be had. The texture stays in its member until
// CleanupDepthTextures, as the scene's shaders read it during the render.
bool Camera::TakeDepthTexture(CullResults& results, ShaderPassContext& context, bool withNormals)
{
    const CameraServices& services = Hooks();
    if (services.getTemporaryTexture == nullptr)
        return false;
    // A reference to the member itself, so releasing and assigning below update the camera's own
    // pointer.
    RenderTexture*& slot = withNormals ? m_DepthNormalsTexture : m_DepthTexture;
    // A texture left from an earlier pass goes back to the pool before its pointer is overwritten,
    // or it would be lost.
    if (slot != nullptr && services.releaseTemporaryTexture != nullptr)
        services.releaseTemporaryTexture(slot);
    CameraTemporaryTextureDesc desc;
    const Rectf pixels = GetCameraRect(true);
    desc.width = static_cast<int>(pixels.width);
    desc.height = static_cast<int>(pixels.height);
    desc.depthBits = withNormals ? 1 : 2;
    desc.format = withNormals ? 0 : 1;
    desc.readWrite = withNormals ? 0 : 1;
    desc.name = withNormals ? "Camera DepthNormalsTexture" : "Camera DepthTexture";
    slot = services.getTemporaryTexture(desc);
    if (slot == nullptr)
        return false;
    if (services.setActiveTexture != nullptr)
        services.setActiveTexture(slot, 0);
    const float depthClear[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float normalsClear[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    GetGfxDevice().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, withNormals ? normalsClear : depthClear,
                         1.0f, 0);
    // Flags of 0 load this camera's matrices and shader values without binding its usual target,
    // so drawing stays in the texture activated above.
    SetupRender(context, 0);
    ExecuteCommandBuffers(withNormals ? BeforeDepthNormalsTexture : BeforeDepthTexture, context);
    if (services.renderDepthPass != nullptr)
        services.renderDepthPass(*this, results, withNormals);
    GetGfxDevice().SetNegativeScaleWinding(false);
    // Published after the pass, so that the After command buffers and the scene see a finished
    // texture.
    if (services.setGlobalTexture != nullptr)
    {
        static const int s_DepthID = GetPropertyNameIndex("_CameraDepthTexture");
        static const int s_DepthNormalsID = GetPropertyNameIndex("_CameraDepthNormalsTexture");
        services.setGlobalTexture(withNormals ? s_DepthNormalsID : s_DepthID, slot);
    }
    ExecuteCommandBuffers(withNormals ? AfterDepthNormalsTexture : AfterDepthTexture, context);
    return true;
}

void Camera::RenderDepthTexture(CullResults& results, ShaderPassContext& context)
{
    TakeDepthTexture(results, context, false);
}

// Null when the shader cannot be found or is unsupported, or when there is no lookup service; the
// depth-normals pass is then skipped.
Shader* GetCameraDepthNormalsShader()
{
    const CameraServices& services = Hooks();
    return services.findSupportedShader != nullptr ? services.findSupportedShader(kDepthNormalsShader) : nullptr;
}

void Camera::RenderDepthNormalsTexture(CullResults& results, ShaderPassContext& context)
{
    // Drawn with the depth-normals shader, which a device may not support.
    if (GetCameraDepthNormalsShader() == nullptr)
        return;
    TakeDepthTexture(results, context, true);
}

// Answers for one slot, the camera's current target; any other slot gives null. The result changes
// during a render as SetupRender and the image filters move the target.
RenderTexture* Camera::GetBuiltinRenderTexture(int slot) const
{
    constexpr int kCurrentTargetSlot = 2;
    return slot == kCurrentTargetSlot ? m_CurrentTarget : nullptr;
}

// Returns both textures and clears the pointers, so a second call, or the next TakeDepthTexture,
// does not release the same texture again.
void Camera::CleanupDepthTextures()
{
    const CameraServices& services = Hooks();
    for (RenderTexture** slot : {&m_DepthTexture, &m_DepthNormalsTexture})
    {
        if (*slot != nullptr && services.releaseTemporaryTexture != nullptr)
            services.releaseTemporaryTexture(*slot);
        *slot = nullptr;
    }
}

void Camera::RenderFlaresAndObjectCallbacks()
{
    if (Hooks().renderFlares != nullptr)
        Hooks().renderFlares(*this);
    GetRenderManager().InvokeOnRenderObjectCallbacks();
}

void Camera::RenderGUILayer()
{
    if (Hooks().renderGUILayer != nullptr)
        Hooks().renderGUILayer(*this);
}

// Renders this camera on request, outside the manager's loop: it updates the renderers, culls with
// the active check overridden, draws, and puts the device and the current camera back unless
// kRenderFlagDontRestoreState is given. Whether the target gets bound depends on the caller
// passing kRenderFlagSetTarget.
void Camera::StandaloneRender(int flags, Shader* replacementShader, const char* replacementTag)
{
    const CameraServices& services = Hooks();
    // Has to happen before culling, which works from the renderers' bounds.
    UpdateAllRenderers();
    if (services.canvasBeforeRender != nullptr)
        services.canvasBeforeRender();
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& context = GetDefaultPassContext();
    const bool saveState = (flags & kRenderFlagDontRestoreState) == 0;
    CameraRenderOldState state;
    // Saved before the current camera ID changes, since that ID is part of the saved state.
    if (saveState)
        SaveDeviceState(device, state);
    GetRenderManager().SetCurrentCameraID(GetInstanceID());
    // An aspect that follows the target is recomputed now, as culling and projection below depend
    // on it.
    if (m_ImplicitAspect)
        ResetAspect();
    GetGlobalCallbacks().beforeStandaloneCameraCulling.Invoke(*this);
    CullResults results;
    StandaloneCull(replacementShader, replacementTag, results);
    // Remembers who opened the frame: a call from inside a running frame must not end it for its
    // caller.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    // A replacement shader turns off the script messages of the render itself. OnPreCull has been
    // sent by then, because the cull does not look at this flag.
    if (device.IsValidState())
        Render(results, context,
               flags | (replacementShader != nullptr ? kRenderFlagStandalone | kRenderFlagNoScriptEvents
                                                     : kRenderFlagStandalone));
    // Restored on every way out, also when the device was lost.
    if (saveState)
        RestoreDeviceState(device, state, context);
    if (beganFrame)
        device.EndFrame();
}

// Draws the requested faces one after another into a temporary texture and copies them into the
// given cube map. The camera's own fields are changed for the duration and put back at the end.
// Returns false, without changing those fields, if the texture, the device or the pool refuses.
bool Camera::RenderToCubemap(int32_t texture, int faceMask)
{
    const CameraServices& services = Hooks();
    // Without a checking service every texture is refused as invalid.
    const CubemapTargetCheck check =
        services.checkCubemapTarget != nullptr ? services.checkCubemapTarget(texture) : kCubemapTargetInvalid;
    if (check != kCubemapTargetUsable)
    {
        // The first refusal names no camera.
        LogError(kCubemapTargetErrors[check], 0, check == kCubemapNotReadable ? 0 : GetInstanceID());
        return false;
    }
    const DeviceCaps& caps = GetDeviceCaps();
    if (caps.renderTextureCount <= 0 || !caps.hasRenderToCubemap)
        return false;
    GfxDevice& device = GetGfxDevice();
    const bool beganFrame = !device.IsInsideFrame();
    // From here on, each exit has to end the frame if it was begun here.
    if (beganFrame)
        device.BeginFrame();
    if (!device.IsValidState())
    {
        if (beganFrame)
            device.EndFrame();
        return false;
    }
    UpdateAllRenderers();
    // The size comes from a script-set texture: beyond the device's cube
    // size no temporary texture is asked for.
    const int size = services.cubemapDataWidth != nullptr ? services.cubemapDataWidth(texture) : 0;
    CameraTemporaryTextureDesc desc;
    desc.width = desc.height = size;
    desc.depthBits = 2;
    desc.name = "Cubemap";
    RenderTexture* temporary = size > 0 && size <= caps.maxCubeMapSize && services.getTemporaryTexture != nullptr
                                   ? services.getTemporaryTexture(desc)
                                   : nullptr;
    if (temporary == nullptr)
    {
        LogError("Error while rendering to cubemap - failed to get temporary render texture", 0, GetInstanceID());
        if (beganFrame)
            device.EndFrame();
        return false;
    }
    // A pool texture gets its surfaces on first use; the faces must draw
    // into it, not into whatever target is current.
    if (services.createRenderTexture != nullptr)
        services.createRenderTexture(*temporary);
    ShaderPassContext& context = GetDefaultPassContext();
    CameraRenderOldState state;
    SaveDeviceState(device, state);
    GetRenderManager().SetCurrentCameraID(GetInstanceID());
    // The fields below are changed directly to draw the faces. A field added to that set needs a
    // saved copy here and its restore after the loop.
    const int32_t savedTarget = m_Targets.targetTexture;
    const int32_t savedPath = m_RenderingPath;
    const float savedFov = m_FieldOfView;
    const float savedAspect = m_Aspect;
    const bool savedImplicitAspect = m_ImplicitAspect;
    SetTargetTexture(services.textureInstanceID != nullptr ? services.textureInstanceID(*temporary) : 0);
    // Six square views of 90 degrees meet edge to edge and cover every direction, so the aspect
    // must be 1 as well.
    m_FieldOfView = kCubeFieldOfView;
    m_Aspect = 1.0f;
    // Keeps the fixed aspect from being replaced by one derived from the target.
    m_ImplicitAspect = false;
    SetProjectionDirty();
    // Paths above forward are lowered to forward; a lower one is kept.
    if (m_RenderingPath > kRenderPathForward)
        m_RenderingPath = kRenderPathForward;
    // The side faces have their up axis along negative y, for instance face 4 with right +x, up -y
    // and view +z. Such an upside-down picture reverses the triangles' winding, so culling is
    // inverted while the faces are drawn.
    device.SetInvertCulling(true);
    Matrix4x4f translation;
    translation.SetTranslate(-GetPosition());
    for (int face = 0; face < kCubeFaceCount; ++face)
    {
        // One bit per face: a mask of 5 draws faces 0 and 2, and 63 draws all six.
        if ((faceMask & (1 << face)) == 0)
            continue;
        if (services.setActiveTexture != nullptr)
            services.setActiveTexture(temporary, 0);
        // The third row points backwards, as the camera looks along negative z: face 0 has (-1, 0,
        // 0) there and so looks along +x.
        const float(&basis)[3][3] = kCubeFaceBases[face];
        Matrix4x4f rotation;
        rotation.SetBasisTransposed(Vector3f(basis[0][0], basis[0][1], basis[0][2]),
                                    Vector3f(basis[1][0], basis[1][1], basis[1][2]),
                                    Vector3f(basis[2][0], basis[2][1], basis[2][2]));
        // The translation applies first and moves the camera to the origin, then the face's
        // rotation turns the world.
        SetWorldToCameraMatrix(rotation * translation);
        // New results for each face, because each looks through a different frustum.
        CullResults results;
        StandaloneCull(nullptr, "", results);
        // Script events stay on, so the camera's messages are sent once per drawn face.
        Render(results, context, kRenderFlagStandalone | kRenderFlagSetTarget);
        // The faces share one temporary, so this one must be copied out before the next is drawn
        // over it.
        if (services.copyIntoCubeFace != nullptr)
            services.copyIntoCubeFace(*temporary, texture, face);
    }
    ResetWorldToCameraMatrix();
    m_RenderingPath = savedPath;
    m_FieldOfView = savedFov;
    m_Aspect = savedAspect;
    m_ImplicitAspect = savedImplicitAspect;
    SetProjectionDirty();
    // The target and projection are back in place before RestoreDeviceState, which may run
    // SetupRender on this very camera if it was the current one.
    SetTargetTexture(savedTarget);
    RestoreDeviceState(device, state, context);
    device.SetInvertCulling(false);
    // Released after the device has been switched back to its earlier target, so the pool does not
    // get a texture that is still bound.
    if (services.releaseTemporaryTexture != nullptr)
        services.releaseTemporaryTexture(temporary);
    if (services.finishCubemap != nullptr)
        services.finishCubemap(texture);
    if (beganFrame)
        device.EndFrame();
    return true;
}

// A camera drawing into a texture counts as mono, except while RenderStereo has set
// m_IsStereoRendering. The VR device must exist and have stereo enabled in both cases.
bool Camera::UsesStereoRendering() const
{
    if (m_Targets.targetTexture != 0 && !m_IsStereoRendering)
        return false;
    IVRDevice* vr = GetIVRDevice();
    return vr != nullptr && vr->IsStereoEnabled();
}

// Draws both eyes from one cull. The camera first takes a view that covers both eyes, culls, then
// takes each eye's own matrices and renders with the shared results. Without a VR device nothing
// is drawn and the saved matrices are put back.
void Camera::RenderStereo(int flags)
{
    // Set before rendering so that UsesStereoRendering also holds for a camera with a target
    // texture, and CleanupAfterRender keeps the shadow maps between the eyes.
    m_IsStereoRendering = true;
    MatrixState saved;
    SaveMatrixState(saved);
    IVRDevice* vr = GetIVRDevice();
    if (vr != nullptr)
    {
        vr->BeginStereoCamera(this);
        Matrix4x4f view, projection;
        int32_t first = 0, second = 0;
        // Eye -1: the combined culling view of both eyes.
        vr->GetEyeMatrices(-1, view, projection, first, second);
        SetWorldToCameraMatrix(view);
        SetProjectionMatrix(projection);
        CullResults results;
        Cull(results);
        ShaderPassContext& context = GetDefaultPassContext();
        for (int eye = 0; eye < 2; ++eye)
        {
            vr->BeginEye(eye);
            // In mirror mode the second eye keeps the matrices set for the first.
            if (!(m_StereoMirrorMode && eye == 1))
            {
                vr->GetEyeMatrices(eye, view, projection, first, second);
                SetWorldToCameraMatrix(view);
                SetProjectionMatrix(projection);
            }
            Render(results, context,
                   flags | (eye == 0 && !m_StereoMirrorMode ? kRenderFlagKeepIntermediateRenderers : 0));
            vr->EndEye(eye);
        }
        vr->BeginEye(0);
        SetTargetTexture(0);
        vr->EndStereoCamera();
        // The cleanup after each eye left the shadow maps cached; with both eyes done they can go.
        ClearShadowMapCache();
    }
    RestoreMatrixState(saved);
    m_IsStereoRendering = false;
}

// Enabled is asked again after the cull, because the OnPreCull message may have turned the camera
// off. The results live for this one render.
void CullAndRenderFromManager(Camera& camera)
{
    CullResults results;
    if (camera.GetEnabled())
        camera.Cull(results);
    if (camera.GetEnabled())
        camera.Render(results, GetDefaultPassContext(), kRenderFlagsFromManager);
}

void UpdateAllRenderers()
{
    if (Hooks().updateAllRenderers != nullptr)
        Hooks().updateAllRenderers();
}
