// Monotonic clock: the time since start-up never goes back.
#include <gtest/gtest.h>

#include "Platform/Host/MonotonicClock.h"

TEST(MonotonicClock, TimeSinceStartupNeverGoesBack)
{
    double previous = GetTimeSinceStartup();
    EXPECT_GE(previous, 0.0);
    for (int i = 0; i < 10000; ++i)
    {
        const double now = GetTimeSinceStartup();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(MonotonicClock, TickDifferencesAreNanoseconds)
{
    const MonotonicTicks start = GetMonotonicTicks();
    const double before = GetTimeSinceStartup();
    const double after = GetTimeSinceStartup();
    const uint64_t elapsed = TicksToNanoseconds(GetMonotonicTicks() - start);
    // The span read by ticks encloses the span read in seconds.
    EXPECT_GE(static_cast<double>(elapsed) * 1e-9, after - before);
}
