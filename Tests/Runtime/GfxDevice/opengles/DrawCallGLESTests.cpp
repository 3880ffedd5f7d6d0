// The GLES device's draw calls on Mesa: statistics per range, the GL call
// chosen for an instance count, vertex declarations shared per layout.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"

namespace
{
// One channel only: three floats at offset 0 of stream 0, so a vertex takes 12 bytes. The stream
// sources below pass that same 12 as their stride, and the two must change together.
VertexChannelsLayout PositionLayout()
{
    VertexChannelsLayout layout;
    layout.channels[kShaderChannelVertex] = {0, 0, kVertexFormatFloat, 3};
    return layout;
}

class DrawCallGLESTest : public GLESDeviceTest<kGLESLevel30>
{
protected:
    void SetUp() override
    {
        GLESDeviceTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // checked here before m_Device is used.
        if (HasFatalFailure())
            return;
        // Sixteen vertices of three floats, 192 bytes. The largest count drawn from them is 10,
        // and their values don't matter because the tests look at calls and counters, not pixels.
        const std::vector<float> positions(3 * 16, 0.0f);
        m_Vertices = m_Device->CreateVertexBuffer();
        m_Device->UpdateVertexBuffer(m_Vertices, kGfxBufferUsageStatic, kGfxBufferUpdateReplace,
                                     positions.size() * sizeof(float), positions.data(), 0);
        std::vector<uint16_t> indices(16);
        // Index i names vertex i, so an indexed draw reads the same vertices as a plain one of the
        // same count.
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<uint16_t>(i);
        m_Indices = m_Device->CreateIndexBuffer();
        m_Device->UpdateIndexBuffer(m_Indices, kGfxBufferUsageStatic, kGfxBufferUpdateReplace,
                                    indices.size() * sizeof(uint16_t), indices.data(), 0);
        // The second argument is the attribute location: the tests that bind further channels to 1
        // and 2 expect glVertexAttribPointer calls with those numbers.
        m_Channels.Bind(kShaderChannelVertex, 0);
        m_Declaration = m_Device->GetVertexDeclaration(PositionLayout());
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the device may be null
        // here. The buffers go first, while the device that deletes them is still there.
        if (m_Device != nullptr)
        {
            m_Device->DeleteVertexBuffer(m_Vertices);
            m_Device->DeleteIndexBuffer(m_Indices);
        }
        GLESDeviceTest::TearDown();
    }
    // Sends all the ranges in a single DrawBuffers call; a null index buffer is what selects the
    // non-indexed path.
    void Draw(bool indexed, const std::vector<DrawBuffersRange>& ranges)
    {
        VertexStreamSource stream{m_Vertices, 12, 0};
        m_Device->DrawBuffers(indexed ? m_Indices : nullptr, &stream, 1, ranges.data(),
                              static_cast<int>(ranges.size()), m_Declaration, m_Channels);
    }
    // Puts the same count in both indexCount and vertexCount, so one range serves indexed and
    // plain draws alike.
    DrawBuffersRange Range(GfxPrimitiveType topology, uint32_t count, uint32_t instances = 0)
    {
        DrawBuffersRange range;
        range.topology = topology;
        range.indexCount = count;
        range.vertexCount = count;
        range.instanceCount = instances;
        return range;
    }

    VertexBuffer* m_Vertices = nullptr;
    IndexBuffer* m_Indices = nullptr;
    VertexChannelMap m_Channels;
    VertexDeclaration* m_Declaration = nullptr;
};
}  // namespace

TEST_F(DrawCallGLESTest, RangesCountDrawsAndPrimitives)
{
    struct Case
    {
        const char* what;
        bool indexed;
        std::vector<DrawBuffersRange> ranges;
        // Rises by one per DrawBuffers call, however many ranges it carries.
        int drawCalls;
        // Rises by one per range, even for a range that yields no primitive.
        int draws;
        int primitives;
        int vertices;
    };
    // The first case adds 6/3 + 3/3 + 4/2 = 5 primitives and 6 + 3 + 4 = 13 vertices. Ten quad
    // indices hold two whole quads, counted as two triangles each, so 4; the two spare indices
    // still count as vertices. A triangle strip gives its count less 2, so 2 gives 0. A line strip
    // gives its count less 1, so 4, and five points bring that to 9.
    const Case cases[] = {
        {"three ranges, one call", false,
         {Range(kPrimitiveTriangles, 6), Range(kPrimitiveTriangles, 3), Range(kPrimitiveLines, 4)}, 1, 3, 5, 13},
        {"ten quad indices are two quads", true, {Range(kPrimitiveQuads, 10)}, 1, 1, 4, 10},
        {"a two-vertex strip draws nothing", false, {Range(kPrimitiveTriangleStrip, 2)}, 1, 1, 0, 2},
        {"line strip and points", false, {Range(kPrimitiveLineStrip, 5), Range(kPrimitivePoints, 5)}, 1, 2, 9, 10},
        {"an unknown topology counts none", false, {Range(static_cast<GfxPrimitiveType>(9), 6)}, 1, 1, 0, 6},
    };
    for (const Case& c : cases)
    {
        // The counters add up across draws, so without this each case would also see the ones
        // before it.
        m_Device->ResetFrameStats();
        Draw(c.indexed, c.ranges);
        const GfxDeviceStats::FrameCounters& counters = m_Device->GetFrameStats().counters;
        EXPECT_EQ(c.drawCalls, counters.drawCalls) << c.what;
        EXPECT_EQ(c.draws, counters.draws.calls) << c.what;
        EXPECT_EQ(c.primitives, counters.draws.primitives) << c.what;
        EXPECT_EQ(c.primitives, counters.draws.objects) << c.what;
        EXPECT_EQ(c.vertices, counters.draws.vertices) << c.what;
    }
}

TEST_F(DrawCallGLESTest, OnlyTwoOrMoreInstancesUseTheInstancedCall)
{
    struct Case
    {
        bool indexed;
        uint32_t instances;
        const char* expected;
    };
    // Counts of 0 and 1 both mean a plain draw; 0 does not suppress it.
    const Case cases[] = {{false, 0, "glDrawArrays"},          {false, 1, "glDrawArrays"},
                          {false, 2, "glDrawArraysInstanced"}, {true, 1, "glDrawElements"},
                          {true, 3, "glDrawElementsInstanced"}};
    for (const Case& c : cases)
    {
        // A fresh recorder for each case, so that the list below holds the calls of one draw only.
        GLCallRecorder recorder(*m_Api);
        Draw(c.indexed, {Range(kPrimitiveTriangles, 3, c.instances)});
        const auto draws = recorder.CallsTo({"glDrawArrays", "glDrawArraysInstanced", "glDrawElements",
                                             "glDrawElementsInstanced"});
        ASSERT_EQ(1u, draws.size()) << recorder.Text();
        // rfind with position 0 is a prefix test. The added parenthesis keeps "glDrawArrays" from
        // also matching "glDrawArraysInstanced(".
        EXPECT_EQ(0u, draws[0].rfind(std::string(c.expected) + "(", 0)) << draws[0];
    }
}

TEST_F(DrawCallGLESTest, NullDeclarationDrawsNothing)
{
    // Recording starts after SetUp has made its buffers, so an empty list means the draw gave up
    // before its first GL call, state changes included.
    GLCallRecorder recorder(*m_Api);
    VertexStreamSource stream{m_Vertices, 12, 0};
    const DrawBuffersRange range = Range(kPrimitiveTriangles, 3);
    m_Device->DrawBuffers(nullptr, &stream, 1, &range, 1, nullptr, m_Channels);
    EXPECT_TRUE(recorder.Calls().empty()) << recorder.Text();
    EXPECT_EQ(0, m_Device->GetFrameStats().counters.drawCalls);
}

TEST_F(DrawCallGLESTest, NullGeometryDrawsCountNothing)
{
    GLCallRecorder recorder(*m_Api);
    m_Device->DrawNullGeometry(kPrimitiveTriangles, 3, 1);
    // The draw does reach GL, with one instance taking the plain call, yet the frame counters
    // below stay at zero.
    EXPECT_TRUE(recorder.Contains(GLCall("glDrawArrays", GL_TRIANGLES, 0, 3))) << recorder.Text();
    EXPECT_EQ(0, m_Device->GetFrameStats().counters.drawCalls);
}

TEST_F(DrawCallGLESTest, DeclarationsAreSharedPerLayout)
{
    VertexChannelsLayout other = PositionLayout();
    // The colour starts at byte 12, right behind the three position floats.
    other.channels[kShaderChannelColor] = {0, 12, kVertexFormatColor, 4};
    // PositionLayout() builds a new object on each call, so equal pointers show that declarations
    // are looked up by the layout's content, not its address.
    EXPECT_EQ(m_Declaration, m_Device->GetVertexDeclaration(PositionLayout()));
    VertexDeclaration* withColor = m_Device->GetVertexDeclaration(other);
    EXPECT_NE(m_Declaration, withColor);
    EXPECT_EQ(withColor, m_Device->GetVertexDeclaration(other));
}

TEST_F(DrawCallGLESTest, ColourInputWithoutAColourChannelReadsTheConstantStream)
{
    m_Channels.Bind(kShaderChannelColor, 1);
    VertexChannelsLayout layout = PositionLayout();
    // Stream index 1 of one stream: the channel is missing.
    layout.channels[kShaderChannelColor] = {1, 0, kVertexFormatColor, 4};
    VertexStreamSource stream{m_Vertices, 12, 0};
    const DrawBuffersRange range = Range(kPrimitiveTriangles, 3);
    GLCallRecorder recorder(*m_Api);
    // The stream count is 1, so index 0 is the only one the layout could validly name.
    m_Device->DrawBuffers(nullptr, &stream, 1, &range, 1, m_Device->GetVertexDeclaration(layout), m_Channels);
    const auto pointers = recorder.CallsTo("glVertexAttribPointer");
    // Position comes first and colour second. The count is asserted because pointers[1] is read
    // below.
    ASSERT_EQ(2u, pointers.size()) << recorder.Text();
    // Location 1, four normalised bytes, the 8-byte records of the constant stream.
    const std::string expected = "glVertexAttribPointer(1, 4, " + std::to_string(GL_UNSIGNED_BYTE) + ", 1, 8, ";
    // Only a prefix is compared: the last argument, the offset into the buffer, is left open.
    EXPECT_EQ(0u, pointers[1].rfind(expected, 0)) << pointers[1];
    // The flag is set although the mesh itself supplies no colour.
    EXPECT_TRUE(m_Device->GetDeviceState().vertexColorBound);
}

TEST_F(DrawCallGLESTest, ANormalFromFourBytesIsReadNormalised)
{
    m_Channels.Bind(kShaderChannelNormal, 2);
    VertexChannelsLayout layout = PositionLayout();
    // A default stream's normal: the bytes 00 00 FF 00 read as (0, 0, 1, 0).
    layout.channels[kShaderChannelNormal] = {1, 4, kVertexFormatColor, 4};
    // The normal is read from offset 4 of the second stream; its four bytes end at 8, the stride
    // expected below. Unnormalised, the byte FF would reach the shader as 255 instead of 1.
    VertexStreamSource streams[2] = {{m_Vertices, 12, 0}, m_Device->GetDefaultVertexBuffer(1, 3)};
    const DrawBuffersRange range = Range(kPrimitiveTriangles, 3);
    GLCallRecorder recorder(*m_Api);
    m_Device->DrawBuffers(nullptr, streams, 2, &range, 1, m_Device->GetVertexDeclaration(layout), m_Channels);
    const auto pointers = recorder.CallsTo("glVertexAttribPointer");
    ASSERT_EQ(2u, pointers.size()) << recorder.Text();
    const std::string expected = "glVertexAttribPointer(2, 4, " + std::to_string(GL_UNSIGNED_BYTE) + ", 1, 8, ";
    EXPECT_EQ(0u, pointers[1].rfind(expected, 0)) << pointers[1];
}

TEST_F(DrawCallGLESTest, RecreatedResourcesLeaveANewUsableDynamicBuffer)
{
    DynamicVBO* before = m_Device->GetDynamicVBO();
    ASSERT_NE(nullptr, before);
    m_Device->RecreateDeviceResources();
    // The pointer is fetched again because the one taken earlier may not outlive the recreation.
    // The two are not compared, since an allocator may hand out the same address twice.
    DynamicVBO* after = m_Device->GetDynamicVBO();
    ASSERT_NE(nullptr, after);
    void* vertices = nullptr;
    void* indices = nullptr;
    // Asks for three 12-byte vertices and three indices. Both pointers are written through below,
    // so a failure has to end the test here.
    ASSERT_TRUE(after->AcquireChunk(12, 3, 3, kPrimitiveTriangles, &vertices, &indices));
    const float triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::memcpy(vertices, triangle, sizeof(triangle));
    const uint16_t order[3] = {0, 1, 2};
    std::memcpy(indices, order, sizeof(order));
    // The chunk must be filled before it is committed, and committed before DrawCommittedChunk can
    // draw it.
    after->CommitChunk(3, 3);
    m_Device->ResetFrameStats();
    after->DrawCommittedChunk(m_Channels, m_Declaration);
    // Three indices of a triangle list make one primitive.
    EXPECT_EQ(1, m_Device->GetFrameStats().counters.draws.primitives);
}
