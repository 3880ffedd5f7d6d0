// PlayerLoop: the engine's frame. One call advances time, runs every
// per-frame system in a fixed order, renders and presents; the phases the
// shell displays are timed into PlayerLoopFrameStats. Main thread only.
#pragma once

#include <cstdint>

void PlayerLoop();

// The time step that opens every frame.
void PlayerUpdateTime();
// Frames per second for a vertical-sync count; rates outside (0, 1000] become 1000.
float CalculateTargetFrameRate(int32_t vSyncCount);
// The application's target frame rate; -1, no target.
int32_t GetTargetFrameRate();
void UpdateCursorInsideScreen();

// Renders every camera, the overlay canvases and the GUI; presents too when asked.
void PlayerRender(bool presentNow);
void PlayerRenderGUI();
void PlayerEndOfFrame();
// Presents and clears the frame statistics.
void PlayerPresentFrame();
// Presents when the device was ready at the frame's start, or when nothing was ever presented.
void PlayerPresentIfNeeded(int32_t readyState);
