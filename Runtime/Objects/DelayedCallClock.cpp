// The installed reader of the time manager's clocks.
#include "Runtime/Objects/DelayedCallClock.h"

#include "Runtime/Objects/ManagerContext.h"

namespace
{
constexpr int kTimeManagerSlot = 7;
// The reader receives the manager as a plain Object, so this code needs no knowledge of the time
// manager's type.
DelayedCallClockReader g_Reader = nullptr;
}  // namespace

void SetDelayedCallClockReader(DelayedCallClockReader reader) { g_Reader = reader; }

DelayedCallClocks ReadDelayedCallClocks()
{
    // The manager is looked up on each read, so no pointer to it is kept here.
    const Object* timeManager = GetManagerFromContext(kTimeManagerSlot);
    if (g_Reader == nullptr || timeManager == nullptr)
        return DelayedCallClocks();
    return g_Reader(*timeManager);
}
