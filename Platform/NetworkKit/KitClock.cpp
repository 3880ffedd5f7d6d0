// The kit's millisecond clock and its sleep.
#include "Platform/NetworkKit/KitClock.h"

#include <sched.h>

#include <chrono>
#include <thread>

namespace RakNet
{
uint64_t GetTime()
{
    // The clock's starting point is arbitrary, so only differences between readings have a
    // meaning.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
}  // namespace RakNet

void RakSleep(uint32_t milliseconds)
{
    // A sleep of zero need not give up the processor, hence the explicit yield.
    if (milliseconds == 0)
        sched_yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
