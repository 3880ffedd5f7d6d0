// The headless backend: its event schedule from the command line, the first
// activation, termination after the frames, a run whose frames never start,
// and the taps it delivers as touch events.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "Platform/Host/HeadlessHost.h"
#include "Platform/Host/HostTouch.h"

namespace
{
// Drives a HeadlessHost by hand, turn by turn: a tick counts a frame, and the next pump delivers
// what that frame made due. Schedules are parsed from text in the command-line form. Lifecycle
// events come back through the handler passed to PumpEvents, while touches go to the one set with
// SetHostTouchHandler, which appends them to a global list. A touch test therefore clears the list
// and sets the handler before it pumps, and unsets the handler afterwards.
std::vector<HostLifecycleEvent> Pump(HeadlessHost& host)
{
    std::vector<HostLifecycleEvent> events;
    host.PumpEvents([&events](HostLifecycleEvent event) { events.push_back(event); });
    return events;
}

struct ParseCase
{
    const char* text;
    size_t parsed;
    bool errors;
};

// Each text parses to that many entries, with errors reported exactly when
// some entry was skipped.
template <class Parse>
void ExpectParsedEntries(std::initializer_list<ParseCase> cases, Parse parse)
{
    for (const ParseCase& c : cases)
    {
        // A new string for each case, so a message from an earlier text cannot count for this one.
        std::string errors;
        EXPECT_EQ(c.parsed, parse(c.text, &errors)) << c.text;
        EXPECT_EQ(c.errors, !errors.empty()) << c.text;
    }
}

// The touches of every delivered event, with whether the event listed the
// touch among those the platform knows.
struct DeliveredTouch
{
    HostTouch touch;
    bool known = false;
};
// Global because RecordTouchEvent is a plain function with no object to write into.
std::vector<DeliveredTouch> g_Delivered;

void RecordTouchEvent(const HostTouchEvent& event)
{
    for (size_t i = 0; i < event.touchCount; ++i)
    {
        const HostTouch& touch = event.touches[i];
        // One past the last listed identity, which is also what std::find returns when the touch
        // is not listed.
        const uint64_t* known = event.allTouches + event.allTouchCount;
        g_Delivered.push_back({touch, std::find(event.allTouches, known, touch.identity) != known});
    }
}
}  // namespace

TEST(HeadlessHost, ParsesAScheduleAndSkipsEntriesThatAreNoEventAtAFrame)
{
    // A bad entry costs only itself: in "resign@2,,terminate@4" the empty item is reported and
    // both neighbours are kept. 99999999999 is refused as too large for a 32-bit int.
    ExpectParsedEntries(
        {
            {"resign@3,background@3,foreground@5,activate@5", 4, false},
            {"memory@0", 1, false},
            {"resign", 0, true},
            {"sleep@2", 0, true},
            {"resign@-1,resign@x,resign@", 0, true},
            {"resign@2,,terminate@4", 2, true},
            {"resign@99999999999", 0, true},
        },
        [](const char* text, std::string* errors) { return ParseHostEventSchedule(text, errors).size(); });
    std::string errors;
    // Written out of order on purpose: the schedule comes back sorted by frame, so resign at 3
    // precedes foreground at 5.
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
    // The third tick reaches the run's frame count, but the host asks to quit only once the pump
    // has delivered the termination.
    host.OnFrameTimerTick();
    EXPECT_EQ(std::vector<HostLifecycleEvent>{HostLifecycleEvent::kWillTerminate}, Pump(host));
    EXPECT_TRUE(host.ShouldQuit());
    EXPECT_TRUE(Pump(host).empty()) << "terminates once";
}

TEST(HeadlessHost, AScheduledTerminationEndsTheRunWithNothingAfterIt)
{
    std::string errors;
    // The run ends at frame 3, one short of its four. The activate entry is due after the same
    // frame but comes behind the termination, so it must be dropped.
    HeadlessHost host(4, ParseHostEventSchedule("memory@2,terminate@3,activate@3", &errors));
    // Takes the first activation out of the way, so the later pumps show scheduled events only.
    Pump(host);
    for (int frame = 0; frame < 2; ++frame)
        host.OnFrameTimerTick();
    EXPECT_EQ(std::vector<HostLifecycleEvent>{HostLifecycleEvent::kDidReceiveMemoryWarning}, Pump(host));
    host.OnFrameTimerTick();
    EXPECT_EQ(std::vector<HostLifecycleEvent>{HostLifecycleEvent::kWillTerminate}, Pump(host));
    EXPECT_TRUE(host.ShouldQuit());
    // The fourth tick reaches the run's own frame limit, which would be a second reason to
    // terminate.
    host.OnFrameTimerTick();
    EXPECT_TRUE(Pump(host).empty()) << "no second termination after the last frame";
}

// The start the first activation asks for runs after that turn's events, so
// a run of no frames terminates on the next turn, never with the activation.
TEST(HeadlessHost, ARunOfNoFramesTerminatesOnTheTurnAfterTheFirstActivation)
{
    HeadlessHost host(0, {});
    EXPECT_EQ(std::vector<HostLifecycleEvent>{HostLifecycleEvent::kDidBecomeActive}, Pump(host));
    EXPECT_FALSE(host.ShouldQuit());
    EXPECT_EQ(std::vector<HostLifecycleEvent>{HostLifecycleEvent::kWillTerminate}, Pump(host));
    EXPECT_TRUE(host.ShouldQuit());
}

TEST(HeadlessHost, ARunWhoseFrameTimerNeverStartsStillEnds)
{
    HeadlessHost host(2, {});
    Pump(host);
    // No tick ever comes, so the frame count cannot end this run. Three idle turns in a row are
    // enough for the next pump to terminate it.
    for (int turn = 0; turn < 3; ++turn)
        host.OnIdleTurn();
    EXPECT_EQ(std::vector<HostLifecycleEvent>{HostLifecycleEvent::kWillTerminate}, Pump(host));
}

TEST(HeadlessHost, WaitingMovesTheManualClockForwardOnly)
{
    HeadlessHost host(1, {});
    // The manual clock is shared by the whole process, so the test sets its own starting point.
    SetManualClockNanoseconds(500);
    host.WaitUntil(1000);
    EXPECT_EQ(1000u, GetManualClockNanoseconds());
    host.WaitUntil(10);
    EXPECT_EQ(1000u, GetManualClockNanoseconds());
}

TEST(HeadlessHost, ParsesTapsOnTheScreenAndSkipsThoseThatAreNoPointAtAFrame)
{
    // The comma separates both coordinates and entries, so "0,0@0,1136,640@1" is two taps, and
    // "568,600@1,3" is one tap with a stray 3 behind it. The far edges belong to the screen:
    // 1136,640 is accepted, 1137 and 641 are not. The nan case matters because every ordered
    // comparison with NaN is false, so a test for "too small or too large" alone would let it
    // through.
    ExpectParsedEntries(
        {
            {"568,600@2", 1, false},
            {"0,0@0,1136,640@1", 2, false},
            {"10.5,20.25@3", 1, false},
            {"568", 0, true},
            {"568,600", 0, true},
            {"568,600@", 0, true},
            {"568,600@-1", 0, true},
            {"x,600@1", 0, true},
            {"1137,10@1", 0, true},
            {"10,641@1", 0, true},
            {"-1,10@1", 0, true},
            {"nan,10@1,inf,10@1", 0, true},
            {"568,600@1,3", 1, true},
            // Drags: from a point to a second over one or more frames.
            {"700,420>700,180@190+10", 1, false},
            {"0,0>1136,640@0+1,5,6@2", 2, false},
            {"700,420>700,180@190+0", 0, true},
            {"700,420>700,180@190", 0, true},
            {"700,420>700,180+10", 0, true},
            {"700,420>700,700@1+2", 0, true},
            {"700,420>", 0, true},
            {"700,420>x,1@1+2", 0, true},
            {"700,420>700,180@1+9999999999", 0, true},
        },
        [](const char* text, std::string* errors) {
            return ParseTapSchedule(text, 1136.0f, 640.0f, errors).taps.size();
        });
    // An entry is reported as given: a lone last field without a comma after it.
    for (const char* lone : {"garbage", "568,600@1,3"})
    {
        std::string errors;
        ParseTapSchedule(lone, 1136.0f, 640.0f, &errors);
        // Takes the text after the last comma, "3" in the second case. In "garbage" rfind finds no
        // comma and returns npos, and npos + 1 wraps to 0, which keeps the whole string.
        const std::string field = std::string(lone).substr(std::string(lone).rfind(',') + 1);
        EXPECT_EQ(
            "touch '" + field +
                "' is not <x>,<y>@<frame> or <x>,<y>><x2>,<y2>@<frame>+<frames> on the 1136x640 screen; skipped\n",
            errors);
    }
    std::string errors;
    // Splits into 5,6@4 and 1,2@3. The second is due earlier and so comes first in the result.
    const HeadlessTapSchedule schedule = ParseTapSchedule("5,6@4,1,2@3", 1136.0f, 640.0f, &errors);
    ASSERT_EQ(2u, schedule.taps.size());
    EXPECT_EQ(3, schedule.taps[0].afterFrame);
    EXPECT_EQ(1.0f, schedule.taps[0].x);
    EXPECT_EQ(2.0f, schedule.taps[0].y);
    EXPECT_EQ(1136.0f, schedule.screenWidth);
    EXPECT_EQ(640.0f, schedule.screenHeight);
}

TEST(HeadlessHost, DeliversEachTapAfterItsFrameAsABeganAndAnEndedTouchOfOneFinger)
{
    g_Delivered.clear();
    SetHostTouchHandler(&RecordTouchEvent);
    std::string errors;
    // Both taps fall due after frame 1, so a single pump must deliver all four touches, finishing
    // the first tap before the second begins.
    HeadlessHost host(3, {}, ParseTapSchedule("100,200@1,300,50@1", 400.0f, 300.0f, &errors));
    Pump(host);
    EXPECT_TRUE(g_Delivered.empty()) << "no tap before its frame";
    host.OnFrameTimerTick();
    Pump(host);
    // Unset before the checks, because a failing ASSERT_EQ returns at once and would leave the
    // handler in place for later tests.
    SetHostTouchHandler(nullptr);

    ASSERT_EQ(4u, g_Delivered.size());
    const int32_t phases[] = {kHostTouchBegan, kHostTouchEnded, kHostTouchBegan, kHostTouchEnded};
    for (size_t i = 0; i < g_Delivered.size(); ++i)
    {
        const HostTouch& touch = g_Delivered[i].touch;
        EXPECT_EQ(phases[i], touch.phase) << i;
        EXPECT_NE(0u, touch.identity) << i;
        EXPECT_TRUE(g_Delivered[i].known) << i;
        EXPECT_EQ(400.0f, touch.inView.viewWidth) << i;
        EXPECT_EQ(300.0f, touch.inView.viewHeight) << i;
    }
    EXPECT_EQ(g_Delivered[0].touch.identity, g_Delivered[1].touch.identity) << "one finger touches down and lifts";
    EXPECT_NE(g_Delivered[0].touch.identity, g_Delivered[2].touch.identity) << "each tap is a new finger";
    EXPECT_EQ(100.0f, g_Delivered[0].touch.inView.x);
    EXPECT_EQ(200.0f, g_Delivered[0].touch.inGameView.y);
    // Entries 0 and 1 are the first tap and 2 and 3 the second, so the last touch lies at the
    // second tap's x.
    EXPECT_EQ(300.0f, g_Delivered[3].touch.inGameView.x);

    host.OnFrameTimerTick();
    // Emptied so that a tap delivered again after frame 2 would show.
    g_Delivered.clear();
    SetHostTouchHandler(&RecordTouchEvent);
    Pump(host);
    SetHostTouchHandler(nullptr);
    EXPECT_TRUE(g_Delivered.empty()) << "each tap once";
}

// A drag of four steps from (100, 200) to (300, 40) touching down after
// frame 2: its began touch then, a move each frame after, at a quarter of
// the way each, and its end at the second point in the frame after the last.
TEST(HeadlessHost, DeliversADragAsAMoveAFrameAndLiftsInTheFrameAfterItsLastStep)
{
    g_Delivered.clear();
    SetHostTouchHandler(&RecordTouchEvent);
    std::string errors;
    HeadlessHost host(10, {}, ParseTapSchedule("100,200>300,40@2+4", 400.0f, 300.0f, &errors));
    EXPECT_TRUE(errors.empty()) << errors;
    struct Step
    {
        int32_t phase;
        float x, y;
    };
    // Each move adds a quarter of the whole way (200, -160), that is (50, -40): 150,160, then
    // 200,120, then 250,80, then 300,40. The lift repeats the last point.
    const Step expected[] = {{kHostTouchBegan, 100, 200}, {kHostTouchMoved, 150, 160}, {kHostTouchMoved, 200, 120},
                             {kHostTouchMoved, 250, 80},  {kHostTouchMoved, 300, 40},  {kHostTouchEnded, 300, 40}};
    std::vector<size_t> deliveredBy;
    // Pumping comes before the tick, so entry i of deliveredBy is the total delivered once i
    // frames have run. The last pump happens after nine ticks, before the host's limit of ten.
    for (int frame = 0; frame <= 9; ++frame)
    {
        Pump(host);
        deliveredBy.push_back(g_Delivered.size());
        host.OnFrameTimerTick();
    }
    SetHostTouchHandler(nullptr);
    // One event a frame from frame 2 on; nothing after the lift.
    EXPECT_EQ((std::vector<size_t>{0, 0, 1, 2, 3, 4, 5, 6, 6, 6}), deliveredBy);
    // Must stop the test on a mismatch, since the loop below uses the same index for both arrays.
    ASSERT_EQ(std::size(expected), g_Delivered.size());
    for (size_t i = 0; i < g_Delivered.size(); ++i)
    {
        const HostTouch& touch = g_Delivered[i].touch;
        EXPECT_EQ(expected[i].phase, touch.phase) << i;
        EXPECT_FLOAT_EQ(expected[i].x, touch.inView.x) << i;
        EXPECT_FLOAT_EQ(expected[i].y, touch.inView.y) << i;
        EXPECT_EQ(g_Delivered[0].touch.identity, touch.identity) << "one finger, " << i;
        EXPECT_TRUE(g_Delivered[i].known) << i;
    }
}
