// Single-thread behaviour of the command stream buffer: where ranges land,
// wrapping, the streamed block layout, growth, read-only use, ownership and
// the refusals that keep a bad request from overrunning the buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Threading/CommandStreamBuffer.h"
#include "Tests/Support/LogCapture.h"

namespace
{
uint32_t OffsetIn(const CommandStreamBuffer& buffer, const void* pointer)
{
    return static_cast<uint32_t>(static_cast<const uint8_t*>(pointer) - buffer.GetBuffer());
}

uint32_t ReadWord(const CommandStreamBuffer& buffer, uint32_t offset)
{
    uint32_t word;
    memcpy(&word, buffer.GetBuffer() + offset, sizeof(word));
    return word;
}

std::vector<uint8_t> Pattern(uint32_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (uint32_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}
}

class CommandStreamWritePoint : public testing::TestWithParam<CommandStreamBuffer::Mode>
{
protected:
    void SetUp() override { Prepare(); }

    // A ring of 64 bytes after 60 bytes were written, read and released.
    void Prepare()
    {
        m_Buffer.Create(GetParam(), 64);
        ASSERT_NE(nullptr, m_Buffer.GetWriteDataPointer(60, 1));
        m_Buffer.SubmitWrites();
        ASSERT_NE(nullptr, m_Buffer.GetReadDataPointer(60, 1));
        m_Buffer.ReleaseReads();
    }

    CommandStreamBuffer m_Buffer;
};

TEST_P(CommandStreamWritePoint, EndOnBufferSizeDoesNotWrapAndOneByteMoreMovesToStart)
{
    const struct
    {
        uint32_t size;
        uint32_t offset;
    } cases[] = {{4, 60}, {5, 0}};
    for (const auto& c : cases)
    {
        Prepare();
        void* written = m_Buffer.GetWriteDataPointer(c.size, 1);
        ASSERT_NE(nullptr, written);
        EXPECT_EQ(c.offset, OffsetIn(m_Buffer, written)) << c.size << " bytes";
        m_Buffer.SubmitWrites();
        // The reader wraps at the same point.
        const void* read = m_Buffer.GetReadDataPointer(c.size, 1);
        EXPECT_EQ(written, read) << c.size << " bytes";
    }
}

TEST_P(CommandStreamWritePoint, AlignmentRoundsThePositionUp)
{
    void* written = m_Buffer.GetWriteDataPointer(4, 16);
    ASSERT_NE(nullptr, written);
    EXPECT_EQ(0u, OffsetIn(m_Buffer, written)); // 64 would be past the end
    ASSERT_NE(nullptr, m_Buffer.GetWriteDataPointer(1, 1));
    EXPECT_EQ(8u, OffsetIn(m_Buffer, m_Buffer.GetWriteDataPointer(4, 8)));
}

INSTANTIATE_TEST_SUITE_P(RingModes, CommandStreamWritePoint,
                         testing::Values(CommandStreamBuffer::kModeThreaded, CommandStreamBuffer::kModeFixed));

TEST(CommandStreamBuffer, StreamedBlockLayout)
{
    const struct
    {
        uint32_t size;
        uint32_t alignment;
        uint32_t chunkSize;
        std::vector<uint32_t> chunkOffsets;
        std::vector<uint32_t> markerOffsets;
        uint32_t end;
    } cases[] = {
        {10, 4, 4096, {4}, {16}, 20},            // 4 + 12 + 4
        {20, 16, 4096, {16}, {48}, 52},          // chunk at the next multiple of 16, 32 bytes
        {10, 4, 4, {4, 12, 20}, {8, 16, 24}, 28}, // the last chunk of 2 bytes occupies 4
        {3, 1, 4096, {4}, {8}, 12},
        {0, 4, 4096, {}, {}, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, alignment " << c.alignment << ", chunk " << c.chunkSize);
        CommandStreamBuffer buffer(CommandStreamBuffer::kModeFixed, 256);
        const std::vector<uint8_t> data = Pattern(c.size, 3);
        ASSERT_TRUE(buffer.WriteStreamingData(data.data(), c.size, c.alignment, c.chunkSize));

        EXPECT_EQ(c.size, ReadWord(buffer, 0));
        uint32_t done = 0;
        for (uint32_t offset : c.chunkOffsets)
        {
            const uint32_t length = std::min(c.chunkSize, c.size - done);
            EXPECT_EQ(0, memcmp(buffer.GetBuffer() + offset, data.data() + done, length)) << "chunk at " << offset;
            done += length;
        }
        EXPECT_EQ(c.size, done);
        for (uint32_t offset : c.markerOffsets)
            EXPECT_EQ(CommandStreamBuffer::kStreamMarker, ReadWord(buffer, offset)) << "marker at " << offset;
        EXPECT_EQ(c.end, OffsetIn(buffer, buffer.GetWriteDataPointer(1, 1)));
        buffer.SubmitWrites();

        std::vector<uint8_t> read(c.size, 0);
        ASSERT_TRUE(buffer.ReadStreamingData(read.data(), c.size, c.alignment, c.chunkSize));
        EXPECT_EQ(data, read);
        EXPECT_EQ(c.end, OffsetIn(buffer, buffer.GetReadDataPointer(1, 1)));
    }
}

TEST(CommandStreamBuffer, StreamedReadWithoutDestinationSkipsTheBlock)
{
    CommandStreamBuffer buffer(CommandStreamBuffer::kModeFixed, 256);
    const std::vector<uint8_t> block = Pattern(40, 1);
    const uint32_t after = 0xA1B2C3D4;
    ASSERT_TRUE(buffer.WriteStreamingData(block.data(), 40, 8, 16));
    memcpy(buffer.GetWriteDataPointer(4, 4), &after, 4);
    buffer.SubmitWrites();

    ASSERT_TRUE(buffer.ReadStreamingData(nullptr, 40, 8, 16));
    const void* next = buffer.GetReadDataPointer(4, 4);
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(0, memcmp(next, &after, 4));
}

TEST(CommandStreamBuffer, GrowableBufferGrowsByStepOrByTheWrite)
{
    const struct
    {
        std::vector<uint32_t> writes;
        uint32_t size;
    } cases[] = {
        {{100}, 8192},
        {{10000}, 10000},
        {{8000, 300}, 16384},    // past the end: one more step
        {{8000, 10000}, 18192}, // a write larger than the step grows by its length
    };
    for (const auto& c : cases)
    {
        CommandStreamBuffer buffer(CommandStreamBuffer::kModeGrowable, 0);
        uint32_t written = 0;
        for (uint32_t size : c.writes)
        {
            void* target = buffer.GetWriteDataPointer(size, 1);
            ASSERT_NE(nullptr, target);
            memset(target, 0x5A, size);
            written += size;
        }
        EXPECT_EQ(c.size, buffer.GetBufferSize()) << c.writes.size() << " writes, last " << c.writes.back();
        EXPECT_EQ(written, buffer.GetCurrentSize());
    }
}

// Growing by the write's length alone would leave the aligned range's last
// bytes outside the buffer.
TEST(CommandStreamBuffer, GrowableBufferCoversAnAlignedWriteStartingPastItsEnd)
{
    CommandStreamBuffer buffer(CommandStreamBuffer::kModeGrowable, 0);
    ASSERT_NE(nullptr, buffer.GetWriteDataPointer(10004, 1));
    ASSERT_EQ(10004u, buffer.GetBufferSize());

    void* target = buffer.GetWriteDataPointer(8192, 16);
    ASSERT_NE(nullptr, target);
    EXPECT_EQ(10016u, OffsetIn(buffer, target));
    EXPECT_GE(buffer.GetBufferSize(), 10016u + 8192u);
    memset(target, 0x77, 8192);
}

TEST(CommandStreamBuffer, GrowableBufferReadsBackWhatWasSubmitted)
{
    CommandStreamBuffer buffer(CommandStreamBuffer::kModeGrowable, 0);
    const std::vector<uint8_t> data = Pattern(20000, 9);
    memcpy(buffer.GetWriteDataPointer(20000, 1), data.data(), 20000);
    buffer.SubmitWrites();

    const void* read = buffer.GetReadDataPointer(20000, 1);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0, memcmp(read, data.data(), 20000));
    LogCapture log;
    EXPECT_EQ(nullptr, buffer.GetReadDataPointer(1, 1));
    EXPECT_NE(std::string::npos, log.Text().find("beyond"));
}

TEST(CommandStreamBuffer, ResetRewindsAndForgetsSubmittedData)
{
    CommandStreamBuffer buffer(CommandStreamBuffer::kModeGrowable, 0);
    void* first = buffer.GetWriteDataPointer(100, 1);
    buffer.SubmitWrites();
    buffer.Reset();
    EXPECT_EQ(0u, buffer.GetCurrentSize());
    EXPECT_EQ(8192u, buffer.GetBufferSize());

    LogCapture log;
    EXPECT_EQ(nullptr, buffer.GetReadDataPointer(100, 1)); // the old submission is gone
    log.Text();
    EXPECT_EQ(first, buffer.GetWriteDataPointer(100, 1));
    buffer.SubmitWrites();
    EXPECT_EQ(first, buffer.GetReadDataPointer(100, 1));
}

class CommandStreamReadOnly : public testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 256; ++i)
            m_Data[i] = static_cast<uint8_t>(255 - i);
        m_Buffer.CreateReadOnly(m_Data, sizeof(m_Data));
    }

    uint8_t m_Data[256];
    CommandStreamBuffer m_Buffer;
};

TEST_F(CommandStreamReadOnly, AllBytesAreReadableWithoutAnyWrite)
{
    EXPECT_EQ(m_Data, m_Buffer.GetReadDataPointer(256, 1));
    // Reset rewinds: everything is readable again from the start.
    m_Buffer.Reset();
    EXPECT_EQ(m_Data, m_Buffer.GetReadDataPointer(256, 1));
}

TEST_F(CommandStreamReadOnly, ReadingPastTheDataIsRefused)
{
    ASSERT_NE(nullptr, m_Buffer.GetReadDataPointer(200, 1));
    LogCapture log;
    EXPECT_EQ(nullptr, m_Buffer.GetReadDataPointer(57, 1));
    EXPECT_NE(std::string::npos, log.Text().find("CommandStreamBuffer: reader range"));
}

TEST_F(CommandStreamReadOnly, CallersMemoryIsNeverWritten)
{
    const uint32_t word = 1;
    LogCapture log;
    EXPECT_EQ(nullptr, m_Buffer.GetWriteDataPointer(4, 1));
    EXPECT_FALSE(m_Buffer.WriteStreamingData(&word, 4, 4, 4096));
    EXPECT_NE(std::string::npos, log.Text().find("read-only"));
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(255 - i, m_Data[i]);
}

// Destroy frees by ownership: the caller's memory stays, an owned buffer of
// any mode is freed (the leak checker reports it otherwise).
TEST_F(CommandStreamReadOnly, DestroyLeavesCallersMemoryAlone)
{
    m_Buffer.Destroy();
    EXPECT_EQ(nullptr, m_Buffer.GetBuffer());
    EXPECT_EQ(0u, m_Buffer.GetBufferSize());
    EXPECT_EQ(255, m_Data[0]);
}

TEST(CommandStreamBuffer, DestroyAndRecreateFreeOwnedBuffersOfEveryMode)
{
    for (CommandStreamBuffer::Mode mode :
         {CommandStreamBuffer::kModeThreaded, CommandStreamBuffer::kModeFixed, CommandStreamBuffer::kModeGrowable})
    {
        CommandStreamBuffer buffer(mode, 1024);
        ASSERT_NE(nullptr, buffer.GetBuffer());
        buffer.Create(mode, 512); // replaces the first buffer
        EXPECT_EQ(512u, buffer.GetBufferSize());
        buffer.Destroy();
        EXPECT_EQ(nullptr, buffer.GetBuffer());
        EXPECT_EQ(0u, buffer.GetCurrentSize());
        buffer.Create(mode, 256); // the destructor frees this one
    }
}

TEST(CommandStreamBuffer, RingBufferIsCacheLineAligned)
{
    CommandStreamBuffer buffer(CommandStreamBuffer::kModeThreaded, 100);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(buffer.GetBuffer()) % 64);
    EXPECT_EQ(50u, buffer.GetHalfBufferSize());
    EXPECT_EQ(100u, buffer.GetCurrentSize());
}

TEST(CommandStreamBuffer, RequestsThatCanNeverBeMetAreRefused)
{
    const uint8_t data[512] = {};
    const struct
    {
        const char* what;
        CommandStreamBuffer::Mode mode;
        bool (*request)(CommandStreamBuffer&, const uint8_t*);
    } cases[] = {
        {"range longer than the ring", CommandStreamBuffer::kModeThreaded,
         [](CommandStreamBuffer& b, const uint8_t*) { return b.GetWriteDataPointer(65, 1) != nullptr; }},
        {"read longer than the ring", CommandStreamBuffer::kModeThreaded,
         [](CommandStreamBuffer& b, const uint8_t*) { return b.GetReadDataPointer(65, 1) != nullptr; }},
        {"fixed-mode read of unwritten data", CommandStreamBuffer::kModeFixed,
         [](CommandStreamBuffer& b, const uint8_t*) { return b.GetReadDataPointer(4, 1) != nullptr; }},
        {"fixed-mode write over unreleased data", CommandStreamBuffer::kModeFixed,
         [](CommandStreamBuffer& b, const uint8_t*) {
             b.GetWriteDataPointer(60, 1);
             return b.GetWriteDataPointer(8, 1) != nullptr;
         }},
        {"reversed range", CommandStreamBuffer::kModeGrowable,
         [](CommandStreamBuffer& b, const uint8_t*) {
             uint32_t position = 10, end = 5;
             return b.WaitForWriteSpace(position, end);
         }},
        {"range past 4 GiB", CommandStreamBuffer::kModeGrowable,
         [](CommandStreamBuffer& b, const uint8_t*) {
             b.GetWriteDataPointer(8, 1);
             return b.GetWriteDataPointer(0xFFFFFFFFu, 1) != nullptr;
         }},
        {"chunk size 0", CommandStreamBuffer::kModeFixed,
         [](CommandStreamBuffer& b, const uint8_t* d) { return b.WriteStreamingData(d, 16, 4, 0); }},
        {"null streamed data", CommandStreamBuffer::kModeFixed,
         [](CommandStreamBuffer& b, const uint8_t*) { return b.WriteStreamingData(nullptr, 16, 4, 8); }},
        // Two such chunks cannot be in the ring at once: both sides would wait forever.
        {"chunk too large for the ring", CommandStreamBuffer::kModeThreaded,
         [](CommandStreamBuffer& b, const uint8_t* d) { return b.WriteStreamingData(d, 512, 4, 32); }},
    };
    for (const auto& c : cases)
    {
        CommandStreamBuffer buffer(c.mode, 64);
        LogCapture log;
        EXPECT_FALSE(c.request(buffer, data)) << c.what;
        EXPECT_NE(std::string::npos, log.Text().find("CommandStreamBuffer: ")) << c.what;
    }
}
