/*
 * Keeps the device's compute buffers by handle, each with pooled data storage and, for append and
 * counter kinds, a separate 4-byte counter. Creation zeroes and registers a record, and the other
 * calls look it up by handle and mostly do nothing if it is unknown. CPU access is checked against
 * the record's element range, not the pooled capacity. The write epoch ties the calls together:
 * binding for writing advances it, and later uploads, reads, copies and binds pass it to the
 * barrier checks.
 */
#include "Runtime/GfxDevice/opengles/ComputeBuffersGLES.h"

#include <cstring>
#include <limits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/ComputeTypes.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/MemoryBarriersGLES.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
constexpr int kCounterBytes = 4;
// Either flag is enough to give a buffer a counter.
constexpr uint32_t kCounterFlags = kComputeBufferAppend | kComputeBufferCounter;

void UploadZeroCounter(DataBufferGLES& counter)
{
    const uint32_t zero = 0;
    counter.Upload(0, kCounterBytes, &zero);
}

// Whether `size` bytes at `offset` lie inside the buffer's elements; logs the
// refusal. The element count and stride bound what a caller may touch,
// whatever the pooled storage's capacity.
bool RangeFits(const ComputeBufferGLES& buffer, size_t offset, size_t size, const char* operation)
{
    const size_t capacity = static_cast<size_t>(buffer.count * buffer.stride);
    // The offset is tested first so that the unsigned subtraction cannot wrap. With 64 bytes,
    // offset 60 and size 8, only 4 remain and the range is refused; adding offset and size instead
    // could overflow.
    if (offset <= capacity && size <= capacity - offset)
        return true;
    LogError(FormatString("%s: %zu bytes at offset %zu do not fit a compute buffer of %zu bytes", operation, size,
                          offset, capacity)
                 .c_str());
    return false;
}
}  // namespace

// The record stays owned by the state's map; the pointer is good only until the handle is
// destroyed or created again.
ComputeBufferGLES* FindComputeBuffer(DeviceStateGLES& state, ComputeBufferID handle)
{
    auto found = state.computeBuffers.find(handle);
    return found != state.computeBuffers.end() ? found->second : nullptr;
}

void CreateComputeBufferGLES(DeviceStateGLES& state, ComputeBufferID handle, int count, int stride, uint32_t flags)
{
    if (!state.dispatch->GetCaps().hasComputeShaders)
        return;
    // The product is taken in 64 bits: 65,536 elements of 65,536 bytes would wrap to 0 in 32.
    // Negative inputs count as 0, since converting them to unsigned would make them huge.
    const uint64_t bytes = static_cast<uint64_t>(count < 0 ? 0 : count) * static_cast<uint64_t>(stride < 0 ? 0 : stride);
    if (count <= 0 || stride <= 0 || bytes > static_cast<uint64_t>(std::numeric_limits<int>::max()))
    {
        LogError(FormatString("Invalid compute buffer size: %d elements of %d bytes", count, stride).c_str());
        return;
    }
    // Creating over a live handle replaces it. This follows the size check, so a refused request
    // leaves the old buffer in place.
    DestroyComputeBufferGLES(state, handle);
    BufferManagerGLES& pool = BufferManagerGLES::Get();
    auto* record = LabelNewObject<ComputeBufferGLES>(kMemGfxDeviceId);
    record->data = pool.Acquire(static_cast<int>(bytes), kDataBufferCompute);
    // The pool may hand out a new buffer without storage, so it is allocated before it is mapped.
    record->data->Allocate(static_cast<int>(bytes), nullptr);
    if (void* mapped = record->data->Map(0, static_cast<int>(bytes), GL_MAP_WRITE_BIT))
    {
        // A recycled buffer can still hold an earlier owner's data, so the elements are cleared.
        std::memset(mapped, 0, static_cast<size_t>(bytes));
        record->data->Unmap();
    }
    if (flags & kCounterFlags)
    {
        // The counter has its own pooled buffer and usage kind, so it can be bound apart from the
        // elements.
        record->counter = pool.Acquire(kCounterBytes, kDataBufferComputeCounter);
        UploadZeroCounter(*record->counter);
    }
    record->count = static_cast<uint64_t>(count);
    record->stride = static_cast<uint64_t>(stride);
    record->flags = flags;
    state.computeBuffers[handle] = record;
}

// An unknown handle is ignored, which is why creation can call this unconditionally.
void DestroyComputeBufferGLES(DeviceStateGLES& state, ComputeBufferID handle)
{
    auto found = state.computeBuffers.find(handle);
    if (found == state.computeBuffers.end())
        return;
    ComputeBufferGLES* record = found->second;
    // The GL buffers are released rather than deleted along with the record, since the GPU may
    // still be using them.
    if (record->data != nullptr)
        record->data->Release();
    if (record->counter != nullptr)
        record->counter->Release();
    LabelDeleteObject(record, kMemGfxDeviceId);
    state.computeBuffers.erase(found);
}

void DestroyAllComputeBuffersGLES(DeviceStateGLES& state)
{
    // Each call erases its own map entry, so the loop takes the first one afresh instead of
    // holding an iterator that the erase would invalidate.
    while (!state.computeBuffers.empty())
        DestroyComputeBufferGLES(state, state.computeBuffers.begin()->first);
}

void SetComputeBufferDataGLES(DeviceStateGLES& state, ComputeBufferID handle, const void* data, size_t size)
{
    ComputeBufferGLES* record = FindComputeBuffer(state, handle);
    if (record == nullptr || data == nullptr || size == 0 || !RangeFits(*record, 0, size, "SetComputeBufferData"))
        return;
    const int bytes = static_cast<int>(size);
    // Overwriting storage that the GPU may still read would force a wait or disturb that work, so
    // a busy buffer is swapped for another. An idle one is written in place, after a barrier check
    // against earlier shader writes.
    if (record->data->IsInFlight())
    {
        // A fresh buffer of the whole size, so later reads of every element stay in range.
        record->data->Release();
        record->data = BufferManagerGLES::Get().Acquire(static_cast<int>(record->count * record->stride),
                                                        kDataBufferCompute);
    }
    else
        CheckBarrierImmediate(state, record->writeEpoch, kBarrierBufferUpdate);
    record->data->Upload(0, bytes, data);
    // A CPU upload records the current barrier epoch, unlike a shader write, which takes its value
    // from NextWriteEpoch.
    record->writeEpoch = state.barrierEpoch;
}

void GetComputeBufferDataGLES(DeviceStateGLES& state, ComputeBufferID handle, void* destination, size_t size)
{
    ComputeBufferGLES* record = FindComputeBuffer(state, handle);
    if (record == nullptr || destination == nullptr || size == 0 ||
        !RangeFits(*record, 0, size, "GetComputeBufferData"))
        return;
    // Shader writes must be made visible before mapping, or the read could return old contents.
    CheckBarrierImmediate(state, record->writeEpoch, kBarrierBufferUpdate);
    const void* mapped = record->data->Map(0, static_cast<int>(size), GL_MAP_READ_BIT);
    // If mapping fails, the destination is left untouched.
    if (mapped == nullptr)
        return;
    std::memcpy(destination, mapped, size);
    record->data->Unmap();
}

// Copies the 4-byte counter of the source into the destination's elements on the GL side, without
// reading it back. A source without a counter makes this a no-op.
void CopyComputeBufferCountGLES(DeviceStateGLES& state, ComputeBufferID source, ComputeBufferID destination,
                                int destinationOffset)
{
    ComputeBufferGLES* from = FindComputeBuffer(state, source);
    ComputeBufferGLES* to = FindComputeBuffer(state, destination);
    if (from == nullptr || to == nullptr || from->counter == nullptr)
        return;
    // A negative offset is rejected before the cast, which would turn it into a huge unsigned
    // value.
    if (destinationOffset < 0 ||
        !RangeFits(*to, static_cast<size_t>(destinationOffset), kCounterBytes, "CopyComputeBufferCount"))
        return;
    // The source's count and the destination's elements may both have pending shader writes, so
    // each epoch is checked before the copy.
    CheckBarrierImmediate(state, from->writeEpoch, kBarrierBufferUpdate);
    CheckBarrierImmediate(state, to->writeEpoch, kBarrierBufferUpdate);
    to->data->CopyFrom(*from->counter, 0, destinationOffset, kCounterBytes);
}

// Binds the elements as a storage buffer and, if the buffer has a counter and counterBinding is
// not negative, the counter as an atomic counter buffer.
void BindComputeBufferGLES(DeviceStateGLES& state, ComputeBufferID handle, int binding, int counterBinding,
                           bool resetCounter, bool markUsed, bool write)
{
    ComputeBufferGLES* record = FindComputeBuffer(state, handle);
    if (record == nullptr)
        return;
    state.dispatch->BindStorageBuffer(binding, record->data->GetBuffer());
    if (markUsed)
        record->data->MarkUsed();
    // The checks use the epoch of the previous write, so they must precede the update below;
    // otherwise this binding's own write would be tested instead.
    CheckBarrierDeferred(state, record->writeEpoch, kBarrierShaderStorage);
    // Indirect arguments are read by the draw or dispatch command as well as by shaders, so they
    // need a second kind of barrier.
    if (record->flags & kComputeBufferIndirectArguments)
        CheckBarrierDeferred(state, record->writeEpoch, kBarrierCommand);
    if (write)
    {
        // Marks the contents as written by the coming shader work, so the next access to this
        // buffer is checked against it.
        record->writeEpoch = NextWriteEpoch(state);
        record->data->MarkUpdated();
    }
    if (record->counter != nullptr && counterBinding >= 0)
    {
        // The reset comes before the bind, so the shader starts counting from 0; without it,
        // counting continues from the value left by earlier work.
        if (resetCounter)
            UploadZeroCounter(*record->counter);
        state.dispatch->BindAtomicCounterBuffer(counterBinding, record->counter->GetBuffer());
    }
}
