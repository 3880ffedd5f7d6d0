// The base bodies of the device interface.
#include "Runtime/GfxDevice/GfxDevice.h"

#include <chrono>
#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ImmediateModeData.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Interfaces/NativePluginRegistry.h"

GfxDevice::GfxDevice()
{
    InitBuiltinShaderValues(m_BuiltinParamValues);
    for (const BuiltinMatrixParamIndex*& indices : m_BuiltinParamIndices)
        indices = m_UnboundBuiltinParams;
    m_ImmediateData = LabelNewObject<ImmediateModeData>(kMemGfxDeviceId, *this);
}

GfxDevice::~GfxDevice()
{
    CompleteAllVertexBufferJobs();
    // Implementations release their scratch buffers first; what is left here
    // owns no device storage.
    ReleaseScratchBuffers();
}

void GfxDevice::InvalidateState()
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

void GfxDevice::SetInvertProjectionMatrix(bool invert)
{
    if (invert == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = invert;
    m_BuiltinParamValues.vectors[kBuiltinVectorProjectionParams].x = invert ? -1.0f : 1.0f;
    Matrix4x4f& projection = m_BuiltinParamValues.matrices[kBuiltinMatrixProjection];
    projection.m_Data[5] = -projection.m_Data[5];
    projection.m_Data[13] = -projection.m_Data[13];
}

void GfxDevice::RefuseRecording() { LogError("GfxDevice does not support recording"); }

void GfxDevice::RecordSetBlendState(const DeviceBlendState*, int, const void*, const void*) { RefuseRecording(); }

void GfxDevice::RecordSetMaterial(const int[4], int, const void*, const void*) { RefuseRecording(); }

void GfxDevice::RecordSetColor(int, const void*, const void*) { RefuseRecording(); }

void GfxDevice::RecordEnableFog(int, const void*, const void*, const void*) { RefuseRecording(); }

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& world, int transformType)
{
    SetWorldMatrix(world);
    SetNegativeScaleWinding((transformType & kTransformOddNegativeScale) != 0);
}

void GfxDevice::SetLODFade(float fade)
{
    constexpr float kSteps = 16.0f;
    constexpr float kLastStep = 15.0f / 16.0f;
    const float step = std::floor(fade * kSteps);
    const float quantized = step > 15.0f ? kLastStep : step / kSteps;
    m_BuiltinParamValues.vectors[kBuiltinVectorLODFade] = Vector4f(fade, quantized, 0.0f, 0.0f);
}

void GfxDevice::SetLightmapScaleOffset(const Vector4f& scaleOffset)
{
    m_BuiltinParamValues.vectors[kBuiltinVectorLightmapST] = scaleOffset;
    Matrix4x4f& matrix = m_BuiltinParamValues.matrices[kBuiltinMatrixLightmap];
    matrix.SetIdentity();
    matrix.m_Data[0] = scaleOffset.x;
    matrix.m_Data[5] = scaleOffset.y;
    matrix.m_Data[12] = scaleOffset.z;
    matrix.m_Data[13] = scaleOffset.w;
}

void GfxDevice::DestroyGpuProgram(GpuProgram* program)
{
    if (program != nullptr)
        LabelDeleteObject(program, kMemGfxDeviceId);
}

void GfxDevice::AddBatchingStats(int primitives, int vertices, int objects)
{
    GfxDeviceStats::Counters& counters = m_Stats.counters.staticBatches;
    counters.calls += 1;
    counters.objects += objects;
    counters.primitives += primitives;
    counters.vertices += vertices;
}

void GfxDevice::AddDrawCallStats(int primitives, int vertices, int objects)
{
    GfxDeviceStats::Counters& counters = m_Stats.counters.dynamicBatches;
    counters.calls += 1;
    counters.objects += objects;
    counters.primitives += primitives;
    counters.vertices += vertices;
}

bool GfxDevice::SupportsRenderTextureSize(int width, int height) const
{
    const int maximum = GetDeviceCaps().maxRenderTextureSize;
    return width <= maximum && height <= maximum;
}

void GfxDevice::SetRenderTargets(const RenderTargetSetup& setup)
{
    m_ActiveColor = setup.colorCount > 0 ? setup.color[0] : nullptr;
    m_ActiveDepth = setup.depth;
    m_ActiveCubeFace = setup.cubeFace;
}

RenderSurfaceBase* GfxDevice::GetActiveRenderColorSurface(int index) const
{
    return index == 0 ? m_ActiveColor : nullptr;
}

RenderSurfaceBase* GfxDevice::CreatePlaceholderSurface(RenderSurfaceBase* existing, bool color,
                                                       const RenderSurfaceDesc& desc)
{
    RenderSurfaceBase* surface = existing != nullptr ? existing : NewRenderSurface();
    ResetToPlaceholderSurface(*surface, color, desc);
    return surface;
}

void GfxDevice::ForgetSurface(const RenderSurfaceBase* surface)
{
    for (RenderSurfaceBase** held : {&m_BackBufferColor, &m_BackBufferDepth, &m_ActiveColor, &m_ActiveDepth})
        if (*held == surface)
            *held = nullptr;
}

void GfxDevice::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    ForgetSurface(surface);
    DeleteRenderSurface(surface);
    surface = nullptr;
}

void GfxDevice::RestartFrameTiming()
{
    m_FrameTimingStart = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void GfxDevice::RegisterNativeTexture(TextureID texture, intptr_t nativeHandle)
{
    TextureIdMapSet(texture, nativeHandle);
}

void GfxDevice::UnregisterNativeTexture(TextureID texture) { TextureIdMapRemove(texture); }

uint32_t GfxDevice::GetNativeTextureID(TextureID texture)
{
    return static_cast<uint32_t>(TextureIdMapFind(texture));
}

void GfxDevice::SetGlobalDepthBias(float bias, float slopeBias)
{
    m_GlobalDepthBias = bias;
    m_GlobalSlopeDepthBias = slopeBias;
}

void GfxDevice::CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool usesOpenGLDepthRange, bool invertY)
{
    if (usesOpenGLDepthRange)
        return;
    if (invertY)
    {
        for (int column = 0; column < 4; ++column)
            matrix.m_Data[4 * column + 1] = -matrix.m_Data[4 * column + 1];
    }
    for (int column = 0; column < 4; ++column)
    {
        float* data = matrix.m_Data + 4 * column;
        data[2] = 0.5f * data[2] + 0.5f * data[3];
    }
}

void GfxDevice::IssuePluginEvent(int eventID)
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

void GfxDevice::NotifyVRDeviceA(int value)
{
    if (IVRDevice* vr = GetIVRDevice())
        vr->NotifyA(value);
}

void GfxDevice::NotifyVRDeviceB(int value)
{
    if (IVRDevice* vr = GetIVRDevice())
        vr->NotifyB(value);
}

void GfxDevice::NotifyVRDeviceC(int value)
{
    if (IVRDevice* vr = GetIVRDevice())
        vr->NotifyC(value);
}

void GfxDevice::ImmediateNormal(float x, float y, float z)
{
    m_Immediate.normal[0] = x;
    m_Immediate.normal[1] = y;
    m_Immediate.normal[2] = z;
}

void GfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    m_Immediate.color[0] = r;
    m_Immediate.color[1] = g;
    m_Immediate.color[2] = b;
    m_Immediate.color[3] = a;
}

void GfxDevice::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit >= 4)
        return;
    m_Immediate.texCoords[unit][0] = x;
    m_Immediate.texCoords[unit][1] = y;
    m_Immediate.texCoords[unit][2] = z;
}
