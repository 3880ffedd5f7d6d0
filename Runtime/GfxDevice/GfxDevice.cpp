// The state every device keeps: construction, destruction and the helpers
// that need no device operation.
#include "Runtime/GfxDevice/GfxDevice.h"

#include <atomic>
#include <chrono>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDeviceSkinJobs.h"
#include "Runtime/GfxDevice/ImmediateModeData.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/ThreadSharedObject.h"

namespace
{
// Atomic, so devices constructed on different threads still get different serials.
std::atomic<uint32_t> s_DeviceSerials{0};
}  // namespace

GfxDevice::GfxDevice()
{
    // fetch_add answers the old value, so the first device gets serial 1.
    m_DeviceSerial = s_DeviceSerials.fetch_add(1) + 1;
    InitBuiltinShaderValues(m_BuiltinParamValues);
    // Every entry starts at the shared unbound set, so none is null before a program is bound.
    for (const BuiltinMatrixParamIndex*& indices : m_BuiltinParamIndices)
        indices = m_UnboundBuiltinParams;
    // The immediate data receives the device while its base constructor still runs, when overrides
    // of the implementations are not yet in effect.
    m_ImmediateData = LabelNewObject<ImmediateModeData>(kMemGfxDeviceId, *this);
}

GfxDevice::~GfxDevice()
{
    // Implementations release their scratch buffers first (the device
    // operations are gone here); what is left owns no device storage.
    ReleaseScratchBuffers();
    DestroySkinJobPool(m_SkinJobs);
}

void GfxDevice::RefuseRecording() { LogError("GfxDevice does not support recording"); }

void GfxDevice::ForgetSurface(const RenderSurfaceBase* surface)
{
    // Works on the addresses of the members so that a match can be cleared in place. The loop goes
    // on after a match because one surface may be held in several of them.
    for (RenderSurfaceBase** held : {&m_BackBufferColor, &m_BackBufferDepth, &m_ActiveColor, &m_ActiveDepth})
        if (*held == surface)
            *held = nullptr;
}

TextureID GfxDevice::GetDefaultTexture(int dimension) const
{
    // Dimensions outside the table answer 0, and SetDefaultTexture ignores them.
    return dimension >= 0 && dimension < kDefaultTextureDimensions ? m_DefaultTextures[dimension] : 0;
}

void GfxDevice::SetDefaultTexture(int dimension, TextureID texture)
{
    if (dimension >= 0 && dimension < kDefaultTextureDimensions)
        m_DefaultTextures[dimension] = texture;
}

void GfxDevice::SetFrustumPlanes(const Vector4f planes[kDeviceFrustumPlaneCount])
{
    for (int i = 0; i < kDeviceFrustumPlaneCount; ++i)
        m_FrustumPlanes[i] = planes[i];
}

void GfxDevice::RestartFrameTiming()
{
    // The steady clock does not jump with changes of the system time; its values serve only for
    // measuring differences.
    m_FrameTimingStart = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void GfxDevice::CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool usesOpenGLDepthRange, bool invertY)
{
    // The matrix is left wholly unchanged here, so invertY has no effect with the OpenGL depth
    // range.
    if (usesOpenGLDepthRange)
        return;
    if (invertY)
    {
        // Elements are stored column by column, so index 4 * column + 1 walks the second row,
        // which yields clip y.
        for (int column = 0; column < 4; ++column)
            matrix.m_Data[4 * column + 1] = -matrix.m_Data[4 * column + 1];
    }
    for (int column = 0; column < 4; ++column)
    {
        float* data = matrix.m_Data + 4 * column;
        // Maps clip depth from -w..w to 0..w: z = -w gives 0, z = 0 gives half of w and z = w
        // stays w.
        data[2] = 0.5f * data[2] + 0.5f * data[3];
    }
}

// Only stores the current value, as the colour and texture coordinate setters do; nothing is drawn
// here.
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
    // Units other than 0 to 3 are ignored, which keeps the write inside the array.
    if (unit < 0 || unit >= 4)
        return;
    m_Immediate.texCoords[unit][0] = x;
    m_Immediate.texCoords[unit][1] = y;
    m_Immediate.texCoords[unit][2] = z;
}

void GfxDevice::ReleaseSharedTextureData(ThreadSharedObject* sharedData)
{
    if (sharedData != nullptr)
        sharedData->Release();
}
