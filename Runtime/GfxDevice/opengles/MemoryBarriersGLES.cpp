#include "Runtime/GfxDevice/opengles/MemoryBarriersGLES.h"

#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnumTables.h"

bool NeedsMemoryBarrier(const MemoryBarrierStateGLES& state, uint64_t writeEpoch, int kind)
{
    return kind >= 0 && kind < kBarrierKindCount && state.barrierIssued[kind] < writeEpoch;
}

void ImmediateMemoryBarrierCheck(GLDispatchGLES& dispatch, MemoryBarrierStateGLES& state, uint64_t writeEpoch,
                                 int kind)
{
    if (!NeedsMemoryBarrier(state, writeEpoch, kind))
        return;
    const uint32_t bit = GetGLMemoryBarrierBit(kind);
    if (dispatch.gl.glMemoryBarrier != nullptr)
        dispatch.gl.glMemoryBarrier(bit);
    state.barrierIssued[kind] = state.barrierEpoch;
    ++state.barrierEpoch;
    state.pendingBarriers &= ~bit;
}

void DeferredMemoryBarrierCheck(MemoryBarrierStateGLES& state, uint64_t writeEpoch, int kind)
{
    if (NeedsMemoryBarrier(state, writeEpoch, kind))
        state.pendingBarriers |= GetGLMemoryBarrierBit(kind);
}

void IssuePendingMemoryBarriers(GLDispatchGLES& dispatch, MemoryBarrierStateGLES& state)
{
    if (state.pendingBarriers == 0)
        return;
    const uint32_t bits = state.pendingBarriers & state.barrierMask;
    if (bits != 0 && dispatch.gl.glMemoryBarrier != nullptr)
        dispatch.gl.glMemoryBarrier(bits);
    for (int kind = 0; kind < kBarrierKindCount; ++kind)
    {
        const uint32_t bit = GetGLMemoryBarrierBit(kind);
        if ((bits & bit) == 0)
            continue;
        state.barrierIssued[kind] = state.barrierEpoch;
        state.pendingBarriers &= ~bit;
    }
    ++state.barrierEpoch;
    state.barrierMask = kBarrierMaskAfterIssue;
}
