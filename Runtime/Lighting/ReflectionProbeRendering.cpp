// Realtime probe renders: requests, the immediate list and the queue of
// time-sliced steps, the pool of capture textures, the captures of cube and
// planar probes with the hidden camera, and publishing into the probe's
// own texture.
#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/LightingSceneHooks.h"
#include "Runtime/Lighting/ReflectionProbe.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Matrix3x3.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/RotationConstruction.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Support/LogMessageOnce.h"
#include "Runtime/Support/SpookyHash.h"

namespace
{
// A count rather than a flag, so nested scopes work: it returns to zero only when the outermost
// ProbeRenderingScope ends.
int g_ProbeRenderingCount = 0;

// Probe textures are mip-mapped only above this shader level.
constexpr int kMipMappedShaderLevel = 20;
constexpr int kRenderFlagsProbe = 2;
constexpr float kMinimumPlanarScale = 0.01f;

// The resolution the probe's textures are made with: never above what the
// device can make, whatever the stored value asks.
int ProbeTextureResolution(const ReflectionProbe& probe)
{
    // A limit of zero or less is treated as unknown and leaves the stored value alone. With a
    // limit of 2048, a stored 4096 becomes 2048 while 512 stays.
    const DeviceCaps& caps = GetDeviceCaps();
    const int limit = probe.GetType() == kReflectionProbeTypeCube ? caps.maxCubeMapSize : caps.maxRenderTextureSize;
    return limit > 0 ? std::min(probe.GetResolution(), limit) : probe.GetResolution();
}

// Cube render textures must be power-of-two squares: such a probe is never
// rendered and shows the black cube.
bool CanRender(const ReflectionProbe& probe)
{
    // Tests the stored resolution, not the one reduced to the device limit. Planar probes pass
    // with any size.
    if (probe.GetType() != kReflectionProbeTypeCube || IsPowerOfTwo(probe.GetResolution()))
        return true;
    LogMessageOnce(FormatString("Reflection probe '%s' has resolution %d: cube probes need a power of two, so it "
                                "is not rendered.",
                                probe.GetName(), probe.GetResolution()),
                   kLogModeError, probe.GetInstanceID());
    return false;
}

bool MipMappedProbeTextures()
{
    const ReflectionProbeServices& services = GetReflectionProbeServices();
    // Without the service the level is taken as 30, which is above the threshold, so textures get
    // mip maps.
    const int level = services.shaderCapsLevel != nullptr ? services.shaderCapsLevel() : 30;
    return level > kMipMappedShaderLevel;
}

// The number of times an immediate render repeats, held to 1 to 5. A value of 1 also makes Capture
// black out the other probes, so it switches behaviour as well as counting.
int ReflectionBounces()
{
    const LightingSceneHooks& hooks = GetLightingSceneHooks();
    return hooks.reflectionBounces != nullptr ? std::clamp(hooks.reflectionBounces(), 1, 5) : 1;
}

// Returns null when there are no quality settings or the current index is outside the list, and
// callers have to cope with both.
QualitySetting* CurrentQualityLevel()
{
    QualitySettings* quality = GetQualitySettings();
    if (quality == nullptr)
        return nullptr;
    const int32_t index = quality->GetCurrentIndex();
    QualitySettings::LevelList& levels = quality->GetLevels();
    return index >= 0 && static_cast<size_t>(index) < levels.size() ? &levels[static_cast<size_t>(index)] : nullptr;
}

// The quality level's shadow distance set for a capture and put back on
// every way out of it.
class CaptureShadowDistance
{
public:
    // The level is looked up once and kept, so the destructor restores the same level that was
    // changed even if the current index moves during the capture. Without a level neither end does
    // anything.
    explicit CaptureShadowDistance(float distance) : m_Level(CurrentQualityLevel())
    {
        if (m_Level == nullptr)
            return;
        m_Saved = m_Level->shadowDistance;
        m_Level->shadowDistance = distance;
    }
    ~CaptureShadowDistance()
    {
        if (m_Level != nullptr)
            m_Level->shadowDistance = m_Saved;
    }
    // A copy would restore the saved distance a second time, so copying is ruled out.
    CaptureShadowDistance(const CaptureShadowDistance&) = delete;
    CaptureShadowDistance& operator=(const CaptureShadowDistance&) = delete;

private:
    QualitySetting* m_Level;
    float m_Saved = 0.0f;
};

// Raised while a cube capture runs, lowered on every way out of it.
void HashValue(const void* bytes, size_t count, uint64_t key[2]) { SpookyHash128(bytes, count, &key[0], &key[1]); }

// Builds the key that decides whether a pooled pair of textures fits a probe. Each hash takes the
// previous result as its seed, so all values and their order count. Any new property that changes
// how the textures are made must be added here, or probes could share textures that do not match.
void ComputeEntryKey(const ReflectionProbe& probe, uint64_t key[2])
{
    key[0] = key[1] = 0;
    const ReflectionProbeServices& services = GetReflectionProbeServices();
    const uint64_t context = services.deviceContextKey != nullptr ? services.deviceContextKey() : 0;
    const int32_t type = probe.GetType();
    // The reduced resolution is hashed, so probes asking for different sizes above the device
    // limit can still share an entry.
    const int32_t resolution = ProbeTextureResolution(probe);
    const uint8_t hdr = probe.GetHDR() ? 1 : 0;
    const int32_t colorSpace = QueryActiveColorSpace();
    const uint8_t sRGB = IsActiveColorSpaceLinear() && !probe.GetHDR() ? 1 : 0;
    HashValue(&context, sizeof(context), key);
    HashValue(&type, sizeof(type), key);
    HashValue(&resolution, sizeof(resolution), key);
    HashValue(&hdr, sizeof(hdr), key);
    HashValue(&colorSpace, sizeof(colorSpace), key);
    HashValue(&sRGB, sizeof(sRGB), key);
}

// Sets only what cube and planar captures have in common; projection, aspect, occlusion and
// placement are left to the callers.
void ApplyCaptureSettings(Camera& camera, const ReflectionProbe& probe)
{
    camera.SetNear(probe.GetNearClip());
    camera.SetFar(probe.GetFarClip());
    camera.SetClearFlags(static_cast<int32_t>(probe.GetClearFlags()));
    // The colour is rounded to bytes and turned back into floats, and its stored alpha is replaced
    // by 1. The default red of 49/255 comes through as byte 49 and returns as 49/255 with full
    // alpha.
    ColorRGBA32 background = probe.GetBackgroundColor().ToRGBA32();
    constexpr float kByte = 1.0f / 255.0f;
    camera.SetBackgroundColor(ColorRGBAf{background.r * kByte, background.g * kByte, background.b * kByte, 1.0f});
    camera.SetCullingMask(probe.GetCullingMask());
}

Transform* CameraTransform(Camera& camera)
{
    Moxel::GameObject* gameObject = camera.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
}
}  // namespace

int GetReflectionProbeRenderingCount() { return g_ProbeRenderingCount; }

ProbeRenderingScope::ProbeRenderingScope() { ++g_ProbeRenderingCount; }
ProbeRenderingScope::~ProbeRenderingScope() { --g_ProbeRenderingCount; }

// Turns a request into queue entries and renders nothing itself. A probe that is pending or cannot
// be rendered is ignored. One face per frame queues eight steps, six faces plus two filter steps,
// and any other sliced mode queues three. The pending flag then blocks repeats until the last step
// publishes.
void ReflectionProbe::RequestRender(int timeSlicingMode)
{
    ReflectionProbes* manager = GetReflectionProbesPtr();
    if (manager == nullptr || m_UpdatePending || !CanRender(*this))
        return;
    m_RenderEntry = nullptr;
    if (timeSlicingMode == kReflectionProbeImmediate)
    {
        manager->QueueImmediateRender(*this);
        return;
    }
    if (!manager->IsRegistered(*this))
        return;
    if (timeSlicingMode == kReflectionProbeOneFacePerFrame)
    {
        // Each step carries one bit of the face mask, from 1 for face 0 up to 32 for face 5.
        for (int face = 0; face < 6; ++face)
            manager->QueueTimeSliced(ReflectionProbeRequest{this, 1 << face, kRequestRenderFaces});
    }
    else
        manager->QueueTimeSliced(ReflectionProbeRequest{this, kAllCubeFaces, kRequestRenderFaces});
    // Queued after the faces and run in order, so filtering starts only once every face of this
    // probe has been captured.
    manager->QueueTimeSliced(ReflectionProbeRequest{this, kAllCubeFaces, kRequestFilterFirstLevel});
    manager->QueueTimeSliced(ReflectionProbeRequest{this, kAllCubeFaces, kRequestFilterRestAndFinish});
    m_UpdatePending = true;
}

void ReflectionProbes::QueueTimeSliced(const ReflectionProbeRequest& request) { m_TimeSliced.push_back(request); }

// Accepts only registered realtime probes that can be rendered, and keeps at most one entry per
// probe in the immediate list. Setting the pending flag here also holds off RequestRender until
// this render is done.
void ReflectionProbes::QueueImmediateRender(ReflectionProbe& probe)
{
    if (probe.GetMode() != kReflectionProbeRealtime || !IsRegistered(probe) || !CanRender(probe))
        return;
    for (const ReflectionProbeRequest& request : m_Immediate)
        if (request.probe == &probe)
            return;
    probe.SetUpdatePending(true);
    m_Immediate.push_back(ReflectionProbeRequest{&probe, kAllCubeFaces, kRequestRenderImmediately});
}

// A probe whose previous render is still pending is turned away inside RequestRender, so a render
// sliced over several frames is never queued on top of itself.
void ReflectionProbes::ScheduleEveryFrameProbes()
{
    for (ReflectionProbe* probe : m_Probes)
        if (probe->GetRefreshMode() == kReflectionProbeEveryFrame && probe->GetMode() == kReflectionProbeRealtime)
            probe->RequestRender(probe->GetTimeSlicingMode());
}

// Takes the probe out of the list and both queues, which hold raw pointers to it and would
// otherwise be followed after the probe is gone.
void ReflectionProbes::RemoveProbe(ReflectionProbe& probe)
{
    auto found = std::find(m_Probes.begin(), m_Probes.end(), &probe);
    // The last probe moves into the gap, so removal is quick but the list does not keep its order.
    if (found != m_Probes.end())
    {
        *found = m_Probes.back();
        m_Probes.pop_back();
    }
    probe.SetDataIndex(-1);
    const auto forProbe = [&probe](const ReflectionProbeRequest& request) { return request.probe == &probe; };
    m_Immediate.erase(std::remove_if(m_Immediate.begin(), m_Immediate.end(), forProbe), m_Immediate.end());
    m_TimeSliced.erase(std::remove_if(m_TimeSliced.begin(), m_TimeSliced.end(), forProbe), m_TimeSliced.end());
    // Its dropped steps will never publish: without this its entry stays
    // taken for ever and, still pending, it never renders again.
    ReleaseRenderEntry(probe);
    probe.SetUpdatePending(false);
}

// Returns the entry to the pool with its textures intact, ready for the next probe with the same
// key. It may be called when no entry is held.
void ReflectionProbes::ReleaseRenderEntry(ReflectionProbe& probe)
{
    if (ProbeRenderEntry* entry = probe.GetRenderEntry())
        entry->inUse = false;
    probe.SetRenderEntry(nullptr);
}

// Runs every immediate request and then at most one time-sliced step per call. A probe rendered
// one face at a time therefore needs at least eight calls to finish, and more when other probes'
// steps are queued in between.
void ReflectionProbes::ProcessRequests()
{
    const QualitySetting* level = CurrentQualityLevel();
    // Without a quality level realtime probes count as enabled. When they are disabled the queues
    // are left as they are and continue once the setting is on again.
    m_CachedQualityFlag = level == nullptr || level->realtimeReflectionProbes ? 1 : 0;
    if (m_CachedQualityFlag == 0)
        return;
    std::vector<ReflectionProbeRequest> immediate;
    // The list is swapped out first, so a request queued during one of these renders waits for the
    // next call and cannot disturb this loop.
    immediate.swap(m_Immediate);
    for (const ReflectionProbeRequest& request : immediate)
        RunRequest(request);
    if (!m_TimeSliced.empty())
    {
        // Copied and popped before it runs, because RunRequest may erase other steps from the same
        // queue and a reference into it would not survive.
        const ReflectionProbeRequest request = m_TimeSliced.front();
        m_TimeSliced.pop_front();
        RunRequest(request);
    }
}

// Runs one step. The render entry stays on the probe between the steps of a sliced render, so
// faces captured in earlier calls are still there when the filter steps come.
void ReflectionProbes::RunRequest(const ReflectionProbeRequest& request)
{
    ReflectionProbe& probe = *request.probe;
    if (request.kind == kRequestRenderImmediately)
    {
        // Each pass captures, filters and publishes in full. With 3 bounces the second and third
        // passes can see the probe's result from the pass before.
        for (int bounce = ReflectionBounces(); bounce > 0; --bounce)
            RenderImmediately(probe);
        return;
    }
    if (probe.GetRenderEntry() == nullptr)
        probe.SetRenderEntry(AcquireRenderEntry(probe));
    if (probe.GetRenderEntry() == nullptr)
    {
        // Its textures cannot be made: the render is given up.
        const auto forProbe = [&probe](const ReflectionProbeRequest& queued) { return queued.probe == &probe; };
        // The step being run has already left the queue, so this drops the remaining ones.
        // Clearing the pending flag lets a later request try again.
        m_TimeSliced.erase(std::remove_if(m_TimeSliced.begin(), m_TimeSliced.end(), forProbe), m_TimeSliced.end());
        probe.SetUpdatePending(false);
        return;
    }
    switch (request.kind)
    {
        case kRequestRenderFaces:
            Capture(probe, request.faceMask);
            break;
        case kRequestFilterFirstLevel:
            FilterFirstLevel(probe);
            break;
        case kRequestFilterRestAndFinish:
            FilterRestAndPublish(probe);
            break;
        default:
            break;
    }
}

// The whole sequence in one go. Publishing releases the entry, so each bounce acquires one again,
// normally finding a free match in the pool.
void ReflectionProbes::RenderImmediately(ReflectionProbe& probe)
{
    if (probe.GetRenderEntry() == nullptr)
        probe.SetRenderEntry(AcquireRenderEntry(probe));
    if (probe.GetRenderEntry() == nullptr)
    {
        probe.SetUpdatePending(false);
        return;
    }
    Capture(probe, kAllCubeFaces);
    FilterFirstLevel(probe);
    FilterRestAndPublish(probe);
}

// With a single bounce, probes must not appear in each other's reflections. The cube slots are
// therefore overwritten with the black cube for the length of the capture, and the rebuild
// afterwards restores them from the probes. With more bounces the slots stay as they are.
void ReflectionProbes::Capture(ReflectionProbe& probe, int faceMask)
{
    const bool hideProbes = ReflectionBounces() == 1;
    if (hideProbes)
    {
        ReflectionProbeSlot black;
        const ReflectionProbeServices& services = GetReflectionProbeServices();
        ProbeTextureInfo info;
        black.textureID = services.blackCube != nullptr && services.textureInfo != nullptr &&
                                  services.textureInfo(services.blackCube(), info)
                              ? info.textureID
                              : 0;
        black.hdr = GetTextureDecodeValues(0, false, 1.0f);
        for (ReflectionProbeSlot& slot : m_CubeSlots)
        {
            slot.textureID = black.textureID;
            slot.hdr = black.hdr;
        }
    }
    const int32_t capture = probe.GetRenderEntry()->capture;
    if (probe.GetType() == kReflectionProbeTypeCube)
        CaptureCube(probe, capture, faceMask);
    else if (probe.GetType() == kReflectionProbeTypePlanar)
        CapturePlanar(probe, capture);
    // Must come after the capture on every path that blanked the slots, or renderers would go on
    // seeing black.
    if (hideProbes)
        RebuildProbeData();
}

// Renders the chosen faces from the probe's position. The camera keeps an identity rotation, so
// the cube lies along world axes however the probe's object is turned.
void ReflectionProbes::CaptureCube(ReflectionProbe& probe, int32_t texture, int faceMask)
{
    const ReflectionProbeServices& services = GetReflectionProbeServices();
    // The second argument is true only when all six faces are drawn, so a one-face step is told
    // apart from a full redraw that leaves nothing of the old contents.
    if (services.discardContents != nullptr)
        services.discardContents(texture, faceMask == kAllCubeFaces, true);
    Camera* camera = GetCaptureCamera();
    if (camera == nullptr)
        return;
    // Placed after the early return and undone by its destructor, so the count stays balanced.
    ProbeRenderingScope rendering;
    if (Transform* transform = CameraTransform(*camera))
    {
        transform->SetRotation(Quaternionf::Identity());
        transform->SetPosition(probe.GetPosition());
    }
    camera->SetOrthographic(false);
    CaptureShadowDistance shadows(probe.GetShadowDistance());
    ApplyCaptureSettings(*camera, probe);
    camera->SetAspect(1.0f);
    camera->SetOcclusionCulling(probe.GetUseOcclusionCulling());
    camera->RenderToCubemap(texture, faceMask);
}

// Renders a flat orthographic view whose size follows the probe's scale. There are no faces to
// choose, so the face mask is not passed on.
void ReflectionProbes::CapturePlanar(ReflectionProbe& probe, int32_t texture)
{
    Camera* camera = GetCaptureCamera();
    const Moxel::GameObject* gameObject = probe.GetGameObjectPtr();
    const Transform* probeTransform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (camera == nullptr || probeTransform == nullptr)
        return;
    const Vector3f position = probeTransform->GetPosition();
    const Matrix3x3f rotationScale = probeTransform->GetWorldRotationAndScale();
    const Quaternionf rotation = probeTransform->GetRotation();
    const Vector3f axisZ = RotateVectorByQuat(rotation, Vector3f(0.0f, 0.0f, 1.0f));
    const Vector3f axisY = RotateVectorByQuat(rotation, Vector3f(0.0f, 1.0f, 0.0f));
    // The length of a matrix column is the scale along that axis. The floor of 0.01 keeps a
    // flattened probe from giving a zero view size or a division by zero in the aspect.
    const auto columnLength = [&rotationScale](int column) {
        const float x = rotationScale.Get(0, column), y = rotationScale.Get(1, column),
                    z = rotationScale.Get(2, column);
        return std::max(kMinimumPlanarScale, std::sqrt(x * x + y * y + z * z));
    };
    const float scaleX = columnLength(0);
    const float scaleY = columnLength(1);
    if (Transform* transform = CameraTransform(*camera))
    {
        // The camera sits one near-clip distance along the probe's z axis and looks back along it,
        // so its near plane passes through the probe's position.
        transform->SetPosition(position + axisZ * probe.GetNearClip());
        Quaternionf look = Quaternionf::Identity();
        LookRotationToQuaternion(-axisZ, -axisY, look);
        transform->SetRotation(look);
    }
    CaptureShadowDistance shadows(probe.GetShadowDistance());
    ApplyCaptureSettings(*camera, probe);
    camera->SetNormalizedViewportRect(Rectf{0.0f, 0.0f, 1.0f, 1.0f});
    camera->SetOrthographic(true);
    // Height comes from the y scale and width follows through the aspect: scales of 4 and 2 give
    // size 2 and aspect 2.
    camera->SetOrthographicSize(scaleY);
    camera->SetAspect(scaleX / scaleY);
    camera->SetOcclusionCulling(probe.GetUseOcclusionCulling());
    camera->SetTargetTexture(texture);
    camera->StandaloneRender(kRenderFlagsProbe, nullptr, "");
}

// The first of two filter steps, covering level 1 only so that a sliced render spreads the cost.
// It needs the probe to hold an entry, and does nothing if the capture has no mip maps or the
// service is missing.
void ReflectionProbes::FilterFirstLevel(ReflectionProbe& probe)
{
    const ReflectionProbeServices& services = GetReflectionProbeServices();
    const ProbeRenderEntry& entry = *probe.GetRenderEntry();
    if (services.hasMipMaps != nullptr && services.hasMipMaps(entry.capture) && services.cubemapConvolve != nullptr)
        services.cubemapConvolve(entry.capture, entry.scratch, kAllCubeFaces, 1, 1, false);
}

// Filters the levels from 2 up, copies the result into the probe's own texture and ends the
// render. Until this point the probe keeps showing its previous texture, so a half-finished
// capture is never seen.
void ReflectionProbes::FilterRestAndPublish(ReflectionProbe& probe)
{
    const ReflectionProbeServices& services = GetReflectionProbeServices();
    const ProbeRenderEntry& entry = *probe.GetRenderEntry();
    if (services.hasMipMaps != nullptr && services.hasMipMaps(entry.capture) && services.cubemapConvolve != nullptr)
        services.cubemapConvolve(entry.capture, entry.scratch, kAllCubeFaces, 2, kConvolveAllLevels, true);
    // The probe's own texture is created at its first publish and reused by later ones, so its
    // instance ID stays the same between renders.
    if (probe.GetRealtimeTexture() == 0 && services.createProbeRenderTexture != nullptr)
        probe.SetRealtimeTexture(
            services.createProbeRenderTexture(probe, ProbeTextureResolution(probe), MipMappedProbeTextures()));
    // Both blend inputs are the same capture, so the result is simply that capture whatever the
    // weight.
    if (probe.GetRealtimeTexture() != 0 && services.cubemapBlend != nullptr)
        services.cubemapBlend(entry.capture, entry.capture, probe.GetRealtimeTexture(), 1.0f);
    probe.SetUpdatePending(false);
    // Follows the texture assignment, because the refreshed slot should pick up the new texture.
    // The entry is released last, once nothing reads its capture any more.
    RefreshProbeData(probe);
    ReleaseRenderEntry(probe);
}

// Reuses a free entry with the same key or creates a new pair of textures. It returns null when a
// texture cannot be made, and callers then give up the render. The entry comes back marked as in
// use and stays so until ReleaseRenderEntry.
ProbeRenderEntry* ReflectionProbes::AcquireRenderEntry(const ReflectionProbe& probe)
{
    uint64_t key[2];
    ComputeEntryKey(probe, key);
    for (const std::unique_ptr<ProbeRenderEntry>& entry : m_Pool)
    {
        if (!entry->inUse && entry->key[0] == key[0] && entry->key[1] == key[1])
        {
            entry->inUse = true;
            return entry.get();
        }
    }
    const ReflectionProbeServices& services = GetReflectionProbeServices();
    if (services.createProbeRenderTexture == nullptr)
        return nullptr;
    const int resolution = ProbeTextureResolution(probe);
    const bool mipMaps = MipMappedProbeTextures();
    const int32_t capture = services.createProbeRenderTexture(probe, resolution, mipMaps);
    // The second texture is tried only if the first succeeded. If only the second fails, the first
    // is destroyed below so that no half-made pair is left behind.
    const int32_t scratch = capture != 0 ? services.createProbeRenderTexture(probe, resolution, mipMaps) : 0;
    if (scratch == 0)
    {
        if (capture != 0 && services.destroyTexture != nullptr)
            services.destroyTexture(capture);
        return nullptr;
    }
    auto entry = std::make_unique<ProbeRenderEntry>();
    entry->key[0] = key[0];
    entry->key[1] = key[1];
    entry->inUse = true;
    entry->capture = capture;
    entry->scratch = scratch;
    m_Pool.push_back(std::move(entry));
    // The pool owns entries through unique pointers, so the returned address stays valid when the
    // pool grows.
    return m_Pool.back().get();
}

// The camera is remembered by instance ID and looked up on each call, so one that no longer exists
// is replaced. If creation fails the stored ID becomes 0 and the next call tries again.
Camera* ReflectionProbes::GetCaptureCamera()
{
    if (Camera* camera = DynamicObjectCast<Camera>(Object::IDToPointer(m_CaptureCamera)))
        return camera;
    const ReflectionProbeServices& services = GetReflectionProbeServices();
    Camera* camera = services.createCaptureCamera != nullptr ? services.createCaptureCamera() : nullptr;
    m_CaptureCamera = camera != nullptr ? camera->GetInstanceID() : 0;
    return camera;
}
