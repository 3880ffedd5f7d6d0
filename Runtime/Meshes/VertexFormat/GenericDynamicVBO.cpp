/*
 * Lends callers the memory of one vertex and one index buffer to write a chunk of geometry, then
 * draws it. The order is GetChunk, ReleaseChunk with the counts really written, then DrawChunk,
 * which may be repeated until the next chunk. Every chunk starts at offset 0, so a new one takes
 * the place of the last. m_Locked marks the time between GetChunk and ReleaseChunk, when neither
 * another chunk nor a draw is accepted.
 */
#include "Runtime/Meshes/VertexFormat/GenericDynamicVBO.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Memory/MemoryAlignment.h"

GenericDynamicVBO::GenericDynamicVBO(GfxDevice& device, GfxBufferUsage usage, size_t initialVertexBytes,
                                     size_t initialIndexBytes)
    : m_Device(device), m_Usage(usage)
{
    m_VertexBuffer = device.CreateVertexBuffer();
    m_IndexBuffer = device.CreateIndexBuffer();
    if (initialVertexBytes > 0)
        Reserve(m_VertexBuffer, initialVertexBytes);
    if (initialIndexBytes > 0)
        Reserve(m_IndexBuffer, initialIndexBytes);
}

GenericDynamicVBO::~GenericDynamicVBO()
{
    if (m_VertexBuffer != nullptr)
        m_Device.DeleteVertexBuffer(m_VertexBuffer);
    if (m_IndexBuffer != nullptr)
        m_Device.DeleteIndexBuffer(m_IndexBuffer);
}

// Storage only grows: a request for 5000 bytes makes 8192, and later requests up to that size
// change nothing. No contents are passed, as the caller writes them afterwards.
void GenericDynamicVBO::Reserve(VertexBuffer* buffer, size_t bytes)
{
    if (buffer != nullptr && buffer->GetByteSize() < bytes)
        m_Device.UpdateVertexBuffer(buffer, m_Usage, 0, NextPowerOfTwo(bytes), nullptr, 0);
}

void GenericDynamicVBO::Reserve(IndexBuffer* buffer, size_t bytes)
{
    if (buffer != nullptr && buffer->GetByteSize() < bytes)
        m_Device.UpdateIndexBuffer(buffer, m_Usage, 0, NextPowerOfTwo(bytes), nullptr, 0);
}

bool GenericDynamicVBO::GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices,
                                 GfxPrimitiveType topology, void** outVertices, void** outIndices)
{
    *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    // Refuses a second chunk while one is being written, an empty chunk, and indices without a
    // place to return them. Both outputs are null by then, so a failed call leaves no old pointer
    // behind.
    if (m_Locked || m_VertexBuffer == nullptr || stride == 0 || maxVertices == 0 ||
        (maxIndices > 0 && (m_IndexBuffer == nullptr || outIndices == nullptr)))
        return false;
    const size_t vertexBytes = static_cast<size_t>(stride) * maxVertices;
    Reserve(m_VertexBuffer, vertexBytes);
    void* vertices = m_Device.BeginWriteVertices(m_VertexBuffer, 0, vertexBytes);
    if (vertices == nullptr)
        return false;
    void* indices = nullptr;
    if (maxIndices > 0)
    {
        const size_t indexBytes = static_cast<size_t>(maxIndices) * sizeof(uint16_t);
        Reserve(m_IndexBuffer, indexBytes);
        indices = m_Device.BeginWriteIndices(m_IndexBuffer, 0, indexBytes);
        if (indices == nullptr)
        {
            // The vertex write is already open and must be ended, here with 0 bytes. m_Locked is
            // not yet set, so the next GetChunk can try again.
            m_Device.EndWriteVertices(m_VertexBuffer, 0);
            return false;
        }
    }
    m_Locked = true;
    m_IndicesLocked = maxIndices > 0;
    m_Stride = stride;
    m_Topology = topology;
    // Until ReleaseChunk sets the counts there is nothing to draw.
    m_VertexCount = 0;
    m_IndexCount = 0;
    *outVertices = vertices;
    if (outIndices != nullptr)
        *outIndices = indices;
    return true;
}

void GenericDynamicVBO::ReleaseChunk(uint32_t vertexCount, uint32_t indexCount)
{
    if (!m_Locked)
        return;
    // Ends the write with the bytes used, not those asked for: 100 vertices of stride 24 are 2400
    // bytes.
    m_Device.EndWriteVertices(m_VertexBuffer, static_cast<size_t>(vertexCount) * m_Stride);
    if (m_IndicesLocked)
        m_Device.EndWriteIndices(m_IndexBuffer, static_cast<size_t>(indexCount) * sizeof(uint16_t));
    m_VertexCount = vertexCount;
    // An index count given for a chunk without indices is ignored, so that it draws unindexed.
    m_IndexCount = m_IndicesLocked ? indexCount : 0;
    m_Locked = false;
}

void GenericDynamicVBO::DrawChunk(const VertexChannelMap& channels, VertexDeclaration* declaration)
{
    if (m_Locked || m_VertexCount == 0)
        return;
    VertexStreamSource stream;
    stream.buffer = m_VertexBuffer;
    stream.stride = m_Stride;
    DrawBuffersRange range;
    range.topology = m_Topology;
    range.vertexCount = m_VertexCount;
    range.indexCount = m_IndexCount;
    m_Device.DrawBuffers(m_IndexCount > 0 ? m_IndexBuffer : nullptr, &stream, 1, &range, 1, declaration, channels);
}
