// Compute buffers of the GLES device: pooled storage with an optional 4-byte
// counter, stamped with the barrier epoch of their last write so that reads
// after a GPU or CPU write wait for the matching barrier. Unknown handles are
// ignored by every operation, and caller-given sizes are checked against the
// buffer before anything is copied.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class DataBufferGLES;
struct DeviceStateGLES;

struct ComputeBufferGLES
{
    DataBufferGLES* data = nullptr;
    // Present for append and counter buffers.
    DataBufferGLES* counter = nullptr;
    uint64_t count = 0;
    uint64_t stride = 0;
    uint32_t flags = 0;
    uint64_t writeEpoch = 0;
};

ComputeBufferGLES* FindComputeBuffer(DeviceStateGLES& state, ComputeBufferID handle);
void CreateComputeBufferGLES(DeviceStateGLES& state, ComputeBufferID handle, int count, int stride, uint32_t flags);
void DestroyComputeBufferGLES(DeviceStateGLES& state, ComputeBufferID handle);
void DestroyAllComputeBuffersGLES(DeviceStateGLES& state);
void SetComputeBufferDataGLES(DeviceStateGLES& state, ComputeBufferID handle, const void* data, size_t size);
void GetComputeBufferDataGLES(DeviceStateGLES& state, ComputeBufferID handle, void* destination, size_t size);
void CopyComputeBufferCountGLES(DeviceStateGLES& state, ComputeBufferID source, ComputeBufferID destination,
                                int destinationOffset);
// Binds the buffer (and its counter when `counterBinding` >= 0) for a
// dispatch or a draw, collecting the barriers its last write needs.
void BindComputeBufferGLES(DeviceStateGLES& state, ComputeBufferID handle, int binding, int counterBinding,
                           bool resetCounter, bool markUsed, bool write);
