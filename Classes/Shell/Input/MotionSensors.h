// The shell's motion entries: the motion manager started with the engine
// and stopped at termination, and the per-frame motion state (no gyro or
// device motion runs on this platform, so rates and accelerations read zero
// and the attitude is the content orientation's turn).
#pragma once

#include "Classes/Shell/Input/MotionManager.h"

// The process's one manager, reading the application view's orientation.
MotionManager& GetMotionManager();

// The shell's entries.
void StartMotionSensors();
void StopMotionSensors();
// Once per frame, before the touches.
void UpdateMotionState();
