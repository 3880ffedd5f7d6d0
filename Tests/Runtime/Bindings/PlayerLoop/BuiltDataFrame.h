// The start every built-data scenario of the entrance shares: the bindings
// installed, the engine started on the folder with a manual clock, and one
// frame of the player loop run, so scene 0 is loaded and awake.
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
