// The camera's settings, their defaults and repairs, its stored form, its
// render-manager membership and its targets.
#include "Runtime/Camera/Camera.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Only perspective cameras are held to this: CheckConsistency leaves an orthographic near plane
// alone, so it may be zero or negative there.
constexpr float kMinimumPerspectiveNear = 0.01f;
// The far plane ends up at least this far beyond the near plane, so the depth range is never
// empty. With near 0.3 and far 0.2, CheckConsistency moves far to 0.31.
constexpr float kMinimumClipSeparation = 0.01f;
constexpr ColorRGBAf kDefaultBackground{49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f};

// The static is built on first use, so static initialisers in other source files can already call
// this. SetCameraServices assigns the whole structure, so a hook left null in the new set replaces
// one set earlier.
CameraServices& Services()
{
    static CameraServices s_Services;
    return s_Services;
}

void HandleCameraTransformChanged(Object* receiver, int, MessageData&)
{
    // The cast is unchecked. It relies on InitializeClass registering this handler under the
    // camera's own class ID.
    static_cast<Camera*>(receiver)->OnTransformChanged();
}

RenderSurfaceBase* BackBufferColor()
{
    // Null without a device, so a camera can be constructed before one exists; its target surfaces
    // are then null.
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
}

RenderSurfaceBase* BackBufferDepth()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
}
}  // namespace

void SetCameraServices(const CameraServices& services) { Services() = services; }
const CameraServices& GetCameraServices() { return Services(); }

CameraSceneHooks& GetCameraSceneHooks()
{
    // Constant-initialised, so a class initialized from any static
    // initialiser finds it zeroed.
    static constinit CameraSceneHooks s_Hooks;
    return s_Hooks;
}

Camera::Camera(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    // The back pointer lets FromTargets get from a target list to its camera. The two surfaces
    // match a target texture of 0, which stands for the back buffer.
    m_Targets.camera = this;
    m_Targets.targetColorSurface = BackBufferColor();
    m_Targets.targetDepthSurface = BackBufferDepth();
    m_WorldToCamera.SetIdentity();
    m_Projection.SetIdentity();
    m_WorldToClip.SetIdentity();
    m_NonObliqueProjection.SetIdentity();
}

// CleanupBeforeDestroy has normally cleared the loop by now and this does nothing; it covers a
// camera destroyed without that step.
Camera::~Camera() { SetRenderLoop(nullptr, nullptr); }

void Camera::SetRenderLoop(RenderLoop* loop, void (*destroy)(RenderLoop*), void (*releaseTextures)(RenderLoop*))
{
    // The held loop is freed with the function it came with, so this must precede the assignments
    // below. Passing the loop already held would store a pointer to a destroyed one. A loop given
    // without a destroy function is merely forgotten.
    if (m_RenderLoop != nullptr && m_DestroyRenderLoop != nullptr)
        m_DestroyRenderLoop(m_RenderLoop);
    m_RenderLoop = loop;
    m_DestroyRenderLoop = destroy;
    m_ReleaseRenderLoopTextures = releaseTextures;
}

void Camera::InitializeClass()
{
    // The second name must stay equal to the one Transfer gives m_Orthographic, or data stored
    // under the first no longer finds its field.
    RegisterFieldRename("Camera", "is ortho graphic", "orthographic");
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleCameraTransformChanged,
                                              kMessageIntParameter);
    ShaderKeywordRegistry::GetOrCreate("SOFTPARTICLES_ON");
    ShaderKeywordRegistry::GetOrCreate("MOXEL_HDR_ON");
    ShaderKeywordRegistry::GetOrCreate("MOXEL_COLORSPACE_GAMMA");
}

template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The order, names and types of the transfers below are the stored format. Moving or retyping
    // a field changes how existing data is read.
    transfer.SetVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", kMetaScriptVisible);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", kMetaScriptVisible);
    TRANSFER(m_NormalizedViewPortRect);
    TRANSFER_AS(m_NearClip, "near clip plane");
    TRANSFER_AS(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kMetaScriptVisible);
    // Stored as bool; files that kept these switches as UInt8 read through
    // the converting read.
    TRANSFER_AS(m_Orthographic, "orthographic");
    // The bool before this is smaller than the float after it, so the stream is padded here.
    // Reading and writing run the same call and stay in step.
    transfer.Align();
    TRANSFER_AS(m_OrthographicSize, "orthographic size");
    TRANSFER(m_Depth);
    TRANSFER(m_CullingMask);
    TRANSFER(m_RenderingPath);
    // The targets keep a bare instance ID and a signed display index, while the stored form has an
    // object reference and an unsigned number. Locals carry both across.
    PPtr<RenderTexture> targetTexture(m_Targets.targetTexture);
    transfer.Transfer(targetTexture, "m_TargetTexture");
    uint32_t targetDisplay = static_cast<uint32_t>(m_Targets.targetDisplay);
    transfer.Transfer(targetDisplay, "m_TargetDisplay");
    TRANSFER(m_HDR);
    TRANSFER(m_OcclusionCulling);
    transfer.Align();
    TRANSFER(m_StereoConvergence);
    TRANSFER(m_StereoSeparation);
    TRANSFER(m_StereoMirrorMode);
    // Only a read copies the locals back. They go straight into the targets, without the surface
    // lookup and re-registration that SetTargetTexture does.
    if constexpr (TransferFunction::kIsReading)
    {
        m_Targets.targetTexture = targetTexture.GetInstanceID();
        m_Targets.targetDisplay = static_cast<int>(targetDisplay);
    }
}

IMPLEMENT_OBJECT_TRANSFERS(Camera)

void Camera::Reset()
{
    Super::Reset();
    m_ClearFlags = kSkybox;
    m_BackGroundColor = kDefaultBackground;
    m_NormalizedViewPortRect = Rectf{0.0f, 0.0f, 1.0f, 1.0f};
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_FieldOfView = 60.0f;
    m_OrthographicSize = 5.0f;
    m_Orthographic = false;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    // The implicit flag is left alone. While it is set, the next ResetAspect, from AwakeFromLoad
    // or AddToManager, replaces this 1 with the pixel rectangle's ratio.
    m_Aspect = 1.0f;
    m_TransparencySortMode = 0;
    m_HDR = false;
    m_Targets.targetDisplay = 0;
    m_Dirty[kWorldToCameraSlot] = m_Dirty[kProjectionSlot] = m_Dirty[kWorldToClipSlot] = true;
}

void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp<int32_t>(m_RenderingPath, kRenderPathUsePlayerSettings, kRenderPathDeferred);
    // Near is repaired before far because far's lower bound is built from it. A perspective camera
    // with both at 0 gets near 0.01, then far 0.02.
    if (!GetOrthographic() && m_NearClip < kMinimumPerspectiveNear)
        m_NearClip = kMinimumPerspectiveNear;
    if (m_FarClip < m_NearClip + kMinimumClipSeparation)
        m_FarClip = m_NearClip + kMinimumClipSeparation;
}

void Camera::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The target deciding which of the manager's lists holds the camera may have changed with the
    // load, so a camera already listed is taken out and added again. Bit 0 of the mode skips this.
    if ((awakeMode & 1) == 0 && IsAddedToManager())
        ReregisterWithManager();
    // The transfer writes the fields directly, not through the setters, so nothing has marked the
    // matrices stale yet.
    m_Dirty[kWorldToCameraSlot] = m_Dirty[kProjectionSlot] = m_Dirty[kWorldToClipSlot] = true;
    if (m_ImplicitAspect)
        ResetAspect();
    if (m_HDR)
        DisplayHDRWarnings();
}

void Camera::ReregisterWithManager()
{
    // Removing first keeps the camera from being listed twice. Callers change the targets before
    // calling this, so that the new entry reflects them.
    RenderManager& manager = GetRenderManager();
    manager.RemoveCamera(GetInstanceID());
    manager.AddCamera(GetInstanceID());
}

void Camera::AddToManager()
{
    GetRenderManager().AddCamera(GetInstanceID());
    if (m_ImplicitAspect)
        ResetAspect();
    // Motion starts afresh: whatever the camera moved while out of the manager is not carried into
    // its last position or velocity.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    const CameraServices& services = GetCameraServices();
    // Without the hook one display is assumed, leaving only index 0 in range. A camera for display
    // 1 then disables itself here, after it was added.
    const int displayCount = services.displayCount != nullptr ? services.displayCount() : 1;
    if (m_Targets.targetDisplay >= displayCount)
        SetEnabled(false);
}

void Camera::RemoveFromManager() { GetRenderManager().RemoveCamera(GetInstanceID()); }

// The render loop goes here, on the main thread: it gives its textures back
// to the main thread's pool, and the destructor may run on the deletion thread.
void Camera::CleanupBeforeDestroy()
{
    SetRenderLoop(nullptr, nullptr);
    RemoveAllCommandBuffers(m_CommandBuffers);
    CleanupAfterRender(nullptr);
    // The managers are given this camera's address, so they must forget it while the object is
    // still whole, ahead of the base class's cleanup.
    DynamicArray<LODGroupManager*> managers(kMemRendererId);
    CollectLODGroupManagers(this, managers, 0);
    for (LODGroupManager* manager : managers)
    {
        if (manager != nullptr)
            manager->RemoveCamera(this);
    }
    Super::CleanupBeforeDestroy();
}

// The projection does not depend on the transform, so its slot stays valid. World-to-clip is the
// product of view and projection, and goes stale with either.
void Camera::OnTransformChanged() { m_Dirty[kWorldToCameraSlot] = m_Dirty[kWorldToClipSlot] = true; }

void Camera::SetProjectionDirty() { m_Dirty[kProjectionSlot] = m_Dirty[kWorldToClipSlot] = true; }

void Camera::SetFov(float degrees)
{
    m_FieldOfView = degrees;
    SetProjectionDirty();
}

void Camera::SetNear(float distance)
{
    m_NearClip = distance;
    SetProjectionDirty();
}

void Camera::SetFar(float distance)
{
    m_FarClip = distance;
    SetProjectionDirty();
}

void Camera::SetOrthographicSize(float halfHeight)
{
    m_OrthographicSize = halfHeight;
    SetProjectionDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    SetProjectionDirty();
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    // From here on viewport and target changes leave the aspect alone, until ResetAspect makes it
    // implicit again.
    m_ImplicitAspect = false;
    SetProjectionDirty();
}

void Camera::ResetAspect()
{
    // The size comes from the current target and viewport, so both must be set before this runs.
    // On a 1920 by 1080 target, a viewport of half the width gives 960 / 1080, about 0.89. A
    // height of zero gives 1 instead of a division by zero.
    const Rectf pixels = GetCameraRect(true);
    m_Aspect = pixels.height != 0.0f ? pixels.width / pixels.height : 1.0f;
    m_ImplicitAspect = true;
    SetProjectionDirty();
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetLayerCullDistances(const float distances[kLayerCount])
{
    // The size is taken from the member because the array parameter is really a pointer, whose
    // sizeof would be a pointer's. The caller must supply all 32 floats.
    std::memcpy(m_LayerCullDistances, distances, sizeof(m_LayerCullDistances));
}

CameraLODParameters Camera::GetLODParameters() const
{
    CameraLODParameters parameters;
    parameters.orthographic = GetOrthographic();
    parameters.cameraPosition = GetPosition();
    parameters.fieldOfView = m_FieldOfView;
    parameters.orthographicSize = m_OrthographicSize;
    return parameters;
}

Vector3f Camera::GetPosition() const
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    // A camera without a game object or transform counts as standing at the world origin.
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

bool Camera::IsValidToRender() const
{
    constexpr float kMinimumViewport = 1e-5f;
    constexpr float kMinimumExtent = 1e-6f;
    const Rectf& r = m_NormalizedViewPortRect;
    if (r.width <= kMinimumViewport || r.height <= kMinimumViewport)
        return false;
    // Partial overlap with the target is enough. With x -0.25 and width 0.5 the right edge is at
    // 0.25 and the camera renders; with x 1 nothing would show.
    if (r.x >= 1.0f || r.x + r.width <= 0.0f || r.y >= 1.0f || r.y + r.height <= 0.0f)
        return false;
    if (m_FarClip <= m_NearClip)
        return false;
    // The size and field of view are tested by magnitude, so negative values pass. Only
    // perspective also needs a near plane above zero.
    if (GetOrthographic())
        return std::abs(m_OrthographicSize) >= kMinimumExtent;
    return m_NearClip > 0.0f && std::abs(m_FieldOfView) >= kMinimumExtent;
}

int32_t Camera::GetRenderingPath() const
{
    const CameraServices& services = GetCameraServices();
    int32_t path = m_RenderingPath;
    // The player's choice is resolved first, so it goes through the same support checks as a path
    // stored on the camera.
    if (path == kRenderPathUsePlayerSettings)
        path = services.playerRenderingPath != nullptr ? services.playerRenderingPath() : kRenderPathForward;
    if (path == kRenderPathVertex || path == kRenderPathForward)
        return path;
    const DeviceCaps& caps = GetDeviceCaps();
    const bool loopSupported = path == kRenderPathPrePass ? caps.hasPrePassRenderLoop : caps.hasDeferredRenderLoop;
    // One failed condition is enough to fall back. An orthographic camera set to deferred renders
    // forward even on a device that supports deferred, while its stored path stays unchanged.
    if (loopSupported && !GetOrthographic() && caps.renderTextureCount > 0 && !IsProjectionOblique())
        return path;
    return kRenderPathForward;
}

namespace
{
int QualityAntiAliasing()
{
    const QualitySettings* quality = GetQualitySettings();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrentLevel() : nullptr;
    return level != nullptr ? level->antiAliasing : 0;
}

bool DeviceHasHDRFormat()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return false;
    const int format = device->GetDefaultHDRRenderTextureFormat();
    // The format indexes the support table, so the range is checked first; a negative or too large
    // value counts as unsupported.
    return format >= 0 && format < kRTFormatCount && GetDeviceCaps().renderTextureFormatSupported[format];
}
}  // namespace

bool Camera::GetUsingHDR() const
{
    if (!m_HDR || !DeviceHasHDRFormat())
        return false;
    // This is the path after fallback, so a deferred camera that has to render forward is judged
    // by the forward rules.
    const int32_t path = GetRenderingPath();
    const bool deferred = path == kRenderPathPrePass || path == kRenderPathDeferred;
    // Antialiasing rules out HDR only outside the two deferred paths. At a level of 4, a forward
    // camera loses HDR and a pre-pass one keeps it.
    if (QualityAntiAliasing() != 0 && !deferred)
        return false;
    return !(path == kRenderPathDeferred && !GetDeviceCaps().hasMRTMixedBitDepth);
}

// clang-format off
constexpr char kHDRWithMSAAWarning[] = "HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera will render without HDR buffers. Disable Antialiasing in the Quality settings if you want to use HDR.";
constexpr char kHDRFormatWarning[] = "HDR RenderTexture format is not supported on this platform. This camera will render without HDR buffers.";
constexpr char kHDRDeferredWarning[] = "HDR in combination with Deferred Shading Rendering Path requires mixed bit depth MRTs, which are not available on this platform. This camera will render without HDR buffers.";
// clang-format on

void Camera::DisplayHDRWarnings() const
{
    // The checks are independent, so one call can log several warnings. The HDR switch is not
    // tested here; AwakeFromLoad tests it before calling.
    const int32_t path = GetRenderingPath();
    if (QualityAntiAliasing() > 0 && path == kRenderPathForward)
        LogWarning(kHDRWithMSAAWarning, 0, GetInstanceID());
    if (!DeviceHasHDRFormat())
        LogWarning(kHDRFormatWarning, 0, GetInstanceID());
    if (path == kRenderPathDeferred && !GetDeviceCaps().hasMRTMixedBitDepth)
        LogWarning(kHDRDeferredWarning, 0, GetInstanceID());
}

float Camera::GetShadowDistance(float* outFar) const
{
    const QualitySettings* quality = GetQualitySettings();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrentLevel() : nullptr;
    // The far clip is written even when there is no quality level. With far 1000 and a shadow
    // distance of 150 the result is 150; with far 50 it is 50.
    if (outFar != nullptr)
        *outFar = m_FarClip;
    return level != nullptr ? std::min(m_FarClip, level->shadowDistance) : m_FarClip;
}

void Camera::SetTargetTexture(int32_t texture)
{
    RenderSurfaceBase* color = BackBufferColor();
    RenderSurfaceBase* depth = BackBufferDepth();
    if (texture != 0)
    {
        // Both are cleared first so that a texture that cannot be resolved does not leave the
        // camera pointed at the back buffer's surfaces. The ID is still stored.
        color = depth = nullptr;
        const CameraServices& services = GetCameraServices();
        RenderTexture* renderTexture =
            services.resolveRenderTexture != nullptr ? services.resolveRenderTexture(texture) : nullptr;
        if (renderTexture != nullptr && services.renderTextureSurfaces != nullptr)
            services.renderTextureSurfaces(*renderTexture, &color, &depth);
    }
    ApplyTargetBuffers(texture, 1, &color, depth, 0);
}

void Camera::SetTargetBuffers(int32_t texture, int colorCount, RenderSurfaceBase* const* colorSurfaces,
                              RenderSurfaceBase* depthSurface, int32_t buffersTexture)
{
    // Refused before anything is changed, so the camera keeps its previous targets.
    if (colorSurfaces == nullptr || colorSurfaces[0] == nullptr)
    {
        std::string message = "Camera ";
        message += GetName();
        message += " cannot render to target buffers without a colour buffer.";
        LogError(message.c_str(), 0, GetInstanceID());
        return;
    }
    // A count of 0 becomes 1 and 12 becomes 8. The array must hold as many entries as the clamped
    // count; those after the first may be null.
    ApplyTargetBuffers(texture, std::clamp(colorCount, 1, CameraTargets::kMaxColorSurfaces), colorSurfaces,
                       depthSurface, buffersTexture);
}

void Camera::ApplyTargetBuffers(int32_t texture, int colorCount, RenderSurfaceBase* const* colorSurfaces,
                                RenderSurfaceBase* depthSurface, int32_t buffersTexture)
{
    CameraTargets& targets = m_Targets;
    if (texture == targets.targetTexture)
    {
        // The same non-zero texture counts as unchanged without comparing surfaces. With texture 0
        // the ID says nothing about the buffers, so the count, the depth surface and each colour
        // surface are compared.
        bool unchanged =
            texture != 0 || (colorCount == targets.colorSurfaceCount && depthSurface == targets.targetDepthSurface);
        for (int i = 0; unchanged && texture == 0 && i < colorCount; ++i)
            unchanged = targets.GetColorSurface(i) == colorSurfaces[i];
        if (unchanged)
            return;
    }
    RenderManager& manager = GetRenderManager();
    // This and the next value describe the state before the change, so they are read before the
    // targets are overwritten and the camera is re-registered.
    const bool wasCurrent = manager.GetCurrentCameraID() == GetInstanceID();
    const bool drewToTexture = targets.targetTexture != 0 || targets.buffersTexture != 0;

    targets.targetTexture = texture;
    // Slots past the count are set to null, so surfaces of an earlier, longer list do not linger.
    // A count of 2 clears slots 2 to 7.
    for (int i = 0; i < CameraTargets::kMaxColorSurfaces; ++i)
        targets.SetColorSurface(i, i < colorCount ? colorSurfaces[i] : nullptr);
    targets.colorSurfaceCount = colorCount;
    targets.targetDepthSurface = depthSurface;
    targets.buffersTexture = buffersTexture;
    // Comes after the new targets are stored, because the pixel rectangle behind the aspect
    // depends on them.
    if (m_ImplicitAspect)
        ResetAspect();
    if (IsAddedToManager())
    {
        ReregisterWithManager();
        // The current camera is set again only when it drew to a texture and still does. Going
        // from a texture to the back buffer leaves the manager's choice as re-registration left
        // it.
        if (wasCurrent && drewToTexture && (texture != 0 || buffersTexture != 0))
            manager.SetCurrentCameraID(GetInstanceID());
    }
}

void Camera::SetReplacementShader(int32_t shader, const char* tag)
{
    m_ReplacementShader = shader;
    // A std::string must not be assigned a null pointer, so a null tag becomes an empty one.
    m_ReplacementTag = tag != nullptr ? tag : "";
}

void Camera::ClearShadowMapCache()
{
    const CameraServices& services = GetCameraServices();
    for (auto& [light, shadowMap] : m_ShadowMapCache)
    {
        // The map holds plain pointers, so emptying it releases no texture; each goes back to the
        // pool first. A light without a shadow map has a null entry.
        if (shadowMap.texture != nullptr && services.releaseTemporaryTexture != nullptr)
            services.releaseTemporaryTexture(shadowMap.texture);
    }
    m_ShadowMapCache.clear();
}
