// Barrier epochs shared by compute, the draw path and the texture
// operations: a resource a compute shader writes is stamped with an epoch,
// and a later use checks whether a barrier of the matching kind was issued
// since. Checks before CPU-side work issue at once; checks before GPU-side
// use only collect bits, issued together before the next draw or dispatch.
#pragma once

#include <cstdint>

class GLDispatchGLES;

// Kinds in the order of the memory-barrier enumeration table.
enum MemoryBarrierKindGLES : int
{
    kBarrierVertexAttribute = 0,
    kBarrierElementArray = 1,
    kBarrierUniform = 2,
    kBarrierTextureFetch = 3,
    kBarrierShaderImageAccess = 4,
    kBarrierCommand = 5,
    kBarrierPixelBuffer = 6,
    kBarrierTextureUpdate = 7,
    kBarrierBufferUpdate = 8,
    kBarrierFramebuffer = 9,
    kBarrierTransformFeedback = 10,
    kBarrierAtomicCounter = 11,
    kBarrierShaderStorage = 12,
    kBarrierKindCount = 13,
};

// Every kind but command, pixel buffer, texture update and buffer update.
constexpr uint32_t kBarrierMaskAfterIssue = 0x3C2F;

struct MemoryBarrierStateGLES
{
    uint64_t barrierEpoch = 1;
    uint64_t barrierIssued[kBarrierKindCount] = {};
    uint32_t pendingBarriers = 0;
    uint32_t barrierMask = kBarrierMaskAfterIssue;
};

// Whether a resource written at `writeEpoch` needs a barrier of the kind.
bool NeedsMemoryBarrier(const MemoryBarrierStateGLES& state, uint64_t writeEpoch, int kind);
// Issues the kind's barrier now when needed.
void ImmediateMemoryBarrierCheck(GLDispatchGLES& dispatch, MemoryBarrierStateGLES& state, uint64_t writeEpoch,
                                 int kind);
// Adds the kind's bit to the pending barriers when needed.
void DeferredMemoryBarrierCheck(MemoryBarrierStateGLES& state, uint64_t writeEpoch, int kind);
// One glMemoryBarrier for the pending bits the mask lets through.
void IssuePendingMemoryBarriers(GLDispatchGLES& dispatch, MemoryBarrierStateGLES& state);
