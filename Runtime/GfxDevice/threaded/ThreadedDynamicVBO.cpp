// ThreadedDynamicVBO: chunks staged on the client, streamed to the worker.
#include "Runtime/GfxDevice/threaded/ThreadedDynamicVBO.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

// Gives callers chunk memory to fill and later draw, in one of two ways chosen on each call by
// IsSerializing. Passing through, the calls go to the real device's buffer; serializing,
// AcquireChunk lends local arrays, CommitChunk streams the used part and DrawCommittedChunk sends
// a draw. The order is acquire, commit, draw: m_Acquired allows one commit and m_Drawable allows
// draws until the next acquire.
DynamicVBO* ThreadedDynamicVBO::GetRealVBO() const
{
    GfxDevice* real = m_Client.GetRealDevice();
    return real != nullptr ? real->GetDynamicVBO() : nullptr;
}

bool ThreadedDynamicVBO::AcquireChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices,
                                      GfxPrimitiveType topology, void** outVertices, void** outIndices)
{
    // Both flags drop first, so a failed acquire also stops the previous chunk from being drawn.
    m_Acquired = false;
    m_Drawable = false;
    if (!m_Client.IsSerializing())
    {
        DynamicVBO* real = GetRealVBO();
        m_Acquired =
            real != nullptr && real->AcquireChunk(stride, maxVertices, maxIndices, topology, outVertices, outIndices);
        return m_Acquired;
    }
    // Sizes in 64 bits: a product that wrapped would hand out a small array
    // that the caller fills past its end.
    const uint64_t vertexBytes = static_cast<uint64_t>(stride) * maxVertices;
    const uint64_t indexBytes = static_cast<uint64_t>(maxIndices) * sizeof(uint16_t);
    if (maxVertices == 0 || stride == 0 || outVertices == nullptr)
        return false;
    // With stride 32 and 134,217,728 vertices the product is 4,294,967,296, which 32 bits would
    // hold as 0 and let through.
    if (vertexBytes > kGfxMaxStreamedBlock || indexBytes > kGfxMaxStreamedBlock)
    {
        LogError(FormatString("Dynamic chunk of %u vertices of %u bytes and %u indices is larger than one streamed "
                              "block; no chunk is given",
                              maxVertices, stride, maxIndices)
                     .c_str());
        return false;
    }
    // The arrays are reused, so pointers handed out earlier may dangle after this resize.
    m_Vertices.resize(vertexBytes);
    m_Indices.resize(outIndices != nullptr ? maxIndices : 0);
    m_Stride = stride;
    m_MaxVertices = maxVertices;
    m_MaxIndices = outIndices != nullptr ? maxIndices : 0;
    m_Topology = static_cast<uint32_t>(topology);
    // An index pointer requested with a maximum of zero counts as not indexed: the caller gets
    // null, and a commit with no indices still draws the vertices.
    m_IndicesAcquired = outIndices != nullptr && maxIndices != 0;
    *outVertices = m_Vertices.data();
    if (outIndices != nullptr)
        *outIndices = m_IndicesAcquired ? m_Indices.data() : nullptr;
    m_Acquired = true;
    return true;
}

void ThreadedDynamicVBO::CommitChunk(uint32_t vertexCount, uint32_t indexCount)
{
    if (!m_Client.IsSerializing())
    {
        if (DynamicVBO* real = GetRealVBO(); real != nullptr && m_Acquired)
            real->CommitChunk(vertexCount, indexCount);
        m_Drawable = m_Acquired;
        m_Acquired = false;
        return;
    }
    if (!m_Acquired)
        return;
    // Cleared before the checks, so a rejected or empty commit uses the chunk up as well.
    m_Acquired = false;
    if (vertexCount > m_MaxVertices || indexCount > m_MaxIndices)
    {
        LogError(FormatString("Dynamic chunk committed with %u vertices and %u indices, more than the %u and %u "
                              "acquired; the chunk is dropped",
                              vertexCount, indexCount, m_MaxVertices, m_MaxIndices)
                     .c_str());
        return;
    }
    // An indexed chunk without indices has nothing to draw; a chunk that
    // asked for none draws its vertices.
    if (vertexCount == 0 || (m_IndicesAcquired && indexCount == 0))
        return;
    m_Drawable = true;
    m_Client.Dispatch(
        GfxCommand::DynamicVBOChunk, [](GfxDevice&) {},
        [&](GfxCommandWriter& writer) {
            // Sends the committed counts, not the acquired maximum. The order of record, vertices
            // and optional indices must match HandleDynamicVBOChunk.
            writer.Value(GfxChunkRecord{m_Stride, vertexCount, indexCount, m_Topology});
            writer.Streamed(m_Vertices.data(), m_Stride * vertexCount);
            if (indexCount != 0)
                writer.Streamed(m_Indices.data(), indexCount * static_cast<uint32_t>(sizeof(uint16_t)));
        });
}

void ThreadedDynamicVBO::DrawCommittedChunk(const VertexChannelMap& channels, VertexDeclaration* declaration)
{
    if (!m_Drawable)
        return;
    if (!m_Client.IsSerializing())
    {
        if (DynamicVBO* real = GetRealVBO())
            real->DrawCommittedChunk(channels, declaration);
        return;
    }
    // Sent ahead of the draw so that the worker has stored the current values when it replays it.
    m_Client.SendBuiltinValues();
    m_Client.Dispatch(
        GfxCommand::DynamicVBODrawChunk, [](GfxDevice&) {},
        [&](GfxCommandWriter& writer) {
            // The 8 must agree with the one HandleDynamicVBODrawChunk passes when reading.
            writer.Value(GfxChunkDrawRecord{channels, declaration}, 8);
        });
}
