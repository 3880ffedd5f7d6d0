// The application lifecycle events the host reports to the shell, whichever
// backend (a window or the headless event source) produced them, and the
// state they leave the application in.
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

// The application's state as its lifecycle events leave it: active or not,
// in the background or not, terminated or not. A backend may report what
// already holds (a window's first focus after the launch's activation, a
// scheduled termination before the last frame's); the system reports only
// changes, so the run loop passes on an event only when it changes the state.
class HostLifecycleState
{
public:
    // Takes the event and answers true when it changes the state (a memory
    // warning always does); false, with the state kept, for one that repeats
    // what holds, and for every event after termination.
    bool Admit(HostLifecycleEvent event);
    bool IsTerminated() const { return m_Terminated; }

private:
    bool m_Active = false;
    bool m_Background = false;
    bool m_Terminated = false;
};
