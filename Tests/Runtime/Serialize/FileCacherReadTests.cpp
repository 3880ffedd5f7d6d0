// The file cacher over a background read service: slot reuse, read-ahead,
// direct reads, and blocks whose read came back short.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Serialize/CachedBlockReader.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/FileReadService.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
struct ReadRecord
{
    uint64_t offset;
    uint64_t size;
};

// Requests wait until they are waited for, as slow background reads would.
class DeferredFileReadService : public FileReadService
{
public:
    class Command : public FileReadCommand
    {
    public:
        explicit Command(DeferredFileReadService& service) : m_Service(service) {}

        void Request(const char* path, uint64_t offset, uint64_t size, void* buffer) override
        {
            m_Path = path;
            m_Offset = offset;
            m_Size = size;
            m_Buffer = buffer;
            m_Pending = true;
            m_Service.requests.push_back(ReadRecord{offset, size});
        }

        bool IsPending() const override { return m_Pending; }

        bool WaitForCompletion() override
        {
            if (m_Pending)
            {
                m_Pending = false;
                const int file = open(m_Path.c_str(), O_RDONLY);
                const ssize_t read = file < 0 ? -1 : pread(file, m_Buffer, m_Size, static_cast<off_t>(m_Offset));
                if (file >= 0)
                    close(file);
                m_Succeeded = read == static_cast<ssize_t>(m_Size);
            }
            return m_Succeeded;
        }

    private:
        DeferredFileReadService& m_Service;
        std::string m_Path;
        uint64_t m_Offset = 0;
        uint64_t m_Size = 0;
        void* m_Buffer = nullptr;
        bool m_Pending = false;
        bool m_Succeeded = true;
    };

    FileReadCommand* CreateCommand() override { return new Command(*this); }
    void DestroyCommand(FileReadCommand* command) override { delete command; }

    bool GetFileSize(const char* path, uint64_t& size) override
    {
        const int file = open(path, O_RDONLY);
        if (file < 0)
            return false;
        size = static_cast<uint64_t>(lseek(file, 0, SEEK_END));
        close(file);
        return true;
    }

    void CloseFile(const char* path) override { closed.push_back(path); }

    std::vector<ReadRecord> requests;
    std::vector<std::string> closed;
};

class FileCacherReadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/moxel-file-cacher-XXXXXX";
        const int file = mkstemp(pattern);
        ASSERT_GE(file, 0);
        m_Path = pattern;
        m_Data = MakeCountingBytes(10000);
        ASSERT_EQ(10000, write(file, m_Data.data(), m_Data.size()));
        close(file);
    }

    void TearDown() override { unlink(m_Path.c_str()); }

    std::string m_Path;
    DynamicArray<uint8_t> m_Data;
    DeferredFileReadService m_Service;
};
}

TEST_F(FileCacherReadTest, LastBlockHoldsTheRestAndNothingIsReadAheadPastTheEnd)
{
    FileCacherRead cacher(m_Service, m_Path.c_str(), 7168);
    EXPECT_EQ(10000u, cacher.GetFileLength());
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
    cacher.LockCacheBlock(1, begin, end);
    EXPECT_EQ(2832, end - begin);
    EXPECT_EQ(m_Data[7168], begin[0]);
    cacher.UnlockCacheBlock(1);
    ASSERT_EQ(1u, m_Service.requests.size());
    EXPECT_EQ(7168u, m_Service.requests[0].offset);
    EXPECT_EQ(2832u, m_Service.requests[0].size);
}

TEST_F(FileCacherReadTest, LockingABlockReadsTheNextOneAhead)
{
    FileCacherRead cacher(m_Service, m_Path.c_str(), 1024);
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
    cacher.LockCacheBlock(0, begin, end);
    cacher.UnlockCacheBlock(0);
    ASSERT_EQ(2u, m_Service.requests.size());
    EXPECT_EQ(1024u, m_Service.requests[1].offset);

    // Block 1 is already on its way: only block 2 is queued, into the free slot.
    cacher.LockCacheBlock(1, begin, end);
    EXPECT_EQ(m_Data[1024], begin[0]);
    EXPECT_EQ(1024, end - begin);
    cacher.UnlockCacheBlock(1);
    ASSERT_EQ(3u, m_Service.requests.size());
    EXPECT_EQ(2048u, m_Service.requests[2].offset);
}

TEST_F(FileCacherReadTest, ReaderOverTheFileSeesItsBytes)
{
    FileCacherRead cacher(m_Service, m_Path.c_str(), 1024);
    CachedBlockReader reader;
    reader.InitRead(cacher, 1000, 9000);
    uint32_t straddling = 0;
    reader.Seek(1022);
    reader.Read(straddling);
    EXPECT_EQ(0x0100FFFEu, straddling);  // bytes 1022..1025 of the counting pattern
    DynamicArray<uint8_t> large;
    large.resize_uninitialized(5000);
    reader.ReadBytes(large.data(), large.size());
    for (size_t i = 0; i < large.size(); ++i)
        ASSERT_EQ(m_Data[1026 + i], large[i]) << i;
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(6026u, reader.End());
}

TEST_F(FileCacherReadTest, ShortReadHandsOutNoStaleBytes)
{
    FileCacherRead cacher(m_Service, m_Path.c_str(), 1024);
    // The file shrinks after it was opened: block 5 comes back short.
    ASSERT_EQ(0, truncate(m_Path.c_str(), 5500));

    CachedBlockReader reader;
    reader.InitRead(cacher, 0, 10000);
    reader.Seek(5 * 1024);
    LogCapture log;
    uint32_t value = 0xFFFFFFFF;
    reader.Read(value);
    EXPECT_EQ(0u, value);
    EXPECT_TRUE(reader.IsOutOfBounds());
    reader.End();
    const std::string expected = "The file '" + m_Path + "' is corrupted!";
    EXPECT_EQ(1u, log.Count(expected.c_str()));
}

TEST_F(FileCacherReadTest, DirectReadPastTheEndIsRefused)
{
    FileCacherRead cacher(m_Service, m_Path.c_str(), 1024);
    uint8_t out[16];
    EXPECT_TRUE(cacher.DirectRead(out, 9984, 16));
    EXPECT_EQ(m_Data[9984], out[0]);
    LogCapture log;
    EXPECT_FALSE(cacher.DirectRead(out, 9990, 16));
    EXPECT_EQ(1u, log.Count("m_FileSize - position < size"));
}

TEST_F(FileCacherReadTest, DestructionClosesTheFile)
{
    {
        FileCacherRead cacher(m_Service, m_Path.c_str(), 1024);
        EXPECT_STREQ(m_Path.c_str(), cacher.GetPathName());
    }
    ASSERT_EQ(1u, m_Service.closed.size());
    EXPECT_EQ(m_Path, m_Service.closed[0]);
}
