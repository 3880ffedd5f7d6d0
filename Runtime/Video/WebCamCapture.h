// What a started camera of a webcam texture holds (WebCamCapture): the
// shell's capture controller, the native texture of the last frame, the
// texture ID each frame is registered under, and whether a frame arrived
// that the texture has not taken or copied yet. The shell, which sits
// above the engine, installs its capture entry points (CameraCaptureAccess)
// and delivers every frame through WebCamTextureFrameReady. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct WebCamCapture
{
    void* controller = nullptr;
    intptr_t nativeTexture = 0;
    TextureID textureID = 0;
    bool newFrame = false;
    bool frameRead = false;
};

// The shell's camera capture as the webcam texture calls it.
struct CameraCaptureAccess
{
    using DeviceCallback = void (*)(void* context, const char* name, bool frontFacing);
    // Each video capture device in the system's order.
    void (*enumerateDevices)(void* context, DeviceCallback callback);
    // The capture controller, or null when the camera cannot be opened.
    void* (*initCapture)(int deviceIndex, int width, int height, int fps, void* capture);
    void (*startCapture)(void* controller);
    void (*pauseCapture)(void* controller);
    // Also releases the controller.
    void (*stopCapture)(void* controller);
    // The size of the last delivered frame.
    void (*captureSize)(void* controller, int* width, int* height);
    // The last frame, bottom row first, into width x height BGRA pixels.
    void (*readToMemory)(void* controller, void* destination, int width, int height);
    int (*videoRotationDeg)(void* controller);
    bool (*isFlipped)(void* controller);
};

// Null removes it; the access must outlive its installation.
void SetCameraCaptureAccess(const CameraCaptureAccess* access);
// Null until the shell installs its capture: no camera is listed then.
const CameraCaptureAccess* GetCameraCaptureAccess();

// The shell's frame delivery; `capture` is the record the camera was opened with.
void WebCamTextureFrameReady(intptr_t nativeTexture, void* capture);
