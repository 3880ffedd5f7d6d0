// MemoryGfxBuffer: the null device's vertex and index buffers. Their bytes
// live in CPU memory, so what a caller uploads or writes reads back, and
// sizes and write ranges are checked as a GPU device checks them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/Memory/DynamicArray.h"

template <class Base>
class MemoryGfxBuffer : public Base
{
public:
    // The largest buffer, as a GPU device addresses it with an int.
    static constexpr size_t kMaxByteSize = 0x7FFFFFFF;

    // Replaces the contents with `size` bytes of `data` (zeros without data);
    // a size above kMaxByteSize is refused with a logged error and the buffer
    // keeps what it held.
    void Update(GfxBufferUsage usage, GfxBufferUpdateMode mode, size_t size, const void* data);
    // A pointer for `size` bytes at `offset` (size 0: the whole buffer), or
    // null with a logged error when the range is outside the buffer.
    void* BeginWrite(size_t offset, size_t size);
    // Bytes above those begun are refused with a logged error.
    void EndWrite(size_t bytesWritten);

    size_t GetByteSize() const override { return m_Bytes.size(); }
    const uint8_t* GetData() const { return m_Bytes.data(); }
    GfxBufferUsage GetUsage() const { return m_Usage; }
    GfxBufferUpdateMode GetMode() const { return m_Mode; }

private:
    DynamicArray<uint8_t> m_Bytes{kMemGfxDeviceId};
    GfxBufferUsage m_Usage = kGfxBufferUsageStatic;
    GfxBufferUpdateMode m_Mode = kGfxBufferUpdateReplace;
    size_t m_WriteSize = 0;
};

using MemoryVertexBuffer = MemoryGfxBuffer<VertexBuffer>;
using MemoryIndexBuffer = MemoryGfxBuffer<IndexBuffer>;
extern template class MemoryGfxBuffer<VertexBuffer>;
extern template class MemoryGfxBuffer<IndexBuffer>;
