// GenericDynamicVBO: the dynamic geometry buffer of a real device, over one
// vertex and one index buffer that the device creates and grows by powers
// of two. Each chunk is written through the device's write operations.
#pragma once

#include <cstddef>

#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxBuffer.h"

class GfxDevice;
class IndexBuffer;
class VertexBuffer;

class GenericDynamicVBO : public DynamicVBO
{
public:
    GenericDynamicVBO(GfxDevice& device, GfxBufferUsage usage, size_t initialVertexBytes, size_t initialIndexBytes);
    ~GenericDynamicVBO() override;

    bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const VertexChannelMap& channels, VertexDeclaration* declaration) override;

    VertexBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    IndexBuffer* GetIndexBuffer() const { return m_IndexBuffer; }

private:
    // Grows the buffer's storage to hold `bytes` (a power of two at least).
    void Reserve(VertexBuffer* buffer, size_t bytes);
    void Reserve(IndexBuffer* buffer, size_t bytes);

    GfxDevice& m_Device;
    GfxBufferUsage m_Usage;
    VertexBuffer* m_VertexBuffer = nullptr;
    IndexBuffer* m_IndexBuffer = nullptr;
    uint32_t m_Stride = 0;
    GfxPrimitiveType m_Topology = kPrimitiveTriangles;
    bool m_Locked = false;
    bool m_IndicesLocked = false;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
};
