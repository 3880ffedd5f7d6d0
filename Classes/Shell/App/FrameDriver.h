// The frame driver's process-wide side: the rendering API chosen at launch
// and the objects kept for it, the frame-timer interval rules, the main
// display's surface record, and the C functions the engine and the surface
// code call.
#pragma once

#include <vector>

class MetalDevice;
class RenderSurfaceBase;

// Creates an OpenGL ES context of the API version (2 or 3) and makes it
// current; false when none could be made.
using GLESContextCreator = bool (*)(int apiVersion);
// The system's default Metal device, or null. This platform has no provider.
using MetalDeviceProvider = MetalDevice* (*)();

// Null restores the default: Mesa's surfaceless EGL context.
void SetGLESContextCreator(GLESContextCreator creator);
void SetMetalDeviceProvider(MetalDeviceProvider provider);

// Tries the candidate API codes in order (OpenGL ES 3 only with the 7.0
// flag, Metal only with the 8.0 flag) and answers the first that works, 0
// when none does. Sets the chosen API and keeps its context or device.
int ChooseRenderingAPI(const int* candidates, int count);

int MoxelSelectedRenderingAPI();
// The current OpenGL ES context, null unless an OpenGL ES API was chosen.
void* GetGLESContext();
// The Metal provider that was looked up, null when Metal was not tried or none exists.
MetalDeviceProvider GetMetalBundle();
MetalDevice* GetMetalDevice();
// Back to nothing chosen (tests).
void ResetRenderingAPIChoice();

// The frame interval for a target rate: 0 or less counts as 30, above 60 as 60.
int FrameIntervalForTargetRate(int targetRate);
// 60 divided by a rate already clamped; an interval below 1 fails the
// assertion "animationFrameInterval >= 1" (and answers 1).
int CheckedFrameInterval(int clampedRate);
// The interval callbackFramerateChange: sets: 1 for 0 or less, else 60 / rate, at least 1.
int FrameIntervalForChangedRate(int targetRate);

// The main display's surface record; null until the display manager made it.
struct MoxelDisplaySurfaceBase;
MoxelDisplaySurfaceBase* GetMainDisplaySurface();
RenderSurfaceBase* GetMainDisplayColorBuffer();
RenderSurfaceBase* GetMainDisplayDepthBuffer();
// Detaches cameras from the main display and frees every display's surfaces.
void ReleaseMainDisplaySurfaces();
// The size of the rendering view.
void GetMainViewSize(int* width, int* height);
void SetMainViewSize(int width, int height);

void NotifyGfxInited();
void NotifyPresent();
// Requests the default rendering resolution from the engine and sets the
// main display up for rendering; answers the size.
void RequestResolutionAndInitRendering(int* width, int* height);
// The rendering view's content orientation.
int MoxelCurrentOrientation();
