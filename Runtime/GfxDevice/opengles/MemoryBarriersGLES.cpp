/*
 * Decides when glMemoryBarrier is needed by comparing the epoch stamped on a write with the epoch
 * recorded for the last barrier of a kind. Immediate checks call GL at once, while deferred ones
 * gather bits in the device state until IssuePendingBarriers sends them together. InitBarriers has
 * to run first, since the other functions build on its counters.
 */
#include "Runtime/GfxDevice/opengles/MemoryBarriersGLES.h"

#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace
{
uint32_t KindBit(int kind) { return GetGLMemoryBarrierBit(kind); }
}  // namespace

void InitBarriers(DeviceStateGLES& state)
{
    // Starting above the zeroed issue records lets a writeEpoch of 0 pass as needing no barrier.
    state.barrierEpoch = 1;
    for (uint64_t& issued : state.barrierIssued)
        issued = 0;
    state.pendingBarriers = 0;
    state.barrierMask = kBarrierMaskDefault;
}

void CheckBarrierImmediate(DeviceStateGLES& state, uint64_t writeEpoch, BarrierKind kind)
{
    if (state.barrierIssued[kind] >= writeEpoch)
        return;
    const uint32_t bit = KindBit(kind);
    state.dispatch->gl.glMemoryBarrier(bit);
    state.barrierIssued[kind] = state.barrierEpoch;
    state.barrierEpoch += 1;
    // Already covered now, so the next joint issue need not repeat it.
    state.pendingBarriers &= ~bit;
}

void CheckBarrierDeferred(DeviceStateGLES& state, uint64_t writeEpoch, BarrierKind kind)
{
    if (state.barrierIssued[kind] < writeEpoch)
        state.pendingBarriers |= KindBit(kind);
}

void IssuePendingBarriers(DeviceStateGLES& state)
{
    // The mask an operation set lasts for this one issue only.
    const uint32_t issued = state.pendingBarriers & state.barrierMask;
    state.barrierMask = kBarrierMaskDefault;
    // Only bits the mask holds back are pending: they wait for their operation.
    if (issued == 0)
        return;
    state.dispatch->gl.glMemoryBarrier(issued);
    for (int kind = 0; kind < kBarrierKindCount; ++kind)
    {
        const uint32_t bit = KindBit(kind);
        if ((issued & bit) == 0)
            continue;
        state.barrierIssued[kind] = state.barrierEpoch;
        state.pendingBarriers &= ~bit;
    }
    // Advanced once, after the loop, so kinds issued together share one epoch.
    state.barrierEpoch += 1;
}

uint64_t NextWriteEpoch(const DeviceStateGLES& state) { return state.barrierEpoch + 1; }
