// DrawMeshBatch's grouping: which runs become static batches, dynamic
// batches or single draws, within the per-mesh and per-batch limits.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/GfxDevice/Batching/MeshBatch.h"
#include "Runtime/Meshes/VertexFormat/MeshGeometry.h"
#include "Runtime/Shaders/Properties/ShaderPropertySheet.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"

namespace
{
// Interleaved position, normal, colour and first texture coordinate.
constexpr uint32_t kStride = 36;
// Each mask is one bit at the channel's own number, the same bit PassChannels tests, so masks can
// be ORed together to describe what a pass reads.
constexpr uint32_t kPosition = 1u << kShaderChannelVertex;
constexpr uint32_t kNormal = 1u << kShaderChannelNormal;
constexpr uint32_t kColor = 1u << kShaderChannelColor;
constexpr uint32_t kUV0 = 1u << kShaderChannelTexCoord0;

// A renderer with one submesh that owns all the memory its draw data points to. The data member
// holds raw pointers into bytes, indexData, buffer and submesh, so an instance has to stay at one
// address and outlive the draw.
struct TestMesh : BatchRenderer
{
    // A batch ID of 0, the default, leaves the mesh to dynamic batching or single draws; the
    // static batch tests pass 7.
    TestMesh(RecordingDevice& device, int vertexCount, int indexCount, GfxPrimitiveType topology,
             uint32_t staticBatch = 0)
        : bytes(static_cast<size_t>(vertexCount) * kStride, 0), indexData(static_cast<size_t>(indexCount)),
          batchID(staticBatch)
    {
        // The modulo keeps every index inside the vertex range however many are asked for: 9000
        // indices over 3 vertices repeat 0, 1, 2. The vertex count must therefore not be zero.
        for (int i = 0; i < indexCount; ++i)
            indexData[i] = static_cast<uint16_t>(i % vertexCount);
        VertexChannelsLayout& layout = data.vertices.layout;
        // Offsets follow the interleaved order: 12 bytes of position, 12 of normal, 4 of colour, 8
        // of texture coordinate. The last channel starts at 28 and ends at 36, which has to stay
        // equal to kStride.
        layout.channels[kShaderChannelVertex] = {0, 0, kVertexFormatFloat, 3};
        layout.channels[kShaderChannelNormal] = {0, 12, kVertexFormatFloat, 3};
        layout.channels[kShaderChannelColor] = {0, 24, kVertexFormatColor, 4};
        layout.channels[kShaderChannelTexCoord0] = {0, 28, kVertexFormatFloat, 2};
        data.vertices.streams[0] = bytes.data();
        data.vertices.strides[0] = kStride;
        data.vertices.vertexCount = vertexCount;
        // The format is looked up from the layout, so all channels must be filled in before this
        // call.
        data.format = GetMeshVertexFormatManager().GetVertexFormat(layout);
        buffer.reset(static_cast<CPUVertexBuffer*>(device.CreateVertexBuffer()));
        device.UpdateVertexBuffer(buffer.get(), kGfxBufferUsageStatic, 0, bytes.size(), bytes.data(), 0);
        data.streams[0] = {buffer.get(), kStride, 0};
        data.streamCount = 1;
        data.indices = indexData.data();
        data.indexCount = static_cast<uint32_t>(indexCount);
        submesh.topology = topology;
        submesh.indexCount = static_cast<uint32_t>(indexCount);
        submesh.vertexCount = static_cast<uint32_t>(vertexCount);
        // Points at the member rather than a copy, so a test can still change submesh after
        // construction and the draw sees it.
        data.submeshes = &submesh;
        data.submeshCount = 1;
    }
    const MeshDrawData* GetCachedMesh() const override { return &data; }
    uint32_t GetStaticBatchID() const override { return batchID; }
    const Shadrix::ShaderPropertySheet* GetPropertyBlock() const override { return propertyBlock; }

    std::vector<uint8_t> bytes;
    std::vector<uint16_t> indexData;
    std::unique_ptr<CPUVertexBuffer> buffer;
    SubMesh submesh;
    MeshDrawData data;
    uint32_t batchID;
    // Borrowed, not owned: a block set here must live until the draw is done. Null means the
    // renderer has none.
    const Shadrix::ShaderPropertySheet* propertyBlock = nullptr;
};

// Walks the channels in ascending number and gives the set ones consecutive slots from 0. The slot
// advances only when a bit is set, so skipped channels leave no holes.
VertexChannelMap PassChannels(uint32_t mask)
{
    VertexChannelMap channels;
    int slot = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (mask & (1u << channel))
            channels.Bind(static_cast<ShaderChannel>(channel), slot++);
    return channels;
}

// Filled by position in DrawRun and in the case tables, so the member order matters: {2, 1, 0} is
// two draws, one dynamic batch and no static batch.
struct RunResult
{
    int draws;
    int dynamicBatches;
    int staticBatches;
};

// Submits the meshes, in order, as one run with identity transforms. The results are the device's
// totals, not the difference made by this call, so each run needs a fresh device.
RunResult DrawRun(RecordingDevice& device, const std::vector<TestMesh*>& meshes, uint32_t passMask)
{
    std::vector<MeshRenderItem> items(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        items[i].world.SetIdentity();
        items[i].renderer = meshes[i];
    }
    DrawMeshBatch(device, {items.data(), static_cast<int>(items.size()), true}, PassChannels(passMask));
    const GfxDeviceStats::FrameCounters& counters = device.GetFrameStats().counters;
    return {static_cast<int>(device.draws.size()), counters.dynamicBatches.calls, counters.staticBatches.calls};
}
}  // namespace

// Covers two per-mesh limits, 300 vertices and 900 vertices times channels read by the pass, and
// one per-batch limit on indices. With four channels 250 vertices count as 1000 and are refused;
// with three they count as 750 and batch.
TEST(MeshBatch, DynamicBatchingKeepsToItsLimits)
{
    struct Case
    {
        const char* what;
        int vertices;
        int indices;
        GfxPrimitiveType topology;
        uint32_t passMask;
        int count;
        RunResult expected;
    };
    // In the last case three items total 27000 indices and a fourth would make 36000. The first
    // three merge and the fourth is drawn alone, hence two draws but only one dynamic batch.
    const Case cases[] = {
        {"301 vertices are too many", 301, 3, kPrimitiveTriangles, kPosition, 2, {2, 0, 0}},
        {"300 vertices batch", 300, 3, kPrimitiveTriangles, kPosition, 2, {1, 1, 0}},
        {"250 vertices x 4 channels is over 900", 250, 3, kPrimitiveTriangles, kPosition | kNormal | kColor | kUV0, 2,
         {2, 0, 0}},
        {"250 vertices x 3 channels batch", 250, 3, kPrimitiveTriangles, kPosition | kNormal | kUV0, 2, {1, 1, 0}},
        {"line strips never batch", 4, 4, kPrimitiveLineStrip, kPosition, 3, {3, 0, 0}},
        {"triangle strips batch", 4, 4, kPrimitiveTriangleStrip, kPosition, 3, {1, 1, 0}},
        {"a lone qualifying item draws alone", 4, 6, kPrimitiveTriangles, kPosition, 1, {1, 0, 0}},
        // 4 x 9000 + 3 x 9000 indices: the fourth would pass 32000.
        {"the index total stops at 32000", 3, 9000, kPrimitiveTriangles, kPosition, 4, {2, 1, 0}},
    };
    for (const Case& c : cases)
    {
        // Declared before the meshes so that it is destroyed after them and their vertex buffers.
        RecordingDevice device;
        // Holds the meshes on the heap, so growing the vector never moves a TestMesh and its
        // internal pointers stay valid.
        std::vector<std::unique_ptr<TestMesh>> owned;
        std::vector<TestMesh*> meshes;
        for (int i = 0; i < c.count; ++i)
        {
            owned.push_back(std::make_unique<TestMesh>(device, c.vertices, c.indices, c.topology));
            meshes.push_back(owned.back().get());
        }
        const RunResult result = DrawRun(device, meshes, c.passMask);
        EXPECT_EQ(c.expected.draws, result.draws) << c.what;
        EXPECT_EQ(c.expected.dynamicBatches, result.dynamicBatches) << c.what;
    }
}

// Two items need 40002 indices and three would need 60003, over the 49152 limit. The lone third
// item still counts as a static batch, whereas a lone dynamic item counts as no batch.
TEST(MeshBatch, StaticBatchesStopAtTheCustomIndexLimit)
{
    RecordingDevice device;
    // Three items of one combined mesh: 2 x 20001 indices fit 49152, the
    // third starts a group of its own.
    TestMesh combined(device, 3, 20001, kPrimitiveTriangles, 7);
    const RunResult result = DrawRun(device, {&combined, &combined, &combined}, kPosition);
    // Stops the test here on a wrong count, since the next lines index draws 0 and 1.
    ASSERT_EQ(2, result.draws);
    EXPECT_EQ(2u, device.draws[0].ranges.size());
    EXPECT_EQ(1u, device.draws[1].ranges.size());
    EXPECT_EQ(2, result.staticBatches);
    EXPECT_EQ(3, device.GetFrameStats().counters.staticBatches.objects);
}

// A static batch counts a quad drawn as quads as one primitive, and one
// drawn through its triangulated copy as its two triangles.
TEST(MeshBatch, StaticBatchStatisticsCountEachSubmeshByItsDrawnTopology)
{
    struct Case
    {
        const char* what;
        GfxPrimitiveType topology;
        int indices;
        uint32_t triangulatedIndices;
        int expectedPrimitives;
    };
    // Two items are drawn, so each expected value is twice one mesh's count: 8 / 4 = 2 quads give
    // 4, 12 / 3 = 4 triangles give 8, and 6 / 3 = 2 triangles give 4. A triangulated count of 0
    // stands for no copy.
    const Case cases[] = {
        {"quads without a triangulated copy", kPrimitiveQuads, 8, 0, 4},
        {"quads through their triangulated copy", kPrimitiveQuads, 8, 12, 8},
        {"triangles", kPrimitiveTriangles, 6, 0, 4},
    };
    for (const Case& c : cases)
    {
        RecordingDevice device;
        TestMesh combined(device, 4, c.indices, c.topology, 7);
        combined.submesh.triangulatedIndexCount = c.triangulatedIndices;
        const RunResult result = DrawRun(device, {&combined, &combined}, kPosition);
        ASSERT_EQ(1, result.staticBatches) << c.what;
        EXPECT_EQ(c.expectedPrimitives, device.GetFrameStats().counters.staticBatches.primitives) << c.what;
    }
}

// The meshes also have a normal that the pass doesn't read. Had it been carried into the batch,
// the stride would be 36 instead of 24.
TEST(MeshBatch, WidenedMasksSpanTheColourAndTexCoordGap)
{
    RecordingDevice device;
    TestMesh a(device, 3, 3, kPrimitiveTriangles);
    TestMesh b(device, 3, 3, kPrimitiveTriangles);
    // The pass reads colour and UV0; the widened mask is the same, so the
    // batch's vertices carry position, colour and UV0: 12 + 4 + 8 bytes.
    const RunResult result = DrawRun(device, {&a, &b}, kPosition | kColor | kUV0);
    ASSERT_EQ(1, result.draws);
    EXPECT_EQ(24u, device.draws[0].stride);
}

// Only the first mesh has a block, yet the one-by-one case expects an application for all three
// items, so the run's first block serves every item. The 301 vertices are there to exceed the
// dynamic limit and force single draws.
TEST(MeshBatch, TheFirstRenderersPropertyBlockIsAppliedOnceAndPerSingleDraw)
{
    struct Case
    {
        const char* what;
        int vertices;
        int applications;
    };
    // Once for the run, then again before each item drawn alone.
    const Case cases[] = {{"batched", 3, 1}, {"drawn one by one", 301, 1 + 3}};
    for (const Case& c : cases)
    {
        RecordingDevice device;
        Shadrix::ShaderPropertySheet block;
        TestMesh a(device, c.vertices, 3, kPrimitiveTriangles);
        TestMesh b(device, c.vertices, 3, kPrimitiveTriangles);
        TestMesh d(device, c.vertices, 3, kPrimitiveTriangles);
        a.propertyBlock = &block;
        DrawRun(device, {&a, &b, &d}, kPosition);
        EXPECT_EQ(c.applications, device.propertyApplications) << c.what;
    }
}
