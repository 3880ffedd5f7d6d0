// Immediate mode and the scratch buffers of the base device: what reaches
// DrawBuffers for strips, quads and short primitives, and how the custom
// index buffer and the constant-colour streams grow.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/ImmediateModeData.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Feeds vertices 1..count with x = their 1-based number.
void DrawNumbered(GfxDevice& device, GfxPrimitiveType type, int count)
{
    // The null second argument is passed through by every caller of this helper, so these tests
    // look at vertices and topology, not at channels.
    device.ImmediateBegin(type, nullptr);
    for (int i = 1; i <= count; ++i)
        device.ImmediateVertex(static_cast<float>(i), 0.0f, 0.0f);
    device.ImmediateEnd();
}
}  // namespace

// Sends 1000 vertices through each type, more than one batch holds, and checks where the second
// batch starts. The first draw holds 768 vertices, a multiple of 2 and 3, so lists break between
// whole primitives, while strips must repeat their last vertices.
TEST(ImmediateMode, LongStripsContinueAcrossFlushes)
{
    struct Case
    {
        GfxPrimitiveType type;
        // x of the first vertex of the second batch, and that batch's size.
        float secondStart;
        // Worked out from 1000 vertices: 232 are left after the first 768, plus two repeated for
        // the triangle strip (234), one for the line strip (233) and none for the triangle list.
        // The list's 232 is not trimmed to a multiple of 3.
        uint32_t secondCount;
    };
    // A triangle strip restarts from vertices 767 and 768; a line strip from
    // vertex 768, so no segment is lost between the batches.
    const Case cases[] = {{kPrimitiveTriangleStrip, 767.0f, 1000 - 768 + 2},
                          {kPrimitiveLineStrip, 768.0f, 1000 - 768 + 1},
                          {kPrimitiveTriangles, 769.0f, 1000 - 768}};
    for (const Case& c : cases)
    {
        // A new device for each case keeps draws[0] and draws[1] tied to the type under test.
        RecordingDevice device;
        DrawNumbered(device, c.type, 1000);
        // Must stop the test on failure, because draws[1] is read right after it.
        ASSERT_EQ(2u, device.draws.size()) << c.type;
        EXPECT_EQ(768u, device.draws[0].ranges[0].vertexCount);
        EXPECT_EQ(c.secondCount, device.draws[1].ranges[0].vertexCount) << c.type;
        // Float 0 of vertex 0 is its x, which DrawNumbered set to the vertex's number, so the
        // value tells which input vertex opens the batch.
        EXPECT_EQ(c.secondStart, RecordingDevice::VertexFloat(device.draws[1], 0, 0)) << c.type;
        EXPECT_EQ(ImmediateModeData::kVertexStride, static_cast<int>(device.draws[1].stride));
    }
}

// Two vertices are one short of a triangle, so the end call issues no draw. The second run on the
// same device shows that the short primitive does not stop a later one from drawing.
TEST(ImmediateMode, PrimitivesBelowOneDrawNothingButClose)
{
    RecordingDevice device;
    DrawNumbered(device, kPrimitiveTriangles, 2);
    EXPECT_TRUE(device.draws.empty());
    DrawNumbered(device, kPrimitiveTriangles, 3);
    EXPECT_EQ(1u, device.draws.size());
}

// Five vertices hold one whole quad and one spare. The quad becomes 6 indices, and the spare
// vertex, index 4, is referenced by none of them.
TEST(ImmediateMode, QuadsDrawAsIndexedTriangles)
{
    RecordingDevice device;
    DrawNumbered(device, kPrimitiveQuads, 5);
    ASSERT_EQ(1u, device.draws.size());
    const RecordingDevice::Draw& draw = device.draws[0];
    EXPECT_EQ(kPrimitiveTriangles, draw.ranges[0].topology);
    EXPECT_EQ(6u, draw.ranges[0].indexCount);
    // Indices count from 0 within the batch. The two triangles share the diagonal 0-2 and keep the
    // quad's winding: 1,2,0 turns the same way as 0,1,2, and 2,3,0 the same way as 0,2,3.
    const std::vector<uint16_t> expected = {1, 2, 0, 2, 3, 0};
    EXPECT_EQ(expected, draw.indices);
}

// The second begin asks for triangles while lines are open. Two vertices make one line but no
// triangle, so both the draw count and the topology show which type was kept.
TEST(ImmediateMode, BeginWhileOpenKeepsTheOpenPrimitive)
{
    RecordingDevice device;
    device.ImmediateBegin(kPrimitiveLines, nullptr);
    device.ImmediateColor(0.5f, 0.25f, 0.0f, 1.0f);
    device.ImmediateBegin(kPrimitiveTriangles, nullptr);
    device.ImmediateVertex(1, 2, 3);
    device.ImmediateVertex(4, 5, 6);
    device.ImmediateEnd();
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(kPrimitiveLines, device.draws[0].ranges[0].topology);
    // The nested begin did not reset the colour set after the first one.
    EXPECT_EQ(0.25f, RecordingDevice::VertexFloat(device.draws[0], 0, 7));
}

// The colour and coordinates set before the begin differ from the expected defaults, so a value
// that survived would show: float 6, the red channel, must be 1 and not 0, and float 10, the first
// texture coordinate, must be 0 and not 7.
TEST(ImmediateMode, AttributesBeforeBeginAreReset)
{
    RecordingDevice device;
    device.ImmediateColor(0.0f, 0.0f, 0.0f, 0.0f);
    device.ImmediateTexCoordAll(7, 8, 9);
    DrawNumbered(device, kPrimitiveTriangles, 3);
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(1.0f, RecordingDevice::VertexFloat(device.draws[0], 0, 6));
    EXPECT_EQ(0.0f, RecordingDevice::VertexFloat(device.draws[0], 0, 10));
}

// Thirty vertices are enough for ten triangles, so the missing draw comes from the refused write
// and not from a primitive that was too short.
TEST(ImmediateMode, FailedLockDrawsNothing)
{
    RecordingDevice device;
    device.refuseLocks = true;
    DrawNumbered(device, kPrimitiveTriangles, 30);
    EXPECT_TRUE(device.draws.empty());
}

// Shape 0 has 24 vertices and 36 indices, which fits six quads at 4 vertices and 6 indices each.
// Shape 1 is checked by its vertex count and radius, and a shape number of 2 must add a log
// message but no draw.
TEST(ImmediateMode, ShapesDrawTheirVertexCountsAndUnknownShapesAreRefused)
{
    RecordingDevice device;
    device.ImmediateShape(0, 0, 0, 0, 1);
    device.ImmediateShape(1, 0, 0, 0, 1);
    ASSERT_EQ(2u, device.draws.size());
    EXPECT_EQ(24u, device.draws[0].ranges[0].vertexCount);
    EXPECT_EQ(36u, device.draws[0].ranges[0].indexCount);
    EXPECT_EQ(108u, device.draws[1].ranges[0].vertexCount);
    // Every sphere corner lies size * 1.258408 * ~0.9995 from the centre.
    for (int v = 0; v < 108; ++v)
    {
        const float x = RecordingDevice::VertexFloat(device.draws[1], v, 0);
        const float y = RecordingDevice::VertexFloat(device.draws[1], v, 1);
        const float z = RecordingDevice::VertexFloat(device.draws[1], v, 2);
        // The centre is the origin and the size 1, so the length of the position is the distance
        // itself. The tolerance of 0.01 is well above the roughly 0.0006 that the 0.9995 factor
        // takes off.
        EXPECT_NEAR(1.258408f, std::sqrt(x * x + y * y + z * z), 0.01f) << v;
    }
    LogCapture log;
    device.ImmediateShape(2, 0, 0, 0, 1);
    EXPECT_NE(std::string::npos, log.Text().find("Unknown ImmediateShape"));
    // Still the two draws from before the refused call.
    EXPECT_EQ(2u, device.draws.size());
}

// One device serves all steps, so its index buffer carries over from step to step. The update
// count tells a buffer that was resized from one that was reused.
TEST(ScratchBuffers, CustomIndexBufferGrowsByPowersOfTwo)
{
    RecordingDevice device;
    std::vector<uint16_t> indices(300, 0);
    struct Step
    {
        int indexCount;
        size_t bytes;
        int updates;
    };
    // Indices take 2 bytes: 100 need 200 bytes and get 256, 128 fill 256 exactly, and 129 need 258
    // and get 512. The last step needs 6 bytes but keeps the 512, since the buffer does not
    // shrink.
    const Step steps[] = {{100, 256, 1}, {128, 256, 1}, {129, 512, 2}, {3, 512, 2}};
    for (const Step& step : steps)
    {
        // The recording device reads streams[0] at every draw, so even a test about indices has to
        // supply a real vertex stream. Four vertices match the vertex count given to the draw.
        VertexStreamSource stream = device.GetDefaultVertexBuffer(0, 4);
        device.DrawCustomIndexed(indices.data(), step.indexCount, &stream, 1, kPrimitiveTriangles, 0, 4,
                                 device.GetVertexDeclaration(VertexChannelsLayout()), VertexChannelMap());
        EXPECT_EQ(step.bytes, device.GetCustomIndexBuffer(0)->GetByteSize()) << step.indexCount;
        EXPECT_EQ(step.updates, device.indexBufferUpdates) << step.indexCount;
        // The draw uses the requested count, not the capacity the buffer has grown to.
        EXPECT_EQ(static_cast<uint32_t>(step.indexCount), device.draws.back().ranges[0].indexCount);
    }
}

// The null stream list works here because the failed lock ends the call before DrawBuffers, where
// the recording device would read streams[0].
TEST(ScratchBuffers, CustomIndexFailuresAreLoggedAndSkipTheDraw)
{
    RecordingDevice device;
    const uint16_t indices[3] = {0, 1, 2};
    device.refuseLocks = true;
    LogCapture log;
    device.DrawCustomIndexed(indices, 3, nullptr, 0, kPrimitiveTriangles, 0, 3, nullptr, VertexChannelMap());
    EXPECT_NE(std::string::npos, log.Text().find("Failed to lock custom index buffer"));
    EXPECT_TRUE(device.draws.empty());
}

// Checks both streams for size and content. The pattern must fill the whole buffer, including the
// records beyond the requested count.
TEST(ScratchBuffers, ConstantColorStreamsHoldTheirPattern)
{
    struct Case
    {
        int which;
        int count;
        size_t bytes;
        uint32_t words[2];
    };
    // Records are 8 bytes. A count of 0 still gives one record, 5 records need 40 bytes and get
    // 64, and 8 records fill 64 exactly.
    const Case cases[] = {{1, 0, 8, {0x000000FFu, 0x00FF0000u}},
                          {0, 5, 64, {0x00000000u, 0xFFFFFFFFu}},
                          {1, 8, 64, {0x000000FFu, 0x00FF0000u}}};
    for (const Case& c : cases)
    {
        // With a new device the size follows from this case's count alone, not from a buffer an
        // earlier case had grown.
        RecordingDevice device;
        const VertexStreamSource stream = device.GetDefaultVertexBuffer(c.which, c.count);
        ASSERT_NE(nullptr, stream.buffer);
        EXPECT_EQ(8u, stream.stride);
        const std::vector<uint8_t> bytes = BufferBytes(stream.buffer);
        ASSERT_EQ(c.bytes, bytes.size()) << c.which << " " << c.count;
        for (size_t record = 0; record < bytes.size() / 8; ++record)
            EXPECT_EQ(0, std::memcmp(bytes.data() + record * 8, c.words, 8)) << record;
    }
    RecordingDevice device;
    // The streams are numbered 0 and 1, and any failure to provide one shows as a null buffer in
    // the returned stream.
    EXPECT_EQ(nullptr, device.GetDefaultVertexBuffer(2, 1).buffer);
}
