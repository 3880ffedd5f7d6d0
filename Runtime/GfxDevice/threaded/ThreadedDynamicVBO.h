// ThreadedDynamicVBO: the dynamic vertex buffer a device client hands out.
// Passing through, it is the real device's; threaded, a chunk is staged here
// and its bytes travel streamed when it is committed, and the worker fills
// and draws the real device's chunk from them.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"

class GfxDeviceClient;

class ThreadedDynamicVBO : public DynamicVBO
{
public:
    explicit ThreadedDynamicVBO(GfxDeviceClient& client) : m_Client(client) {}

    bool AcquireChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology,
                      void** outVertices, void** outIndices) override;
    void CommitChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawCommittedChunk(const VertexChannelMap& channels, VertexDeclaration* declaration) override;

    // Whether the last committed chunk may be drawn.
    bool IsChunkDrawable() const { return m_Drawable; }

private:
    DynamicVBO* GetRealVBO() const;

    GfxDeviceClient& m_Client;
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
    uint32_t m_Stride = 0;
    uint32_t m_MaxVertices = 0;
    uint32_t m_MaxIndices = 0;
    uint32_t m_Topology = 0;
    bool m_Acquired = false;
    bool m_IndicesAcquired = false;
    bool m_Drawable = false;
};
