// The full-screen movie's entry points as the shell reaches them, and the
// camera capture as the engine's webcam texture reaches it.
#include "Classes/Shell/Video/InstallVideo.h"

#include "Classes/Shell/App/VideoAccess.h"
#include "Classes/Shell/Video/CameraCapture.h"
#include "Classes/Shell/Video/MPVideoContext.h"
#include "Classes/Shell/Video/MoviePresentGLES.h"
#include "Runtime/Video/WebCamCapture.h"

namespace
{
const VideoAccess kVideo = {&PresentFullScreenMovie, &MoxelStopFullScreenVideo, &DispatchTouchesToMovie};

const CameraCaptureAccess kCameraCapture = {
    &MoxelEnumerateVideoDevices,
    &MoxelInitCameraCapture,
    &MoxelStartCameraCapture,
    &MoxelPauseCameraCapture,
    &MoxelStopCameraCapture,
    &MoxelCameraCaptureExtents,
    &MoxelCameraCaptureReadToMemory,
    &MoxelCameraCaptureVideoRotationDeg,
    &MoxelCameraCaptureVerticallyMirrored,
};
}  // namespace

void InstallVideo()
{
    SetVideoAccess(&kVideo);
    SetCameraCaptureAccess(&kCameraCapture);
}
