#include "Runtime/Audio/WebCamTexture.h"

#include "Runtime/GfxDevice/GfxDevice.h"

void WebCamTextureFrameReady(intptr_t nativeTexture, void* userData)
{
    auto* record = static_cast<WebCamTextureRecord*>(userData);
    if (record == nullptr)
        return;
    record->nativeTexture = nativeTexture;
    record->newFrameAvailable = true;
    // Without a device (headless start-up, tests) the frame is kept for reading only.
    if (IsGfxDevice() && record->textureID != 0)
        GetGfxDevice().RegisterNativeTexture(record->textureID, nativeTexture);
}
