// The system's monotonic clock: raw ticks, their conversion to nanoseconds,
// and the seconds since the first call of GetTimeSinceStartup.
#pragma once

#include <cstdint>

using MonotonicTicks = uint64_t;

MonotonicTicks GetMonotonicTicks();

// A difference of ticks as nanoseconds. Never fails.
uint64_t TicksToNanoseconds(MonotonicTicks ticks);

double GetTimeSinceStartup();
