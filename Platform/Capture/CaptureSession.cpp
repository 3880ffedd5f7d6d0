/*
 * Moves frames from a device to a handler on the main queue through a worker thread that lives
 * from startRunning to stopRunning. Worker and queued callbacks meet in the Shared block. Each
 * start and stop advances its run counter, and a callback compares that with the value its worker
 * saw to tell whether its frame is still wanted.
 */
#include "Platform/Capture/CaptureSession.h"

#include <mutex>

#include "Platform/Host/HostMainQueue.h"

namespace
{
// How long the worker waits for a frame before it looks for a stop again.
constexpr int kFrameWaitMilliseconds = 20;
// The size of the highest quality when the device names none.
constexpr uint32_t kFallbackCaptureWidth = 640;
constexpr uint32_t kFallbackCaptureHeight = 480;
}  // namespace

// What the worker and the main thread share: the handler, the run a posted
// frame belongs to, and whether a frame waits on the main queue.
struct CaptureSession::Shared
{
    std::mutex mutex;
    FrameHandler handler;
    uint64_t run = 0;
    std::atomic<bool> framePending{false};
};

CaptureSession::CaptureSession(std::shared_ptr<AVCaptureDevice> device)
    : m_Device(std::move(device)), m_Shared(std::make_shared<Shared>())
{
}

CaptureSession::~CaptureSession() { stopRunning(); }

bool CaptureSession::canSetSessionPreset(uint32_t width, uint32_t height) const
{
    return (width == 0 && height == 0) || m_Device->supportsSize(width, height);
}

void CaptureSession::setSessionPreset(uint32_t width, uint32_t height)
{
    m_PresetWidth = width;
    m_PresetHeight = height;
}

// A preset with a 0 side falls through to the device's active format, and a format with a 0 side
// to 640 x 480.
void CaptureSession::presetSize(uint32_t& width, uint32_t& height) const
{
    width = m_PresetWidth;
    height = m_PresetHeight;
    if (width != 0 && height != 0)
        return;
    CaptureFormat format;
    if (m_Device->activeFormat(format) && format.width != 0 && format.height != 0)
    {
        width = format.width;
        height = format.height;
        return;
    }
    width = kFallbackCaptureWidth;
    height = kFallbackCaptureHeight;
}

void CaptureSession::setFrameHandler(FrameHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Shared->mutex);
    m_Shared->handler = std::move(handler);
}

bool CaptureSession::startRunning()
{
    if (m_Running)
        return true;
    uint32_t width = 0;
    uint32_t height = 0;
    presetSize(width, height);
    const double deviceDuration = m_Device->activeVideoMinFrameDuration();
    // The device's own minimum duration wins when set: 1/60 on the device and 1/15 on the output
    // stream at 1/60.
    const double frameDuration = deviceDuration > 0.0 ? deviceDuration : m_OutputMinFrameDuration;
    if (!m_Device->startStreaming(width, height, frameDuration))
        return false;
    {
        std::lock_guard<std::mutex> lock(m_Shared->mutex);
        ++m_Shared->run;
    }
    // A frame dropped by the run check leaves the flag set, which with late frames discarded would
    // block every frame of the new run.
    m_Shared->framePending = false;
    m_StopRequested = false;
    m_Running = true;
    m_Worker = std::thread([this] { ReadFrames(); });
    return true;
}

void CaptureSession::stopRunning()
{
    if (!m_Running)
        return;
    m_StopRequested = true;
    // The worker must have left readFrame before the device stops streaming; it sees the request
    // once its current read returns.
    m_Worker.join();
    m_Device->stopStreaming();
    {
        // Frames of this run still on the main queue are dropped when they arrive.
        std::lock_guard<std::mutex> lock(m_Shared->mutex);
        ++m_Shared->run;
    }
    m_Running = false;
}

void CaptureSession::ReadFrames()
{
    uint64_t run = 0;
    {
        std::lock_guard<std::mutex> lock(m_Shared->mutex);
        run = m_Shared->run;
    }
    // Queued callbacks hold a weak reference and not the session, so one that outlives the session
    // finds nothing and returns.
    const std::weak_ptr<Shared> weakShared = m_Shared;
    while (!m_StopRequested)
    {
        auto frame = std::make_shared<CaptureFrame>();
        if (!m_Device->readFrame(*frame, kFrameWaitMilliseconds))
            continue;
        if (m_DiscardLate && m_Shared->framePending.exchange(true))
            continue;
        m_Shared->framePending = true;
        PostToMainQueue([weakShared, run, frame] {
            const std::shared_ptr<Shared> shared = weakShared.lock();
            if (shared == nullptr)
                return;
            FrameHandler handler;
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                if (shared->run != run)
                    return;
                // Copied so that the handler runs outside the lock and may itself call
                // setFrameHandler, which takes the same mutex.
                handler = shared->handler;
            }
            // Cleared before the handler runs, so the worker may queue the next frame while this
            // one is handled.
            shared->framePending = false;
            if (handler)
                handler(*frame);
        });
    }
}
