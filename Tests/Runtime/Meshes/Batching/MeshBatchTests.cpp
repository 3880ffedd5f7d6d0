// DrawMeshBatch's grouping: which runs become static batches, dynamic
// batches or single draws, within the per-mesh and per-batch limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Meshes/Batching/MeshBatch.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"

namespace
{
// Interleaved position, normal, colour and first texture coordinate.
constexpr uint32_t kStride = 36;
// One bit for each shader channel. PassChannels turns such a mask into the channel map of a pass.
constexpr uint32_t kPosition = 1u << kShaderChannelVertex;
constexpr uint32_t kNormal = 1u << kShaderChannelNormal;
constexpr uint32_t kColor = 1u << kShaderChannelColor;
constexpr uint32_t kUV0 = 1u << kShaderChannelTexCoord0;

// A mesh with position, normal, colour and UV0, made through the editing
// operations, and the renderer that draws it.
struct TestMesh : MeshBatchSource
{
    // The mesh goes to the current device, so a BatchDevice must exist before this runs; the
    // device parameter itself isn't used. A static batch ID of 0 keeps the mesh out of static
    // batching.
    TestMesh(RecordingDevice&, int vertexCount, int indexCount, GfxPrimitiveType topology, uint32_t staticBatch = 0)
        : batchID(staticBatch)
    {
        mesh = ProduceObject<Mesh>();
        const std::vector<Vector3f> positions(static_cast<size_t>(vertexCount), Vector3f(0, 0, 0));
        const std::vector<Vector3f> normals(static_cast<size_t>(vertexCount), Vector3f(0, 0, 1));
        const std::vector<ColorRGBA32> colors(static_cast<size_t>(vertexCount), ColorRGBA32(255, 255, 255, 255));
        const std::vector<float> uv(static_cast<size_t>(vertexCount) * 2, 0.0f);
        mesh->SetVertices(positions.data(), vertexCount);
        mesh->SetNormals(normals.data(), vertexCount);
        mesh->SetColors32(colors.data(), vertexCount);
        mesh->SetUv(0, uv.data(), 2, vertexCount);
        // The indices reach every vertex, so the sub-mesh spans them all.
        std::vector<uint32_t> indices(static_cast<size_t>(indexCount));
        // With few indices they are spread from the first vertex to the last: 300 vertices and 3
        // indices give 0, 149 and 299. With more indices than vertices they wrap around, 0, 1, 2,
        // 0 and so on. The max keeps a single index from dividing by zero.
        for (int i = 0; i < indexCount; ++i)
            indices[static_cast<size_t>(i)] = static_cast<uint32_t>(
                indexCount <= vertexCount ? i * (vertexCount - 1) / std::max(indexCount - 1, 1) : i % vertexCount);
        mesh->SetTriangles(indices.data(), indexCount, 0, topology);
    }
    // The mesh belongs to this object, so a copy would destroy it twice; tests hold these on the
    // stack or through unique_ptr.
    ~TestMesh() override { DestroySingleObject(mesh); }
    Mesh* GetCachedMesh() const override { return mesh; }
    uint32_t GetStaticBatchID() const override { return batchID; }
    const Shadrix::PropertySheet* GetPropertyBlock() const override { return propertyBlock; }

    Mesh* mesh = nullptr;
    uint32_t batchID;
    // Not owned. The sheet has to outlive the draw that reads it.
    const Shadrix::PropertySheet* propertyBlock = nullptr;
};

// The current device for the test, so meshes upload to it; meshes made on
// it are destroyed before it goes.
class BatchDevice
{
public:
    // Both kinds are held through the base pointer, so the tests read the recorded draws the same
    // way from either.
    explicit BatchDevice(bool tessellating = false)
    {
        m_Device = tessellating ? LabelNewObject<TessellatingDevice>(kMemGfxDeviceId)
                                : LabelNewObject<RecordingDevice>(kMemGfxDeviceId);
        SetGfxDevice(m_Device);
    }
    // Tests declare the BatchDevice before their meshes. Locals are destroyed in reverse order, so
    // the meshes are gone by the time the current device is cleared.
    ~BatchDevice() { SetGfxDevice(nullptr); }
    // A copy's destructor would clear the current device while the first object still needs it.
    BatchDevice(const BatchDevice&) = delete;
    BatchDevice& operator=(const BatchDevice&) = delete;
    RecordingDevice& operator*() const { return *m_Device; }

private:
    // Reports an active hull shader and nothing else, which is what makes the batching code draw
    // quads as quads.
    class TessellatingDevice : public RecordingDevice
    {
    public:
        bool IsShaderActive(ShaderStage stage) const override { return stage == kShaderStageHull; }
    };
    RecordingDevice* m_Device;
};

// Binds the channels of the mask to consecutive slots in channel order. Position, colour and UV0
// get slots 0, 1 and 2; channels left out use up no slot.
VertexChannelMap PassChannels(uint32_t mask)
{
    VertexChannelMap channels;
    int slot = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (mask & (1u << channel))
            channels.Bind(static_cast<ShaderChannel>(channel), slot++);
    return channels;
}

// draws counts everything recorded, batched or single, while the other two come from the frame
// statistics. {2, 1, 0} therefore means one dynamic batch and one item drawn alone.
struct RunResult
{
    int draws;
    int dynamicBatches;
    int staticBatches;
};

// Draws the meshes as one run, in the given order and with identity transforms. The result holds
// the device's totals and not just this call's share, so a test that draws twice on one device
// must clear the draws and statistics in between.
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
    // Two limits on vertices meet here: at most 300 in a mesh, and at most 900 when multiplied by
    // the channels read. 250 x 4 = 1000 fails and 250 x 3 = 750 passes. For the indices, three
    // items of 9000 make 27000 and fit, while a fourth would make 36000, so it is drawn alone: two
    // draws, one batch.
    const Case cases[] = {
        {"301 vertices are too many", 301, 3, kPrimitiveTriangles, kPosition, 2, {2, 0, 0}},
        {"300 vertices batch", 300, 3, kPrimitiveTriangles, kPosition, 2, {1, 1, 0}},
        {"250 vertices x 4 channels is over 900",
         250,
         3,
         kPrimitiveTriangles,
         kPosition | kNormal | kColor | kUV0,
         2,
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
        // A new device for each case starts the counters at zero. It stands before the meshes so
        // that they are destroyed first.
        BatchDevice current;
        RecordingDevice& device = *current;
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

TEST(MeshBatch, ItemsRepeatingAMeshJoinOneDynamicBatch)
{
    BatchDevice current;
    RecordingDevice& device = *current;
    TestMesh a(device, 4, 6, kPrimitiveTriangles);
    TestMesh b(device, 4, 6, kPrimitiveTriangles);
    // A dynamic batch copies the vertices of each item, so the same mesh may appear in it several
    // times.
    const RunResult repeated = DrawRun(device, {&a, &a, &a}, kPosition);
    EXPECT_EQ(1, repeated.draws);
    EXPECT_EQ(1, repeated.dynamicBatches);
    // DrawRun reports totals, so the first run has to be wiped before the second is counted.
    device.draws.clear();
    device.ResetFrameStats();
    // Neither the change from one mesh to the other nor the repeats split the run.
    const RunResult interleaved = DrawRun(device, {&a, &b, &a, &a, &b}, kPosition | kNormal);
    EXPECT_EQ(1, interleaved.draws);
    EXPECT_EQ(1, interleaved.dynamicBatches);
}

TEST(MeshBatch, StaticBatchesStopAtTheCustomIndexLimit)
{
    BatchDevice current;
    RecordingDevice& device = *current;
    // Three items of one combined mesh: 2 x 20001 indices fit 49152, the
    // third starts a group of its own.
    TestMesh combined(device, 3, 20001, kPrimitiveTriangles, 7);
    // 2 x 20001 = 40002 indices stay within 49152 and 3 x 20001 = 60003 don't, so the groups hold
    // two items and one.
    const RunResult result = DrawRun(device, {&combined, &combined, &combined}, kPosition);
    // Must stop the test on failure, because the lines below index both draws.
    ASSERT_EQ(2, result.draws);
    EXPECT_EQ(2u, device.draws[0].ranges.size());
    EXPECT_EQ(1u, device.draws[1].ranges.size());
    // The group with a single item still counts as a static batch, and the objects add up to 2 + 1
    // = 3.
    EXPECT_EQ(2, result.staticBatches);
    EXPECT_EQ(3, device.GetFrameStats().counters.staticBatches.objects);
}

// A static batch counts a quad drawn as quads (under tessellation) as one
// primitive, and one drawn through its triangulated copy as its two triangles.
TEST(MeshBatch, StaticBatchStatisticsCountEachSubmeshByItsDrawnTopology)
{
    struct Case
    {
        const char* what;
        GfxPrimitiveType topology;
        int indices;
        bool tessellating;
        int expectedPrimitives;
    };
    // Each case draws the mesh twice. Eight quad indices are 2 quads, so 4 primitives in all, or 4
    // triangles once triangulated, so 8. Six triangle indices are 2 triangles, so 4.
    const Case cases[] = {
        {"quads drawn as quads", kPrimitiveQuads, 8, true, 4},
        {"quads through their triangulated copy", kPrimitiveQuads, 8, false, 8},
        {"triangles", kPrimitiveTriangles, 6, false, 4},
    };
    for (const Case& c : cases)
    {
        BatchDevice current(c.tessellating);
        RecordingDevice& device = *current;
        TestMesh combined(device, 4, c.indices, c.topology, 7);
        const RunResult result = DrawRun(device, {&combined, &combined}, kPosition);
        // The statistics below cover the whole frame, so they fit the expected number only if both
        // items went into one batch.
        ASSERT_EQ(1, result.staticBatches) << c.what;
        EXPECT_EQ(c.expectedPrimitives, device.GetFrameStats().counters.staticBatches.primitives) << c.what;
    }
}

TEST(MeshBatch, WidenedMasksSpanTheColourAndTexCoordGap)
{
    BatchDevice current;
    RecordingDevice& device = *current;
    TestMesh a(device, 3, 3, kPrimitiveTriangles);
    TestMesh b(device, 3, 3, kPrimitiveTriangles);
    // The pass reads colour and UV0; the widened mask is the same, so the
    // batch's vertices carry position, colour and UV0: 12 + 4 + 8 bytes.
    const RunResult result = DrawRun(device, {&a, &b}, kPosition | kColor | kUV0);
    ASSERT_EQ(1, result.draws);
    // The meshes also have normals, but the pass doesn't read them, so the batch leaves their 12
    // bytes out: 24 and not the full stride of 36.
    EXPECT_EQ(24u, device.draws[0].stride);
}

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
        BatchDevice current;
        RecordingDevice& device = *current;
        Shadrix::PropertySheet block;
        TestMesh a(device, c.vertices, 3, kPrimitiveTriangles);
        TestMesh b(device, c.vertices, 3, kPrimitiveTriangles);
        TestMesh d(device, c.vertices, 3, kPrimitiveTriangles);
        // The other two renderers have no block of their own, so the applications counted below
        // all come from the first one.
        a.propertyBlock = &block;
        DrawRun(device, {&a, &b, &d}, kPosition);
        EXPECT_EQ(c.applications, device.propertyApplications) << c.what;
    }
}
