// GfxDeviceClient: creation in its modes, the real device attached, the
// built-in values handed to it, and destruction in order.
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

#include <cstring>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/GfxDevice/threaded/ThreadedDynamicVBO.h"
#include "Runtime/Memory/LabelAllocation.h"

// Builds the device the engine will call and ties its lifetime to the worker behind it. Creation
// makes the client, lets its worker start the real device, then has SetRealDevice copy that
// device's properties, built-in values and statistics into the client. From then on
// SendBuiltinValues brings the real device's built-in values up to date, by a direct copy or by a
// command. The destructor runs the other way round: scratch buffers, Quit, then the worker.
GfxDevice* CreateGfxDeviceClient(int renderer, uint32_t flags, GfxRealDeviceFactory factory)
{
    if ((flags & kGfxClientNone) != 0)
        return factory != nullptr ? factory(renderer) : nullptr;
    PrintConsole("GfxDevice: creating device client; threaded=%i\n", static_cast<int>(flags & kGfxClientThreaded));
    const bool threaded = (flags & kGfxClientThreaded) != 0;
    const bool noRealDevice = (flags & kGfxClientNoRealDevice) != 0;
    auto* client = LabelNewObject<GfxDeviceClient>(kMemGfxDeviceId, threaded, noRealDevice);
    if (noRealDevice)
        return client;
    // The thread starts when the threaded bit is set and the no-thread bit is not: flags 1 give
    // true, while flags 17 (1 + 16) stay 17 under the mask and give false.
    const bool startThread = (flags & (kGfxClientThreaded | kGfxClientNoThread)) == kGfxClientThreaded;
    GfxDevice* real = factory != nullptr ? client->GetWorker()->Startup(factory, renderer, startThread) : nullptr;
    if (real == nullptr)
    {
        // No real device was attached, so the destructor writes no Quit and waits for no reply; it
        // still deletes the worker.
        LabelDeleteObject(client, kMemGfxDeviceId);
        return nullptr;
    }
    client->SetRealDevice(real);
    return client;
}

GfxDeviceClient::GfxDeviceClient(bool threaded, bool noRealDevice)
    : m_Threaded(threaded), m_Serializing(threaded), m_Writer(m_Stream)
{
    m_IsRecordingClient = true;
    if (threaded)
        m_Stream.Create(CommandStreamBuffer::kModeThreaded, kGfxMainStreamSize);
    m_DeviceProjection.SetIdentity();
    if (!noRealDevice)
        m_Worker = LabelNewObject<GfxDeviceWorker>(kMemGfxDeviceId, m_Stream);
    SetRealDevice(nullptr);
}

GfxDeviceClient::~GfxDeviceClient()
{
    // The scratch buffers are this client's objects: they go while its delete
    // operations are still reachable.
    ReleaseScratchBuffers();
    // Pass-through has no stream to end, and without a real device or with a broken worker there
    // is nobody to wait for.
    if (m_Serializing && m_RealDevice != nullptr && CanWrite())
    {
        m_Writer.Command(GfxCommand::Quit);
        m_Writer.Submit();
        m_Worker->WaitForReply();
    }
    m_Declarations.clear();
    if (m_Worker != nullptr)
        LabelDeleteObject(m_Worker, kMemGfxDeviceId);
}

void GfxDeviceClient::SetRealDevice(GfxDevice* device)
{
    m_RealDevice = device;
    if (device == nullptr)
    {
        m_Renderer = kGfxRendererUnset;
        m_UsesOpenGLDepthRange = true;
        m_UsesHalfPixelOffset = false;
        m_DeviceIntOption = 1;
        return;
    }
    m_Renderer = device->GetRenderer();
    m_UsesOpenGLDepthRange = device->UsesOpenGLDepthRange();
    m_UsesHalfPixelOffset = device->UsesHalfPixelOffset();
    m_UsesTopLeftRenderTargets = device->UsesTopLeftRenderTargets();
    m_DeviceIntOption = device->GetDeviceIntOption();
    m_Initialized = device->IsInitialized();
    // The real device starts its built-in values its own way; the engine
    // writes to this copy from now on.
    m_BuiltinParamValues = device->GetBuiltinParamValues();
    // The real device already holds these values, so the first SendBuiltinValues writes nothing
    // unless the engine has changed them.
    m_SentBuiltins = m_BuiltinParamValues;
    m_BuiltinsSent = true;
    m_Stats = device->GetFrameStats();
    PullBaseState();
}

void GfxDeviceClient::SendBuiltinValues()
{
    if (m_RealDevice == nullptr)
        return;
    if (!m_Serializing)
    {
        BuiltinShaderValues& real = m_RealDevice->GetBuiltinParamValues();
        if (std::memcmp(&real, &m_BuiltinParamValues, sizeof(BuiltinShaderValues)) != 0)
            std::memcpy(static_cast<void*>(&real), &m_BuiltinParamValues, sizeof(BuiltinShaderValues));
        return;
    }
    if (m_BuiltinsSent && std::memcmp(&m_SentBuiltins, &m_BuiltinParamValues, sizeof(BuiltinShaderValues)) == 0)
        return;
    if (!CanWrite())
        return;
    // The copy is updated before the write because it is also the source of the data block, so the
    // comparison base and the sent bytes are the same.
    m_SentBuiltins = m_BuiltinParamValues;
    m_BuiltinsSent = true;
    m_Writer.Command(GfxCommand::SetBuiltinValues);
    m_Writer.DataBlock(&m_SentBuiltins, sizeof(BuiltinShaderValues));
    m_Writer.Submit();
}

void GfxDeviceClient::PullBaseState()
{
    m_BackBufferColor = m_RealDevice->GetBackBufferColorSurface();
    m_BackBufferDepth = m_RealDevice->GetBackBufferDepthSurface();
}

void GfxDeviceClient::ReleaseSharedTextureData(ThreadSharedObject* sharedData)
{
    Forward([&](GfxDevice& device) { device.ReleaseSharedTextureData(sharedData); });
}

DynamicVBO* GfxDeviceClient::CreateDynamicVBO() { return LabelNewObject<ThreadedDynamicVBO>(kMemGfxDeviceId, *this); }
