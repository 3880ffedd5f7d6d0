// The host's run loop: launch first, events before queued work, work queued
// while draining runs in the same drain, and frame-timer ticks on the
// headless clock until the backend terminates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Host/ApplicationNotifications.h"
#include "Platform/Host/FrameTimer.h"
#include "Platform/Host/HeadlessHost.h"
#include "Platform/Host/HostMainQueue.h"
#include "Platform/Host/HostRunLoop.h"
#include "Platform/Host/NotificationCenter.h"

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
}  // namespace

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
