// The shell's side of the touch buffer: input start and stop, the touch
// events of the game view, and the frame close with its simulated mouse and
// game pads. Main thread only.
#pragma once

#include "Platform/Host/HostTouch.h"

// Frame 1, empty tables, no acceleration samples.
void StartTouchInput();
// The touch buffer's frame close, the simulated mouse, then the game pads.
void UpdateTouchesForFrame();
void HandleTouchEvent(const HostTouchEvent& event);
// At player quit: no touches, no acceleration samples.
void ShutdownInput();
