/*
 * Holds a reflection probe's stored settings, their defaults and limits, and its registration with
 * the probe manager. Loading passes through Transfer, which also upgrades old data, while
 * CheckConsistency clamps the values and AwakeFromLoad may queue a first render. The manager keeps
 * a data index, a render entry and a realtime texture on the probe, and RemoveFromManager clears
 * all three. GetTexture picks the texture to show from the current mode, and the box getters give
 * the probe's volume in world axes.
 */
#include "Runtime/Lighting/ReflectionProbe.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Support/LogMessageOnce.h"

ReflectionProbe::ReflectionProbe(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

// Field order is the stored layout, so moving, adding or removing a line changes how existing data
// reads and needs a version step.
template <class TransferFunction>
void ReflectionProbe::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    TRANSFER(m_Type);
    TRANSFER(m_Mode);
    TRANSFER(m_RefreshMode);
    TRANSFER(m_TimeSlicingMode);
    TRANSFER(m_Resolution);
    TRANSFER(m_UpdateFrequency);
    TRANSFER(m_Importance);
    TRANSFER(m_BoxSize);
    TRANSFER(m_BoxOffset);
    TRANSFER(m_NearClip);
    TRANSFER(m_FarClip);
    TRANSFER(m_ShadowDistance);
    TRANSFER(m_ClearFlags);
    TRANSFER(m_BackGroundColor);
    TRANSFER(m_CullingMask);
    TRANSFER(m_IntensityMultiplier);
    TRANSFER(m_HDR);
    TRANSFER(m_BoxProjection);
    TRANSFER(m_RenderDynamicObjects);
    TRANSFER(m_UseOcclusionCulling);
    // Pads after the run of bool fields so that the texture references start aligned.
    transfer.Align();
    TRANSFER(m_CustomBakedTexture);
    TRANSFER(m_BakedTexture);
    // Compiled only for the converting reader, the one that checks the stored version here. It
    // must follow the intensity's own transfer, since it rewrites the value just read.
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // Version 1 stored the intensity in linear space.
        if (transfer.IsStoredVersionAtMost(1))
            m_IntensityMultiplier = LinearToGammaSpace(m_IntensityMultiplier);
    }
}

IMPLEMENT_OBJECT_TRANSFERS(ReflectionProbe)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ReflectionProbe);

// These values repeat the member initialisers in the class, so a changed default has to be changed
// in both places.
void ReflectionProbe::Reset()
{
    Super::Reset();
    m_Type = kReflectionProbeTypeCube;
    m_Mode = kReflectionProbeBaked;
    m_RefreshMode = kReflectionProbeOnLoad;
    m_TimeSlicingMode = kReflectionProbeSixFacesPerFrame;
    m_Resolution = 128;
    m_UpdateFrequency = 0;
    m_Importance = 1;
    m_BoxSize = Vector3f(10.0f, 10.0f, 10.0f);
    m_BoxOffset = Vector3f(0.0f, 0.0f, 0.0f);
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_ShadowDistance = 100.0f;
    m_ClearFlags = 1;
    m_BackGroundColor = ColorRGBAf{49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 0.0f};
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    m_IntensityMultiplier = 1.0f;
    m_HDR = true;
    m_BoxProjection = false;
    m_RenderDynamicObjects = false;
    m_UseOcclusionCulling = true;
}

void ReflectionProbe::CheckConsistency()
{
    Super::CheckConsistency();
    m_Resolution = std::max(m_Resolution, kMinimumResolution);
    m_UpdateFrequency = std::max(m_UpdateFrequency, 0);
    m_NearClip = std::max(m_NearClip, kMinimumNearClip);
    // The negated comparison also catches NaN, which a plain "less than" test would let through.
    // The far clip check below does the same.
    if (!(m_ShadowDistance > 0.0f))
        m_ShadowDistance = 0.0f;
    if (!(m_FarClip > m_NearClip))
        m_FarClip = m_NearClip + kMinimumClipDepth;
    m_IntensityMultiplier = std::max(m_IntensityMultiplier, 0.0f);
}

void ReflectionProbe::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // This only records a request, and the manager ignores it unless the probe is already
    // registered. Textures are made when the request runs, so turning HDR off below still takes
    // effect for that render.
    if (m_RefreshMode != kReflectionProbeOnRequest && m_Mode == kReflectionProbeRealtime)
        if (ReflectionProbes* manager = GetReflectionProbesPtr())
            manager->QueueImmediateRender(*this);
    if (m_Mode == kReflectionProbeRealtime && m_HDR)
    {
        const ReflectionProbeServices& services = GetReflectionProbeServices();
        // A missing service counts as support, so HDR stays on.
        if (services.hdrRenderTextureSupported != nullptr && !services.hdrRenderTextureSupported())
        {
            LogWarning("HDR Render Texture not supported, disabling HDR on reflection probe.", 0, GetInstanceID());
            m_HDR = false;
        }
    }
}

void ReflectionProbe::AddToManager()
{
    if (ReflectionProbes* manager = GetReflectionProbesPtr())
        manager->AddProbe(*this);
}

// The order matters. The realtime texture is forgotten first so that the refreshed slot no longer
// refers to it, the refresh comes before RemoveProbe because that resets the data index, and the
// texture is destroyed only after both.
void ReflectionProbe::RemoveFromManager()
{
    ReflectionProbes* manager = GetReflectionProbesPtr();
    const int32_t realtime = m_RealtimeTexture;
    m_RealtimeTexture = 0;
    if (manager != nullptr)
    {
        // Until the next rebuild its slot shows what it shows without its render.
        if (m_DataIndex >= 0)
            manager->RefreshProbeData(*this);
        manager->RemoveProbe(*this);
    }
    if (realtime != 0)
    {
        const ReflectionProbeServices& services = GetReflectionProbeServices();
        if (services.destroyTexture != nullptr)
            services.destroyTexture(realtime);
    }
    // Repeated here so that the state is also cleared when there is no manager to do it.
    m_RenderEntry = nullptr;
    m_DataIndex = -1;
}

int32_t ReflectionProbe::GetTexture() const
{
    switch (m_Mode)
    {
        case kReflectionProbeCustom:
            return m_CustomBakedTexture.GetInstanceID();
        case kReflectionProbeBaked:
            return m_BakedTexture.GetInstanceID();
        case kReflectionProbeRealtime: {
            // Before the first completed render the black cube stands in, or 0 if no service
            // supplies one.
            if (m_RealtimeTexture != 0)
                return m_RealtimeTexture;
            const ReflectionProbeServices& services = GetReflectionProbeServices();
            return services.blackCube != nullptr ? services.blackCube() : 0;
        }
        default:
            // Asked for at every per-frame rebuild: once per probe and value.
            LogMessageOnce(FormatString("Unknown probe mode: %d", m_Mode), kLogModeError, GetInstanceID());
            return 0;
    }
}

// Falls back to the world origin when there is no game object or transform.
Vector3f ReflectionProbe::GetPosition() const
{
    const Moxel::GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

// The offset is added as it is, so rotating or scaling the object does not turn or stretch it.
Vector3f ReflectionProbe::GetBoxCenter() const { return GetPosition() + m_BoxOffset; }

// Negative sizes are accepted and mirrored: a size of (10, -4, 2) gives half sizes (5, 2, 1).
Vector3f ReflectionProbe::GetBoxExtents() const
{
    return Vector3f(std::fabs(m_BoxSize.x) * 0.5f, std::fabs(m_BoxSize.y) * 0.5f, std::fabs(m_BoxSize.z) * 0.5f);
}
