// The host's run loop on the main thread: lifecycle events from the backend
// (each passed on only when it changes the application's state), the main
// queue, and the frame timer that the shell schedules in it. It runs until
// the backend has nothing more to do, the application has terminated or the
// loop is asked to stop.
#pragma once

#include "Platform/Host/HostBackend.h"

class FrameTimer;

// The application delegate's side of the loop.
class HostApplicationDelegate
{
public:
    virtual ~HostApplicationDelegate() = default;
    // Once, before any event; the launch sequence.
    virtual void DidFinishLaunching() = 0;
    virtual void HandleLifecycleEvent(HostLifecycleEvent event) = 0;
};

void RunHostLoop(HostBackend& backend, HostApplicationDelegate& delegate);
// The frame timer the loop fires; null for none. Not owned.
void ScheduleFrameTimer(FrameTimer* timer);
FrameTimer* GetScheduledFrameTimer();
// The loop returns after its current turn.
void StopHostLoop();
// The backend of the running loop, or null outside it.
HostBackend* GetRunningHostBackend();
