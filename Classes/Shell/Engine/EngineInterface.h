// The engine side of the shell interface: the flat functions through which
// the shell starts, drives, pauses and stops the engine, hands it input and
// reads its settings. The render-surface functions are in EngineSurfaces.h.
// Main thread only.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Platform/Host/DictionaryValue.h"
#include "Platform/Host/HostTouch.h"

// Start, frame and stop.
void EngineSetCommandLine(int argc, char** argv);
// Exits with status 1 ("engine intialization failed") when the engine's data
// cannot be loaded, and with status 2 when "-level" names no scene of the build.
void EngineStartNoGraphics(const char* bundlePath);
// Exits with status 1 when the device or the engine's graphics cannot start.
void EngineStartGraphics();
void EngineLoadFirstScene();
// One player loop; after a loop in which scripts asked to quit: forced
// shutdown, teardown, exit status 0. A batch-mode run loops the same way,
// rendering on the null device (CreateGraphicsDevice).
void EngineRunFrame();
void EngineShutdown();
// Destroys the graphics device and context and ends the engine's process-wide state; once.
void EngineTeardown();
void EngineSetPaused(bool paused);
bool EngineIsPaused();
void EngineSetFocus(bool focus);
void EngineStopFullscreenMovie();
void EngineUpdateInput();
void EngineFinishRendering();

// Pending events, handled once per player loop in a fixed order.
void EngineQueuePauseEvent();
void EngineQueueResumeEvent();
// The screens that have a display, handed to scripts at the next loop.
void EnginePublishDisplayList(const int* screens, int count);
// The list scripts see.
const std::vector<int>& EngineDisplayList();
void EngineBannerActionFinished();
void EngineBannerLoaded();
void EngineInterstitialLoaded();
void EngineRequestKeyboardShow();
void EngineApplyKeyboardRequest();
// Handles the pending flags now; the player loop calls it (tests may too).
void EngineHandlePendingEvents();

// Settings and requests.
// The first requested orientation for the player setting
// defaultScreenOrientation: 0 → 1, 1 → 2, 2 → 4, 3 → 3, 4 → 5; 0 (none) otherwise.
int OrientationForDefaultScreenOrientation(int setting);
int EngineGetGraphicsAPIs(int limit, int* apis);
int EngineTargetFrameRate();
void EngineRequestedRenderingSize(int* width, int* height);
int EngineRequestedOrientation();
bool EngineAutorotationRequested();
bool EngineIsOrientationEnabled(int orientation);
bool EngineDisableDepthAndStencil();
bool EngineUseOSAutorotation();
int EngineTargetResolutionSetting();
int EngineAccelerometerFrequency();
int EngineBackgroundBehavior();
int EngineMSAASamples(int defaultSamples);
bool EngineIsLinearColorSpace();
bool EngineHasGLExtension(const char* name);
int EngineKeyCodeFromName(const char* name);
void EngineRequestResolution(unsigned width, unsigned height);

// Input and sensors.
// The four are one: the event's touches go to the touch buffer.
void EngineTouchesBegan(const HostTouchEvent& event);
void EngineTouchesMoved(const HostTouchEvent& event);
void EngineTouchesEnded(const HostTouchEvent& event);
void EngineTouchesCancelled(const HostTouchEvent& event);
void EngineSetJoystickAxis(int joystick, int axis, float value);
void EngineSetJoystickButton(int keyCode, bool pressed);
struct EngineMotionVectors
{
    float rotationRate[3];
    float unbiasedRotationRate[3];
    float userAcceleration[3];
    float gravity[3];
    float attitude[4];
};
const EngineMotionVectors& EngineGetMotionVectors();
void EngineSetRotationRate(float x, float y, float z);
void EngineSetUnbiasedRotationRate(float x, float y, float z);
void EngineSetUserAcceleration(float x, float y, float z);
void EngineSetGravity(float x, float y, float z);
void EngineSetAttitude(float x, float y, float z, float w);
void EngineAddAccelerationSample(float x, float y, float z, double timestamp);

// Conversions and registrations.
std::string EngineStringFromSystem(const char* utf8);
// Mode 0: the view's touches are ignored; 1: measured in the game view.
void EngineRegisterTouchView(const void* view, int mode);
void EngineUnregisterTouchView(const void* view);
// Empty when the launch storyboard is not named.
std::string EngineLaunchStoryboardName();
using EngineConsoleHook = int (*)(int level, const char* format, va_list arguments);
void EngineSetConsoleHook(EngineConsoleHook hook);
