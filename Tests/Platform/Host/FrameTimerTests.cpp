// The frame timer on the manual clock: the 60 Hz grid divided by the
// interval, and refreshes that pass while paused are neither fired nor made up.
#include <gtest/gtest.h>

#include "Platform/Host/FrameTimer.h"

namespace
{
constexpr uint64_t kRefresh = kNanosecondsPerSecond / kDisplayRefreshRate;

// The time between ticks: whole nanoseconds of `interval` refreshes.
uint64_t Period(int interval) { return interval * kNanosecondsPerSecond / kDisplayRefreshRate; }

class FrameTimerTest : public testing::Test
{
protected:
    void SetUp() override { SetManualClockNanoseconds(0); }
    FrameTimer MakeTimer(int interval)
    {
        return FrameTimer(&GetManualClockNanoseconds, interval, [this] { ++m_Ticks; });
    }
    int m_Ticks = 0;
};
}  // namespace

TEST_F(FrameTimerTest, FiresOncePerIntervalOfRefreshes)
{
    for (int interval : {1, 2, 3})
    {
        SetManualClockNanoseconds(0);
        m_Ticks = 0;
        FrameTimer timer = MakeTimer(interval);
        EXPECT_EQ(Period(interval), timer.GetNextDeadline());
        SetManualClockNanoseconds(Period(interval) - 1);
        EXPECT_FALSE(timer.FireIfDue()) << interval;
        SetManualClockNanoseconds(Period(interval));
        EXPECT_TRUE(timer.FireIfDue()) << interval;
        EXPECT_FALSE(timer.FireIfDue()) << "one tick per deadline, interval " << interval;
        EXPECT_EQ(1, m_Ticks);
    }
}

TEST_F(FrameTimerTest, APausedTimerSkipsRefreshesAndDoesNotMakeThemUpOnResume)
{
    FrameTimer timer = MakeTimer(1);
    timer.SetPaused(true);
    SetManualClockNanoseconds(10 * kRefresh);
    EXPECT_FALSE(timer.FireIfDue());
    timer.SetPaused(false);
    EXPECT_EQ(11 * kRefresh, timer.GetNextDeadline());
    SetManualClockNanoseconds(11 * kRefresh);
    EXPECT_TRUE(timer.FireIfDue());
    EXPECT_EQ(1, m_Ticks);
}

TEST_F(FrameTimerTest, AnIntervalBelowOneCountsAsOne)
{
    FrameTimer timer = MakeTimer(0);
    EXPECT_EQ(1, timer.GetFrameInterval());
    timer.SetFrameInterval(-3);
    EXPECT_EQ(1, timer.GetFrameInterval());
}
