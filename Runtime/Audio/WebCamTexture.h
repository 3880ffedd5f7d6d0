// The webcam texture's per-camera record as far as camera capture needs it:
// the native texture of the last frame, whether a frame arrived that the
// texture has not reported yet, and the texture's ID with the graphics
// device, under which each frame's native texture is registered. Main
// thread only.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct WebCamTextureRecord
{
    TextureID textureID = 0;
    intptr_t nativeTexture = 0;
    bool newFrameAvailable = false;
};

// The capture layer's frame callback; userData is the record the camera was opened with.
void WebCamTextureFrameReady(intptr_t nativeTexture, void* userData);
