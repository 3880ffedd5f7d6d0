// Serialized files opened from disk through the file cacher, with small
// blocks so that metadata and objects straddle block edges, and inside a
// larger file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Gives each test an async read manager and room for one temporary file. WriteFile puts the
// serialized bytes on disk behind an optional prefix and leaves the path in m_Path for the test to
// open; TearDown deletes the file. Tests release their SerializedFile before they end, while the
// manager created in SetUp still exists.
class SerializedFileOnDisk : public testing::Test, public MappedReferences
{
protected:
    void SetUp() override { CreateAsyncReadManager(); }
    void TearDown() override
    {
        DestroyAsyncReadManager();
        if (!m_Path.empty())
            unlink(m_Path.c_str());
    }

    // The serialized file starts at offset prefix.size(); an empty prefix writes 0 bytes and
    // passes its check. A failed ASSERT returns from this helper, not from the calling test. Call
    // it once per test, as TearDown unlinks just the last path.
    void WriteFile(const DynamicArray<uint8_t>& prefix, const DynamicArray<uint8_t>& bytes)
    {
        // mkstemp replaces the X's in place, so this has to be a writable array, not a pointer to
        // a literal.
        char pattern[] = "/tmp/moxel-serialized-file-XXXXXX";
        const int descriptor = mkstemp(pattern);
        ASSERT_GE(descriptor, 0);
        // Set before the writes, so that TearDown removes the file even when a write check fails.
        m_Path = pattern;
        ASSERT_EQ(ssize_t(prefix.size()), write(descriptor, prefix.data(), prefix.size()));
        ASSERT_EQ(ssize_t(bytes.size()), write(descriptor, bytes.data(), bytes.size()));
        close(descriptor);
    }

    std::string m_Path;
};

TEST_F(SerializedFileOnDisk, ObjectsAcrossBlockEdgesReadAsWritten)
{
    SerializedFileWriter writer(15, true);
    std::vector<Book> books;
    for (int i = 0; i < 6; ++i)
    {
        books.push_back(MakeBook(i * 10 + 1));
        writer.AddObject(books.back(), kBookClassID);
    }
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    DynamicArray<uint8_t> prefix;
    // With 64-byte blocks, an offset of 48 leaves the first 16 bytes of the serialized file in
    // block 0 and the rest from block 1 on. Were the offset ignored, the header would be read from
    // the 0xCC filler.
    prefix.resize_initialized(48, 0xCC);
    WriteFile(prefix, bytes);

    SerializedFile* file = SerializedFile::Create();
    ASSERT_EQ(SerializedFile::kOpened, file->Open(m_Path.c_str(), 64, 0, 48, -1));
    EXPECT_EQ(m_Path, file->GetPathName());
    for (size_t i = 0; i < books.size(); ++i)
    {
        Book read;
        SerializedObjectAdapter<Book> adapter(read, kBookClassID);
        ASSERT_TRUE(file->ReadObject(int64_t(i + 1), 0, true, adapter, nullptr, nullptr));
        EXPECT_TRUE(read == books[i]) << i;
    }
    file->Release();
}

// What one read of a possibly damaged object gives: the values, and the log
// with the stream's name taken out (the extents are in the reports).
struct DamagedReadOutcome
{
    Book book;
    std::vector<std::string> messages;

    static DamagedReadOutcome Of(SerializedFile& file, int64_t pathID)
    {
        DamagedReadOutcome outcome;
        SerializedObjectAdapter<Book> adapter(outcome.book, kBookClassID);
        LogCapture log;
        // A cut object still has to return true; its fault is looked for in the log.
        EXPECT_TRUE(file.ReadObject(pathID, 0, true, adapter, nullptr, nullptr));
        for (std::string message : log.Messages())
        {
            // The memory file and the disk file go by different names, which would make otherwise
            // equal reports differ.
            const size_t name = message.find(file.GetPathName());
            if (name != std::string::npos)
                message.erase(name, std::strlen(file.GetPathName()));
            outcome.messages.push_back(message);
        }
        return outcome;
    }
};

// An object cut short at every length reads in place from memory exactly as
// through the blocks of a file: same values, same faults, same reports.
TEST_F(SerializedFileOnDisk, CutObjectsReadTheSameInMemoryAndThroughBlocks)
{
    DynamicArray<uint8_t> whole;
    {
        SerializedFileWriter writer(15, false);
        Book book = MakeBook(7);
        writer.AddObject(book, kBookClassID);
        writer.Write(whole);
    }
    OpenedFile wholeFile(whole);
    const ObjectInfo info = wholeFile->FindObject(1)->info;

    SerializedFileWriter writer(15, false);
    writer.SetTypeTreesEnabled(false);
    // Both ends are included, so byteSize + 1 objects are added and the object of length n gets
    // path ID n + 1. With a byteSize of 20, ID 1 is empty and ID 21 is whole.
    for (uint32_t length = 0; length <= info.byteSize; ++length)
        writer.AddObjectBytes(whole.data() + info.byteStart, length, kBookClassID, kBookClassID);
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    WriteFile(DynamicArray<uint8_t>(), bytes);

    OpenedFile inMemory(bytes);
    SerializedFile* onDisk = SerializedFile::Create();
    ASSERT_EQ(SerializedFile::kOpened, onDisk->Open(m_Path.c_str(), 64, 0));
    for (int64_t pathID = 1; pathID <= int64_t(info.byteSize) + 1; ++pathID)
    {
        const DamagedReadOutcome fromMemory = DamagedReadOutcome::Of(*inMemory, pathID);
        const DamagedReadOutcome fromBlocks = DamagedReadOutcome::Of(*onDisk, pathID);
        EXPECT_TRUE(fromMemory.book == fromBlocks.book) << "length " << pathID - 1;
        EXPECT_EQ(fromMemory.messages, fromBlocks.messages) << "length " << pathID - 1;
        // Holds in both directions: the whole object must log nothing, and every shorter one must
        // log something.
        EXPECT_EQ(pathID - 1 == int64_t(info.byteSize), fromMemory.messages.empty()) << "length " << pathID - 1;
    }
    // The loop only compares the two reads with each other; this ties the whole object to the
    // values written.
    EXPECT_TRUE(DamagedReadOutcome::Of(*inMemory, int64_t(info.byteSize) + 1).book == MakeBook(7));
    onDisk->Release();
}

TEST_F(SerializedFileOnDisk, MissingFileIsRejected)
{
    SerializedFile* file = SerializedFile::Create();
    LogCapture log;
    EXPECT_EQ(SerializedFile::kOpenFailed, file->Open("/tmp/moxel-no-such-file", 4096, 0));
    // A path that cannot be opened is reported as a stream too short for a header, and just once.
    EXPECT_EQ(1u, log.Count("The serialized file '/tmp/moxel-no-such-file' cannot be read: the stream is shorter "
                            "than a header."));
    file->Release();
}
}
