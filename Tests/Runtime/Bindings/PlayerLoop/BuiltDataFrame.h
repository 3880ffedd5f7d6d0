// The start every built-data scenario of the entrance shares: the bindings
// installed, the engine started on the folder with a manual clock, and one
// frame of the player loop run, so scene 0 is loaded and awake; and frames
// of the player loop run on that clock.
#pragma once

#include <string>

#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Support/StartupTestSupport.h"

// The player's fixed step: one frame of a physics scenario.
inline constexpr double kFixedStepSeconds = 1.0 / 50.0;
// A frame at the game's thirty a second: the start's frame, and a frame of
// the scenarios that play the game rather than step its physics.
inline constexpr double kPlayFrameSeconds = 1.0 / 30.0;

// False when the engine does not start.
inline bool StartAndRunOneFrame(const std::string& folder)
{
    InstallBindings();
    if (!StartEngine(folder))
        return false;
    UseManualClock();
    AdvanceManualClock(kPlayFrameSeconds);
    PlayerLoop();
    return true;
}

// `count` frames of the player loop, each `frameSeconds` of the manual clock
// (the fixed step unless asked otherwise).
inline void RunFrames(int count, double frameSeconds = kFixedStepSeconds)
{
    for (int frame = 0; frame < count; ++frame)
    {
        AdvanceManualClock(frameSeconds);
        PlayerLoop();
    }
}

inline void PlayFrames(int count) { RunFrames(count, kPlayFrameSeconds); }
