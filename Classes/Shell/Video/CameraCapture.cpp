/*
 * Opens a camera, streams its frames into textures and serves them to the engine through opaque
 * handles. MoxelInitCameraCapture builds a controller, whose initCapture picks a frame rate and a
 * preset and hooks the session's frame handler; frames are asked for only once start() runs. Each
 * frame is repacked into a pixel buffer, sampled into a texture and announced to the webcam
 * texture, while the held image stays available for reading back to memory. Stopping releases the
 * session before the sampling state its handler uses, then deletes the controller, after which the
 * handle is dead.
 */
#include "Classes/Shell/Video/CameraCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/ShellProcess.h"
#include "Classes/Shell/Display/TextureCache.h"
#include "Platform/Capture/AVCaptureDevice.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Video/WebCamCapture.h"

const CaptureSessionPreset AVCaptureSessionPreset352x288 = {"AVCaptureSessionPreset352x288", 352, 288};
const CaptureSessionPreset AVCaptureSessionPreset640x480 = {"AVCaptureSessionPreset640x480", 640, 480};
const CaptureSessionPreset AVCaptureSessionPreset1280x720 = {"AVCaptureSessionPreset1280x720", 1280, 720};
const CaptureSessionPreset AVCaptureSessionPreset1920x1080 = {"AVCaptureSessionPreset1920x1080", 1920, 1080};
const CaptureSessionPreset AVCaptureSessionPresetHigh = {"AVCaptureSessionPresetHigh", 0, 0};

namespace
{
constexpr int kCaptureAuthorizationDenied = 2;
// Far below every preset width, so the first usable preset beats it: for a request of 640, the
// distance to 352 is 288 against 10640 to this value.
constexpr int kNoPresetYet = -10000;

// In the order requests are matched against them.
const CaptureSessionPreset* const kCapturePresets[] = {&AVCaptureSessionPreset352x288, &AVCaptureSessionPreset640x480,
                                                       &AVCaptureSessionPreset1280x720, &AVCaptureSessionPreset1920x1080};

// Degrees of rotation for one content orientation, per camera side. Both sides agree for
// orientations 1 and 2 and are opposite for 3 and 4.
struct CameraRotation
{
    int orientation;
    int back;
    int front;
};
const CameraRotation kCameraRotations[] = {{1, 90, 90}, {2, 270, 270}, {3, 0, 180}, {4, 180, 0}};

// The frame as a pixel buffer of the texture-cache layer (rows packed).
PixelBuffer* PixelBufferFromFrame(const CaptureFrame& frame)
{
    const size_t packedRow = static_cast<size_t>(frame.width) * 4;
    // A row must hold width * 4 bytes and the data must hold at least height whole rows. For 640 x
    // 480 with rows of 2560 bytes, 1228800 bytes give exactly 480 rows and pass. The max keeps a
    // row size of zero from dividing by zero.
    if (frame.rowBytes < packedRow || frame.bgra.size() / std::max<size_t>(frame.rowBytes, 1) < frame.height)
        return nullptr;
    PixelBuffer* buffer = CreatePixelBufferForTextureCache(frame.width, frame.height);
    if (buffer == nullptr)
        return nullptr;
    // Source rows may carry padding at their end; stepping by rowBytes on one side and packedRow
    // on the other drops it.
    for (uint32_t y = 0; y < frame.height; ++y)
        std::memcpy(buffer->bgra.data() + packedRow * y, frame.bgra.data() + frame.rowBytes * y, packedRow);
    return buffer;
}

// The handle must be the pointer MoxelInitCameraCapture returned, since the cast back from void*
// checks nothing, null included.
CameraCaptureController* Controller(void* capture) { return static_cast<CameraCaptureController*>(capture); }
}  // namespace

CameraCaptureController::~CameraCaptureController() { stop(); }

// False means the camera cannot be used. Members set before the failure may remain, and stop(),
// which the destructor runs, clears them.
bool CameraCaptureController::initCapture(std::shared_ptr<AVCaptureDevice> device, int32_t width, int32_t height,
                                          float fps)
{
    if (MoxelCaptureAuthorization(kCaptureVideo) == kCaptureAuthorizationDenied || device == nullptr)
        return false;
    _captureDevice = std::move(device);
    _captureInput = AVCaptureDeviceInput::deviceInputWithDevice(_captureDevice);
    _captureOutput = std::make_unique<AVCaptureVideoDataOutput>();
    if (_captureInput == nullptr || _captureOutput == nullptr)
        return false;
    _captureOutput->alwaysDiscardsLateVideoFrames = true;

    if (_captureDevice->lockForConfiguration())
    {
        if (const std::optional<CaptureFrameRateRange> range = pickFrameRateRange(fps))
        {
            // A duration is the inverse of a rate, so the bounds swap: a range of 15 to 30 frames
            // per second gives a minimum of 1/30 s and a maximum of 1/15 s.
            if (_captureDevice->respondsToActiveVideoMinFrameDuration())
                _captureDevice->setActiveVideoMinFrameDuration(1.0 / range->maxFrameRate);
            if (_captureDevice->respondsToActiveVideoMaxFrameDuration())
                _captureDevice->setActiveVideoMaxFrameDuration(1.0 / range->minFrameRate);
        }
        else
        {
            // One frame per 1/fps seconds, the rate truncated to whole frames; none for a rate below one.
            const double timescale = std::trunc(static_cast<double>(fps));
            if (timescale >= 1.0 && timescale <= std::numeric_limits<int32_t>::max())
                _captureOutput->minFrameDuration = 1.0 / timescale;
        }
        _captureDevice->unlockForConfiguration();
    }

    _captureOutput->pixelFormat = kPixelFormat32BGRA;
    _captureSession = std::make_unique<CaptureSession>(_captureDevice);
    _captureSession->setAlwaysDiscardsLateVideoFrames(_captureOutput->alwaysDiscardsLateVideoFrames);
    _captureSession->setOutputMinFrameDuration(_captureOutput->minFrameDuration);
    // The handler keeps a plain pointer to this controller, so the session must not outlive it;
    // stop() drops the session, and the destructor calls stop().
    _captureSession->setFrameHandler([this](const CaptureFrame& frame) { captureOutputDidOutputSampleBuffer(frame); });
    // The session must already exist here, because pickPresetFromWidth asks it which presets it
    // accepts and takes none without it.
    const CaptureSessionPreset& preset = pickPresetFromWidth(width, height);
    _captureSession->setSessionPreset(preset.width, preset.height);

    CMVideoSamplingInitialize(&_cmVideoSampling);
    _width = 0;
    _height = 0;
    return true;
}

void CameraCaptureController::start()
{
    if (_captureSession != nullptr && !_captureSession->startRunning())
        LogError(FormatString("Camera %s could not start capturing", _captureDevice->localizedName().c_str()).c_str());
}

void CameraCaptureController::pause()
{
    if (_captureSession != nullptr)
        _captureSession->stopRunning();
}

void CameraCaptureController::stop()
{
    // Makes a repeated stop harmless: MoxelStopCameraCapture calls it, and the destructor calls it
    // again with both members already null.
    if (_captureSession == nullptr && _captureDevice == nullptr)
        return;
    if (_captureSession != nullptr)
        _captureSession->stopRunning();
    _captureSession.reset();
    _captureOutput.reset();
    _captureInput.reset();
    _captureDevice.reset();
    // Comes after the session is stopped and gone, since its frame handler samples into this
    // state.
    CMVideoSamplingUninitialize(&_cmVideoSampling);
}

// Picks by width alone; the height is ignored. The nearest accepted preset wins, and on a tie the
// earlier one stays: a width of 960 is 320 away from both 640 and 1280, so 640 is kept. When the
// session accepts none, the failure is reported and the high preset, 0 x 0, is returned.
const CaptureSessionPreset& CameraCaptureController::pickPresetFromWidth(int32_t width, int32_t) const
{
    const CaptureSessionPreset* chosen = nullptr;
    int64_t bestWidth = kNoPresetYet;
    for (const CaptureSessionPreset* preset : kCapturePresets)
    {
        const int64_t rowWidth = preset->width;
        const bool closer = std::llabs(width - rowWidth) < std::llabs(width - bestWidth);
        if (closer && _captureSession != nullptr && _captureSession->canSetSessionPreset(preset->width, preset->height))
        {
            chosen = preset;
            bestWidth = rowWidth;
        }
    }
    if (chosen != nullptr)
        return *chosen;
    ShellAssertionFailure("Cannot pick capture preset");
    return AVCaptureSessionPresetHigh;
}

// Empty when there is no device or active format, or when no range fits, which is also reported;
// initCapture then limits the output's frame duration instead.
std::optional<CaptureFrameRateRange> CameraCaptureController::pickFrameRateRange(float fps) const
{
    CaptureFormat format;
    if (_captureDevice == nullptr || !_captureDevice->activeFormat(format))
        return std::nullopt;
    std::optional<CaptureFrameRateRange> chosen;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const CaptureFrameRateRange& range : format.videoSupportedFrameRateRanges)
    {
        // Clamping gives the nearest rate the range can deliver, so a range containing fps has
        // distance 0. For 50 with ranges 2 to 30 and 60 to 60, the distances are 20 and 10 and the
        // second wins. Equal distances keep the earlier range.
        const double clamped = std::clamp(static_cast<double>(fps), range.minFrameRate, range.maxFrameRate);
        const double distance = std::fabs(fps - clamped);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            chosen = range;
        }
    }
    if (!chosen)
        ShellAssertionFailure("Cannot pick frame rate range");
    return chosen;
}

void CameraCaptureController::captureOutputDidOutputSampleBuffer(const CaptureFrame& frame)
{
    PixelBuffer* image = PixelBufferFromFrame(frame);
    if (image == nullptr)
    {
        LogError("Camera frame dropped: its size does not match its pixels");
        return;
    }
    SampleBuffer sample{image};
    int width = 0;
    int height = 0;
    const intptr_t texture = CMVideoSamplingSampleBuffer(&_cmVideoSampling, &sample, &width, &height);
    // Drops this method's own reference; the sampling state retained the image and keeps it until
    // the next frame or stop.
    ReleasePixelBuffer(image);
    // The size is stored before the engine is told of the frame, so extents queried from that call
    // already match the new texture.
    _width = static_cast<uint64_t>(width);
    _height = static_cast<uint64_t>(height);
    WebCamTextureFrameReady(texture, _userData);
}

int CameraCaptureRotationForOrientation(int orientation, bool frontCamera)
{
    for (const CameraRotation& rotation : kCameraRotations)
        if (rotation.orientation == orientation)
            return frontCamera ? rotation.front : rotation.back;
    // An orientation outside 1 to 4 is reported and treated as no rotation.
    ShellAssertionFailure("false && \"bad orientation returned from MoxelCurrentOrientation()\"");
    return 0;
}

void MoxelEnumerateVideoDevices(void* context, MoxelVideoDeviceCallback callback)
{
    if (callback == nullptr)
        return;
    // The callback runs in the order of CaptureDevices(), the same list that
    // MoxelInitCameraCapture indexes.
    for (const std::shared_ptr<AVCaptureDevice>& device : CaptureDevices())
        callback(context, device->localizedName().c_str(), device->position() == AVCaptureDevicePositionFront);
}

void* MoxelInitCameraCapture(int deviceIndex, int width, int height, int fps, void* userData)
{
    std::vector<std::shared_ptr<AVCaptureDevice>> devices = CaptureDevices();
    if (deviceIndex < 0 || static_cast<size_t>(deviceIndex) >= devices.size())
    {
        LogError(FormatString("No camera at index %d", deviceIndex).c_str());
        return nullptr;
    }
    auto* controller = new CameraCaptureController();
    if (!controller->initCapture(devices[static_cast<size_t>(deviceIndex)], width, height, static_cast<float>(fps)))
    {
        // A failed open leaves nothing to stop: the controller is deleted here and the engine gets
        // null.
        delete controller;
        return nullptr;
    }
    // Set before the handle is handed out, so it is in place before the engine can start the
    // camera and frames carry it.
    controller->_userData = userData;
    return controller;
}

void MoxelStartCameraCapture(void* capture) { Controller(capture)->start(); }

void MoxelPauseCameraCapture(void* capture) { Controller(capture)->pause(); }

void MoxelStopCameraCapture(void* capture)
{
    CameraCaptureController* controller = Controller(capture);
    controller->stop();
    delete controller;
}

void MoxelCameraCaptureExtents(void* capture, int* width, int* height)
{
    const CameraCaptureController* controller = Controller(capture);
    *width = static_cast<int>(controller->_width);
    *height = static_cast<int>(controller->_height);
}

void MoxelCameraCaptureReadToMemory(void* capture, void* destination, int width, int height)
{
    CameraCaptureController* controller = Controller(capture);
    // A size mismatch is reported, but if the call returns, the copy below still goes ahead, cut
    // to what both sides hold.
    if (!(static_cast<uint64_t>(width) == controller->_width && static_cast<uint64_t>(height) == controller->_height))
        ShellAssertionFailure("w == controller->_width && h == controller->_height");
    const PixelBuffer* frame = controller->_cmVideoSampling.cvImageBuffer;
    if (frame == nullptr || destination == nullptr || width <= 0 || height <= 0)
        return;
    // The copy is sized by the frame held, and never runs past the caller's rows either.
    const std::vector<uint8_t> copy = frame->bgra;
    const size_t frameRow = static_cast<size_t>(frame->width) * 4;
    const size_t destinationRow = static_cast<size_t>(width) * 4;
    const size_t rowBytes = std::min(frameRow, destinationRow);
    const size_t rows = std::min<size_t>(frame->height, static_cast<size_t>(height));
    auto* out = static_cast<uint8_t*>(destination);
    // Rows are written bottom up: with 480 rows, destination row 0 receives frame row 479. A
    // shorter destination therefore gets the bottom rows of the frame, and a narrower one the left
    // part of each row.
    for (size_t row = 0; row < rows; ++row)
        std::memcpy(out + destinationRow * row, copy.data() + frameRow * (frame->height - 1 - row), rowBytes);
}

int MoxelCameraCaptureVideoRotationDeg(void* capture)
{
    const CameraCaptureController* controller = Controller(capture);
    // With no device, the back camera's rotation is used.
    const bool front = controller->_captureDevice != nullptr &&
                       controller->_captureDevice->position() == AVCaptureDevicePositionFront;
    return CameraCaptureRotationForOrientation(MoxelCurrentOrientation(), front);
}

bool MoxelCameraCaptureVerticallyMirrored(void* capture)
{
    return IsCVTextureFlipped(Controller(capture)->_cmVideoSampling.cvTextureCacheTexture);
}
