// GenericDynamicVBO: the dynamic geometry buffer over one vertex and one
// index buffer of a real device. Buffer modes: 1 and 4 size the buffers
// exactly to each chunk and write every chunk at offset 0 (the OpenGL ES
// way: a chunk always fills its whole buffer, so no old bytes are kept);
// 2 grows them by powers of two and appends chunks (vertices aligned to
// their stride), discarding a buffer whose end a chunk reaches (the Metal
// way). The mode is also the usage value of the buffers' updates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/Memory/DynamicArray.h"

class GfxDevice;
class IndexBuffer;
class VertexBuffer;

enum DynamicVBOMode : int32_t
{
    kDynamicVBOExactSize = 1,
    kDynamicVBORing = 2,
    kDynamicVBOExactSizeOther = 4,
};

class GenericDynamicVBO : public DynamicVBO
{
public:
    GenericDynamicVBO(GfxDevice& device, int32_t mode, uint32_t initialVertexBytes, uint32_t initialIndexBytes);
    ~GenericDynamicVBO() override;

    bool AcquireChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology,
                      void** outVertices, void** outIndices) override;
    void CommitChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawCommittedChunk(const VertexChannelMap& channels, VertexDeclaration* declaration) override;

    VertexBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    IndexBuffer* GetIndexBuffer() const { return m_IndexBuffer; }
    uint32_t GetChunkVertexOffset() const { return m_ChunkVertexOffset; }
    uint32_t GetChunkIndexOffset() const { return m_ChunkIndexOffset; }
    uint32_t GetChunkIndexCount() const { return m_ChunkIndexCount; }
    int32_t GetTopology() const { return m_Topology; }

    // The most vertices a quad chunk without indices may have: its indices
    // are vertex numbers in 16 bits.
    static constexpr uint32_t kMaxNonIndexedQuadVertices = 65536;

private:
    // Gives the buffer room for `bytes` as the mode sizes it; false when it
    // could not.
    bool EnsureCapacity(GfxBuffer* buffer, bool vertices, uint32_t bytes);
    bool PrepareSpace(uint32_t vertexBytes, uint32_t stride, uint32_t indexBytes);
    // Turns the quad corners (or vertex numbers) into a triangle list.
    void ConvertQuads();
    bool IsExactSizeMode() const { return m_Mode == kDynamicVBOExactSize || m_Mode == kDynamicVBOExactSizeOther; }
    bool ConvertsQuads() const;

    GfxDevice& m_Device;
    int32_t m_Mode;
    VertexBuffer* m_VertexBuffer = nullptr;
    IndexBuffer* m_IndexBuffer = nullptr;
    uint32_t m_VertexWriteOffset = 0;
    uint32_t m_ChunkVertexOffset = 0;
    uint32_t m_IndexWriteOffset = 0;
    uint32_t m_ChunkIndexOffset = 0;
    uint32_t m_Stride = 0;
    uint32_t m_ChunkVertexCount = 0;
    uint32_t m_ChunkIndexCount = 0;
    int32_t m_Topology = kPrimitiveTriangles;
    bool m_Indexed = false;
    bool m_Writing = false;
    // What the caller was given, for clamping the commit.
    uint32_t m_AcquiredVertices = 0;
    uint32_t m_AcquiredIndices = 0;
    DynamicArray<uint16_t> m_QuadScratch;
};
