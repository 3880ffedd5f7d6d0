// Vertex and index buffers on an ES 3 context: storage traded through the
// pool while a draw may read it, mapped writes of exact ranges, and the
// begin-write range check.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/BufferPoolTestFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The usage numbers are passed to Update as plain integers; the mapping test below shows which
// kind of pool storage they lead to.
constexpr int kDynamic = 1;
constexpr int kStreamOut = 3;

// Buffers are made through the device and take their storage from the pool behind
// BufferManagerGLES::Get(). EndFrames therefore advances that shared pool, not one owned by the
// fixture.
class DrawBufferTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        ASSERT_NE(nullptr, CreateDevice(kGLESLevel30));
    }
    // The device hands out base pointers; the cast gives the tests access to the storage behind
    // them.
    VertexBufferGLES* NewVertexBuffer() { return static_cast<VertexBufferGLES*>(m_Device->CreateVertexBuffer()); }
    IndexBufferGLES* NewIndexBuffer() { return static_cast<IndexBufferGLES*>(m_Device->CreateIndexBuffer()); }
    static void EndFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            BufferManagerGLES::Get().EndOfFrame();
    }
    static std::vector<uint8_t> ReadBack(DataBufferGLES& buffer, int size) { return ReadBackDataBuffer(buffer, size); }
    // Counts up from `first`, so a misplaced byte differs from its neighbours: Bytes(64, 100)
    // holds 100 to 163.
    static std::vector<uint8_t> Bytes(size_t count, uint8_t first)
    {
        std::vector<uint8_t> bytes(count);
        std::iota(bytes.begin(), bytes.end(), first);
        return bytes;
    }

};
}  // namespace

// Overwriting storage that a queued draw still reads would make the driver wait or copy. An update
// soon after a draw therefore takes other storage from the pool, and one made late enough writes
// in place.
TEST_F(DrawBufferTest, AnUpdateTradesStorageOnlyWhileADrawMayReadIt)
{
    VertexBufferGLES* buffer = NewVertexBuffer();
    const std::vector<uint8_t> data = Bytes(64, 0);
    EndFrames(4);  // past the frames in which never-drawn buffers count as drawn
    buffer->Update(kDynamic, 1, 64, data.data());
    DataBufferGLES* drawn = buffer->GetDataBuffer();
    drawn->MarkUsed();  // drawn in frame f
    EndFrames(1);
    buffer->Update(kDynamic, 1, 64, data.data());
    EXPECT_NE(drawn, buffer->GetDataBuffer()) << "frame f+1 writes other storage";
    // The GL name is compared too, since a new wrapper around the same GL buffer would not help.
    EXPECT_NE(drawn->GetBuffer(), buffer->GetDataBuffer()->GetBuffer());

    DataBufferGLES* second = buffer->GetDataBuffer();
    second->MarkUsed();
    // Four frames after its last use the storage counts as no longer read by a draw.
    EndFrames(4);
    buffer->Update(kDynamic, 1, 64, data.data());
    EXPECT_EQ(second, buffer->GetDataBuffer()) << "frame f+4 keeps its storage";
    m_Device->DeleteVertexBuffer(buffer);
}

TEST_F(DrawBufferTest, UsageMapsToThePoolKindAndAChangeReleasesStorage)
{
    struct Case
    {
        int usage;
        int vertexKind;
        int indexKind;
    };
    // Indices have no stream-out kind, so usage 3 becomes dynamic for them. The unknown usage 7
    // falls back to dynamic for both.
    const Case cases[] = {{kGfxBufferUsageStatic, kDataBufferStaticVertices, kDataBufferStaticIndices},
                          {kDynamic, kDataBufferDynamicVertices, kDataBufferDynamicIndices},
                          {2, kDataBufferDynamicVertices, kDataBufferDynamicIndices},
                          {kStreamOut, kDataBufferStreamOutVertices, kDataBufferDynamicIndices},
                          {7, kDataBufferDynamicVertices, kDataBufferDynamicIndices}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.vertexKind, VertexBufferUsageMapperGLES::Map(c.usage)) << c.usage;
        EXPECT_EQ(c.indexKind, IndexBufferUsageMapperGLES::Map(c.usage)) << c.usage;
    }
    // Before the first update a buffer counts as static.
    EXPECT_EQ(kDataBufferStaticVertices, NewVertexBuffer()->GetPoolUsage());
    IndexBufferGLES* indices = NewIndexBuffer();
    EXPECT_EQ(kDataBufferStaticIndices, indices->GetPoolUsage());

    // Lets enough frames pass that a swap further down is due to the usage and not to a recent
    // draw.
    EndFrames(4);
    indices->Update(kGfxBufferUsageStatic, 1, 128, nullptr);
    DataBufferGLES* large = indices->GetDataBuffer();
    // 64 bytes would fit into the 128 already held, but that storage is of the static kind.
    indices->Update(kDynamic, 1, 64, nullptr);
    EXPECT_NE(large, indices->GetDataBuffer()) << "a usage change swaps even large enough storage";
    EXPECT_EQ(kDataBufferDynamicIndices, indices->GetDataBuffer()->GetUsage());
}

// A stream-out buffer is filled by the GPU, so no upload comes along to trigger the lazy
// allocation. The update itself has to allocate, even with null data.
TEST_F(DrawBufferTest, GPUWrittenVertexStorageExistsWithoutAnUpload)
{
    VertexBufferGLES* buffer = NewVertexBuffer();
    buffer->Update(kStreamOut, 1, 256, nullptr);
    ASSERT_NE(nullptr, buffer->GetDataBuffer());
    EXPECT_EQ(kDataBufferStreamOutVertices, buffer->GetDataBuffer()->GetUsage());
    EXPECT_TRUE(buffer->GetDataBuffer()->IsAllocated());
    EXPECT_EQ(static_cast<uint32_t>(GL_STATIC_COPY), buffer->GetDataBuffer()->GetGLUsage());
}

TEST_F(DrawBufferTest, APartialMappedWriteKeepsTheBytesAroundIt)
{
    VertexBufferGLES* buffer = NewVertexBuffer();
    // After these frames the write below stays in the same storage, and the test sees a plain
    // partial mapping without a trade.
    EndFrames(4);
    const std::vector<uint8_t> original = Bytes(64, 100);
    buffer->Update(kDynamic, 1, 64, original.data());

    GLCallRecorder recorder(*GetCurrentGLDispatch());
    auto* bytes = static_cast<uint8_t*>(buffer->BeginWrite(32, 16));
    ASSERT_NE(nullptr, bytes);
    std::fill(bytes, bytes + 16, 7);
    buffer->EndWrite(16);

    // Just the mapped range is invalidated. Invalidating the whole buffer would throw away the 48
    // bytes that must survive.
    const GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
    // The offset of a flush counts from the start of the mapping, not of the buffer: it is 0 here,
    // although the mapping starts at 32.
    EXPECT_EQ((std::vector<std::string>{GLCall("glMapBufferRange", GL_COPY_WRITE_BUFFER, 32, 16, access),
                                        GLCall("glFlushMappedBufferRange", GL_COPY_WRITE_BUFFER, 0, 16)}),
              recorder.CallsTo({"glMapBufferRange", "glFlushMappedBufferRange"}));
    std::vector<uint8_t> expected = original;
    std::fill(expected.begin() + 32, expected.begin() + 48, 7);
    EXPECT_EQ(expected, ReadBack(*buffer->GetDataBuffer(), 64));
}

TEST_F(DrawBufferTest, AWholeBufferWriteInvalidatesTheBufferAndSizeZeroMeansWhole)
{
    IndexBufferGLES* buffer = NewIndexBuffer();
    EndFrames(4);
    buffer->Update(kDynamic, 1, 32, nullptr);
    GLCallRecorder recorder(*GetCurrentGLDispatch());
    // Size 0 stands for the rest of the buffer, so 32 bytes are mapped.
    auto* bytes = static_cast<uint8_t*>(buffer->BeginWrite(0, 0));
    ASSERT_NE(nullptr, bytes);
    const std::vector<uint8_t> data = Bytes(32, 1);
    std::copy(data.begin(), data.end(), bytes);
    buffer->EndWrite(32);
    // The old content is not needed when the whole buffer is rewritten, so GL may drop all of it
    // and need not wait for earlier uses.
    const GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
    EXPECT_EQ(std::vector<std::string>{GLCall("glMapBufferRange", GL_COPY_WRITE_BUFFER, 0, 32, access)},
              recorder.CallsTo({"glMapBufferRange"}));
    EXPECT_EQ(data, ReadBack(*buffer->GetDataBuffer(), 32));
}

TEST_F(DrawBufferTest, BeginWriteOutsideTheBufferIsRefusedWithItsMessage)
{
    VertexBufferGLES* vertices = NewVertexBuffer();
    IndexBufferGLES* indices = NewIndexBuffer();
    vertices->Update(kDynamic, 1, 64, nullptr);
    indices->Update(kDynamic, 1, 64, nullptr);
    struct Case
    {
        size_t offset;
        size_t size;
    };
    // 60 + 8 ends at 68, past 64, and offset 65 is outside even with size 0. The last two wrap
    // around in size_t, to 3 and to 1, and would pass a check made on the sum alone.
    for (const Case& c : {Case{60, 8}, Case{65, 0}, Case{8, SIZE_MAX - 4}, Case{SIZE_MAX, 2}})
    {
        LogCapture log;
        GLCallRecorder recorder(*GetCurrentGLDispatch());
        EXPECT_EQ(nullptr, m_Device->BeginWriteVertices(vertices, c.offset, c.size));
        EXPECT_EQ(nullptr, m_Device->BeginWriteIndices(indices, c.offset, c.size));
        EXPECT_EQ(1u, log.Count("Illegal offset/size in BeginWriteVertices()")) << c.offset << "+" << c.size;
        EXPECT_EQ(1u, log.Count("Illegal offset/size in BeginWriteIndices()")) << c.offset << "+" << c.size;
        // The refusal comes before a mapping is attempted.
        EXPECT_EQ(0, recorder.CountOf("glMapBufferRange"));
        // An end-write after a refused begin keeps nothing.
        m_Device->EndWriteVertices(vertices, 0);
    }
}

TEST_F(DrawBufferTest, EndWriteKeepsNoMoreThanWasBegun)
{
    VertexBufferGLES* buffer = NewVertexBuffer();
    buffer->Update(kDynamic, 1, 64, nullptr);
    ASSERT_NE(nullptr, buffer->BeginWrite(0, 16));
    // The capture and the recorder start after the begin, so they see just the end of the write.
    LogCapture log;
    GLCallRecorder recorder(*GetCurrentGLDispatch());
    // The claimed 1000 bytes are cut to the 16 that were mapped; GL rejects a flush that reaches
    // past the mapping.
    buffer->EndWrite(1000);
    EXPECT_EQ(1u, log.Count("bytes were written where 16 were begun"));
    EXPECT_EQ(std::vector<std::string>{GLCall("glFlushMappedBufferRange", GL_COPY_WRITE_BUFFER, 0, 16)},
              recorder.CallsTo({"glFlushMappedBufferRange"}));
}

TEST_F(DrawBufferTest, TheDeviceListsItsBuffersUntilTheyAreDeleted)
{
    VertexBuffer* vertices = m_Device->CreateVertexBuffer();
    IndexBuffer* indices = m_Device->CreateIndexBuffer();
    VertexBuffer* more = m_Device->CreateVertexBuffer();
    EXPECT_EQ(2, m_Device->GetVertexBufferList().Count());
    EXPECT_EQ(1, m_Device->GetIndexBufferList().Count());
    // This is the one buffer that gets storage. The other two are deleted without having had any,
    // which explains the single glDeleteBuffers at the end.
    m_Device->UpdateVertexBuffer(more, kGfxBufferUsageStatic, kGfxBufferUpdateScratch, 16, nullptr, 0);
    m_Device->DeleteVertexBuffer(vertices);
    m_Device->DeleteIndexBuffer(indices);
    EXPECT_EQ(1, m_Device->GetVertexBufferList().Count());
    EXPECT_EQ(0, m_Device->GetIndexBufferList().Count());
    // The rest goes with the device, its storage back to the pool and deleted.
    GLCallRecorder recorder(*GetCurrentGLDispatch());
    DestroyDevice();
    // Detached once the device is gone; the calls recorded up to then can still be counted.
    recorder.Detach();
    EXPECT_EQ(1, recorder.CountOf("glDeleteBuffers"));
}

// Combines a storage trade with a partial write. The new storage starts without the old bytes, so
// the 60 that the caller does not write have to be carried over.
TEST_F(DrawBufferTest, APartialWriteIntoFreshStorageKeepsTheBytesAroundIt)
{
    VertexBufferGLES* buffer = NewVertexBuffer();
    const std::vector<uint8_t> original = Bytes(64, 100);
    buffer->Update(kDynamic, 1, 64, original.data());
    DataBufferGLES* drawn = buffer->GetDataBuffer();
    drawn->MarkUsed();
    // One frame after the draw is too soon to write in place, so BeginWrite has to take other
    // storage.
    EndFrames(1);

    auto* bytes = static_cast<uint8_t*>(buffer->BeginWrite(8, 4));
    ASSERT_NE(nullptr, bytes);
    std::fill(bytes, bytes + 4, 0);
    buffer->EndWrite(4);

    ASSERT_NE(drawn, buffer->GetDataBuffer()) << "the drawn storage is not written";
    EXPECT_EQ(64, buffer->GetDataBuffer()->GetSize());
    std::vector<uint8_t> expected = original;
    // Bytes 8 to 11 held 108 to 111 and are now zero; the others must equal the first upload.
    std::fill(expected.begin() + 8, expected.begin() + 12, 0);
    EXPECT_EQ(expected, ReadBack(*buffer->GetDataBuffer(), 64));
}
