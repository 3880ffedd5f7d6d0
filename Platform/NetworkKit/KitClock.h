// The networking kit's clock and sleep. The time is the monotonic clock in
// milliseconds, so peers on one machine share it.
#pragma once

#include <cstdint>

namespace RakNet
{
uint64_t GetTime();
}  // namespace RakNet

// Yields the thread for 0 milliseconds, sleeps for more.
void RakSleep(uint32_t milliseconds);
