// Frame delivery into a webcam texture's capture record, and the installed
// camera capture of the shell.
#include "Runtime/Video/WebCamCapture.h"

#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
const CameraCaptureAccess* g_CameraCaptureAccess = nullptr;
}  // namespace

void SetCameraCaptureAccess(const CameraCaptureAccess* access) { g_CameraCaptureAccess = access; }

const CameraCaptureAccess* GetCameraCaptureAccess() { return g_CameraCaptureAccess; }

void WebCamTextureFrameReady(intptr_t nativeTexture, void* capture)
{
    auto* record = static_cast<WebCamCapture*>(capture);
    if (record == nullptr)
        return;
    record->nativeTexture = nativeTexture;
    record->newFrame = true;
    record->frameRead = false;
    // Without a device (headless start-up, tests) the frame is kept for reading only.
    if (IsGfxDevice() && record->textureID != 0)
        GetGfxDevice().RegisterNativeTexture(record->textureID, nativeTexture);
}
