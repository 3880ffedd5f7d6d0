// GfxDeviceClient: render targets, frames and presents (the main thread runs
// at most one present ahead of the worker), CPU fences, the hand-over of the
// real device to the main thread and back, device loss and statistics.
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

// Steers the frame cycle from the main thread: most calls go through Dispatch, which pairs a
// direct call on the real device with a command for the worker's stream. m_Serializing tells which
// of the two modes is in force, and acquiring or releasing thread ownership flips it. A streamed
// present leaves m_PresentPending set for the next BeginFrame to wait on; fences and replies are
// further points where the main thread meets the worker.
void GfxDeviceClient::SetRenderTargets(const RenderTargetSetup& setup)
{
    // A back buffer's colour surface may stand with any depth surface.
    const RenderSurfaceBase* color = setup.colorCount > 0 ? setup.color[0] : nullptr;
    const RenderSurfaceBase* depth = setup.depth;
    // Just colour surface 0 is compared, and a mismatch is logged without stopping the call: the
    // setup is still dispatched.
    if (color != nullptr && color->backBuffer == 0 && depth != nullptr &&
        (color->width != depth->width || color->height != depth->height))
        LogError("Dimensions of color surface does not match dimensions of depth surface");
    Dispatch(
        GfxCommand::SetRenderTargets, [&](GfxDevice& device) { device.SetRenderTargets(setup); },
        [&](GfxCommandWriter& writer) { writer.Value(setup, 8); });
}

void GfxDeviceClient::BeginFrame()
{
    if (m_Serializing && m_PresentPending)
    {
        m_Worker->WaitForPresent();
        m_PresentPending = false;
    }
    m_InsideFrame = true;
    Dispatch(
        GfxCommand::BeginFrame, [](GfxDevice& device) { device.BeginFrame(); }, [](GfxCommandWriter&) {});
}

void GfxDeviceClient::EndFrame()
{
    if (!m_InsideFrame)
        return;
    m_InsideFrame = false;
    Dispatch(
        GfxCommand::EndFrame, [](GfxDevice& device) { device.EndFrame(); }, [](GfxCommandWriter&) {});
}

void GfxDeviceClient::PresentFrame()
{
    ++m_PresentCount;
    Dispatch(
        GfxCommand::PresentFrame, [](GfxDevice& device) { device.PresentFrame(); },
        [&](GfxCommandWriter& writer) {
            // Only the first present after a frame began is waited for.
            GfxPresentRecord present{static_cast<uint8_t>(m_PresentPending ? 0 : 1), {}, m_PresentCount};
            // Set after the record is built, since the record reads the old value: two presents
            // after one BeginFrame carry 1 and then 0, which matches the single wait in the next
            // BeginFrame.
            m_PresentPending = true;
            writer.Value(present);
        });
}

void GfxDeviceClient::FinishRendering()
{
    Dispatch(
        GfxCommand::FinishRendering, [](GfxDevice& device) { device.FinishRendering(); }, [](GfxCommandWriter&) {});
    if (m_Serializing && CanWrite())
        m_Worker->WaitForReply();
}

int GfxDeviceClient::InsertCPUFence()
{
    if (!m_Serializing)
        return 0;
    Dispatch(
        GfxCommand::InsertCPUFence, [](GfxDevice&) {}, [](GfxCommandWriter&) {});
    return ++m_CPUFence;
}

int GfxDeviceClient::GetNextCPUFence() { return m_Serializing ? m_CPUFence + 1 : 0; }

void GfxDeviceClient::WaitOnCPUFence(int fence)
{
    if (!m_Serializing || m_Worker == nullptr)
        return;
    // The difference is positive for a fence not yet inserted: with m_CPUFence at 5, fence 6 gives
    // 1 and is refused, while 5 goes on to the worker.
    if (fence - m_CPUFence > 0)
    {
        LogError("CPU fence is invalid or very old!");
        return;
    }
    m_Worker->WaitOnCPUFence(fence);
}

// Calls nest through m_OwnershipDepth, and just the outermost one moves the device. The worker has
// to reply before the real device is taken here, and m_Serializing turns off after that, so that
// later calls go direct.
void GfxDeviceClient::AcquireThreadOwnership()
{
    if (!m_Threaded || m_RealDevice == nullptr || ++m_OwnershipDepth != 1)
        return;
    if (CanWrite())
    {
        m_Writer.Command(GfxCommand::AcquireThreadOwnership);
        m_Writer.Submit();
        m_Worker->WaitForReply();
    }
    m_RealDevice->AcquireThreadOwnership();
    SetRenderThreadToCurrent();
    m_Serializing = false;
    SendBuiltinValues();
}

void GfxDeviceClient::ReleaseThreadOwnership()
{
    // After two acquires the first release goes from 2 to 1 and returns; the second reaches 0 and
    // hands the device back. A release at 0 returns without going negative.
    if (!m_Threaded || m_RealDevice == nullptr || m_OwnershipDepth == 0 || --m_OwnershipDepth != 0)
        return;
    // This thread lets go before the worker is told to take over, so the two do not own the device
    // together.
    m_RealDevice->ReleaseThreadOwnership();
    m_Serializing = true;
    // What the main thread wrote into the real device's values is the
    // worker's starting point now.
    m_SentBuiltins = m_BuiltinParamValues;
    m_BuiltinsSent = false;
    if (CanWrite())
    {
        m_Writer.Command(GfxCommand::ReleaseThreadOwnership);
        m_Writer.Submit();
        m_Worker->WaitForReply();
    }
}

bool GfxDeviceClient::IsValidState()
{
    if (m_Worker != nullptr && m_Worker->IsBroken())
        return false;
    return Forward([](GfxDevice& device) { return device.IsValidState(); });
}

bool GfxDeviceClient::HandleInvalidState()
{
    if (m_Worker != nullptr && m_Worker->IsBroken())
        return false;
    return Forward([](GfxDevice& device) { return device.HandleInvalidState(); });
}

void GfxDeviceClient::BeginFrameStats()
{
    GfxDeviceNull::BeginFrameStats();
    Dispatch(
        GfxCommand::BeginFrameStats, [](GfxDevice& device) { device.BeginFrameStats(); }, [](GfxCommandWriter&) {});
}

void GfxDeviceClient::EndFrameStats()
{
    GfxDeviceNull::EndFrameStats();
    Dispatch(
        GfxCommand::EndFrameStats, [](GfxDevice& device) { device.EndFrameStats(); }, [](GfxCommandWriter&) {});
}

void GfxDeviceClient::SynchronizeStats()
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
        {
            m_RealDevice->SynchronizeStats();
            m_Stats = m_RealDevice->GetFrameStats();
        }
        return;
    }
    Dispatch(
        GfxCommand::SynchronizeStats, [](GfxDevice&) {}, [](GfxCommandWriter&) {});
    // The command just written is not waited for in this method; m_Stats takes what the worker
    // holds as its last frame's numbers.
    if (m_Worker != nullptr)
        m_Worker->GetLastFrameStats(m_Stats);
}
