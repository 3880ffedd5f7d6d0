/*
 * Holds the single clock, constructed on the first call and shared by all callers.
 */
#include "Runtime/Audio/GlobalDSPClock.h"

GlobalDSPClock& GetGlobalDSPClock()
{
    static GlobalDSPClock clock;
    return clock;
}
