// Camera: the component through which the scene is seen. It holds the
// projection settings, the viewport, what it clears, its order, culling mask,
// rendering path and target; derives and caches its matrices behind dirty
// flags; converts between world, viewport and screen coordinates; and keeps
// the per-render state (shadow-map cache, depth textures) its renders need.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Platform/ScriptRuntime/EnumNames.h"
#include "Runtime/Camera/CameraTargets.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/LOD/LODGroupManager.h"
#include "Runtime/Numerics/BitField.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class RenderLoop;
class RenderTexture;
class Shader;
class CullResults;
struct Plane;
struct SceneCullingParameters;
struct ShaderPassContext;
template <> inline const char* PPtr<RenderTexture>::GetTypeString() { return "PPtr<RenderTexture>"; }

// The points of a render at which a camera's command buffers run.
enum CameraEvent : int
{
    BeforeDepthTexture,
    AfterDepthTexture,
    BeforeDepthNormalsTexture,
    AfterDepthNormalsTexture,
    BeforeGBuffer,
    AfterGBuffer,
    BeforeLighting,
    AfterLighting,
    BeforeFinalPass,
    AfterFinalPass,
    BeforeForwardOpaque,
    AfterForwardOpaque,
    BeforeImageEffectsOpaque,
    AfterImageEffectsOpaque,
    BeforeSkybox,
    AfterSkybox,
    BeforeForwardAlpha,
    AfterForwardAlpha,
    BeforeImageEffects,
    AfterImageEffects,
    AfterEverything,
    // Accepted, never run.
    kCameraEventReserved21,
    kCameraEventReserved22,
    kCameraEventCount,
};
static_assert(kCameraEventCount == 23, "one command-buffer list per camera event");

// Bits of the flags of Camera::Render, DoRender and SetupRender.
enum CameraRenderFlag : int
{
    // Render even when the camera component is disabled.
    kRenderFlagStandalone = 1,
    // Set the render target and viewport.
    kRenderFlagSetTarget = 2,
    kRenderFlagPrepareImageFilters = 4,
    kRenderFlagDontRestoreState = 8,
    // Target the after-opaque image filters' output.
    kRenderFlagAfterOpaqueOutput = 16,
    // No "OnPreRender"/"OnPostRender", script events or GUI layer.
    kRenderFlagNoScriptEvents = 32,
    // Keep the intermediate renderers (first eye of a stereo pair).
    kRenderFlagKeepIntermediateRenderers = 64,
};

// Bits of the culling arguments' flags.
enum CameraCullFlag : int
{
    kCullFlagForceEvenIfCameraIsNotActive = 1,
    kCullFlagOcclusionCull = 2,
    kCullFlagNeedsLighting = 4,
};

struct CameraCullingArguments
{
    Shader* replacementShader = nullptr;
    int32_t replacementTagIndex = -1;
    int flags = 0;
    int32_t customCullValues[2] = {};
};

// The device state a standalone or cube-map render saves and restores.
struct CameraRenderOldState
{
    RectInt viewport;
    int32_t currentCamera = 0;
    RenderTexture* activeTexture = nullptr;
    bool sRGBWrite = false;
    Matrix4x4f world;
    Matrix4x4f view;
    Matrix4x4f projection;
};

// The render manager's step for one camera: culled and rendered with flags 2
// while it stays enabled.
void CullAndRenderFromManager(Camera& camera);
// Brings renderers up to date before anything is drawn.
void UpdateAllRenderers();

// The shadow map one light got in the current render; the render loops fill
// the cache, the camera empties it after the render.
struct CameraShadowMap
{
    RenderTexture* texture = nullptr;
    Matrix4x4f shadowMatrix;
    float cascadeValues[4] = {};
};

class Camera : public Behaviour
{
    DECLARE_OBJECT_CLASS(Camera, Behaviour, 20, false)
public:
    enum ClearMode : int32_t
    {
        kSkybox = 1,
        kSolidColor = 2,
        kDepthOnly = 3,
        kDontClear = 4,
    };
    // By the names scripts give the clear modes.
    static constexpr ostrac::EnumValueName kClearModeNames[] = {{"Skybox", kSkybox},
                                                                {"SolidColor", kSolidColor},
                                                                {"Color", kSolidColor},
                                                                {"Depth", kDepthOnly},
                                                                {"Nothing", kDontClear}};
    enum RenderingPath : int32_t
    {
        kRenderPathUsePlayerSettings = -1,
        kRenderPathVertex = 0,
        kRenderPathForward = 1,
        kRenderPathPrePass = 2,
        kRenderPathDeferred = 3,
    };
    static constexpr ostrac::EnumValueName kRenderingPathNames[] = {{"UsePlayerSettings", kRenderPathUsePlayerSettings},
                                                                    {"Vertex", kRenderPathVertex},
                                                                    {"Forward", kRenderPathForward},
                                                                    {"PrePass", kRenderPathPrePass},
                                                                    {"Deferred", kRenderPathDeferred}};
    enum DepthTextureMode : uint32_t
    {
        kDepthTexDepthBit = 1,
        kDepthTexDepthNormalsBit = 2,
    };
    static constexpr int kLayerCount = 32;

    Camera(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Registers the "OnTransformChanged" handler and the camera keywords.
    static void InitializeClass();

    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int awakeMode) override;
    // Enabled cameras of active game objects are in the render manager's
    // lists: off-screen with a target texture, on-screen without.
    void AddToManager() override;
    void RemoveFromManager() override;
    // Drops the camera's image filters, depth textures and shadow maps, and
    // every LOD group manager forgets this camera's selection.
    void CleanupBeforeDestroy() override;
    ~Camera() override;

    // The view matrix's and the transform's derived values go stale.
    void OnTransformChanged();

    float GetFov() const { return m_FieldOfView; }
    void SetFov(float degrees);
    float GetNear() const { return m_NearClip; }
    void SetNear(float distance);
    float GetFar() const { return m_FarClip; }
    void SetFar(float distance);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float halfHeight);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    // Projection and the transform's position, as LOD selection reads them.
    CameraLODParameters GetLODParameters() const;
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    int32_t GetClearFlags() const { return static_cast<int32_t>(m_ClearFlags); }
    void SetClearFlags(int32_t flags) { m_ClearFlags = static_cast<uint32_t>(flags); }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    int32_t GetStoredRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int32_t path) { m_RenderingPath = path; }
    uint32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(uint32_t mode) { m_DepthTextureMode = mode; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    void SetOcclusionCulling(bool on) { m_OcclusionCulling = on; }
    int32_t GetTargetDisplay() const { return m_Targets.targetDisplay; }
    void SetTargetDisplay(int32_t display) { m_Targets.targetDisplay = display; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[kLayerCount]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    const Vector3f& GetVelocity() const { return m_Velocity; }

    // Width over height: the pixel rectangle's (implicit) unless one was set.
    float GetAspect() const { return m_Aspect; }
    void SetAspect(float aspect);
    // The aspect follows the pixel rectangle again.
    void ResetAspect();
    bool IsAspectImplicit() const { return m_ImplicitAspect; }

    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    // The viewport in pixels of the target, clamped to it; with a zero
    // origin the window's corner is not added.
    Rectf GetCameraRect(bool zeroOrigin) const;
    // The camera rectangle with zero origin in whole pixels.
    RectInt GetTargetPixelRect() const;
    // Where the current render draws: an intermediate texture's whole size,
    // else the camera rectangle with the window origin.
    Rectf GetRenderRectangle() const;

    // Derived from the transform (the camera looks down its local -Z in
    // camera space, along the transform's +Z in the world) until one is set.
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    const Matrix4x4f& GetCameraToWorldMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    Vector3f GetPosition() const;
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    // A matrix whose row 2 has non-zero x or y is oblique and leaves the
    // non-oblique projection derived.
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool IsProjectionImplicit() const { return m_ImplicitProjection; }
    bool IsProjectionOblique() const;

    // The clip distances the projection encodes; the clip planes when it is
    // derived, sheared or degenerate.
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    // The projection with the near plane at nearDistance, for the skybox.
    void GetSkyboxProjectionMatrix(float nearDistance, Matrix4x4f& outMatrix) const;
    // True while the camera renders its eyes for the VR device.
    bool IsRenderingStereo() const { return m_IsStereoRendering; }
    void GetProjectionMatrixForNearFar(Matrix4x4f& outMatrix, float nearDistance, float farDistance) const;
    // min(far clip, the quality level's shadow distance); far is the far clip.
    float GetShadowDistance(float* outFar = nullptr) const;

    // Settings that cannot make an image (empty or off-target viewport, far
    // not beyond near, zero field of view or size) render nothing.
    bool IsValidToRender() const;
    // The path this render uses: the stored one, the player's for -1, and
    // forward where a deferred path cannot run.
    int32_t GetRenderingPath() const;
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetUsingHDR() const;
    // Warnings for HDR that the device or quality level rules out.
    void DisplayHDRWarnings() const;
    // A render is in progress.
    bool IsCurrentlyRendering() const { return m_IsRendering; }

    // An instance ID of a render texture; 0 renders to the target buffers.
    int32_t GetTargetTexture() const { return m_Targets.targetTexture; }
    // The texture's surfaces, or the back buffer's for none.
    void SetTargetTexture(int32_t texture);
    // colorCount is clamped to 1..8; a null first colour surface is refused.
    void SetTargetBuffers(int32_t texture, int colorCount, RenderSurfaceBase* const* colorSurfaces,
                          RenderSurfaceBase* depthSurface, int32_t buffersTexture);
    const CameraTargets& GetTargets() const { return m_Targets; }
    CameraTargets& GetTargets() { return m_Targets; }
    // The camera whose targets these are; null for targets listed alone.
    static Camera* FromTargets(const CameraTargets& targets) { return targets.camera; }

    // Screen points are in target pixels, viewport points 0 to 1 over the
    // camera rectangle; z is the distance in front of the camera. A point
    // that cannot be converted (in the camera plane, zero-sized viewport)
    // gives (0, 0, 0).
    Vector3f WorldToScreenPoint(const Vector3f& world) const;
    Vector3f WorldToViewportPoint(const Vector3f& world) const;
    Vector3f ViewportToWorldPoint(const Vector3f& viewport) const;
    Vector3f ScreenToWorldPoint(const Vector3f& screen) const;
    Vector3f ScreenToViewportPoint(const Vector3f& screen) const;
    Vector3f ViewportToScreenPoint(const Vector3f& viewport) const;
    Vector3f ViewportToCameraPoint(const Vector3f& viewport) const;
    // From the near plane under the point (its z ignored): towards the point
    // 1000 units further in perspective, along the view in orthographic.
    Ray ScreenPointToRay(const Vector3f& screen) const;
    float CalculateFarPlaneWorldSpaceLength() const;

    // The three settable matrices with their implicit flags.
    struct MatrixState
    {
        Matrix4x4f worldToCamera;
        Matrix4x4f projection;
        Matrix4x4f nonObliqueProjection;
        bool implicitWorldToCamera = true;
        bool implicitProjection = true;
        bool implicitNonObliqueProjection = true;
    };
    void SaveMatrixState(MatrixState& state) const;
    // Restores them and marks every derived matrix stale.
    void RestoreMatrixState(const MatrixState& state);

    // The shader (an instance ID) that renders in place of the objects'
    // own when a render is given none, and the tag that pairs sub-shaders.
    void SetReplacementShader(int32_t shader, const char* tag);
    void ResetReplacementShader() { SetReplacementShader(0, ""); }
    int32_t GetReplacementShader() const { return m_ReplacementShader; }
    int32_t GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(int32_t mode) { m_TransparencySortMode = mode; }
    // The render loop context the renderers' drawing keeps with the camera;
    // `destroy` frees it with the camera, and `releaseTextures` hands the
    // temporary textures a render took back to their pool when the render
    // is cleaned up, so none is held between renders.
    RenderLoop* GetRenderLoop() const { return m_RenderLoop; }
    // Drawn by this camera's next render only, then destroyed.
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    void SetRenderLoop(RenderLoop* loop, void (*destroy)(RenderLoop*), void (*releaseTextures)(RenderLoop*) = nullptr);
    const std::string& GetReplacementTag() const { return m_ReplacementTag; }

    // --- One render ----------------------------------------------------------
    // Culls with flags 4 (6 with occlusion culling).
    void Cull(CullResults& results);
    // The planes of the world-to-clip matrix (left, right, bottom, top, near,
    // far); with a derived view, near and far square to the view.
    void CalculateFrustumPlanes(Plane outPlanes[6]) const;
    void CalculateCullingParameters(SceneCullingParameters& parameters) const;
    // The planes, mask and position of one cull.
    void FillCullingParameters(SceneCullingParameters& parameters, const Plane* planes, int planeCount) const;
    // Culls with flags 5 (7) and the replacement shader and tag.
    void StandaloneCull(Shader* replacementShader, const char* replacementTag, CullResults& results);
    void CustomCull(const CameraCullingArguments& arguments, CullResults& results);
    void Render(CullResults& results, ShaderPassContext& context, int flags);
    using RenderCallback = void (*)(Camera& camera, CullResults& results, int flags);
    void DoRender(CullResults& results, RenderCallback callback, int flags);
    // A render outside the render manager's frame; the device state and the
    // current camera are restored on every way out once they were saved.
    void StandaloneRender(int flags, Shader* replacementShader, const char* replacementTag);
    void SetupRender(ShaderPassContext& context, int flags);
    // The opaque chain, run by the render loops after the opaque objects and
    // the skybox; nothing without opaque filters.
    void RenderOpaqueImageFilters(ShaderPassContext& context);
    void SetupCurrentRender(ShaderPassContext& context);
    void SetCameraShaderProps(ShaderPassContext& context);
    // With colorOnly, the colour alone, when the clear flags clear it.
    void ClearNoSkybox(bool skipColor, bool colorOnly = false);
    // Only with clear flags 1 and a skybox material.
    void RenderSkybox();
    // The material of the camera's enabled Skybox component, else the
    // scene's (an instance ID; 0 for none).
    int32_t GetSkyboxMaterial() const;
    void UpdateDepthTextures(CullResults& results, ShaderPassContext& context);
    void CleanupDepthTextures();
    RenderTexture* GetDepthTexture() const { return m_DepthTexture; }
    RenderTexture* GetDepthNormalsTexture() const { return m_DepthNormalsTexture; }
    RenderTexture* GetCurrentTarget() const { return m_CurrentTarget; }
    ImageFilters& GetImageFilters() { return m_ImageFilters; }
    const ImageFilters& GetImageFilters() const { return m_ImageFilters; }
    // Slot 2 is the current target; the render loop fills no other slot.
    RenderTexture* GetBuiltinRenderTexture(int slot) const;
    // The six faces in the mask rendered at a 90-degree field of view.
    bool RenderToCubemap(int32_t texture, int faceMask);
    void RenderStereo(int flags);
    bool UsesStereoRendering() const;
    bool NeedsIntermediateTarget() const;
    bool NeedsBackBufferGrab(bool intermediateTarget) const;
    int GetTargetAntiAliasing() const;
    // True when the first colour surface is the back buffer's.
    bool SetActiveTargetSurfaces();
    bool CanUseScreenSpaceShadows() const;
    void ApplyTargetDisplay() {}
    void RenderFlaresAndObjectCallbacks();
    void RenderGUILayer();
    // Releases what one render held; also run without results on destroy.
    void CleanupAfterRender(CullResults* results);
    // The command buffers run at each CameraEvent.
    CommandBufferEventLists& GetCommandBuffers() { return m_CommandBuffers; }
    const CommandBufferEventLists& GetCommandBuffers() const { return m_CommandBuffers; }
    void ExecuteCommandBuffers(CameraEvent event, ShaderPassContext& context) const;

    // The shadow maps of the current render by light instance ID.
    using ShadowMapCache = std::map<int32_t, CameraShadowMap>;
    ShadowMapCache& GetShadowMapCache() { return m_ShadowMapCache; }
    // Returns the shadow maps to the temporary pool and empties the cache.
    void ClearShadowMapCache();

private:
    // The final image filter chain from the scene into the camera's target.
    void RenderFinalImageFilters();
    // One chain; whether the scene was copied into it from the camera's target.
    bool RunImageFilters(bool opaqueStage);
    enum MatrixSlot
    {
        kWorldToCameraSlot,
        kProjectionSlot,
        kWorldToClipSlot,
        kNonObliqueProjectionSlot,
        kCameraToWorldSlot,
        kMatrixSlotCount,
    };
    void SetProjectionDirty();
    // The camera depth (or depth-normals) texture of the current render.
    bool TakeDepthTexture(CullResults& results, ShaderPassContext& context, bool withNormals);
    void RenderDepthTexture(CullResults& results, ShaderPassContext& context);
    void RenderDepthNormalsTexture(CullResults& results, ShaderPassContext& context);
    // Every LOD group manager computes this camera's LOD selection.
    void PrepareLODData(CullResults& results);
    void PrepareSceneCullingParameters(const CameraCullingArguments& arguments, CullResults& results,
                                       SceneCullingParameters& parameters);
    void ComputeProjection(Matrix4x4f& outMatrix, float nearDistance, float farDistance) const;
    const Matrix4x4f& GetNonObliqueProjection() const;
    void ReregisterWithManager();
    void ApplyTargetBuffers(int32_t texture, int colorCount, RenderSurfaceBase* const* colorSurfaces,
                            RenderSurfaceBase* depthSurface, int32_t buffersTexture);

    // Where the current render draws (null: the target buffers) and the
    // camera depth textures of the current render.
    RenderTexture* m_CurrentTarget = nullptr;
    ImageFilters m_ImageFilters;
    // The scene of the current render is drawn into the filters' first temporary.
    bool m_SceneInTemporary = false;
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;
    mutable Matrix4x4f m_WorldToCamera;
    mutable Matrix4x4f m_Projection;
    mutable Matrix4x4f m_WorldToClip;
    mutable Matrix4x4f m_NonObliqueProjection;
    // The inverse of m_WorldToCamera, kept because screen-point conversions
    // of overlays ask for it many times a frame.
    mutable Matrix4x4f m_CameraToWorld;
    ShadowMapCache m_ShadowMapCache;
    CameraTargets m_Targets;

    uint32_t m_ClearFlags = kSkybox;
    ColorRGBAf m_BackGroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    Rectf m_NormalizedViewPortRect{0.0f, 0.0f, 0.0f, 0.0f};
    BitField m_CullingMask{0xFFFFFFFFu};
    uint32_t m_EventMask = 0xFFFFFFFFu;
    float m_Depth = 0.0f;
    Vector3f m_Velocity{0.0f, 0.0f, 0.0f};
    Vector3f m_LastPosition{0.0f, 0.0f, 0.0f};
    float m_OrthographicSize = 0.0f;
    float m_FieldOfView = 0.0f;
    float m_NearClip = 0.0f;
    float m_FarClip = 0.0f;
    int32_t m_RenderingPath = kRenderPathUsePlayerSettings;
    float m_LayerCullDistances[kLayerCount] = {};
    float m_Aspect = 1.0f;
    int32_t m_TransparencySortMode = 0;
    int32_t m_ReplacementShader = 0;
    std::string m_ReplacementTag;
    RenderLoop* m_RenderLoop = nullptr;
    IntermediateRenderers m_IntermediateRenderers;
    void (*m_DestroyRenderLoop)(RenderLoop*) = nullptr;
    void (*m_ReleaseRenderLoopTextures)(RenderLoop*) = nullptr;
    uint32_t m_DepthTextureMode = 0;
    mutable bool m_Dirty[kMatrixSlotCount] = {true, true, true, true, true};
    bool m_ImplicitWorldToCamera = true;
    bool m_ImplicitProjection = true;
    bool m_ImplicitNonObliqueProjection = true;
    bool m_ImplicitAspect = true;
    bool m_Orthographic = false;
    bool m_OcclusionCulling = true;
    bool m_LayerCullSpherical = false;
    bool m_HDR = false;
    bool m_UsingHDR = false;
    bool m_IsRendering = false;
    bool m_IsStereoRendering = false;
    bool m_IsCulling = false;
    float m_StereoSeparation = 0.022f;
    float m_StereoConvergence = 10.0f;
    bool m_StereoMirrorMode = false;
    CommandBufferEventLists m_CommandBuffers{kCameraEventCount};
};
