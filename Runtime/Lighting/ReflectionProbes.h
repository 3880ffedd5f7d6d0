// ReflectionProbes: the engine's one reflection-probe manager. It keeps the
// registered probes, rebuilds every frame a flat copy of what renderers need
// of the cube probes, holds the scene's default reflection, picks and weighs
// the two probes that light a renderer, and drives realtime probe renders:
// an immediate list and a queue of steps of which one runs per frame, drawn
// into pooled capture textures by one hidden camera.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Objects/AABB.h"

class Camera;
class ReflectionProbe;
class Transform;

// One probe as a renderer receives it; the render loops compare whole records.
struct ReflectionProbeSlot
{
    AABB box{};
    // The device texture.
    int32_t textureID = 0;
    Vector4f hdr{0.0f, 0.0f, 0.0f, 0.0f};
    // The probe's world position; w is 1 with box projection, else 0.
    Vector4f position{0.0f, 0.0f, 0.0f, 0.0f};
};

// Two probes and the share of the first against the second.
struct ReflectionProbeBlendData
{
    ReflectionProbeSlot probes[2];
    float blendWeight = 0.0f;
};

bool operator==(const ReflectionProbeSlot& a, const ReflectionProbeSlot& b);
bool operator==(const ReflectionProbeBlendData& a, const ReflectionProbeBlendData& b);

enum ReflectionProbeUsage : int32_t
{
    kReflectionProbeUsageOff = 0,
    kReflectionProbeUsageBlendProbes = 1,
    kReflectionProbeUsageBlendProbesAndDefault = 2,
    kReflectionProbeUsageSingleProbe = 3,
};

// The kinds of queued realtime work.
enum ReflectionProbeRequestKind : int32_t
{
    kRequestRenderFaces = 0,
    kRequestFilterFirstLevel = 1,
    kRequestFilterRestAndFinish = 2,
    kRequestRenderImmediately = 3,
};

constexpr int kAllCubeFaces = 63;

struct ReflectionProbeRequest
{
    ReflectionProbe* probe = nullptr;
    int faceMask = kAllCubeFaces;
    ReflectionProbeRequestKind kind = kRequestRenderFaces;
};

// A reusable pair of capture textures (instance IDs): the capture (A) and
// the scratch texture of its filtering (B).
struct ProbeRenderEntry
{
    uint64_t key[2] = {0, 0};
    bool inUse = false;
    int32_t capture = 0;
    int32_t scratch = 0;
};

// The device texture of a texture and how its content decodes.
struct ProbeTextureInfo
{
    int32_t textureID = 0;
    int usageMode = 0;
    // The texture holds sRGB data.
    bool sRGB = false;
};

// What the manager needs of the texture, shader and object areas above it,
// installed at start-up. An entry left null gives the neutral answer named
// beside it.
struct ReflectionProbeServices
{
    // False (no texture) when the instance ID is not a loaded texture.
    bool (*textureInfo)(int32_t instanceID, ProbeTextureInfo& info) = nullptr;
    // The built-in black cube map "MoxelBlackCube"; 0 without it.
    int32_t (*blackCube)() = nullptr;
    // Whether the device renders into its default HDR format; true without it.
    bool (*hdrRenderTextureSupported)() = nullptr;
    // A probe render texture made and created on the device (an instance
    // ID); 0 when it cannot be made, and without the entry.
    int32_t (*createProbeRenderTexture)(const ReflectionProbe& probe, int resolution, bool mipMaps) = nullptr;
    void (*destroyTexture)(int32_t texture) = nullptr;
    // Whether the render texture has a mip chain; false without it.
    bool (*hasMipMaps)(int32_t texture) = nullptr;
    void (*discardContents)(int32_t texture, bool color, bool depth) = nullptr;
    // The cube operations; nothing is drawn without them.
    bool (*cubemapBlend)(int32_t a, int32_t b, int32_t target, float value) = nullptr;
    void (*cubemapConvolve)(int32_t a, int32_t b, int faceMask, int firstLevel, int lastLevel, bool finish) = nullptr;
    // A disabled camera on a hidden game object named "Reflection Probes
    // Camera"; none without the entry.
    Camera* (*createCaptureCamera)() = nullptr;
    // The device's shader capability level; 30 without it.
    int (*shaderCapsLevel)() = nullptr;
    // The graphics device's context key; 0 without it.
    uint64_t (*deviceContextKey)() = nullptr;
};

void SetReflectionProbeServices(const ReflectionProbeServices& services);
const ReflectionProbeServices& GetReflectionProbeServices();

// The unlimited last level of CubemapConvolve.
constexpr int kConvolveAllLevels = 1000;

class ReflectionProbes
{
public:
    ReflectionProbes();
    ~ReflectionProbes();

    void AddProbe(ReflectionProbe& probe);
    // Out of the list (the last one takes its place) with every request
    // for it; its render entry is free again and it is no longer pending.
    void RemoveProbe(ReflectionProbe& probe);
    const std::vector<ReflectionProbe*>& GetProbes() const { return m_Probes; }

    // The default cube map (an instance ID) and its intensity; the
    // per-frame data are rebuilt at once.
    void SetDefaultReflection(int32_t texture, float intensity);
    ReflectionProbeBlendData GetDefaultBlendData() const { return m_DefaultBlendData; }

    // The per-frame step: every-frame probes ask for renders, the data are
    // rebuilt, the requests run.
    void Update();
    void RebuildProbeData();
    // The probe's box and record refilled at its data index.
    void RefreshProbeData(const ReflectionProbe& probe);

    // The blend of up to two probes for a renderer's world box, its
    // resolved anchor (or null) and its usage (1 to 3).
    void GetProbesForRenderer(const AABB& bounds, const Transform* anchor, int usage,
                              ReflectionProbeBlendData& out) const;

    // Realtime renders.
    void QueueImmediateRender(ReflectionProbe& probe);
    void QueueTimeSliced(const ReflectionProbeRequest& request);
    void ScheduleEveryFrameProbes();
    void ProcessRequests();
    Camera* GetCaptureCamera();
    ProbeRenderEntry* AcquireRenderEntry(const ReflectionProbe& probe);
    bool IsRegistered(const ReflectionProbe& probe) const;

    const std::vector<AABB>& GetCubeBoxes() const { return m_CubeBoxes; }
    const std::vector<ReflectionProbeSlot>& GetCubeSlots() const { return m_CubeSlots; }
    const std::vector<ReflectionProbeRequest>& GetImmediateRequests() const { return m_Immediate; }
    const std::deque<ReflectionProbeRequest>& GetTimeSlicedRequests() const { return m_TimeSliced; }
    const std::vector<std::unique_ptr<ProbeRenderEntry>>& GetRenderPool() const { return m_Pool; }

private:
    ReflectionProbeSlot MakeSlot(const ReflectionProbe& probe) const;
    ReflectionProbeSlot MakeDefaultSlot() const;
    void RunRequest(const ReflectionProbeRequest& request);
    void RenderImmediately(ReflectionProbe& probe);
    void Capture(ReflectionProbe& probe, int faceMask);
    void CaptureCube(ReflectionProbe& probe, int32_t texture, int faceMask);
    void CapturePlanar(ReflectionProbe& probe, int32_t texture);
    void FilterFirstLevel(ReflectionProbe& probe);
    void FilterRestAndPublish(ReflectionProbe& probe);
    void ReleaseRenderEntry(ReflectionProbe& probe);

    int32_t m_DefaultTexture = 0;
    float m_DefaultIntensity = 1.0f;
    std::vector<ReflectionProbe*> m_Probes;
    std::vector<AABB> m_CubeBoxes;
    std::vector<ReflectionProbeSlot> m_CubeSlots;
    std::vector<int32_t> m_CubeImportance;
    ReflectionProbeBlendData m_DefaultBlendData;

    int32_t m_CachedQualityFlag = -1;
    int32_t m_CaptureCamera = 0;
    std::vector<ReflectionProbeRequest> m_Immediate;
    std::deque<ReflectionProbeRequest> m_TimeSliced;
    std::vector<std::unique_ptr<ProbeRenderEntry>> m_Pool;
};

// Null before the render settings' class start-up and after its clean-up.
ReflectionProbes* GetReflectionProbesPtr();
ReflectionProbes& GetReflectionProbes();
void CreateReflectionProbes();
void DestroyReflectionProbes();

// Above zero while a cube capture runs; the skybox's sun is then black.
int GetReflectionProbeRenderingCount();
// Counts one capture in progress for as long as it lives.
class ProbeRenderingScope
{
public:
    ProbeRenderingScope();
    ~ProbeRenderingScope();
    ProbeRenderingScope(const ProbeRenderingScope&) = delete;
    ProbeRenderingScope& operator=(const ProbeRenderingScope&) = delete;
};
