/*
 * Runs the application turn by turn on one thread: events, posted work and due notifications
 * first, then either a frame-timer tick or a wait. The scheduled timer, the running backend and
 * the stop request are globals, so code called from a turn can change them.
 */
#include "Platform/Host/HostRunLoop.h"

#include "Platform/Host/ApplicationNotifications.h"
#include "Platform/Host/FrameTimer.h"
#include "Platform/Host/HostLifecycleEvent.h"
#include "Platform/Host/HostMainQueue.h"
#include "Platform/Host/LocalNotificationScheduler.h"
#include "Platform/Host/TerminationSignals.h"

namespace
{
FrameTimer* g_FrameTimer = nullptr;
HostBackend* g_RunningBackend = nullptr;
bool g_StopRequested = false;

constexpr uint64_t kIdleWait = kNanosecondsPerSecond / kDisplayRefreshRate;

// The delegate handles an admitted event before the notification goes out.
void Deliver(HostApplicationDelegate& delegate, HostLifecycleState& state, HostLifecycleEvent event)
{
    if (!state.Admit(event))
        return;
    delegate.HandleLifecycleEvent(event);
    PostApplicationNotification(event);
}

void RunOneTurn(HostBackend& backend, HostApplicationDelegate& delegate, HostLifecycleState& state)
{
    backend.PumpEvents([&delegate, &state](HostLifecycleEvent event) { Deliver(delegate, state, event); });
    if (TerminationSignalReceived())
        Deliver(delegate, state, HostLifecycleEvent::kWillTerminate);
    DrainMainQueue();
    DeliverDueLocalNotifications();
    // The work above may have ended the run; leaving here keeps a further tick from firing.
    if (g_StopRequested || backend.ShouldQuit() || state.IsTerminated())
        return;
    // Read after the drain, since posted work may schedule or remove the timer.
    FrameTimer* timer = g_FrameTimer;
    if (timer == nullptr)
    {
        backend.WaitUntil(backend.GetFrameClock()() + kIdleWait);
        backend.OnIdleTurn();
        return;
    }
    if (timer->FireIfDue())
    {
        // Runs what the tick posted before the backend hears that the tick is done.
        DrainMainQueue();
        backend.OnFrameTimerTick();
        return;
    }
    backend.WaitUntil(timer->GetNextDeadline());
}
}  // namespace

void RunHostLoop(HostBackend& backend, HostApplicationDelegate& delegate)
{
    g_RunningBackend = &backend;
    // Cleared before launch, so an earlier run's stop is forgotten but one made in
    // DidFinishLaunching still prevents the first turn.
    g_StopRequested = false;
    delegate.DidFinishLaunching();
    PostDidFinishLaunchingNotification();
    HostLifecycleState state;
    while (!g_StopRequested && !backend.ShouldQuit() && !state.IsTerminated())
        RunOneTurn(backend, delegate, state);
    g_RunningBackend = nullptr;
}

void ScheduleFrameTimer(FrameTimer* timer) { g_FrameTimer = timer; }

FrameTimer* GetScheduledFrameTimer() { return g_FrameTimer; }

void StopHostLoop() { g_StopRequested = true; }

HostBackend* GetRunningHostBackend() { return g_RunningBackend; }
