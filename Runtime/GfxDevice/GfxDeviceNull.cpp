// The null device's answers that need more than a line, and the
// device-independent bodies every device deriving from it shares.
#include "Runtime/GfxDevice/GfxDeviceNull.h"

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Interfaces/NativePluginRegistry.h"
#include "Runtime/Support/ThreadSharedObject.h"
#include "Runtime/Memory/LabelAllocation.h"

GfxDeviceNull::GfxDeviceNull()
{
    m_World.SetIdentity();
    m_WorldView.SetIdentity();
    m_Projection.SetIdentity();
    m_BuiltinParamValues.matrices[kBuiltinMatrixView].SetIdentity();
    m_Renderer = kGfxRendererNull;
    m_Initialized = true;
}

GfxDeviceNull::~GfxDeviceNull() { ReleaseScratchBuffers(); }

void GfxDeviceNull::SetViewMatrix(const Matrix4x4f& matrix) { m_BuiltinParamValues.matrices[kBuiltinMatrixView] = matrix; }

void GfxDeviceNull::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    m_BuiltinParamValues.matrices[kBuiltinMatrixProjection] = matrix;
}

const Matrix4x4f& GfxDeviceNull::GetWorldViewMatrix()
{
    m_WorldView = GetViewMatrix();
    m_WorldView *= m_World;
    return m_WorldView;
}

void GfxDeviceNull::SetScissorRect(const RectInt& rect)
{
    m_Scissor = rect;
    m_ScissorEnabled = true;
}

void GfxDeviceNull::DisableLights(int firstUnusedLight)
{
    for (int i = std::max(firstUnusedLight, 0); i < kMaxSupportedVertexLights; ++i)
    {
        m_BuiltinParamValues.vectors[kBuiltinVectorLightColor0 + i] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        m_BuiltinParamValues.vectors[kBuiltinVectorLightPosition0 + i] = Vector4f(0.0f, 0.0f, 1.0f, 0.0f);
    }
}

void GfxDeviceNull::SetLight(int index, const LightRecord& light)
{
    if (index < 0 || index >= kMaxSupportedVertexLights)
        return;
    SetupLightValues(m_BuiltinParamValues, index, light);
}

void GfxDeviceNull::SetAmbient(const float color[4])
{
    m_BuiltinParamValues.vectors[kBuiltinVectorLightModelAmbient] = Vector4f(color[0], color[1], color[2], color[3]);
}

void GfxDeviceNull::InvalidateState()
{
    m_InvertCulling = false;
    m_ForceCullMode = -1;
    m_FogParams.mode = -1;
    for (float& channel : m_FogParams.color)
        channel = -1.0f;
    m_FogParams.start = -1.0f;
    m_FogParams.end = -1.0f;
    m_FogParams.density = -1.0f;
    m_Immediate = ImmediateAttributes();
}

void GfxDeviceNull::SetInvertProjectionMatrix(bool invert)
{
    if (invert == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = invert;
    m_BuiltinParamValues.vectors[kBuiltinVectorProjectionParams].x = invert ? -1.0f : 1.0f;
    Matrix4x4f& projection = m_BuiltinParamValues.matrices[kBuiltinMatrixProjection];
    projection.m_Data[5] = -projection.m_Data[5];
    projection.m_Data[13] = -projection.m_Data[13];
}

void GfxDeviceNull::SetWorldMatrixAndType(const Matrix4x4f& world, int transformType)
{
    SetWorldMatrix(world);
    SetNegativeScaleWinding((transformType & kTransformOddNegativeScale) != 0);
}

void GfxDeviceNull::SetLODFade(float fade)
{
    constexpr float kSteps = 16.0f;
    constexpr float kLastStep = 15.0f / 16.0f;
    const float step = std::floor(fade * kSteps);
    const float quantized = step > 15.0f ? kLastStep : step / kSteps;
    m_BuiltinParamValues.vectors[kBuiltinVectorLODFade] = Vector4f(fade, quantized, 0.0f, 0.0f);
}

void GfxDeviceNull::SetLightmapScaleOffset(const Vector4f& scaleOffset)
{
    m_BuiltinParamValues.vectors[kBuiltinVectorLightmapST] = scaleOffset;
    Matrix4x4f& matrix = m_BuiltinParamValues.matrices[kBuiltinMatrixLightmap];
    matrix.SetIdentity();
    matrix.m_Data[0] = scaleOffset.x;
    matrix.m_Data[5] = scaleOffset.y;
    matrix.m_Data[12] = scaleOffset.z;
    matrix.m_Data[13] = scaleOffset.w;
}

void GfxDeviceNull::DestroyGpuProgram(GpuProgram* program)
{
    if (program != nullptr)
        LabelDeleteObject(program, kMemGfxDeviceId);
}

void GfxDeviceNull::AddBatchingStats(int primitives, int vertices, int objects)
{
    GfxDeviceStats::Counters& counters = m_Stats.counters.staticBatches;
    counters.calls += 1;
    counters.objects += objects;
    counters.primitives += primitives;
    counters.vertices += vertices;
}

void GfxDeviceNull::AddDrawCallStats(int primitives, int vertices, int objects)
{
    GfxDeviceStats::Counters& counters = m_Stats.counters.dynamicBatches;
    counters.calls += 1;
    counters.objects += objects;
    counters.primitives += primitives;
    counters.vertices += vertices;
}

bool GfxDeviceNull::SupportsRenderTextureSize(int width, int height) const
{
    const int maximum = GetDeviceCaps().maxRenderTextureSize;
    return width <= maximum && height <= maximum;
}

void GfxDeviceNull::SetRenderTargets(const RenderTargetSetup& setup)
{
    m_ActiveColor = setup.colorCount > 0 ? setup.color[0] : nullptr;
    m_ActiveDepth = setup.depth;
    m_ActiveCubeFace = setup.cubeFace;
}

RenderSurfaceBase* GfxDeviceNull::GetActiveRenderColorSurface(int index) const
{
    return index == 0 ? m_ActiveColor : nullptr;
}

RenderSurfaceBase* GfxDeviceNull::CreatePlaceholderSurface(RenderSurfaceBase* existing, bool color,
                                                           const RenderSurfaceDesc& desc)
{
    RenderSurfaceBase* surface = existing != nullptr ? existing : NewRenderSurface();
    ResetToPlaceholderSurface(*surface, color, desc);
    return surface;
}

void GfxDeviceNull::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    ForgetSurface(surface);
    DeleteRenderSurface(surface);
    surface = nullptr;
}

void GfxDeviceNull::RegisterNativeTexture(TextureID texture, intptr_t nativeHandle)
{
    TextureIdMapSet(texture, nativeHandle);
}

void GfxDeviceNull::UnregisterNativeTexture(TextureID texture) { TextureIdMapRemove(texture); }

uint32_t GfxDeviceNull::GetNativeTextureID(TextureID texture)
{
    return static_cast<uint32_t>(TextureIdMapFind(texture));
}

void GfxDeviceNull::SetGlobalDepthBias(float bias, float slopeBias)
{
    m_GlobalDepthBias = bias;
    m_GlobalSlopeDepthBias = slopeBias;
}

void GfxDeviceNull::IssuePluginEvent(int eventID)
{
    if (!IsGfxDevice())
        return;
    GfxDevice* device = GetRealGfxDevice();
    for (int i = 0; i < GetNativePluginCount(); ++i)
    {
        const NativePluginRecord& plugin = GetNativePlugin(i);
        if (plugin.renderEvent == nullptr)
            continue;
        device->BeginPluginEvent();
        plugin.renderEvent(eventID);
        device->EndPluginEvent();
    }
}

void GfxDeviceNull::NotifyVRDeviceA(int value)
{
    if (IVRDevice* vr = GetIVRDevice())
        vr->NotifyA(value);
}

void GfxDeviceNull::NotifyVRDeviceB(int value)
{
    if (IVRDevice* vr = GetIVRDevice())
        vr->NotifyB(value);
}

void GfxDeviceNull::NotifyVRDeviceC(int value)
{
    if (IVRDevice* vr = GetIVRDevice())
        vr->NotifyC(value);
}

void GfxDeviceNull::CreateComputeConstantBuffers(int count, const int*, ComputeConstantBufferHandle* buffers)
{
    for (int i = 0; i < count; ++i)
        buffers[i] = nullptr;
}

void GfxDeviceNull::ReleaseSharedMeshData(ThreadSharedObject* sharedData)
{
    if (sharedData != nullptr)
        sharedData->Release();
}
