// V4L2CaptureDevice: a camera of the kernel's video-capture interface. Its
// node is opened when it is listed (a node that refuses to open, or that
// is no streaming capture device, is no camera); its active format and the
// frame intervals of that size give the frame-rate ranges; frames stream
// through memory-mapped buffers in YUYV, BGR24 or 32-bit BGRA and arrive
// as BGRA. Every size and length the driver reports is checked before it
// is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Capture/AVCaptureDevice.h"

class V4L2CaptureDevice : public AVCaptureDevice
{
public:
    // Null when the node refuses to open or is no streaming capture device.
    static std::shared_ptr<V4L2CaptureDevice> Open(const std::string& node);
    ~V4L2CaptureDevice() override;

    std::string localizedName() const override { return m_Name; }
    // The interface does not say where a camera faces.
    int position() const override { return AVCaptureDevicePositionUnspecified; }
    bool openInput() override { return m_Fd >= 0; }
    bool activeFormat(CaptureFormat& format) const override;
    bool lockForConfiguration() override { return m_Fd >= 0; }
    void unlockForConfiguration() override {}
    bool respondsToActiveVideoMinFrameDuration() const override { return m_CanSetFrameInterval; }
    bool respondsToActiveVideoMaxFrameDuration() const override { return false; }
    void setActiveVideoMinFrameDuration(double seconds) override { m_MinFrameDuration = seconds; }
    void setActiveVideoMaxFrameDuration(double) override {}
    double activeVideoMinFrameDuration() const override { return m_MinFrameDuration; }
    bool supportsSize(uint32_t width, uint32_t height) const override;
    bool startStreaming(uint32_t width, uint32_t height, double frameDuration) override;
    void stopStreaming() override;
    bool readFrame(CaptureFrame& frame, int timeoutMilliseconds) override;

private:
    struct MappedBuffer
    {
        void* start = nullptr;
        size_t length = 0;
    };

    V4L2CaptureDevice(int fd, std::string name, bool canSetFrameInterval);
    uint32_t ChoosePixelFormat() const;
    void ReleaseBuffers();
    int Control(unsigned long request, void* argument) const;

    int m_Fd = -1;
    std::string m_Name;
    bool m_CanSetFrameInterval = false;
    double m_MinFrameDuration = 0.0;
    std::vector<MappedBuffer> m_Buffers;
    bool m_Streaming = false;
    uint32_t m_PixelFormat = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    size_t m_RowBytes = 0;
};
