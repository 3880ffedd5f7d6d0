// Vertex and index buffers on strict ES 2.0 without extensions: no range
// mapping, so writes go through the CPU copy and upload exactly what was written.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/opengles/BufferPoolTestFixture.h"

namespace
{
// Checks which GL upload calls a buffer write ends in when glMapBufferRange is not to be had. The
// tests run on a level 1 device made with extensions switched off: Begin hands out a pointer into
// the buffer's CPU copy, the test fills it, and End sends the bytes to GL. A GLCallRecorder placed
// after the buffer's first update sees the calls of the write alone. Whether the storage was
// already drawn decides between a plain sub-data upload and new storage.
class DrawBufferES2Test : public GLESContextTest
{
protected:
    void SetUp() override
    {
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
        GLESContextTest::SetUp();
        const char* argv[] = {"pellmora", "-no-extensions"};
        SetupCommandLine(2, argv);
        ASSERT_NE(nullptr, CreateDevice(kGLESLevel20));
        ASSERT_FALSE(GetDeviceCaps().gles.hasMapBufferRange);
    }
    int ContextAPI() const override { return kRenderingAPIOpenGLES2; }
    // Past the frames in which buffers never drawn count as drawn.
    static void PassFirstFrames()
    {
        for (uint32_t frame = 0; frame < kDataBufferFramesInFlight; ++frame)
            BufferManagerGLES::Get().EndOfFrame();
    }

};
}  // namespace

TEST_F(DrawBufferES2Test, APartialWriteUploadsExactlyItsBytesAndADynamicBufferKeepsItsCopy)
{
    struct Case
    {
        GfxBufferUsage usage;
        bool keepsCopy;
    };
    // Without this the new buffers would count as drawn, and the writes would move to fresh
    // storage instead of updating in place.
    PassFirstFrames();
    for (const Case& c : {Case{kGfxBufferUsageDynamic, true}, Case{kGfxBufferUsageStatic, false}})
    {
        auto* buffer = static_cast<VertexBufferGLES*>(m_Device->CreateVertexBuffer());
        m_Device->UpdateVertexBuffer(buffer, c.usage, kGfxBufferUpdateScratch, 64, nullptr, 0);
        GLCallRecorder recorder(*GetCurrentGLDispatch());
        auto* bytes = static_cast<uint8_t*>(m_Device->BeginWriteVertices(buffer, 32, 16));
        ASSERT_NE(nullptr, bytes);
        std::fill(bytes, bytes + 16, 9);
        m_Device->EndWriteVertices(buffer, 16);
        // bytes points 32 bytes into the CPU copy and is the very pointer GL receives, so offset
        // 32 and size 16 match the write. For the static buffer the copy is gone by now; just the
        // address is compared.
        EXPECT_EQ(std::vector<std::string>{GLCall("glBufferSubData", GL_ARRAY_BUFFER, 32, 16, bytes)},
                  recorder.CallsTo({"glBufferSubData", "glBufferData", "glMapBufferRange"}))
            << c.usage;
        EXPECT_EQ(c.keepsCopy, buffer->HasCPUCopy()) << c.usage;
        m_Device->DeleteVertexBuffer(buffer);
    }
}

TEST_F(DrawBufferES2Test, AWholeWriteOfANewIndexBufferAllocatesWithItsData)
{
    PassFirstFrames();
    auto* buffer = static_cast<IndexBufferGLES*>(m_Device->CreateIndexBuffer());
    m_Device->UpdateIndexBuffer(buffer, kGfxBufferUsageDynamic, kGfxBufferUpdateScratch, 24, nullptr, 0);
    GLCallRecorder recorder(*GetCurrentGLDispatch());
    // Offset 0 and length 0 ask for the whole buffer, here 24 bytes.
    auto* bytes = static_cast<uint8_t*>(m_Device->BeginWriteIndices(buffer, 0, 0));
    ASSERT_NE(nullptr, bytes);
    std::fill(bytes, bytes + 24, 1);
    m_Device->EndWriteIndices(buffer, 24);
    EXPECT_EQ(std::vector<std::string>{GLCall("glBufferSubData", GL_ARRAY_BUFFER, 0, 24, bytes)},
              recorder.CallsTo({"glBufferSubData", "glBufferData"}));
    EXPECT_TRUE(buffer->HasCPUCopy());
    // 20 + 8 = 28 runs past the 24 bytes of the buffer, so no pointer is given.
    EXPECT_EQ(nullptr, m_Device->BeginWriteIndices(buffer, 20, 8));
    m_Device->DeleteIndexBuffer(buffer);
}

TEST_F(DrawBufferES2Test, APartialWriteIntoFreshStorageUploadsTheWholeMirroredCopy)
{
    auto* buffer = static_cast<VertexBufferGLES*>(m_Device->CreateVertexBuffer());
    const std::vector<uint8_t> data(64, 5);
    m_Device->UpdateVertexBuffer(buffer, kGfxBufferUsageDynamic, kGfxBufferUpdateScratch, 64, data.data(), 0);
    // Marking the storage as used stands for a draw, so the next write must not touch it; it has
    // to move to another DataBufferGLES.
    buffer->GetDataBuffer()->MarkUsed();
    DataBufferGLES* drawn = buffer->GetDataBuffer();
    auto* bytes = static_cast<uint8_t*>(m_Device->BeginWriteVertices(buffer, 32, 16));
    ASSERT_NE(nullptr, bytes);
    // The write starts at byte 32, so index -32 is the first byte of the copy.
    EXPECT_EQ(5, bytes[-32]) << "the copy mirrors what the update uploaded";
    std::fill(bytes, bytes + 16, 9);
    GLCallRecorder recorder(*GetCurrentGLDispatch());
    m_Device->EndWriteVertices(buffer, 16);
    EXPECT_NE(drawn, buffer->GetDataBuffer());
    // The whole copy goes to the fresh storage, so the 48 bytes around the write survive.
    EXPECT_EQ((std::vector<std::string>{GLCall("glBufferData", GL_ARRAY_BUFFER, 64, bytes - 32, GL_DYNAMIC_DRAW),
                                        GLCall("glBufferSubData", GL_ARRAY_BUFFER, 32, 16, bytes)}),
              recorder.CallsTo({"glBufferSubData", "glBufferData"}));
    m_Device->DeleteVertexBuffer(buffer);
}
