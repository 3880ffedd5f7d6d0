// A pooled data buffer: lazy storage, exact uploads, mapping stamps, copies
// and refused ranges.
#include <gtest/gtest.h>

#include <numeric>

#include "Tests/Runtime/GfxDevice/opengles/BufferPoolTestFixture.h"
#include "Tests/Support/LogCapture.h"

// Acquiring a buffer does not allocate its storage. An upload that covers the full 16 bytes can
// hand its data to glBufferData, which saves a second call.
TEST_F(BufferPoolTest, AnUploadOfTheWholeCapacityAllocatesWithTheDataInOneCall)
{
    DataBufferGLES* buffer = m_Pool.Acquire(16, kDataBufferStaticVertices);
    std::vector<uint8_t> bytes(16);
    std::iota(bytes.begin(), bytes.end(), 1);
    GLCallRecorder recorder(*GetCurrentGLDispatch());
    buffer->Upload(0, 16, bytes.data());
    EXPECT_EQ(std::vector<std::string>{GLCall("glBufferData", GL_COPY_WRITE_BUFFER, 16, bytes.data(), GL_STATIC_DRAW)},
              recorder.CallsTo({"glBufferData", "glBufferSubData"}));
    EXPECT_EQ(bytes, ReadBack(*buffer, 16));
    buffer->Release();
}

TEST_F(BufferPoolTest, APartialUploadAllocatesTheCapacityThenWritesExactlyItsRange)
{
    DataBufferGLES* buffer = m_Pool.Acquire(16, kDataBufferDynamicVertices);
    // Allocates and fills the buffer in frame 0, so the upload below finds storage already there.
    buffer->Upload(0, 16, std::vector<uint8_t>(16, 0xAA).data());
    // Moves the pool's counter to 2, which keeps the update stamp apart from the allocation stamp
    // of frame 0.
    EndFrames(2);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    buffer->Upload(4, 4, bytes);
    std::vector<uint8_t> expected(16, 0xAA);
    std::copy(bytes, bytes + 4, expected.begin() + 4);
    EXPECT_EQ(expected, ReadBack(*buffer, 16));
    EXPECT_EQ(2u, buffer->GetUpdatedFrame());
    EXPECT_EQ(0u, buffer->GetAllocatedFrame());

    // The first buffer is still held, so this is another one, without storage. Four bytes cannot
    // fill 16, so the capacity is allocated with no data and the range is written after it.
    DataBufferGLES* fresh = m_Pool.Acquire(16, kDataBufferDynamicVertices);
    GLCallRecorder recorder(*GetCurrentGLDispatch());
    fresh->Upload(8, 4, bytes);
    EXPECT_EQ((std::vector<std::string>{GLCall("glBufferData", GL_COPY_WRITE_BUFFER, 16, kNoData, GL_DYNAMIC_DRAW),
                                        GLCall("glBufferSubData", GL_COPY_WRITE_BUFFER, 8, 4, bytes)}),
              recorder.CallsTo({"glBufferData", "glBufferSubData"}));
    buffer->Release();
    fresh->Release();
}

TEST_F(BufferPoolTest, OnlyUnmapsAfterWritingStampTheBufferUpdated)
{
    DataBufferGLES* buffer = m_Pool.Acquire(32, kDataBufferDynamicIndices);
    EndFrames(3);
    // Nothing has been uploaded yet, so mapping has to provide the storage by itself.
    ASSERT_NE(nullptr, buffer->Map(0, 32, GL_MAP_READ_BIT));
    buffer->Unmap();
    // Still 0 although the counter is at 3: a read-only mapping does not count as an update.
    EXPECT_EQ(0u, buffer->GetUpdatedFrame());
    auto* bytes = static_cast<uint8_t*>(buffer->Map(0, 32, GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT));
    ASSERT_NE(nullptr, bytes);
    bytes[0] = 7;
    // With explicit flushing, GL takes over just the flushed ranges, so byte 0 has to be flushed
    // before the unmap or its new value may be lost.
    buffer->FlushMapped(0, 1);
    buffer->Unmap();
    EXPECT_EQ(3u, buffer->GetUpdatedFrame());
    EXPECT_EQ(7, ReadBack(*buffer, 1)[0]);
    buffer->Release();
}

TEST_F(BufferPoolTest, CopyFromMovesTheRangeAndStampsTheDestination)
{
    DataBufferGLES* source = m_Pool.Acquire(8, kDataBufferCompute);
    DataBufferGLES* destination = m_Pool.Acquire(8, kDataBufferCompute);
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    source->Upload(0, 8, bytes);
    // Known zeros around the target range would reveal a copy that is too long or misplaced.
    destination->Upload(0, 8, std::vector<uint8_t>(8, 0).data());
    EndFrames(1);
    // The arguments are source offset 6, destination offset 1 and size 2, so the bytes 7 and 8
    // land at positions 1 and 2.
    destination->CopyFrom(*source, 6, 1, 2);
    EXPECT_EQ((std::vector<uint8_t>{0, 7, 8, 0, 0, 0, 0, 0}), ReadBack(*destination, 8));
    EXPECT_EQ(1u, destination->GetUpdatedFrame());
    source->Release();
    destination->Release();
}

TEST_F(BufferPoolTest, RangesOutsideTheBufferAreRefusedBeforeGL)
{
    DataBufferGLES* buffer = m_Pool.Acquire(16, kDataBufferDynamicVertices);
    // Storage exists before the loop, so a refusal can come just from the range check.
    buffer->EnsureSize(16);
    const uint8_t bytes[32] = {};
    struct Case
    {
        int offset;
        int size;
    };
    // 12 + 8 ends at 20, past 16. Offset 17 is beyond the end even for an empty range. 8 +
    // 0x7FFFFFFF does not fit a 32-bit int, so a check made on the plain sum could be fooled by
    // the overflow.
    for (const Case& c : {Case{12, 8}, Case{-1, 4}, Case{17, 0}, Case{4, -4}, Case{8, 0x7FFFFFFF}})
    {
        LogCapture log;
        GLCallRecorder recorder(*GetCurrentGLDispatch());
        buffer->Upload(c.offset, c.size, bytes);
        EXPECT_EQ(nullptr, buffer->Map(c.offset, c.size, GL_MAP_WRITE_BIT));
        EXPECT_EQ(0, recorder.CountOf("glBufferSubData")) << c.offset << "+" << c.size;
        EXPECT_EQ(0, recorder.CountOf("glMapBufferRange")) << c.offset << "+" << c.size;
        // One message from Upload and one from Map.
        EXPECT_EQ(2u, log.Count("outside the buffer")) << c.offset << "+" << c.size;
    }
    buffer->Release();
}

TEST_F(BufferPoolTest, EnsureSizeGrowsOnlyWhenTheCapacityIsShort)
{
    DataBufferGLES* buffer = m_Pool.Acquire(16, kDataBufferStaticVertices);
    GLCallRecorder recorder(*GetCurrentGLDispatch());
    // The capacity is already 16, but the storage is not there until this call. The request for 8
    // bytes then fits and allocates nothing.
    buffer->EnsureSize(16);
    buffer->EnsureSize(8);
    EXPECT_EQ(1, recorder.CountOf("glBufferData"));
    buffer->EnsureSize(64);
    EXPECT_EQ(2, recorder.CountOf("glBufferData"));
    EXPECT_EQ(64, buffer->GetSize());
    // Growing to 64 bytes reallocates under the same GL name, so the name is generated once.
    EXPECT_EQ(1, recorder.CountOf("glGenBuffers"));
    buffer->Release();
}
