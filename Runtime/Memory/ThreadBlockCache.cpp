// ThreadBlockCache: the thread's exit handling and the release of surplus blocks.
#include "Runtime/Memory/ThreadBlockCache.h"

#include "Runtime/Memory/AllocationCounters.h"

namespace ThreadBlockCache
{
// Switches the calling thread's block keeping on and off and returns kept blocks to the heap.
// StartKeeping arms an exit guard and opens room in each class, ReleaseHalf makes space in a full
// one, and EndKeeping empties the lists for good.
MOXEL_EXECUTABLE_THREAD_LOCAL constinit thread_local State t_State = {};

namespace
{
void ReleaseFirst(State& state, int index, uint64_t count)
{
    for (; count > 0 && state.heads[index] != nullptr; --count)
    {
        FreeBlock* block = state.heads[index];
        // The link lies inside the block, so it is read before the block is released.
        state.heads[index] = block->next;
        ++state.room[index];
        MarkUsable(block, kReadableBytes);
        state.release(block);
    }
}

struct ExitGuard
{
    ~ExitGuard() { EndKeeping(); }
};
}

void EndKeeping()
{
    State& state = t_State;
    state.phase = Phase::kEnded;
    for (int index = 0; index < kClassCount; ++index)
    {
        ReleaseFirst(state, index, ~uint64_t(0));
        // ReleaseFirst has just raised the room; left above 0, it would let KeepIfRoom keep blocks
        // after the end.
        state.room[index] = 0;
    }
}

bool StartKeeping(ReleaseFunction release)
{
    State& state = t_State;
    if (state.phase == Phase::kEnded || !AllocationCounters::AdoptCallingThreadRecord())
        return false;
    // Constructed on first use, so its destructor runs when the thread ends.
    thread_local ExitGuard guard;
    (void)guard;
    state.release = release;
    state.phase = Phase::kKeeping;
    for (uint8_t& room : state.room)
        room = kBlocksPerClass;
    return true;
}

void ReleaseHalf(int index) { ReleaseFirst(t_State, index, kBlocksPerClass / 2); }
}
