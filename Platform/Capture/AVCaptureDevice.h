// AVCaptureDevice: one camera as the capture session uses it: its name and
// position, opening its device node (which is where access is refused), the
// active format with its frame-rate ranges, the sizes it can stream, the
// frame durations it is configured with, and streaming BGRA frames.
// CaptureDevices lists the cameras (devicesWithMediaType: video):
// configured synthetic ones first, then the V4L2 cameras, by node number.
// AVCaptureDeviceInput is a camera opened for capture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum AVCaptureDevicePosition
{
    AVCaptureDevicePositionUnspecified = 0,
    AVCaptureDevicePositionBack = 1,
    AVCaptureDevicePositionFront = 2,
};

struct CaptureFrameRateRange
{
    double minFrameRate = 0.0;
    double maxFrameRate = 0.0;
};

struct CaptureFormat
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<CaptureFrameRateRange> videoSupportedFrameRateRanges;
};

// One frame: BGRA, rows top to bottom, rowBytes apart (at least width * 4).
struct CaptureFrame
{
    uint32_t width = 0;
    uint32_t height = 0;
    size_t rowBytes = 0;
    std::vector<uint8_t> bgra;
};

class AVCaptureDevice
{
public:
    virtual ~AVCaptureDevice() = default;

    virtual std::string localizedName() const = 0;
    virtual int position() const = 0;
    // Opens the device node for capture; false when it refuses (denied access, gone).
    virtual bool openInput() = 0;
    // False when the device has no active format.
    virtual bool activeFormat(CaptureFormat& format) const = 0;
    virtual bool lockForConfiguration() = 0;
    virtual void unlockForConfiguration() = 0;
    // Whether the active frame durations can be set (each setter).
    virtual bool respondsToActiveVideoMinFrameDuration() const = 0;
    virtual bool respondsToActiveVideoMaxFrameDuration() const = 0;
    // Seconds per frame; the minimum bounds the frame rate from above.
    virtual void setActiveVideoMinFrameDuration(double seconds) = 0;
    virtual void setActiveVideoMaxFrameDuration(double seconds) = 0;
    virtual double activeVideoMinFrameDuration() const = 0;
    // Whether frames of that size can be streamed.
    virtual bool supportsSize(uint32_t width, uint32_t height) const = 0;
    // frameDuration 0 keeps the device's own pace.
    virtual bool startStreaming(uint32_t width, uint32_t height, double frameDuration) = 0;
    virtual void stopStreaming() = 0;
    // Waits at most timeoutMilliseconds for the next frame.
    virtual bool readFrame(CaptureFrame& frame, int timeoutMilliseconds) = 0;
};

// The device input of a camera: made only when its node opens.
struct AVCaptureDeviceInput
{
    std::shared_ptr<AVCaptureDevice> device;

    // Null when the camera refuses to open.
    static std::shared_ptr<AVCaptureDeviceInput> deviceInputWithDevice(const std::shared_ptr<AVCaptureDevice>& device);
};

// Every camera present now, synthetic ones first.
std::vector<std::shared_ptr<AVCaptureDevice>> CaptureDevices();

// The folder whose "video<N>" nodes are V4L2 cameras ("/dev"; tests point it elsewhere).
void SetV4L2DeviceFolder(const std::string& folder);
std::vector<std::shared_ptr<AVCaptureDevice>> EnumerateV4L2Devices();

// Converts a packed YUYV (4:2:2) image into BGRA; false when the source is
// shorter than its rows say or the sizes do not fit.
bool ConvertYUYVToBGRA(const uint8_t* source, size_t sourceBytes, size_t sourceRowBytes, uint32_t width,
                       uint32_t height, CaptureFrame& frame);
