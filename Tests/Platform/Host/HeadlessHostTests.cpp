// The headless backend: its event schedule from the command line, the first
// activation, termination after the frames, and a run whose frames never start.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Host/HeadlessHost.h"

namespace
{
std::vector<HostLifecycleEvent> Pump(HeadlessHost& host)
{
    std::vector<HostLifecycleEvent> events;
    host.PumpEvents([&events](HostLifecycleEvent event) { events.push_back(event); });
    return events;
}
}  // namespace

TEST(HeadlessHost, ParsesAScheduleAndSkipsEntriesThatAreNoEventAtAFrame)
{
    struct Case
    {
        const char* text;
        size_t parsed;
        bool errors;
    };
    const Case cases[] = {
        {"resign@3,background@3,foreground@5,activate@5", 4, false},
        {"memory@0", 1, false},
        {"resign", 0, true},
        {"sleep@2", 0, true},
        {"resign@-1,resign@x,resign@", 0, true},
        {"resign@2,,terminate@4", 2, true},
        {"resign@99999999999", 0, true},
    };
    for (const Case& c : cases)
    {
        std::string errors;
        EXPECT_EQ(c.parsed, ParseHostEventSchedule(c.text, &errors).size()) << c.text;
        EXPECT_EQ(c.errors, !errors.empty()) << c.text;
    }
    std::string errors;
    const auto schedule = ParseHostEventSchedule("foreground@5,resign@3", &errors);
    ASSERT_EQ(2u, schedule.size());
    EXPECT_EQ(HostLifecycleEvent::kWillResignActive, schedule[0].event);
    EXPECT_EQ(3, schedule[0].afterFrame);
}

TEST(HeadlessHost, ActivatesFirstDeliversEventsAfterTheirFrameAndTerminatesAfterTheLast)
{
    std::string errors;
    HeadlessHost host(3, ParseHostEventSchedule("resign@1,activate@2", &errors));
    EXPECT_EQ(std::vector<HostLifecycleEvent>{HostLifecycleEvent::kDidBecomeActive}, Pump(host));
    host.OnFrameTimerTick();
    EXPECT_EQ(std::vector<HostLifecycleEvent>{HostLifecycleEvent::kWillResignActive}, Pump(host));
    host.OnFrameTimerTick();
    EXPECT_EQ(std::vector<HostLifecycleEvent>{HostLifecycleEvent::kDidBecomeActive}, Pump(host));
    EXPECT_FALSE(host.ShouldQuit());
    host.OnFrameTimerTick();
    EXPECT_EQ(std::vector<HostLifecycleEvent>{HostLifecycleEvent::kWillTerminate}, Pump(host));
    EXPECT_TRUE(host.ShouldQuit());
    EXPECT_TRUE(Pump(host).empty()) << "terminates once";
}

TEST(HeadlessHost, ARunWhoseFrameTimerNeverStartsStillEnds)
{
    HeadlessHost host(2, {});
    Pump(host);
    for (int turn = 0; turn < 3; ++turn)
        host.OnIdleTurn();
    EXPECT_EQ(std::vector<HostLifecycleEvent>{HostLifecycleEvent::kWillTerminate}, Pump(host));
}

TEST(HeadlessHost, WaitingMovesTheManualClockForwardOnly)
{
    HeadlessHost host(1, {});
    SetManualClockNanoseconds(500);
    host.WaitUntil(1000);
    EXPECT_EQ(1000u, GetManualClockNanoseconds());
    host.WaitUntil(10);
    EXPECT_EQ(1000u, GetManualClockNanoseconds());
}
