// The file cacher over real files through the asynchronous read manager:
// values across block edges, the end of the file, read-ahead, short reads,
// direct reads, closing, and several readers at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/Serialize/CachedBlockReader.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Not a multiple of any block size used below, so the last block is always partial: with 1024-byte
// blocks, block 9 starts at 9216 and holds 784 bytes.
constexpr size_t kFileSize = 10000;

class FileCacherReadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The manager has to exist before a test body builds a cacher, since the cachers read
        // through it.
        CreateAsyncReadManager();
        // A writable array, because mkstemp replaces the X characters in place; the finished name
        // is copied to m_Path afterwards.
        char pattern[] = "/tmp/moxel-file-cacher-XXXXXX";
        const int file = mkstemp(pattern);
        ASSERT_GE(file, 0);
        m_Path = pattern;
        m_Data = MakeCountingBytes(kFileSize);
        ASSERT_EQ(static_cast<ssize_t>(kFileSize), write(file, m_Data.data(), m_Data.size()));
        close(file);
    }

    void TearDown() override
    {
        // The manager goes first, so none of its reads can still be running when the file is
        // removed.
        DestroyAsyncReadManager();
        unlink(m_Path.c_str());
    }

    // Commands run in submission order, so once this returns every read
    // queued before it, read-ahead included, is over.
    static void FinishQueuedReads() { AsyncReadCloseFile("no file at all"); }

    void OverwriteFile(size_t position, uint8_t value, size_t count)
    {
        const std::vector<uint8_t> bytes(count, value);
        // Opened without O_TRUNC and written with pwrite, so the file keeps its length and only
        // the given range changes.
        const int file = open(m_Path.c_str(), O_WRONLY);
        ASSERT_GE(file, 0);
        ASSERT_EQ(static_cast<ssize_t>(count), pwrite(file, bytes.data(), count, static_cast<off_t>(position)));
        close(file);
    }

    std::string CorruptedMessage() const { return "The file '" + m_Path + "' is corrupted!"; }

    std::string m_Path;
    DynamicArray<uint8_t> m_Data;
};
} // namespace

TEST_F(FileCacherReadTest, ValuesAcrossBlockEdges)
{
    struct Case
    {
        size_t position;
        size_t width;
    };
    // In order of reading: jumping back makes the cacher refill its slots.
    const Case cases[] = {
        {0, 4},    {1020, 4}, {1022, 4}, {1023, 8}, {2047, 2}, {4094, 8},
        {1021, 8}, {3071, 4}, {9992, 8}, {5119, 2}, {0, 8},
    };
    FileCacherRead cacher(m_Path.c_str(), 1024);
    EXPECT_EQ(kFileSize, cacher.GetFileLength());
    CachedBlockReader reader;
    reader.InitRead(cacher, 0, kFileSize);
    for (const Case& c : cases)
    {
        uint64_t expected = 0;
        // Only the low bytes are filled and the rest stay zero, which equals the widened narrow
        // value on a little-endian machine.
        std::memcpy(&expected, m_Data.data() + c.position, c.width);
        uint64_t value = 0;
        reader.Seek(c.position);
        if (c.width == 2)
        {
            uint16_t narrow = 0;
            reader.Read(narrow);
            value = narrow;
        }
        else if (c.width == 4)
        {
            uint32_t narrow = 0;
            reader.Read(narrow);
            value = narrow;
        }
        else
            reader.Read(value);
        EXPECT_EQ(expected, value) << c.position;
        EXPECT_EQ(c.position + c.width, reader.GetPosition()) << c.position;
    }

    // A large read from inside a block: whole blocks go straight into the destination.
    DynamicArray<uint8_t> large;
    large.resize_uninitialized(5000);
    reader.Seek(1026);
    // Bytes 1026 to 6025: 1022 from the rest of block 1, 3072 from the whole blocks 2 to 4, and
    // 906 from the start of block 5.
    reader.ReadBytes(large.data(), large.size());
    for (size_t i = 0; i < large.size(); ++i)
        ASSERT_EQ(m_Data[1026 + i], large[i]) << i;
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(6026u, reader.End());
}

TEST_F(FileCacherReadTest, TheLastBlockHoldsTheRestAndReadsStopAtTheEnd)
{
    FileCacherRead cacher(m_Path.c_str(), 7168);
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
    cacher.LockCacheBlock(1, begin, end);
    // 10000 - 7168 = 2832. This is an ASSERT because the memcmp below would run past a shorter
    // block.
    ASSERT_EQ(2832, end - begin);
    EXPECT_EQ(0, std::memcmp(m_Data.data() + 7168, begin, 2832));
    cacher.UnlockCacheBlock(1);

    CachedBlockReader reader;
    reader.InitRead(cacher, 0, kFileSize);
    reader.Seek(9996);
    uint32_t value = 0;
    reader.Read(value);
    EXPECT_EQ(0x0F0E0D0Cu, value) << "bytes 9996..9999 of the counting pattern";
    EXPECT_FALSE(reader.IsOutOfBounds());

    LogCapture log;
    // Two bytes remain but four are asked for. The whole read fails: value is zeroed rather than
    // half filled, and the position stays at 9998, as End shows.
    reader.Seek(9998);
    reader.Read(value);
    EXPECT_EQ(0u, value);
    EXPECT_TRUE(reader.IsOutOfBounds());
    EXPECT_EQ(9998u, reader.End());
    EXPECT_EQ(2u, log.Count(CorruptedMessage().c_str())) << "past the file and past the window";
}

TEST_F(FileCacherReadTest, LockingABlockReadsTheNextOneAhead)
{
    // Blocks as large as the file stream's buffer, so that the stream
    // itself keeps nothing of block 1 while block 0 is read.
    constexpr size_t kBlock = 4096;
    FileCacherRead cacher(m_Path.c_str(), kBlock);
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
    cacher.LockCacheBlock(0, begin, end);
    cacher.UnlockCacheBlock(0);
    // Without this wait the read of block 1 could still be pending and pick up the overwritten
    // bytes.
    FinishQueuedReads();

    // Block 1 arrived before the file changed: it was read ahead.
    OverwriteFile(kBlock, 0xEE, kBlock);
    // Had block 1 not been fetched earlier, this lock would read 0xEE bytes from the file and the
    // comparison would fail.
    cacher.LockCacheBlock(1, begin, end);
    ASSERT_EQ(static_cast<ptrdiff_t>(kBlock), end - begin);
    EXPECT_EQ(0, std::memcmp(m_Data.data() + kBlock, begin, kBlock));
    cacher.UnlockCacheBlock(1);
}

TEST_F(FileCacherReadTest, AShortReadIsTheReadersOutOfBoundsPath)
{
    FileCacherRead cacher(m_Path.c_str(), 1024);
    // The file shrinks after it was opened: block 5 comes back short.
    ASSERT_EQ(0, truncate(m_Path.c_str(), 5500));

    CachedBlockReader reader;
    reader.InitRead(cacher, 0, kFileSize);
    LogCapture log;
    // Block 5 spans 5120 to 6143, and 380 of its bytes survive the cut at 5500. The four bytes
    // asked for are among them, yet the read must fail, because a block that comes back short is
    // refused as a whole.
    reader.Seek(5 * 1024);
    uint32_t value = 0xFFFFFFFF;
    reader.Read(value);
    EXPECT_EQ(0u, value) << "no stale bytes of another block";
    EXPECT_TRUE(reader.IsOutOfBounds());
    reader.End();
    EXPECT_EQ(1u, log.Count(CorruptedMessage().c_str()));
}

TEST_F(FileCacherReadTest, DirectReadPastTheEndIsRefused)
{
    FileCacherRead cacher(m_Path.c_str(), 1024);
    uint8_t out[16];
    // 9984 + 16 is exactly the file length, the last range that is allowed.
    EXPECT_TRUE(cacher.DirectRead(out, 9984, 16));
    EXPECT_EQ(0, std::memcmp(m_Data.data() + 9984, out, 16));
    LogCapture log;
    // Here 10000 - 9990 leaves 10 bytes, fewer than the 16 wanted; the expected log text is that
    // very condition.
    EXPECT_FALSE(cacher.DirectRead(out, 9990, 16));
    EXPECT_EQ(1u, log.Count("m_FileSize - position < size"));
}

TEST_F(FileCacherReadTest, DestructionClosesTheFile)
{
    {
        FileCacherRead cacher(m_Path.c_str(), 1024);
        EXPECT_STREQ(m_Path.c_str(), cacher.GetPathName());
        const uint8_t* begin = nullptr;
        const uint8_t* end = nullptr;
        cacher.LockCacheBlock(0, begin, end);
        cacher.UnlockCacheBlock(0);
    }
    // An open file would survive the removal of its name.
    unlink(m_Path.c_str());
    char byte = 0;
    AsyncReadCommand command;
    command.path = m_Path;
    command.size = 1;
    command.buffer = &byte;
    LogCapture log;
    AsyncReadRequest(command);
    // The request is asynchronous, so status is settled only after this wait, and command and byte
    // must stay alive until then.
    AsyncReadWaitForCompletion(command);
    EXPECT_EQ(kAsyncReadFailed, command.status.load());
    EXPECT_EQ(1u, log.Count("Could not open file"));
}

TEST_F(FileCacherReadTest, UnusableCachersReadAsEmpty)
{
    struct Case
    {
        std::string path;
        size_t blockSize;
        const char* logged;
    };
    // A null logged text means that the case makes no claim about messages.
    const Case cases[] = {
        {m_Path + ".missing", 1024, nullptr},
        {m_Path, 0, "cannot be read in blocks of 0 bytes"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        FileCacherRead cacher(c.path.c_str(), c.blockSize);
        EXPECT_EQ(0u, cacher.GetFileLength()) << c.path;
        CachedBlockReader reader;
        // The window allows four bytes, so it is the empty file, not the window, that makes the
        // read fail.
        reader.InitRead(cacher, 0, 4);
        uint32_t value = 0xFFFFFFFF;
        reader.Read(value);
        EXPECT_EQ(0u, value) << c.path;
        EXPECT_TRUE(reader.IsOutOfBounds()) << c.path;
        reader.End();
        if (c.logged != nullptr)
        {
            EXPECT_EQ(1u, log.Count(c.logged)) << c.path;
        }
    }
}

TEST_F(FileCacherReadTest, SeveralReadersAtOnce)
{
    // Each thread has its own cacher over the same file; each one closing the
    // file at its end makes the others' next read open it again.
    constexpr int kThreads = 4;
    constexpr int kRounds = 20;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // t is captured by value because the loop goes on changing it; the rest is shared by
        // reference, so wrong is atomic and the threads are joined before these locals go away.
        threads.emplace_back(
            [&, t]
            {
                for (int round = 0; round < kRounds; ++round)
                {
                    // Block sizes are 512, 1024, 1536 and 2048. Building a new cacher each round
                    // lets one thread's closing fall among the others' reads.
                    FileCacherRead cacher(m_Path.c_str(), 512 * (t + 1));
                    CachedBlockReader reader;
                    reader.InitRead(cacher, 0, kFileSize);
                    // Off the block edges, so some values straddle them.
                    reader.Seek(t + 1);
                    // The bound keeps each value inside the file, so an out-of-bounds reader
                    // afterwards counts as an error.
                    for (size_t position = t + 1; position + 4 <= kFileSize; position += 4)
                    {
                        uint32_t value = 0;
                        reader.Read(value);
                        uint32_t expected = 0;
                        std::memcpy(&expected, m_Data.data() + position, 4);
                        if (value != expected)
                            ++wrong;
                    }
                    if (reader.IsOutOfBounds())
                        ++wrong;
                    reader.End();
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
}
