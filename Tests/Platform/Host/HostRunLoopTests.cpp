// The host's run loop: launch first, events before queued work, work the
// drained work queues runs in the same drain while other threads' waits for
// the next, and frame-timer ticks on the headless clock until the backend
// terminates.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/Host/ApplicationNotifications.h"
#include "Platform/Host/FrameTimer.h"
#include "Platform/Host/HeadlessHost.h"
#include "Platform/Host/HostMainQueue.h"
#include "Platform/Host/HostRunLoop.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/TerminationSignals.h"

namespace
{
class RecordingDelegate : public HostApplicationDelegate
{
public:
    void DidFinishLaunching() override { calls.push_back("launch"); }
    void HandleLifecycleEvent(HostLifecycleEvent event) override
    {
        calls.push_back(GetHostLifecycleEventName(event));
        if (event == HostLifecycleEvent::kDidBecomeActive && timer == nullptr)
        {
            // As the shell does: start work later in this turn, which starts the frame timer.
            PostToMainQueue([this] {
                calls.push_back("start");
                timer = std::make_unique<FrameTimer>(&GetManualClockNanoseconds, 2, [this] {
                    timer->SetPaused(true);
                    PostToMainQueue([this] {
                        calls.push_back("frame");
                        timer->SetPaused(false);
                    });
                });
                ScheduleFrameTimer(timer.get());
            });
        }
        if (event == HostLifecycleEvent::kWillTerminate)
            ScheduleFrameTimer(nullptr);
    }
    std::vector<std::string> calls;
    std::unique_ptr<FrameTimer> timer;
};
class EventNames : public HostApplicationDelegate
{
public:
    void DidFinishLaunching() override {}
    void HandleLifecycleEvent(HostLifecycleEvent event) override { names.push_back(GetHostLifecycleEventName(event)); }
    std::vector<std::string> names;
};

// Reports its events, one per turn, and never asks to quit.
class RepeatingBackend : public HostBackend
{
public:
    explicit RepeatingBackend(std::vector<HostLifecycleEvent> events) : m_Events(std::move(events)) {}
    FrameClock GetFrameClock() const override { return &GetManualClockNanoseconds; }
    void PumpEvents(const HostEventHandler& handler) override
    {
        if (m_Next < m_Events.size())
            handler(m_Events[m_Next++]);
    }
    void WaitUntil(uint64_t) override {}
    void OnFrameTimerTick() override {}
    void OnIdleTurn() override {}
    bool ShouldQuit() const override { return m_Next >= m_Events.size(); }

private:
    std::vector<HostLifecycleEvent> m_Events;
    size_t m_Next = 0;
};
}  // namespace

// A window gains the focus after the launch's activation, and a backend may
// report a termination twice: the delegate sees each change of state once,
// and nothing after the termination.
TEST(HostRunLoop, PassesOnlyTheEventsThatChangeTheApplicationsState)
{
    using E = HostLifecycleEvent;
    RepeatingBackend backend({E::kDidBecomeActive, E::kDidBecomeActive, E::kWillResignActive, E::kWillResignActive,
                              E::kDidEnterBackground, E::kDidEnterBackground, E::kWillEnterForeground,
                              E::kWillEnterForeground, E::kDidBecomeActive, E::kDidReceiveMemoryWarning,
                              E::kDidReceiveMemoryWarning, E::kWillTerminate, E::kWillTerminate, E::kDidBecomeActive});
    EventNames delegate;
    RunHostLoop(backend, delegate);
    const std::vector<std::string> expected = {"activate", "resign", "background", "foreground",
                                               "activate", "memory", "memory",     "terminate"};
    EXPECT_EQ(expected, delegate.names);
}

TEST(HostRunLoop, RunsLaunchEventsQueuedWorkAndFramesInOrderUntilTermination)
{
    SetManualClockNanoseconds(0);
    std::string errors;
    HeadlessHost host(3, ParseHostEventSchedule("memory@1", &errors));
    RecordingDelegate delegate;
    RunHostLoop(host, delegate);
    const std::vector<std::string> expected = {"launch", "activate", "start", "frame", "memory",
                                               "frame",  "frame",    "terminate"};
    EXPECT_EQ(expected, delegate.calls);
    EXPECT_EQ(3, host.GetFramesRun());
    // Three ticks two refreshes apart, on the clock that never slept.
    EXPECT_EQ(3 * (2 * kNanosecondsPerSecond / kDisplayRefreshRate), GetManualClockNanoseconds());
    EXPECT_EQ(nullptr, GetRunningHostBackend());
}

// A signal arriving in the first turn of a run of a thousand frames: the
// delegate hears the termination once, in the next turn, and the loop
// returns with the frames unrun; the handler then gives way to the default.
TEST(HostRunLoop, ATerminationSignalEndsTheRunAsATerminationWould)
{
    for (const int signal : {SIGTERM, SIGINT})
    {
        SetManualClockNanoseconds(0);
        InstallTerminationSignalHandlers();
        HeadlessHost host(1000, {});
        RecordingDelegate delegate;
        PostToMainQueue([signal] { std::raise(signal); });
        RunHostLoop(host, delegate);
        ASSERT_FALSE(delegate.calls.empty());
        EXPECT_EQ("terminate", delegate.calls.back()) << signal;
        EXPECT_EQ(1, std::count(delegate.calls.begin(), delegate.calls.end(), "terminate")) << signal;
        EXPECT_LE(host.GetFramesRun(), 1) << signal;
        struct sigaction now = {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(SIG_DFL, now.sa_handler) << signal;
        ForgetTerminationSignal();
    }
}

TEST(HostMainQueue, WorkPostedWhileDrainingRunsInTheSameDrainInPostingOrder)
{
    ClearMainQueue();
    std::vector<int> order;
    PostToMainQueue([&order] {
        order.push_back(1);
        PostToMainQueue([&order] { order.push_back(3); });
    });
    PostToMainQueue([&order] { order.push_back(2); });
    EXPECT_EQ(3, DrainMainQueue());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), order);
    EXPECT_TRUE(IsMainQueueEmpty());
}

TEST(HostMainQueue, WorkPostedByAnotherThreadDuringADrainWaitsForTheNextDrain)
{
    ClearMainQueue();
    // A camera thread posting a frame for every frame the main thread takes
    // in would otherwise keep one drain going for ever.
    std::vector<int> order;
    std::thread producer;
    PostToMainQueue([&] {
        order.push_back(1);
        producer = std::thread([&] { PostToMainQueue([&order] { order.push_back(2); }); });
        producer.join();
    });
    EXPECT_EQ(1, DrainMainQueue());
    EXPECT_FALSE(IsMainQueueEmpty());
    EXPECT_EQ(1, DrainMainQueue());
    EXPECT_EQ((std::vector<int>{1, 2}), order);

    // Clearing from within a drain drops what that drain still holds too.
    PostToMainQueue([] { ClearMainQueue(); });
    PostToMainQueue([&order] { order.push_back(3); });
    EXPECT_EQ(1, DrainMainQueue());
    EXPECT_TRUE(IsMainQueueEmpty());
    EXPECT_EQ((std::vector<int>{1, 2}), order);
}

// Plugins follow the application through notifications the loop posts after
// the delegate handled each event.
TEST(HostRunLoop, PostsEachLifecycleNotificationAfterTheDelegate)
{
    SetManualClockNanoseconds(0);
    std::string errors;
    HeadlessHost host(1, ParseHostEventSchedule("resign@1,background@1,foreground@1,memory@1", &errors));
    RecordingDelegate delegate;
    const NotificationObserverToken token = AddNotificationObserver("", [&delegate](const HostNotification& posted) {
        delegate.calls.push_back(posted.name);
    });
    RunHostLoop(host, delegate);
    RemoveNotificationObserver(token);
    const std::vector<std::string> expected = {
        "launch",     UIApplicationDidFinishLaunchingNotification,
        "activate",   UIApplicationDidBecomeActiveNotification,
        "start",      "frame",
        "resign",     UIApplicationWillResignActiveNotification,
        "background", UIApplicationDidEnterBackgroundNotification,
        "foreground", UIApplicationWillEnterForegroundNotification,
        "memory",     UIApplicationDidReceiveMemoryWarningNotification,
        "terminate",  UIApplicationWillTerminateNotification,
    };
    EXPECT_EQ(expected, delegate.calls);
}
