// Camera capture for the engine's webcam texture: the cameras listed, one
// opened at a requested size and frame rate, started, paused and stopped;
// every frame made a texture through video sampling and handed to the
// webcam texture's record; the current frame read into memory; the
// rotation and flip the frames need. The engine holds a controller through
// an opaque handle from a successful open until stop. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Classes/Shell/Video/CMVideoSampling.h"
#include "Platform/Capture/CaptureSession.h"

// A session preset: the frame size the session streams.
struct CaptureSessionPreset
{
    const char* name;
    uint32_t width;
    uint32_t height;
};

extern const CaptureSessionPreset AVCaptureSessionPreset352x288;
extern const CaptureSessionPreset AVCaptureSessionPreset640x480;
extern const CaptureSessionPreset AVCaptureSessionPreset1280x720;
extern const CaptureSessionPreset AVCaptureSessionPreset1920x1080;
// The device's own highest quality (0 x 0: the session takes the device's size).
extern const CaptureSessionPreset AVCaptureSessionPresetHigh;

// The output's frame settings: BGRA frames (video settings
// {kCVPixelBufferPixelFormatTypeKey: kCVPixelFormatType_32BGRA}), late ones
// dropped, and a minimum frame duration when the device's own cannot be set.
struct AVCaptureVideoDataOutput
{
    bool alwaysDiscardsLateVideoFrames = false;
    double minFrameDuration = 0.0;
    uint32_t pixelFormat = 0;
};

class AVCaptureVideoDataOutputSampleBufferDelegate
{
public:
    virtual ~AVCaptureVideoDataOutputSampleBufferDelegate() = default;
    // captureOutput:didOutputSampleBuffer:fromConnection:, on the main queue.
    virtual void captureOutputDidOutputSampleBuffer(const CaptureFrame& frame) = 0;
};

class CameraCaptureController : public AVCaptureVideoDataOutputSampleBufferDelegate
{
public:
    CameraCaptureController() = default;
    ~CameraCaptureController() override;
    CameraCaptureController(const CameraCaptureController&) = delete;
    CameraCaptureController& operator=(const CameraCaptureController&) = delete;

    // initCapture:width:height:fps:
    bool initCapture(std::shared_ptr<AVCaptureDevice> device, int32_t width, int32_t height, float fps);
    void start();
    void pause();
    void stop();
    // pickPresetFromWidth:height:
    const CaptureSessionPreset& pickPresetFromWidth(int32_t width, int32_t height) const;
    // pickFrameRateRange:
    std::optional<CaptureFrameRateRange> pickFrameRateRange(float fps) const;

    AVCaptureDevice* captureDevice() const { return _captureDevice.get(); }
    CaptureSession* captureSession() const { return _captureSession.get(); }
    AVCaptureDeviceInput* captureInput() const { return _captureInput.get(); }
    AVCaptureVideoDataOutput* captureOutput() const { return _captureOutput.get(); }

    void captureOutputDidOutputSampleBuffer(const CaptureFrame& frame) override;

    std::shared_ptr<AVCaptureDevice> _captureDevice;
    std::unique_ptr<CaptureSession> _captureSession;
    std::shared_ptr<AVCaptureDeviceInput> _captureInput;
    std::unique_ptr<AVCaptureVideoDataOutput> _captureOutput;
    CMVideoSampling _cmVideoSampling;
    void* _userData = nullptr;
    uint64_t _width = 0;
    uint64_t _height = 0;
};

// The rotation the frames need for a content orientation and camera side.
int CameraCaptureRotationForOrientation(int orientation, bool frontCamera);

// The engine's entry points.
using MoxelVideoDeviceCallback = void (*)(void* context, const char* name, bool frontFacing);
void MoxelEnumerateVideoDevices(void* context, MoxelVideoDeviceCallback callback);
void* MoxelInitCameraCapture(int deviceIndex, int width, int height, int fps, void* userData);
void MoxelStartCameraCapture(void* capture);
void MoxelPauseCameraCapture(void* capture);
void MoxelStopCameraCapture(void* capture);
void MoxelCameraCaptureExtents(void* capture, int* width, int* height);
void MoxelCameraCaptureReadToMemory(void* capture, void* destination, int width, int height);
int MoxelCameraCaptureVideoRotationDeg(void* capture);
bool MoxelCameraCaptureVerticallyMirrored(void* capture);
