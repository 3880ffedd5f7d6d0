/*
 * Keeps buffer contents in a CPU byte array. Update sizes and fills the array, BeginWrite checks a
 * range and hands out a pointer straight into it, and EndWrite compares the reported byte count
 * with the size begun. A pointer from BeginWrite should not be used after a later Update, which
 * may move the bytes.
 */
#include "Runtime/GfxDevice/MemoryGfxBuffer.h"

#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

template <class Base>
void MemoryGfxBuffer<Base>::Update(GfxBufferUsage usage, GfxBufferUpdateMode mode, size_t size, const void* data)
{
    if (size > kMaxByteSize)
    {
        LogError(
            FormatString("Null device: a vertex or index buffer of %zu bytes is larger than the device keeps.", size)
                .c_str());
        return;
    }
    m_Usage = usage;
    m_Mode = mode;
    m_Bytes.resize_uninitialized(size);
    if (size == 0)
        return;
    if (data != nullptr)
        std::memcpy(m_Bytes.data(), data, size);
    else
        std::memset(m_Bytes.data(), 0, size);
}

template <class Base>
void* MemoryGfxBuffer<Base>::BeginWrite(size_t offset, size_t size)
{
    const size_t bufferSize = m_Bytes.size();
    if (size == 0)
        size = bufferSize;
    // Subtracting after the offset check avoids the overflow that offset + size could have. Size
    // is still 0 here only for an empty buffer, which cannot be written.
    if (offset > bufferSize || size > bufferSize - offset || size == 0)
    {
        LogError(FormatString("Null device: a write of %zu bytes at %zu is outside a buffer of %zu bytes.", size,
                              offset, bufferSize)
                     .c_str());
        m_WriteSize = 0;
        return nullptr;
    }
    m_WriteSize = size;
    return m_Bytes.data() + offset;
}

template <class Base>
void MemoryGfxBuffer<Base>::EndWrite(size_t bytesWritten)
{
    if (bytesWritten > m_WriteSize)
        LogError(FormatString("Null device: %zu bytes were written where %zu were begun.", bytesWritten, m_WriteSize)
                     .c_str());
    m_WriteSize = 0;
}

// Pairs with the extern template lines in the header; another base class needs both.
template class MemoryGfxBuffer<VertexBuffer>;
template class MemoryGfxBuffer<IndexBuffer>;
