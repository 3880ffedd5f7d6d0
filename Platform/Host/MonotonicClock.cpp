// Monotonic clock over CLOCK_MONOTONIC.
#include "Platform/Host/MonotonicClock.h"

#include <time.h>

// On Linux the clock's native tick is the nanosecond, so the time base is 1:1.
MonotonicTicks GetMonotonicTicks()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<MonotonicTicks>(now.tv_sec) * 1000000000ull + static_cast<MonotonicTicks>(now.tv_nsec);
}

uint64_t TicksToNanoseconds(MonotonicTicks ticks) { return ticks; }

double GetTimeSinceStartup()
{
    static const MonotonicTicks start = GetMonotonicTicks();
    return static_cast<double>(TicksToNanoseconds(GetMonotonicTicks() - start)) * 1e-9;
}
