// GfxDeviceWorker: start-up, the replay loop, the semaphores the client waits
// on, and shutdown.
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/threaded/GfxCommandStream.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Threading/Thread.h"

GfxDeviceWorker::GfxDeviceWorker(CommandStreamBuffer& mainStream) : m_MainStream(mainStream) {}

GfxDeviceWorker::~GfxDeviceWorker()
{
    if (m_Thread != nullptr)
    {
        m_Thread->WaitForExit(Thread::kWaitForExitSignalQuit);
        LabelDeleteObject(m_Thread, kMemGfxThreadId);
        m_Thread = nullptr;
        // The device goes on the thread that destroys it.
        if (m_RealDevice != nullptr && !IsBroken())
            m_RealDevice->AcquireThreadOwnership();
    }
    if (m_RealDevice != nullptr)
    {
        SetRenderThreadToCurrent();
        DestroyRealGfxDevice();
        m_RealDevice = nullptr;
    }
}

GfxDevice* GfxDeviceWorker::Startup(GfxRealDeviceFactory factory, int renderer, bool threaded)
{
    MOXEL_ASSERT(m_RealDevice == nullptr && factory != nullptr);
    m_RealDevice = factory(renderer);
    if (m_RealDevice == nullptr)
        return nullptr;
    SetRealGfxDevice(m_RealDevice);
    if (threaded)
    {
        m_Thread = LabelNewObject<Thread>(kMemGfxThreadId);
        m_Thread->SetName(kThreadName);
        m_RealDevice->ReleaseThreadOwnership();
        m_Thread->Run(&GfxDeviceWorker::ThreadEntry, this);
        m_Thread->SetPriority(Thread::kNormalPriority);
        // Until the thread holds the device, the calling thread would still
        // count as the render thread and reach a device it no longer owns.
        m_ReplyDone.WaitForSignal();
    }
    return m_RealDevice;
}

void* GfxDeviceWorker::ThreadEntry(void* worker)
{
    auto* self = static_cast<GfxDeviceWorker*>(worker);
    self->m_RealDevice->AcquireThreadOwnership();
    SetRenderThreadToCurrent();
    self->Reply();
    self->Run();
    // The thread ends without the context, so the destroying thread can take it.
    if (!self->IsBroken())
        self->m_RealDevice->ReleaseThreadOwnership();
    return nullptr;
}

void GfxDeviceWorker::Run()
{
    while (!m_Quit && RunCommand(m_MainStream))
    {}
}

bool GfxDeviceWorker::RunCommand(CommandStreamBuffer& stream)
{
    GfxCommandReader reader(stream);
    const uint32_t command = reader.Value<uint32_t>();
    switch (static_cast<GfxCommand>(command))
    {
#define MOXEL_GFX_COMMAND_CASE(name, id)                                                                               \
    case GfxCommand::name:                                                                                             \
        Handle##name(reader);                                                                                          \
        break;
        MOXEL_GFX_COMMANDS(MOXEL_GFX_COMMAND_CASE)
#undef MOXEL_GFX_COMMAND_CASE
        default:
            ReportUnhandledCommand(command, m_LastCommand);
            return false;
    }
    reader.Release();
    m_LastCommand = command;
    return true;
}

// The payload of an unknown command has no known length, so nothing after
// it can be read as commands: the worker stops, and every waiting client
// call is let go.
void GfxDeviceWorker::ReportUnhandledCommand(uint32_t command, uint32_t lastCommand)
{
    LogError(FormatString("Gfx command not handled: %d (Last command: %d)", static_cast<int>(command),
                          static_cast<int>(lastCommand))
                 .c_str());
    m_Broken.store(true, std::memory_order_release);
    m_ReplyDone.Signal();
    m_PresentDone.Signal();
    m_FencePassed.Signal();
}

void GfxDeviceWorker::Reply() { m_ReplyDone.Signal(); }

void GfxDeviceWorker::WaitForReply()
{
    if (!IsBroken())
        m_ReplyDone.WaitForSignal();
}

void GfxDeviceWorker::WaitForPresent()
{
    if (!IsBroken())
        m_PresentDone.WaitForSignal();
}

void GfxDeviceWorker::WaitOnCPUFence(int fence)
{
    while (!IsBroken() && fence - GetFencesPassed() > 0)
        m_FencePassed.WaitForSignal();
}

void GfxDeviceWorker::GetLastFrameStats(GfxDeviceStats& destination)
{
    std::lock_guard<std::mutex> lock(m_StatsMutex);
    destination = m_Stats;
}
