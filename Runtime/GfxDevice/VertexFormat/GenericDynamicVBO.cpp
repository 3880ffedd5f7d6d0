// Sizing and placing chunks by the buffer mode, quad conversion at commit,
// and the draw of the committed chunk.
#include "Runtime/GfxDevice/VertexFormat/GenericDynamicVBO.h"

#include <cstdint>

#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Memory/MemoryAlignment.h"

namespace
{
// Chunk indices are 16-bit throughout, so each counts as two bytes in every index size and offset
// below.
constexpr uint32_t kIndexBytes = sizeof(uint16_t);
constexpr uint32_t kCornersPerQuad = 4;
constexpr uint32_t kIndicesPerQuad = 6;
// a * b when it fits 32 bits.
bool MultiplyFits(uint32_t a, uint32_t b, uint32_t& product)
{
    // The product is formed in 64 bits, so an overflow is seen instead of wrapping: 65536 * 65536
    // gives 4294967296, which exceeds UINT32_MAX, and `product` stays untouched.
    const uint64_t wide = uint64_t(a) * b;
    if (wide > UINT32_MAX)
        return false;
    product = static_cast<uint32_t>(wide);
    return true;
}
}  // namespace

// Both buffers go through EnsureCapacity at once, so the first chunks may need no resize; an
// initial size of 0 leaves a buffer as created. The results are not checked here: a buffer the
// device failed to create stays null, and PrepareSpace then refuses every chunk.
GenericDynamicVBO::GenericDynamicVBO(GfxDevice& device, int32_t mode, uint32_t initialVertexBytes,
                                     uint32_t initialIndexBytes)
    : m_Device(device), m_Mode(mode), m_QuadScratch(kMemDynamicGeometryId)
{
    m_IndexBuffer = device.CreateIndexBuffer();
    EnsureCapacity(m_IndexBuffer, false, initialIndexBytes);
    m_VertexBuffer = device.CreateVertexBuffer();
    EnsureCapacity(m_VertexBuffer, true, initialVertexBytes);
}

GenericDynamicVBO::~GenericDynamicVBO()
{
    // Either pointer is null when the device could not create that buffer.
    if (m_IndexBuffer != nullptr)
        m_Device.DeleteIndexBuffer(m_IndexBuffer);
    if (m_VertexBuffer != nullptr)
        m_Device.DeleteVertexBuffer(m_VertexBuffer);
}

bool GenericDynamicVBO::ConvertsQuads() const
{
    // AcquireChunk and CommitChunk both ask this, and must get the same answer for one chunk. That
    // holds because m_Topology changes only inside ConvertQuads, after CommitChunk has asked.
    return m_Topology == kPrimitiveQuads && !GetDeviceCaps().hasNativeQuad;
}

bool GenericDynamicVBO::EnsureCapacity(GfxBuffer* buffer, bool vertices, uint32_t bytes)
{
    if (buffer == nullptr)
        return false;
    // A chunk that needs no room of this kind leaves the buffer as it is.
    if (bytes == 0)
        return true;
    // The exact modes resize on any difference, shrinking included, while the other branch only
    // grows: a 1000-byte chunk in a 512-byte buffer asks for 1024, and a later 600-byte chunk
    // leaves that size alone.
    const size_t size = buffer->GetByteSize();
    size_t newSize = 0;
    if (IsExactSizeMode())
        newSize = bytes != size ? bytes : 0;
    else if (size < bytes)
        newSize = NextPowerOfTwo(bytes);
    if (newSize != 0)
    {
        const GfxBufferUsage usage = static_cast<GfxBufferUsage>(m_Mode);
        if (vertices)
            m_Device.UpdateVertexBuffer(static_cast<VertexBuffer*>(buffer), usage, kGfxBufferUpdateScratch, newSize,
                                        nullptr, 0);
        else
            m_Device.UpdateIndexBuffer(static_cast<IndexBuffer*>(buffer), usage, kGfxBufferUpdateScratch, newSize,
                                       nullptr, 0);
    }
    // The size is read back from the buffer, so an update that did not provide the room is
    // reported as a failure.
    return buffer->GetByteSize() >= bytes;
}

bool GenericDynamicVBO::PrepareSpace(uint32_t vertexBytes, uint32_t stride, uint32_t indexBytes)
{
    // Both buffers are sized before an offset moves, because the end checks below compare against
    // the new sizes.
    if (!EnsureCapacity(m_VertexBuffer, true, vertexBytes) || !EnsureCapacity(m_IndexBuffer, false, indexBytes))
        return false;
    if (m_Mode != kDynamicVBORing)
    {
        m_VertexWriteOffset = 0;
        m_IndexWriteOffset = 0;
        return true;
    }
    // Rounds up to a whole vertex: offset 100 with stride 12 becomes 108, which is vertex 9.
    // DrawCommittedChunk relies on this when it divides the offset by the stride. A stride of 0
    // skips the step, which would divide by zero.
    if (stride != 0)
        m_VertexWriteOffset = static_cast<uint32_t>((uint64_t(m_VertexWriteOffset) + stride - 1) / stride * stride);
    // A chunk that reaches the end too starts a fresh buffer.
    if (uint64_t(m_VertexWriteOffset) + vertexBytes >= m_VertexBuffer->GetByteSize())
    {
        // With a 1024-byte buffer, 124 bytes at offset 900 end exactly at 1024 and so already
        // restart at offset 0.
        m_VertexBuffer->Discard();
        m_VertexWriteOffset = 0;
    }
    if (uint64_t(m_IndexWriteOffset) + indexBytes >= m_IndexBuffer->GetByteSize())
    {
        m_IndexBuffer->Discard();
        m_IndexWriteOffset = 0;
    }
    return true;
}

// Opens a chunk for the caller to fill: the calls go AcquireChunk, writing through the returned
// pointers, CommitChunk, DrawCommittedChunk. The counts are upper limits, and CommitChunk receives
// the numbers really written. The pointers may be used only when the result is true.
bool GenericDynamicVBO::AcquireChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices,
                                     GfxPrimitiveType topology, void** outVertices, void** outIndices)
{
    MOXEL_ASSERT_MSG(!m_Writing, "A chunk is committed before the next is acquired");
    *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    if (maxVertices == 0)
        return false;
    m_Stride = stride;
    m_Topology = topology;
    m_Indexed = maxIndices != 0;
    uint32_t vertexBytes = 0;
    uint32_t indexBytes = 0;
    // Checking the largest sizes here lets CommitChunk multiply its clamped counts without another
    // overflow test.
    if (!MultiplyFits(maxVertices, stride, vertexBytes) || !MultiplyFits(maxIndices, kIndexBytes, indexBytes))
        return false;
    if (m_Indexed && outIndices == nullptr)
        return false;
    if (ConvertsQuads())
    {
        // At the limit of 65536 the last vertex number is 65535, the highest a 16-bit index holds.
        if (!m_Indexed && maxVertices > kMaxNonIndexedQuadVertices)
            return false;
        if (m_Indexed)
        {
            // The caller writes its quad corners into this scratch array instead of the index
            // buffer, because ConvertQuads has to read them back and emits six indices for every
            // four. The array is not initialised, so the caller must write each index it commits.
            m_QuadScratch.resize_uninitialized(maxIndices);
            *outIndices = m_QuadScratch.data();
            // Nothing goes to the index buffer yet; ConvertQuads reserves that room itself once
            // the committed count is known.
            indexBytes = 0;
        }
    }
    if (!PrepareSpace(vertexBytes, stride, indexBytes))
        return false;
    void* vertices = m_Device.BeginWriteVertices(m_VertexBuffer, m_VertexWriteOffset, vertexBytes);
    if (vertices == nullptr)
        return false;
    if (indexBytes != 0)
    {
        void* indices = m_Device.BeginWriteIndices(m_IndexBuffer, m_IndexWriteOffset, indexBytes);
        if (indices == nullptr)
        {
            // The vertex write is already open at this point, so it is closed with no bytes
            // written before giving up. m_Writing is still false, which lets the next acquire go
            // ahead.
            m_Device.EndWriteVertices(m_VertexBuffer, 0);
            return false;
        }
        *outIndices = indices;
    }
    *outVertices = vertices;
    // The limits and the writing flag are set only after every needed write has opened, so a
    // refused chunk cannot be committed.
    m_AcquiredVertices = maxVertices;
    m_AcquiredIndices = maxIndices;
    m_Writing = true;
    return true;
}

void GenericDynamicVBO::CommitChunk(uint32_t vertexCount, uint32_t indexCount)
{
    MOXEL_ASSERT_MSG(m_Writing, "Only an acquired chunk is committed");
    m_Writing = false;
    // A commit larger than the acquired chunk is cut to it: 120 vertices after acquiring 100
    // become 100.
    m_ChunkVertexCount = vertexCount < m_AcquiredVertices ? vertexCount : m_AcquiredVertices;
    m_ChunkIndexCount = !m_Indexed ? 0 : (indexCount < m_AcquiredIndices ? indexCount : m_AcquiredIndices);
    const uint32_t vertexBytes = m_ChunkVertexCount * m_Stride;
    m_Device.EndWriteVertices(m_VertexBuffer, vertexBytes);
    // The chunk keeps its start before the write offset moves past it; the draw uses the first,
    // the next chunk the second.
    m_ChunkVertexOffset = m_VertexWriteOffset;
    m_VertexWriteOffset += vertexBytes;
    if (ConvertsQuads())
    {
        // The scratch corners are released only after the conversion, which reads them for indexed
        // chunks.
        ConvertQuads();
        m_QuadScratch.clear();
    }
    else if (m_Indexed)
    {
        const uint32_t indexBytes = m_ChunkIndexCount * kIndexBytes;
        m_Device.EndWriteIndices(m_IndexBuffer, indexBytes);
        m_ChunkIndexOffset = m_IndexWriteOffset;
        m_IndexWriteOffset += indexBytes;
    }
}

void GenericDynamicVBO::ConvertQuads()
{
    // Without indices the vertices themselves are the corners, in order. A trailing partial quad
    // is dropped: 10 corners give 2 quads.
    const uint32_t corners = m_Indexed ? m_ChunkIndexCount : m_ChunkVertexCount;
    const uint32_t quads = corners / kCornersPerQuad;
    uint32_t bytes = 0;
    void* target = nullptr;
    // Each quad takes 12 bytes, so 2 quads ask for 24. The product is checked again because an
    // indexed chunk may have far more corners than 65536.
    if (quads != 0 && MultiplyFits(quads, kIndicesPerQuad * kIndexBytes, bytes) && PrepareSpace(0, 0, bytes))
        target = m_Device.BeginWriteIndices(m_IndexBuffer, m_IndexWriteOffset, bytes);
    if (target == nullptr)
    {
        // Nothing to draw, or no room for the triangles: the chunk draws nothing.
        if (quads != 0)
            m_ChunkVertexCount = 0;
        m_ChunkIndexCount = 0;
        // An indexed chunk with an index count of 0 is skipped by DrawCommittedChunk, so this also
        // covers a chunk of fewer than four corners, whose vertex count is kept.
        m_Indexed = true;
        m_Topology = kPrimitiveTriangles;
        return;
    }
    uint16_t* out = static_cast<uint16_t*>(target);
    for (uint32_t q = 0; q < quads; ++q)
    {
        const uint32_t first = q * kCornersPerQuad;
        uint16_t corner[kCornersPerQuad];
        for (uint32_t k = 0; k < kCornersPerQuad; ++k)
            corner[k] = m_Indexed ? m_QuadScratch[first + k] : static_cast<uint16_t>(first + k);
        // Both triangles share the diagonal from corner 0 to corner 2 and keep the quad's winding:
        // vertices 4, 5, 6, 7 become 4, 5, 6 and 4, 6, 7.
        const uint16_t triangles[kIndicesPerQuad] = {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]};
        for (uint16_t index : triangles)
            *out++ = index;
    }
    // The state turns into an indexed triangle list only after the loop, which still needs
    // m_Indexed to tell where the corners come from.
    m_Topology = kPrimitiveTriangles;
    m_Indexed = true;
    m_ChunkIndexCount = quads * kIndicesPerQuad;
    m_Device.EndWriteIndices(m_IndexBuffer, bytes);
    m_ChunkIndexOffset = m_IndexWriteOffset;
    m_IndexWriteOffset += bytes;
}

void GenericDynamicVBO::DrawCommittedChunk(const VertexChannelMap& channels, VertexDeclaration* declaration)
{
    // The stride test also protects the divisions below. Drawing changes no member, so one
    // committed chunk can be drawn several times.
    if (m_Writing || m_ChunkVertexCount == 0 || (m_Indexed && m_ChunkIndexCount == 0) || m_Stride == 0)
        return;
    VertexStreamSource stream;
    stream.buffer = m_VertexBuffer;
    stream.stride = m_Stride;
    DrawBuffersRange range;
    range.topology = m_Topology;
    range.vertexCount = m_ChunkVertexCount;
    if (m_Indexed)
    {
        range.firstIndexByte = m_ChunkIndexOffset;
        range.indexCount = m_ChunkIndexCount;
        // Indices count from the chunk's first vertex, so the base vertex moves them to its place
        // in the buffer: offset 240 with stride 12 gives 20.
        range.baseVertex = static_cast<int32_t>(m_ChunkVertexOffset / m_Stride);
    }
    else
        range.firstVertex = m_ChunkVertexOffset / m_Stride;
    m_Device.DrawBuffers(m_Indexed ? m_IndexBuffer : nullptr, &stream, 1, &range, 1, declaration, channels);
}
