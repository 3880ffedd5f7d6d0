// The start every built-data scenario of the entrance shares: the bindings
// installed, the engine started on the folder with a manual clock, and one
// frame of the player loop run, so scene 0 is loaded and awake; and frames
// of the player loop run on that clock.
#pragma once

#include <string>

#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Support/StartupTestSupport.h"

// False when the engine does not start.
inline bool StartAndRunOneFrame(const std::string& folder)
{
    InstallBindings();
    if (!StartEngine(folder))
        return false;
    UseManualClock();
    AdvanceManualClock(1.0 / 30.0);
    PlayerLoop();
    return true;
}

// `count` frames of the player loop, each `frameSeconds` of the manual clock
// (a fiftieth of a second, the fixed step, unless asked otherwise).
inline void RunFrames(int count, double frameSeconds = 1.0 / 50.0)
{
    for (int frame = 0; frame < count; ++frame)
    {
        AdvanceManualClock(frameSeconds);
        PlayerLoop();
    }
}
