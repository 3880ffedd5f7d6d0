// Memory barriers between compute writes and later uses. Every resource a
// compute shader (or the CPU) writes is stamped with the device state's
// barrier epoch; a later use checks whether a barrier of the matching kind
// has been issued since. GPU-side uses only collect pending bits, issued in
// one glMemoryBarrier before the next draw or dispatch; CPU-side uses
// (uploads, reads, copies) and resolves issue at once.
#pragma once

#include <cstdint>

struct DeviceStateGLES;

// The kinds, as the dispatch object's barrier-bit table numbers them.
enum BarrierKind : int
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
};

// The bits the next issue may include: after every issue (all but command,
// pixel buffer, texture update and buffer update), while a dispatch is
// prepared, and while an indirect draw is prepared.
constexpr uint32_t kBarrierMaskDefault = 0x3C2F;
constexpr uint32_t kBarrierMaskDispatch = 0x382C;
constexpr uint32_t kBarrierMaskIndirectDraw = 0x3C6F;

// Epoch 1, nothing issued or pending, the default mask.
void InitBarriers(DeviceStateGLES& state);
// Issues the barrier now when none of the kind was issued since `writeEpoch`.
void CheckBarrierImmediate(DeviceStateGLES& state, uint64_t writeEpoch, BarrierKind kind);
// Marks the barrier pending when none of the kind was issued since `writeEpoch`.
void CheckBarrierDeferred(DeviceStateGLES& state, uint64_t writeEpoch, BarrierKind kind);
// One glMemoryBarrier with the pending bits the mask allows; the others stay
// pending. No GL call when none is allowed. The mask returns to the default.
void IssuePendingBarriers(DeviceStateGLES& state);
// The epoch a write made now is stamped with, so that uses after it see it.
uint64_t NextWriteEpoch(const DeviceStateGLES& state);
