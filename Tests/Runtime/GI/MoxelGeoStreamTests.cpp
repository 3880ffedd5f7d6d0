// Tests of the kit's stream over an engine file: which reads the window
// serves (seen by changing the file behind the stream: a read from the window
// still shows the old bytes), short reads at the end, refused overflowing
// requests, and writes gathered in the window until the stream ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "Runtime/FileSystem/FileAccessor.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileSystemHandler.h"
#include "Runtime/GI/Enlighten/MoxelGeoStream.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Runtime/GI/GITestSupport.h"

namespace
{
// Larger than two 4096-byte blocks (8192), so the file ends inside its third block, 1808 bytes in.
constexpr size_t kStreamFileSize = 10000;

// The stream is declared after the file it works on, so it is destroyed first and never outlives
// the file.
class MoxelGeoStreamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Path = m_Folder.Path("stream.bin");
        WriteGITestBytes(m_Path, Pattern('a'));
        FileEntry entry(m_Path.c_str());
        // A fatal failure in SetUp keeps the test body from running, so no test meets a missing
        // stream.
        ASSERT_TRUE(m_File.Open(entry, kFilePermissionRead));
        m_Stream = std::make_unique<MoxelGeoStream>(m_File);
    }

    // Every byte is its offset's low bits mixed with the seed.
    static std::string Pattern(char seed)
    {
        std::string bytes(kStreamFileSize, '\0');
        // Byte 1 is 7 + 97 = 104 for seed 'a' and 7 + 122 = 129 for seed 'z'. The seeds differ by
        // 25, so the two patterns differ at every offset and one byte is enough to tell old from
        // new.
        for (size_t index = 0; index < bytes.size(); ++index)
            bytes[index] = static_cast<char>((index * 7 + seed) & 0xFF);
        return bytes;
    }

    // Replaces the file's bytes behind the stream's back.
    void ChangeFile() { WriteGITestBytes(m_Path, Pattern('z')); }

    std::string ReadAt(uint64_t position, size_t count)
    {
        std::string bytes(count, '\0');
        m_Stream->Seek(position);
        // With an item size of 1 the returned item count is also the byte count, so a short read
        // is reported here.
        EXPECT_EQ(count, m_Stream->Read(bytes.data(), 1, count));
        return bytes;
    }

    ScratchFolder m_Folder;
    std::string m_Path;
    FileAccessor m_File;
    std::unique_ptr<MoxelGeoStream> m_Stream;
};
}  // namespace

TEST_F(MoxelGeoStreamTest, SmallReadsAreServedFromTheWindow)
{
    // This read fills the window before the file changes. The later reads at 4000 and 10 lie in
    // the same first 4096 bytes, so they must still show the old pattern.
    ReadAt(100, 4);
    ChangeFile();
    EXPECT_EQ(Pattern('a').substr(4000, 8), ReadAt(4000, 8));
    EXPECT_EQ(Pattern('a').substr(10, 2), ReadAt(10, 2)) << "a seek back stays in the window";
    EXPECT_TRUE(m_Stream->IsOk());
}

TEST_F(MoxelGeoStreamTest, ReadsThatDoNotFitTheWindowGoToTheFile)
{
    struct Case
    {
        const char* name;
        uint64_t position;
        size_t count;
    };
    const Case cases[] = {
        {"4 bytes at 4094 cross a block boundary", 4094, 4},
        {"10,000 bytes in one call", 0, 10000},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        WriteGITestBytes(m_Path, Pattern('a'));
        // Puts old bytes from the first block in the window before the file changes. The read at
        // 4094 has its first two bytes in that block, yet the whole result must come from the
        // file, not a mix of old and new.
        ReadAt(4090, 1);
        ChangeFile();
        EXPECT_EQ(Pattern('z').substr(test.position, test.count), ReadAt(test.position, test.count));
        EXPECT_EQ(test.position + test.count, m_Stream->Tell());
    }
}

TEST_F(MoxelGeoStreamTest, AReadPastTheEndDeliversTheWholeItemsAndClearsOk)
{
    uint32_t values[8] = {};
    // Ten bytes remain and 32 are requested. 10 / 4 gives two whole items; the two bytes left over
    // are not counted.
    m_Stream->Seek(kStreamFileSize - 10);
    EXPECT_EQ(2u, m_Stream->Read(values, sizeof(uint32_t), 8));
    EXPECT_FALSE(m_Stream->IsOk());
    EXPECT_EQ(kStreamFileSize - 10, m_Stream->Tell()) << "a short read does not move";
    EXPECT_FALSE(m_Stream->IsEof());
    m_Stream->Seek(0);
    // A cleared ok flag doesn't block later reads; it only records that some earlier request
    // failed.
    EXPECT_EQ(1u, m_Stream->Read(values, 1, 1));
    EXPECT_FALSE(m_Stream->IsOk()) << "ok stays cleared";
}

TEST_F(MoxelGeoStreamTest, ZeroItemsReadNothing)
{
    char byte = 0;
    // Zero is also what a refused request returns, so only IsOk tells an empty request from a
    // failed one.
    EXPECT_EQ(0u, m_Stream->Read(&byte, 4, 0));
    EXPECT_EQ(0u, m_Stream->Read(&byte, 0, 4));
    EXPECT_TRUE(m_Stream->IsOk());
    EXPECT_EQ(0u, m_Stream->Tell());
}

TEST_F(MoxelGeoStreamTest, OverflowingRequestsAreRefused)
{
    struct Case
    {
        const char* name;
        uint64_t position;
        size_t size;
        size_t count;
    };
    // Unchecked, 2^33 × 2^33 = 2^66 would wrap to 0 in 64 bits and look like an empty request, and
    // (most - 2) + 4 would wrap to 1 and look like a position near the start.
    const uint64_t most = std::numeric_limits<uint64_t>::max();
    const Case cases[] = {
        {"size × count overflows", 0, size_t(1) << 33, size_t(1) << 33},
        {"position + n overflows", most - 2, 1, 4},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        for (bool writing : {false, true})
        {
            // Each attempt needs its own stream, because ok stays cleared after the first refusal.
            // The buffer is a single byte, so the refusal must come before anything is copied.
            MoxelGeoStream stream(m_File);
            char byte = 0;
            stream.Seek(test.position);
            EXPECT_EQ(0u,
                      writing ? stream.Write(&byte, test.size, test.count) : stream.Read(&byte, test.size, test.count));
            EXPECT_FALSE(stream.IsOk());
            EXPECT_EQ(test.position, stream.Tell());
        }
    }
}

TEST(MoxelGeoStreamWrite, SmallWritesReachTheFileWhenTheStreamEnds)
{
    ScratchFolder folder;
    const std::string path = folder.Path("written.bin");
    FileEntry entry(path.c_str());
    FileAccessor file;
    ASSERT_TRUE(file.Open(entry, kFilePermissionWrite));
    const std::string large(5000, 'L');
    {
        // The inner scope ends the stream before file.Close, because the gathered bytes are
        // written out only when the stream ends and need an open file.
        MoxelGeoStream stream(file);
        EXPECT_EQ(3u, stream.Write("abc", 1, 3));
        EXPECT_EQ(2u, stream.Write("de", 1, 2));
        EXPECT_EQ(0u, file.Size()) << "gathered in the window";
        // The five gathered bytes must still end up in front of this block: they belong at offsets
        // 0 to 4 and the block starts at 5.
        EXPECT_EQ(1u, stream.Write(large.data(), large.size(), 1)) << "larger than the window: straight to the file";
        // Goes back over bytes already written, so 'b' at offset 1 becomes 'B' and its neighbours
        // stay as they were.
        stream.Seek(1);
        EXPECT_EQ(1u, stream.Write("B", 1, 1));
        EXPECT_TRUE(stream.IsOk());
    }
    file.Close();
    EXPECT_EQ("aBcde" + large, ScratchFolder::Read(path));
}

TEST(MoxelGeoStreamWrite, AFailedFileWriteClearsOk)
{
    ScratchFolder folder;
    const std::string path = folder.Write("read-only.bin", "xyz");
    FileEntry entry(path.c_str());
    FileAccessor file;
    ASSERT_TRUE(file.Open(entry, kFilePermissionRead));
    MoxelGeoStream stream(file);
    // Too large to be gathered, so the write goes to the file at once and the failure shows in
    // this call's result.
    const std::string large(5000, 'L');
    EXPECT_EQ(0u, stream.Write(large.data(), 1, large.size()));
    EXPECT_FALSE(stream.IsOk());
}
