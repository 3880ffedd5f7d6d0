// The dynamic vertex buffer on a recording device: exact sizing and offset 0
// in mode 1, appended chunks with stride alignment and discarding in mode 2,
// quad chunks turned into triangles, clamped commits, and the sizes refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/GfxDevice/VertexFormat/GenericDynamicVBO.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"

namespace
{
// Only counts discards and does not forward them to the base class, so the buffer's bytes are left
// as they are.
template <class Base>
class DiscardCountingBuffer : public MemoryGfxBuffer<Base>
{
public:
    void Discard() override { ++discards; }
    int discards = 0;
};

// Hands out counting buffers and notes the byte size of each vertex buffer update before passing
// it on, so tests can see when the buffer is sized anew.
class ChunkDevice : public RecordingDevice
{
public:
    VertexBuffer* CreateVertexBuffer() override
    {
        return NewListedBuffer<DiscardCountingBuffer<VertexBuffer>>(m_VertexBuffers);
    }
    IndexBuffer* CreateIndexBuffer() override
    {
        return NewListedBuffer<DiscardCountingBuffer<IndexBuffer>>(m_IndexBuffers);
    }
    void UpdateVertexBuffer(VertexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode, size_t bytes,
                            const void* data, int flags) override
    {
        vertexSizes.push_back(bytes);
        RecordingDevice::UpdateVertexBuffer(buffer, usage, mode, bytes, data, flags);
    }
    std::vector<size_t> vertexSizes;
};

// The cast holds only for buffers made by ChunkDevice, which creates every vertex buffer as the
// counting type.
int Discards(VertexBuffer* buffer) { return static_cast<DiscardCountingBuffer<VertexBuffer>*>(buffer)->discards; }

// Copies the 16-bit indices of the chunk committed last. The chunk's offset is in bytes, so it is
// added before the cast to uint16_t.
std::vector<uint16_t> CommittedIndices(const GenericDynamicVBO& vbo)
{
    const uint8_t* bytes = static_cast<const MemoryIndexBuffer*>(vbo.GetIndexBuffer())->GetData();
    const auto* first = reinterpret_cast<const uint16_t*>(bytes + vbo.GetChunkIndexOffset());
    return std::vector<uint16_t>(first, first + vbo.GetChunkIndexCount());
}

// Acquires and commits a chunk of `vertices` vertices of the stride.
bool Chunk(GenericDynamicVBO& vbo, uint32_t stride, uint32_t vertices, GfxPrimitiveType topology = kPrimitiveTriangles)
{
    void* write = nullptr;
    void* indices = nullptr;
    if (!vbo.AcquireChunk(stride, vertices, 0, topology, &write, &indices))
        return false;
    // The product is formed in size_t, since stride and count are 32-bit and could wrap. No
    // indices are asked for, so a quad chunk made here gets generated ones.
    std::memset(write, 0, size_t(stride) * vertices);
    vbo.CommitChunk(vertices, 0);
    return true;
}

TEST(GenericDynamicVBO, ExactSizeModeMakesEveryChunkFillItsBuffer)
{
    ChunkDevice device;
    GenericDynamicVBO vbo(device, kDynamicVBOExactSize, 0, 0);
    ASSERT_TRUE(Chunk(vbo, 20, 10));
    ASSERT_TRUE(Chunk(vbo, 20, 5));
    ASSERT_TRUE(Chunk(vbo, 20, 10));
    ASSERT_TRUE(Chunk(vbo, 20, 10));
    // The fourth chunk needs 200 bytes like the third, so there are three updates for four chunks.
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<size_t>{200, 100, 200}), device.vertexSizes);
    EXPECT_EQ(0u, vbo.GetChunkVertexOffset());
}

TEST(GenericDynamicVBO, RingModeDiscardsWhenAChunkReachesTheEnd)
{
    ChunkDevice device;
    GenericDynamicVBO vbo(device, kDynamicVBORing, 64, 64);
    ASSERT_TRUE(Chunk(vbo, 10, 4));
    EXPECT_EQ(0u, vbo.GetChunkVertexOffset());
    // The first chunk ends at byte 40, and 40 + 30 = 70 exceeds 64, so the buffer is discarded and
    // the chunk starts again at 0.
    ASSERT_TRUE(Chunk(vbo, 10, 3));
    EXPECT_EQ(1, Discards(vbo.GetVertexBuffer()));
    EXPECT_EQ(0u, vbo.GetChunkVertexOffset());
}

TEST(GenericDynamicVBO, RingModeAlignsTheNextChunkToItsStride)
{
    ChunkDevice device;
    GenericDynamicVBO vbo(device, kDynamicVBORing, 256, 64);
    ASSERT_TRUE(Chunk(vbo, 20, 2));
    // A chunk without vertices is refused in this mode too.
    EXPECT_FALSE(Chunk(vbo, 16, 0));
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(vbo.AcquireChunk(12, 2, 0, kPrimitiveTriangles, &vertices, &indices));
    vbo.CommitChunk(2, 0);
    // The first chunk ends at 40, which is rounded up to 48, a multiple of 12. So the chunk starts
    // at whole vertex 4; byte 40 would lie inside vertex 3.
    EXPECT_EQ(48u, vbo.GetChunkVertexOffset());
    EXPECT_EQ(0, Discards(vbo.GetVertexBuffer()));
}

TEST(GenericDynamicVBO, QuadChunksDrawAsTriangles)
{
    ChunkDevice device;
    GenericDynamicVBO vbo(device, kDynamicVBOExactSize, 0, 0);
    ASSERT_TRUE(Chunk(vbo, 12, 8, kPrimitiveQuads));
    EXPECT_EQ(kPrimitiveTriangles, vbo.GetTopology());
    // Each quad a, b, c, d becomes the triangles a, b, c and a, c, d, so 8 vertices without
    // indices give 2 quads and 12 indices.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), CommittedIndices(vbo));

    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(vbo.AcquireChunk(12, 8, 10, kPrimitiveQuads, &vertices, &indices));
    std::memset(vertices, 0, 96);
    // Ten indices make two full quads and two left over. The first quad 7, 6, 5, 4 becomes 7, 6, 5
    // and 7, 5, 4; the trailing 1, 1 are dropped.
    const uint16_t corners[10] = {7, 6, 5, 4, 3, 2, 1, 0, 1, 1};
    std::memcpy(indices, corners, sizeof(corners));
    vbo.CommitChunk(8, 10);
    EXPECT_EQ((std::vector<uint16_t>{7, 6, 5, 7, 5, 4, 3, 2, 1, 3, 1, 0}), CommittedIndices(vbo));
    VertexChannelMap channels;
    vbo.DrawCommittedChunk(channels, nullptr);
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(kPrimitiveTriangles, device.draws[0].ranges[0].topology);
    // The draw uses the converted count: 2 quads x 6 indices, not the 10 that were committed.
    EXPECT_EQ(12u, device.draws[0].ranges[0].indexCount);
}

TEST(GenericDynamicVBO, EmptyAndOversizedChunks)
{
    ChunkDevice device;
    GenericDynamicVBO vbo(device, kDynamicVBOExactSize, 0, 0);
    void* vertices = nullptr;
    void* indices = nullptr;
    EXPECT_FALSE(vbo.AcquireChunk(12, 0, 0, kPrimitiveTriangles, &vertices, &indices));
    // The refusal comes before the device is touched, so no buffer has been sized.
    EXPECT_TRUE(device.vertexSizes.empty());
    // Vertex numbers past 65,536 would wrap in 16-bit indices.
    EXPECT_FALSE(vbo.AcquireChunk(4, GenericDynamicVBO::kMaxNonIndexedQuadVertices + 1, 0, kPrimitiveQuads, &vertices,
                                  &indices));
    // vertex count x stride past 32 bits.
    EXPECT_FALSE(vbo.AcquireChunk(0x10000, 0x10000, 0, kPrimitiveTriangles, &vertices, &indices));

    ASSERT_TRUE(vbo.AcquireChunk(12, 3, 3, kPrimitiveTriangles, &vertices, &indices));
    // Committing nothing after a successful acquire is allowed, and the draw that follows is then
    // left out entirely.
    vbo.CommitChunk(0, 0);
    VertexChannelMap channels;
    vbo.DrawCommittedChunk(channels, nullptr);
    EXPECT_TRUE(device.draws.empty());

    // A commit of more than was acquired is clamped.
    ASSERT_TRUE(vbo.AcquireChunk(12, 3, 3, kPrimitiveTriangles, &vertices, &indices));
    std::memset(vertices, 0, 36);
    std::memset(indices, 0, 6);
    // Both counts are cut to the 3 acquired, as anything beyond them was never reserved or written
    // by the caller.
    vbo.CommitChunk(30, 30);
    vbo.DrawCommittedChunk(channels, nullptr);
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(3u, device.draws[0].ranges[0].indexCount);
    EXPECT_EQ(3u, device.draws[0].ranges[0].vertexCount);
}
}  // namespace
