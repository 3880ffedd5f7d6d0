// The application lifecycle events the host reports to the shell, whichever
// backend (a window or the headless event source) produced them.
#pragma once

#include <string>

enum class HostLifecycleEvent
{
    kDidBecomeActive,
    kWillResignActive,
    kDidEnterBackground,
    kWillEnterForeground,
    kDidReceiveMemoryWarning,
    kWillTerminate,
};

// The short name used on the command line ("activate", "resign", ...).
const char* GetHostLifecycleEventName(HostLifecycleEvent event);
// False for a name that is no event.
bool ParseHostLifecycleEventName(const std::string& name, HostLifecycleEvent& event);
