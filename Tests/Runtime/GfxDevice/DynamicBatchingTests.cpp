// Dynamic batching's base bodies: submeshes transformed into one chunk of
// the dynamic vertex buffer, their indices rebased (strips joined by
// degenerate triangles, quads split), and the statistics of what was drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/MeshVertexData.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Positions (float3) and normals (float3) of `count` vertices, interleaved.
struct TestMesh
{
    // Vertex i lies at x = i with its normal along +Z, so a position read back from a batch tells
    // which source vertex it came from.
    explicit TestMesh(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const float vertex[6] = {static_cast<float>(i), 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
            values.insert(values.end(), vertex, vertex + 6);
        }
        // The normal starts at byte 12, after three 4-byte floats of position, and the two
        // together make the 24-byte stride set below.
        data.layout.channels[kShaderChannelVertex] = {0, 0, kVertexFormatFloat, 3};
        data.layout.channels[kShaderChannelNormal] = {0, 12, kVertexFormatFloat, 3};
        // The stream borrows the vector's storage, so it is taken after the loop: an insert may
        // reallocate and leave an earlier pointer dangling.
        data.streams[0] = reinterpret_cast<const uint8_t*>(values.data());
        data.strides[0] = 24;
        data.vertexCount = count;
    }
    std::vector<float> values;
    MeshVertexData data;
};

// One bit per shader channel. These two channels pack to 24 bytes, the stride that the tests pass
// to BeginDynamicBatching with this mask.
constexpr uint32_t kPositionNormal = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal);

// Runs one whole batch: begin, one DynamicBatchMesh per submesh, end. Each submesh takes vertices
// 0 to 3 of an eight-vertex mesh, so its indices must stay below 4, and the next submesh's indices
// are rebased by 4.
void Batch(RecordingDevice& device, GfxPrimitiveType topology, const std::vector<std::vector<uint16_t>>& submeshes,
           const Matrix4x4f& world, uint32_t flags = 0)
{
    TestMesh mesh(8);
    int indexTotal = 0;
    for (const auto& indices : submeshes)
        indexTotal += static_cast<int>(indices.size()) + 3;
    device.BeginDynamicBatching(VertexChannelMap(), kPositionNormal, 24, nullptr, 8 * static_cast<int>(submeshes.size()),
                                indexTotal, topology);
    for (const auto& indices : submeshes)
        device.DynamicBatchMesh(world, mesh.data, 0, 4, indices.data(), static_cast<int>(indices.size()), flags);
    device.EndDynamicBatching(kTransformUniformScale);
}

Matrix4x4f Translation(float x)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // Element 12 holds the x translation, since the matrix is stored column by column.
    matrix.m_Data[12] = x;
    return matrix;
}
}  // namespace

TEST(DynamicBatching, IndicesAreRebasedAndJoined)
{
    struct Case
    {
        // The name is printed on failure to tell the topologies apart.
        const char* name;
        GfxPrimitiveType topology;
        std::vector<std::vector<uint16_t>> submeshes;
        std::vector<uint16_t> expected;
        // The topology that reaches the device, which differs from the submitted one for quads.
        GfxPrimitiveType drawn;
        // Counted from the indices drawn, degenerates included: the joined strip has 10 indices
        // and so 10 - 2 = 8 primitives.
        int primitives;
    };
    // The second submesh's indices grow by the four vertices before it, so {1, 2, 3} becomes {5,
    // 6, 7}. In the strip case, the padding index keeps the first strip's length even, so that the
    // second strip keeps its winding.
    const Case cases[] = {
        {"triangles", kPrimitiveTriangles, {{0, 1, 2}, {1, 2, 3}}, {0, 1, 2, 5, 6, 7}, kPrimitiveTriangles, 2},
        // The odd first strip repeats its last index; the second joins with two degenerates.
        {"strips", kPrimitiveTriangleStrip, {{0, 1, 2}, {0, 1, 2, 3}}, {0, 1, 2, 2, 2, 4, 4, 5, 6, 7},
         kPrimitiveTriangleStrip, 8},
        // Quads become two triangles each and count as two primitives.
        {"quads", kPrimitiveQuads, {{0, 1, 2, 3}, {0, 1, 2, 3}}, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7},
         kPrimitiveTriangles, 4},
    };
    for (const Case& c : cases)
    {
        RecordingDevice device;
        Batch(device, c.topology, c.submeshes, Translation(10.0f));
        ASSERT_EQ(1u, device.draws.size()) << c.name;
        EXPECT_EQ(c.expected, device.draws[0].indices) << c.name;
        EXPECT_EQ(c.drawn, device.draws[0].ranges[0].topology) << c.name;
        const GfxDeviceStats::Counters& batches = device.GetFrameStats().counters.dynamicBatches;
        EXPECT_EQ(1, batches.calls);
        EXPECT_EQ(2, batches.objects);
        EXPECT_EQ(c.primitives, batches.primitives) << c.name;
        // Counts the vertices written, two submeshes of four, and not the sixteen that Batch
        // reserves.
        EXPECT_EQ(8, batches.vertices);
        // Positions moved by the world matrix; the second submesh follows the first.
        EXPECT_EQ(13.0f, RecordingDevice::VertexFloat(device.draws[0], 7, 0));
    }
}

TEST(DynamicBatching, NormalsFollowTheInverseTransposeWhenAsked)
{
    Matrix4x4f scale;
    scale.SetIdentity();
    // Element 10 scales z, the axis the mesh's normals point along, so the two ways of
    // transforming a normal give different lengths.
    scale.m_Data[10] = 4.0f;
    struct Case
    {
        uint32_t flags;
        float normalZ;
    };
    // The normal (0, 0, 1) becomes 4 under the world matrix and 1/4 = 0.25 under its inverse
    // transpose. Neither result is normalised, so the stored length shows which matrix was used.
    const Case cases[] = {{0, 4.0f}, {kBatchNormalsInverseTranspose, 0.25f}};
    for (const Case& c : cases)
    {
        RecordingDevice device;
        Batch(device, kPrimitiveTriangles, {{0, 1, 2}}, scale, c.flags);
        ASSERT_EQ(1u, device.draws.size());
        // Float 5 of a vertex is the normal's z: floats 0 to 2 are the position and 3 to 5 the
        // normal.
        EXPECT_FLOAT_EQ(c.normalZ, RecordingDevice::VertexFloat(device.draws[0], 0, 5)) << c.flags;
    }
}

TEST(DynamicBatching, ABatchWithoutAChunkDrawsAndCountsNothing)
{
    RecordingDevice device;
    // With the vertex chunk refused, the begin, batch and end calls must still run through in
    // their usual order, without drawing or counting the submitted objects.
    device.refuseLocks = true;
    Batch(device, kPrimitiveTriangles, {{0, 1, 2}, {1, 2, 3}}, Translation(0.0f));
    EXPECT_TRUE(device.draws.empty());
    const GfxDeviceStats::Counters& batches = device.GetFrameStats().counters.dynamicBatches;
    EXPECT_EQ(0, batches.calls);
    EXPECT_EQ(0, batches.objects);
    // The batch state is still readable after EndDynamicBatching, and it records that no chunk was
    // obtained.
    EXPECT_FALSE(GetDynamicBatchState().chunkObtained);
}

TEST(DynamicBatching, VertexRangesOutsideTheMeshAreRefused)
{
    RecordingDevice device;
    TestMesh mesh(4);
    const uint16_t indices[3] = {0, 1, 2};
    // Sixteen vertices and sixteen indices are more than both submissions need, so the refusal
    // below comes from the mesh range and not from a lack of room.
    device.BeginDynamicBatching(VertexChannelMap(), kPositionNormal, 24, nullptr, 16, 16, kPrimitiveTriangles);
    LogCapture log;
    // Four vertices from vertex 2 would end at 6 in a mesh of 4. The count alone would fit, so the
    // first vertex has to be part of the check.
    device.DynamicBatchMesh(Translation(0.0f), mesh.data, 2, 4, indices, 3, 0);
    EXPECT_NE(std::string::npos, log.Text().find("vertex range outside the mesh"));
    // A refused submesh leaves the batch open: this valid one is still accepted and is the single
    // object in the draw, with its four vertices.
    device.DynamicBatchStaticMesh(mesh.data, 0, 4, indices, 3);
    device.EndDynamicBatching(kTransformUniformScale);
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(1, device.GetFrameStats().counters.dynamicBatches.objects);
    EXPECT_EQ(4u, device.draws[0].ranges[0].vertexCount);
}

namespace
{
// A sprite of one quad: four vertices at x = its number, two triangles.
class QuadSprite : public DynamicBatchSpriteWriter
{
public:
    explicit QuadSprite(float x) : m_X(x) {}
    int GetVertexCount() const override { return 4; }
    int GetIndexCount() const override { return 6; }
    // Writes just the first float of each vertex and leaves the rest of the stride untouched. The
    // writer must add firstVertex to its indices itself: for the second sprite firstVertex is 4,
    // which turns {0, 1, 2, 0, 2, 3} into {4, 5, 6, 4, 6, 7}.
    int Write(uint8_t* vertices, uint32_t stride, uint16_t* indices, int firstVertex) const override
    {
        for (int i = 0; i < 4; ++i)
            std::memcpy(vertices + i * stride, &m_X, sizeof(float));
        const uint16_t pattern[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            indices[i] = static_cast<uint16_t>(pattern[i] + firstVertex);
        return 1;
    }

private:
    float m_X;
};
}  // namespace

TEST(DynamicBatching, SpritesWriteThroughTheirWriterWhileThereIsRoom)
{
    RecordingDevice device;
    // Room for exactly two sprites of 4 vertices and 6 indices; a third would need 12 vertices and
    // 18 indices.
    device.BeginDynamicBatching(VertexChannelMap(), kPositionNormal, 24, nullptr, 8, 12, kPrimitiveTriangles);
    // The sprite is a temporary that dies at the end of this statement, so its data has to be
    // written during the call and not at the end of the batch.
    device.DynamicBatchSprite(QuadSprite(1.0f));
    device.DynamicBatchSprite(QuadSprite(2.0f));
    // No room for a third.
    device.DynamicBatchSprite(QuadSprite(3.0f));
    device.EndDynamicBatching(kTransformUniformScale);
    ASSERT_EQ(1u, device.draws.size());
    const std::vector<uint16_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(expected, device.draws[0].indices);
    // Vertex 4 is the first vertex of the second sprite. Its x is the 2 that the sprite wrote, as
    // sprites come without a world matrix.
    EXPECT_EQ(2.0f, RecordingDevice::VertexFloat(device.draws[0], 4, 0));
    EXPECT_EQ(2, device.GetFrameStats().counters.dynamicBatches.objects);
}

namespace
{
// Position, normal, colour, uv0 and tangent interleaved in one 56-byte stream.
struct FullVertexMesh
{
    // Position 12, normal 12, colour 4, uv 8 and tangent 16 bytes add up to 56.
    static constexpr int kStride = 56;
    explicit FullVertexMesh(int count) : bytes(static_cast<size_t>(count * kStride))
    {
        // Fills the buffer with floats from -2 to 3.5 in a repeating but uneven pattern, so that
        // mixed-up vertices or channels show up as different values.
        for (size_t i = 0; i < bytes.size(); i += 4)
        {
            const float value = static_cast<float>(i % 23) * 0.25f - 2.0f;
            std::memcpy(&bytes[i], &value, sizeof(value));
        }
        // Must follow the float fill, which also covers the colour slot at byte 24; in the other
        // order the floats would overwrite the colours.
        for (int v = 0; v < count; ++v)
            std::memcpy(&bytes[static_cast<size_t>(v * kStride + 24)], "\x7f\x80\x01\xff", 4);
        data.layout.channels[kShaderChannelVertex] = {0, 0, kVertexFormatFloat, 3};
        data.layout.channels[kShaderChannelNormal] = {0, 12, kVertexFormatFloat, 3};
        data.layout.channels[kShaderChannelColor] = {0, 24, kVertexFormatColor, 4};
        data.layout.channels[kShaderChannelTexCoord0] = {0, 28, kVertexFormatFloat, 2};
        data.layout.channels[kShaderChannelTangent] = {0, 36, kVertexFormatFloat, 4};
        data.streams[0] = bytes.data();
        data.strides[0] = kStride;
        data.vertexCount = count;
    }
    std::vector<uint8_t> bytes;
    MeshVertexData data;
};
}  // namespace

TEST(DynamicBatching, TheOnePassKernelPacksAsTheChannelByChannelPath)
{
    FullVertexMesh mesh(5);
    Matrix4x4f world = Translation(3.0f);
    // Scales x by 2 and adds half of y to z, on top of the move by 3. With an unscaled matrix, a
    // kernel that skipped part of the multiplication could still match.
    world.m_Data[0] = 2.0f;
    world.m_Data[6] = 0.5f;
    const uint32_t all = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor) |
                         (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTangent);
    // Sets of channels that the one-pass kernel must accept; the two refused sets are checked
    // after the loop.
    const uint32_t masks[] = {all, kPositionNormal, 1u << kShaderChannelVertex,
                              (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                  (1u << kShaderChannelColor)};
    for (uint32_t mask : masks)
    {
        uint32_t stride = 0;
        // Sets stride through its reference parameter, so it has to run before the output vectors
        // are sized.
        MakePackedVertexLayout(mesh.data.layout, mask, stride);
        std::vector<uint8_t> onePass(stride * 4), perChannel(stride * 4);
        ASSERT_TRUE(TransformPackedVerticesInOnePass(mesh.data, 1, 4, mask, world, onePass.data())) << mask;
        // The general path takes two matrices where the kernel takes one. Passing the world matrix
        // twice makes the results comparable, and they must agree byte for byte. Starting at
        // vertex 1 also covers the source offset.
        TransformPackedVertices(mesh.data, 1, 4, mask, world, world, perChannel.data());
        EXPECT_EQ(perChannel, onePass) << mask;
    }
    // A tangent without normals, or a copied channel out of place, is left to the general path.
    std::vector<uint8_t> unused(256);
    EXPECT_FALSE(TransformPackedVerticesInOnePass(
        mesh.data, 0, 1, (1u << kShaderChannelVertex) | (1u << kShaderChannelTangent), world, unused.data()));
    EXPECT_FALSE(TransformPackedVerticesInOnePass(
        mesh.data, 0, 1, (1u << kShaderChannelVertex) | (1u << kShaderChannelColor), world, unused.data()));
}

TEST(DynamicBatching, SpriteVerticesAreWrittenInTheMasksLayoutAndIndicesRebased)
{
    // Two sprite vertices: position then UV.
    const float sprite[10] = {1, 2, 0, 0.25f, 0.5f, 3, 4, 0, 0.75f, 1};
    const uint16_t indices[3] = {0, 1, 1};
    const uint32_t color = 0x11223344u;
    const uint32_t base = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    struct Case
    {
        uint32_t mask;
        int baseVertex;
        size_t stride;
        size_t colorOffset;
        std::vector<uint16_t> expectedIndices;
    };
    // Strides add up by channel: 12 + 4 + 8 = 24 for the base, 12 more for a normal and 16 more
    // for a tangent. A normal sits before the colour and moves it from 12 to 24, while a tangent
    // comes later and leaves the colour's offset alone.
    const Case cases[] = {
        {base, 0, 24, 12, {0, 1, 1}},
        {base | (1u << kShaderChannelNormal), 5, 36, 24, {5, 6, 6}},
        {base | (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent), 2, 52, 24, {2, 3, 3}},
        {base | (1u << kShaderChannelTangent), 1, 40, 12, {1, 2, 2}},
    };
    for (const Case& c : cases)
    {
        // The four extra bytes are a guard: the first of them must still be 0xCD afterwards, or
        // the copy wrote past its two vertices.
        std::vector<uint8_t> vertices(2 * c.stride + 4, 0xCD);
        std::vector<uint16_t> written(3);
        CopySpriteVerticesAndIndices(Translation(10.0f), reinterpret_cast<const uint8_t*>(sprite), 2, indices, 3, color,
                                     c.mask, vertices.data(), written.data(), c.baseVertex);
        EXPECT_EQ(c.expectedIndices, written) << c.mask;
        float x = 0;
        // Reads the second vertex, so the source and target strides are tested along with the
        // matrix: 3 + 10 = 13.
        std::memcpy(&x, vertices.data() + c.stride, sizeof(x));
        EXPECT_EQ(13.0f, x) << c.mask;
        uint32_t writtenColor = 0;
        std::memcpy(&writtenColor, vertices.data() + c.stride + c.colorOffset, sizeof(writtenColor));
        EXPECT_EQ(color, writtenColor) << c.mask;
        EXPECT_EQ(0xCD, vertices[2 * c.stride]) << c.mask;
    }
}
