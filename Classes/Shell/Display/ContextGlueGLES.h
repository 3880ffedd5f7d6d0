// The context glue the OpenGL ES device calls: starting on the main
// context, owning and releasing it, its validity and presenting a frame.
#pragma once

struct GfxDeviceStats;
struct PlayerLoopFrameStats;

// Remembers the main context, requests the rendering size and sets up the
// main display, makes its context the device's, tells the render manager the
// window rectangle and clears the blitter.
void InitContextGLES();
void* MainContextGLES();
// Makes the device context current (the main display's when none was remembered); true.
bool AcquireContextGLES();
void ReleaseContextGLES();
void* CurrentContextGLES();
// False once EGL reports the master context lost or destroyed.
bool IsContextValidGLES();
// Writes false (no reset needed) and answers true.
bool HandleInvalidContextGLES(bool* needsReset);
// Hands the frame to the application controller, which presents every display.
void PresentContextGLES(const PlayerLoopFrameStats* frameStats, const GfxDeviceStats& deviceStats);
