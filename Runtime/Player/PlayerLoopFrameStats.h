// PlayerLoopFrameStats: how long the phases of the frames since the last
// presentation took, in raw ticks of the host's monotonic clock (nanoseconds
// on Linux). Presentation hands it to the shell and then clears it.
#pragma once

#include <cstdint>

struct PlayerLoopFrameStats
{
    uint64_t fixedBehaviourUpdate;
    uint64_t fixedPhysicsUpdate;
    uint64_t scriptUpdate;
    uint64_t delayedCalls;
    uint64_t skinnedMeshUpdate;
    uint64_t animationUpdate;
    uint64_t render;
    int32_t fixedUpdateCount;
};

PlayerLoopFrameStats& GetPlayerLoopFrameStats();
