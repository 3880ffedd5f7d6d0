// HostBackend: what the host's run loop needs of a platform: lifecycle
// events, the clock of the frame timer and a way to wait for the next frame.
// Two backends implement it: an SDL window, and a headless event source that
// the command line and tests drive.
#pragma once

#include <cstdint>
#include <functional>

#include "Platform/Host/FrameTimer.h"
#include "Platform/Host/HostLifecycleEvent.h"

using HostEventHandler = std::function<void(HostLifecycleEvent)>;

class HostBackend
{
public:
    virtual ~HostBackend() = default;

    virtual FrameClock GetFrameClock() const = 0;
    // Hands every event that is due now to the handler, in order.
    virtual void PumpEvents(const HostEventHandler& handler) = 0;
    // Returns at the time or earlier; headless backends move their clock instead of sleeping.
    virtual void WaitUntil(uint64_t time) = 0;
    // After a frame-timer tick ran its work.
    virtual void OnFrameTimerTick() = 0;
    // After a turn of the loop that had no frame timer to wait for.
    virtual void OnIdleTurn() = 0;
    virtual bool ShouldQuit() const = 0;
    // Shows the frame just rendered (a window swaps its buffers).
    virtual void PresentFrame() {}
    // The frame-timer ticks run so far.
    virtual int GetFramesRun() const { return 0; }
    // Whether frames are shown in a window (else they end offscreen).
    virtual bool HasWindow() const { return false; }
    // The window takes a new size in pixels (the interface turned); nothing without one.
    virtual void ResizeWindow(int /*width*/, int /*height*/) {}
};
