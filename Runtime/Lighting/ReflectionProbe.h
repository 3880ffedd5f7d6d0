// ReflectionProbe: the scene component that supplies the specular
// reflection cube map of the renderers around it: a world-axis box of
// influence, a texture (baked, custom or rendered at run time) and the
// settings of the hidden camera that renders a realtime one. While enabled
// and active it is registered with the reflection-probe manager.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/EnumNames.h"
#include "Runtime/Numerics/BitField.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/TexturePPtr.h"

class RenderTexture;
struct ProbeRenderEntry;

enum ReflectionProbeType : int32_t
{
    kReflectionProbeTypeCube = 0,
    kReflectionProbeTypePlanar = 1,
};

enum ReflectionProbeMode : int32_t
{
    kReflectionProbeBaked = 0,
    kReflectionProbeRealtime = 1,
    kReflectionProbeCustom = 2,
};
inline constexpr ostrac::EnumValueName kReflectionProbeModeNames[] = {
    {"Baked", kReflectionProbeBaked}, {"Realtime", kReflectionProbeRealtime}, {"Custom", kReflectionProbeCustom}};

enum ReflectionProbeRefreshMode : int32_t
{
    kReflectionProbeOnLoad = 0,
    kReflectionProbeEveryFrame = 1,
    kReflectionProbeOnRequest = 2,
};
inline constexpr ostrac::EnumValueName kReflectionProbeRefreshModeNames[] = {{"OnLoad", kReflectionProbeOnLoad},
                                                                             {"EveryFrame", kReflectionProbeEveryFrame},
                                                                             {"OnRequest", kReflectionProbeOnRequest}};

enum ReflectionProbeTimeSlicingMode : int32_t
{
    kReflectionProbeSixFacesPerFrame = 0,
    kReflectionProbeOneFacePerFrame = 1,
    kReflectionProbeImmediate = 2,
};
inline constexpr ostrac::EnumValueName kReflectionProbeTimeSlicingModeNames[] = {
    {"SixFacesPerFrame", kReflectionProbeSixFacesPerFrame},
    {"OneFacePerFrame", kReflectionProbeOneFacePerFrame},
    {"Immediate", kReflectionProbeImmediate}};

class ReflectionProbe : public Behaviour
{
    DECLARE_OBJECT_CLASS(ReflectionProbe, Behaviour, 215, false)
public:
    static constexpr int kClassVersion = 2;
    static constexpr int kMinimumResolution = 2;
    static constexpr float kMinimumNearClip = 0.01f;
    static constexpr float kMinimumClipDepth = 0.00001f;

    ReflectionProbe(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Every stored field back to its default; the texture references stay.
    void Reset() override;
    // Resolution, update frequency, near clip, shadow distance, far clip
    // (against the clamped near clip), intensity, in that order.
    void CheckConsistency() override;
    // Queues the load-time render of a realtime probe unless it renders
    // only on request, and turns HDR off where the device lacks the format.
    void AwakeFromLoad(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The texture the probe shows now (an instance ID, 0 for none): the
    // custom or baked texture, or for a realtime probe its last completed
    // render, else the built-in black cube.
    int32_t GetTexture() const;
    // Asks for a realtime render spread over frames as the mode says;
    // ignored while one is pending.
    void RequestRender(int timeSlicingMode);
    void RequestRender() { RequestRender(m_TimeSlicingMode); }

    // The probe's world position and its box (centre, half sizes) in world axes.
    Vector3f GetPosition() const;
    Vector3f GetBoxCenter() const;
    Vector3f GetBoxExtents() const;

    int32_t GetType() const { return m_Type; }
    void SetType(int32_t type) { m_Type = type; }
    int32_t GetMode() const { return m_Mode; }
    void SetMode(int32_t mode) { m_Mode = mode; }
    int32_t GetRefreshMode() const { return m_RefreshMode; }
    void SetRefreshMode(int32_t mode) { m_RefreshMode = mode; }
    int32_t GetTimeSlicingMode() const { return m_TimeSlicingMode; }
    void SetTimeSlicingMode(int32_t mode) { m_TimeSlicingMode = mode; }
    int32_t GetResolution() const { return m_Resolution; }
    void SetResolution(int32_t resolution) { m_Resolution = resolution; }
    int32_t GetUpdateFrequency() const { return m_UpdateFrequency; }
    void SetUpdateFrequency(int32_t frequency) { m_UpdateFrequency = frequency; }
    int32_t GetImportance() const { return m_Importance; }
    void SetImportance(int32_t importance) { m_Importance = importance; }
    const Vector3f& GetBoxSize() const { return m_BoxSize; }
    void SetBoxSize(const Vector3f& size) { m_BoxSize = size; }
    const Vector3f& GetBoxOffset() const { return m_BoxOffset; }
    void SetBoxOffset(const Vector3f& offset) { m_BoxOffset = offset; }
    float GetNearClip() const { return m_NearClip; }
    void SetNearClip(float distance) { m_NearClip = distance; }
    float GetFarClip() const { return m_FarClip; }
    void SetFarClip(float distance) { m_FarClip = distance; }
    float GetShadowDistance() const { return m_ShadowDistance; }
    void SetShadowDistance(float distance) { m_ShadowDistance = distance; }
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    float GetIntensity() const { return m_IntensityMultiplier; }
    void SetIntensity(float intensity) { m_IntensityMultiplier = intensity; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetBoxProjection() const { return m_BoxProjection; }
    void SetBoxProjection(bool on) { m_BoxProjection = on; }
    bool GetRenderDynamicObjects() const { return m_RenderDynamicObjects; }
    void SetRenderDynamicObjects(bool on) { m_RenderDynamicObjects = on; }
    bool GetUseOcclusionCulling() const { return m_UseOcclusionCulling; }
    void SetUseOcclusionCulling(bool on) { m_UseOcclusionCulling = on; }
    int32_t GetCustomBakedTexture() const { return m_CustomBakedTexture.GetInstanceID(); }
    void SetCustomBakedTexture(int32_t texture) { m_CustomBakedTexture.SetInstanceID(texture); }
    int32_t GetBakedTexture() const { return m_BakedTexture.GetInstanceID(); }
    void SetBakedTexture(int32_t texture) { m_BakedTexture.SetInstanceID(texture); }

    // Run-time state kept by the manager.
    int64_t GetDataIndex() const { return m_DataIndex; }
    void SetDataIndex(int64_t index) { m_DataIndex = index; }
    bool IsUpdatePending() const { return m_UpdatePending; }
    void SetUpdatePending(bool pending) { m_UpdatePending = pending; }
    // The render texture (an instance ID) holding the last completed
    // realtime render; 0 before the first.
    int32_t GetRealtimeTexture() const { return m_RealtimeTexture; }
    void SetRealtimeTexture(int32_t texture) { m_RealtimeTexture = texture; }
    ProbeRenderEntry* GetRenderEntry() const { return m_RenderEntry; }
    void SetRenderEntry(ProbeRenderEntry* entry) { m_RenderEntry = entry; }

private:
    int32_t m_Type = kReflectionProbeTypeCube;
    int32_t m_Mode = kReflectionProbeBaked;
    int32_t m_RefreshMode = kReflectionProbeOnLoad;
    int32_t m_TimeSlicingMode = kReflectionProbeSixFacesPerFrame;
    int32_t m_Resolution = 128;
    int32_t m_UpdateFrequency = 0;
    int32_t m_Importance = 1;
    Vector3f m_BoxSize{10.0f, 10.0f, 10.0f};
    Vector3f m_BoxOffset{0.0f, 0.0f, 0.0f};
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    float m_ShadowDistance = 100.0f;
    uint32_t m_ClearFlags = 1;
    ColorRGBAf m_BackGroundColor{49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 0.0f};
    BitField m_CullingMask{0xFFFFFFFFu};
    float m_IntensityMultiplier = 1.0f;
    bool m_HDR = true;
    bool m_BoxProjection = false;
    bool m_RenderDynamicObjects = false;
    bool m_UseOcclusionCulling = true;
    PPtr<Texture> m_CustomBakedTexture;
    PPtr<Texture> m_BakedTexture;

    int64_t m_DataIndex = -1;
    bool m_UpdatePending = false;
    int32_t m_RealtimeTexture = 0;
    ProbeRenderEntry* m_RenderEntry = nullptr;
};
