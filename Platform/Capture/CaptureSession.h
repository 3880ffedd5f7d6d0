// CaptureSession: one device streaming at a preset size. While it runs, a
// worker thread reads frames from the device and hands each to the main
// queue, where the frame handler gets it. With late frames discarded, a
// frame that arrives while the previous one still waits for the main
// thread is dropped. Frames read before a stop never reach the handler
// after it. Start, stop and the setters belong to the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "Platform/Capture/AVCaptureDevice.h"

class CaptureSession
{
public:
    using FrameHandler = std::function<void(const CaptureFrame& frame)>;

    explicit CaptureSession(std::shared_ptr<AVCaptureDevice> device);
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    AVCaptureDevice& device() const { return *m_Device; }
    bool canSetSessionPreset(uint32_t width, uint32_t height) const;
    // 0 x 0: the highest quality, the device's own size.
    void setSessionPreset(uint32_t width, uint32_t height);
    void presetSize(uint32_t& width, uint32_t& height) const;
    // Seconds; 0 leaves the pace to the device's configuration.
    void setOutputMinFrameDuration(double seconds) { m_OutputMinFrameDuration = seconds; }
    double outputMinFrameDuration() const { return m_OutputMinFrameDuration; }
    void setAlwaysDiscardsLateVideoFrames(bool discard) { m_DiscardLate = discard; }
    bool alwaysDiscardsLateVideoFrames() const { return m_DiscardLate; }
    void setFrameHandler(FrameHandler handler);

    // False when the device cannot stream the preset.
    bool startRunning();
    void stopRunning();
    bool isRunning() const { return m_Running; }

private:
    struct Shared;

    void ReadFrames();

    std::shared_ptr<AVCaptureDevice> m_Device;
    std::shared_ptr<Shared> m_Shared;
    uint32_t m_PresetWidth = 0;
    uint32_t m_PresetHeight = 0;
    double m_OutputMinFrameDuration = 0.0;
    bool m_DiscardLate = false;
    bool m_Running = false;
    std::atomic<bool> m_StopRequested{false};
    std::thread m_Worker;
};
