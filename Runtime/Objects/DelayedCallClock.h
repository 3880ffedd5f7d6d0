// The clocks delayed calls run on, read from the time manager in manager
// context slot 7 through a reader that the time manager installs. Without a
// reader or a manager every clock reads 0.
#pragma once
#include <cstdint>

class Object;

struct DelayedCallClocks
{
    double fixedStepTime = 0.0;
    double frameTime = 0.0;
    // The fixed-step clock while a fixed step runs, the frame clock otherwise.
    double activeTime = 0.0;
    int32_t frameCount = 0;
};

using DelayedCallClockReader = DelayedCallClocks (*)(const Object& timeManager);

// Null removes the reader.
void SetDelayedCallClockReader(DelayedCallClockReader reader);
DelayedCallClocks ReadDelayedCallClocks();
