// Tests of memory file storage, for both kinds: sparse writes, truncation
// and extension (no old bytes come back), the caller's fixed buffer, and
// locking the content as one block.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/FileSystem/MemoryFile.h"
#include "Runtime/FileSystem/MultiBlocksMemoryFileData.h"
#include "Runtime/FileSystem/SingleBlockMemoryFileData.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// The test parameter: each TEST_P below runs once for either kind, so both must give the same
// visible results.
enum class StorageKind
{
    kBlocks,
    kSingleBlock,
};

// A storage whose mutex a test can try from another thread.
template <class Storage>
class ProbedStorage final : public Storage
{
public:
    using Storage::Storage;

    // The try runs on a new thread because the caller may be the one holding the mutex, and a try
    // by the owner would not show what others meet. The join comes before the return, so the
    // result is complete when it is read. A mutex that was taken is given back by the same thread.
    bool IsMutexFreeForOtherThreads()
    {
        bool free = false;
        std::thread(
            [&]
            {
                // The base is a template parameter, so "this->" is needed for the compiler to look
                // up m_Mutex in it.
                free = this->m_Mutex.TryLock();
                if (free)
                    this->m_Mutex.Unlock();
            })
            .join();
        return free;
    }
};

// Tests see the storage through the common base MemoryFileData. The mutex probe exists only on the
// concrete classes, so SetUp keeps it in a std::function beside the pointer.
class MemoryFileDataTest : public testing::TestWithParam<StorageKind>
{
protected:
    void SetUp() override
    {
        if (GetParam() == StorageKind::kBlocks)
        {
            auto* storage = LabelNewObject<ProbedStorage<MultiBlocksMemoryFileData>>(kMemFileId, kMemFileId, 4096);
            m_Storage = storage;
            // The lambda keeps the pointer with its concrete type. It must not be called after
            // TearDown has released the storage.
            m_IsMutexFree = [storage] { return storage->IsMutexFreeForOtherThreads(); };
        }
        else
        {
            // Without a caller's buffer the storage starts with length 0, whatever size is passed;
            // the tests of empty storage rely on that.
            auto* storage = LabelNewObject<ProbedStorage<SingleBlockMemoryFileData>>(kMemFileId, kMemFileId, nullptr,
                                                                                     16, false);
            m_Storage = storage;
            m_IsMutexFree = [storage] { return storage->IsMutexFreeForOtherThreads(); };
        }
    }
    // Storage is shared by reference, so the fixture gives up its reference instead of deleting
    // the object.
    void TearDown() override { m_Storage->Release(); }

    std::string ReadAll()
    {
        // The '?' filling makes bytes that Read skipped stand out from both the pattern and the
        // zeros. The check is an EXPECT because ASSERT macros cannot be used in a function that
        // returns a value.
        std::string bytes(m_Storage->Size(), '?');
        EXPECT_EQ(bytes.size(), m_Storage->Read(0, bytes.size(), bytes.data()));
        return bytes;
    }

    MemoryFileData* m_Storage = nullptr;
    std::function<bool()> m_IsMutexFree;
};

// The letters repeat every 26 bytes and 4096 is not a multiple of 26: byte 0 is 'a' but byte 4096
// is 'o'. Swapped blocks therefore show up, and since no byte is zero, cleared space cannot be
// taken for content.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}
} // namespace

// The last argument names the runs, so a failure reads as Blocks or SingleBlock instead of a bare
// index.
INSTANTIATE_TEST_SUITE_P(BothKinds, MemoryFileDataTest,
                         testing::Values(StorageKind::kBlocks, StorageKind::kSingleBlock),
                         [](const testing::TestParamInfo<StorageKind>& info)
                         { return info.param == StorageKind::kBlocks ? "Blocks" : "SingleBlock"; });

TEST_P(MemoryFileDataTest, SparseWritesLeaveZerosBefore)
{
    // With blocks of 4096 bytes, offset 10000 lies in the third one (8192 to 12287). The first two
    // are never written, yet must read as zeros.
    EXPECT_EQ(10u, m_Storage->Write(10000, 10, "0123456789"));
    EXPECT_EQ(10010u, m_Storage->Size());
    const std::string bytes = ReadAll();
    EXPECT_EQ(std::string(10000, '\0'), bytes.substr(0, 10000));
    EXPECT_EQ("0123456789", bytes.substr(10000));
}

TEST_P(MemoryFileDataTest, TruncatedBytesNeverComeBack)
{
    const std::string content = Pattern(12000);
    ASSERT_EQ(12000u, m_Storage->Write(0, content.size(), content.data()));
    // Offset 5000 falls inside the second block, at byte 904. The rest of that block held pattern
    // bytes, and the extension to 6000 stays within it, so those bytes must be cleared and not
    // just hidden by the length.
    ASSERT_TRUE(m_Storage->SetLength(5000));
    EXPECT_EQ(content.substr(0, 5000), ReadAll());

    // Extending by length and by writing past the end both show zeros.
    ASSERT_TRUE(m_Storage->SetLength(6000));
    EXPECT_EQ(content.substr(0, 5000) + std::string(1000, '\0'), ReadAll());
    ASSERT_TRUE(m_Storage->SetLength(100));
    // The write reaches into the third block, which the truncation had cut off. The gap runs from
    // 100 to 11998, which is 11899 zeros.
    EXPECT_EQ(1u, m_Storage->Write(11999, 1, "!"));
    const std::string extended = ReadAll();
    EXPECT_EQ(content.substr(0, 100), extended.substr(0, 100));
    EXPECT_EQ(std::string(11899, '\0'), extended.substr(100, 11899));
    EXPECT_EQ('!', extended.back());
}

TEST_P(MemoryFileDataTest, TruncatingInsideABlockAndWritingPastIt)
{
    const std::string content = Pattern(4096);
    ASSERT_EQ(4096u, m_Storage->Write(0, content.size(), content.data()));
    ASSERT_TRUE(m_Storage->SetLength(10));
    // The old bytes 10 to 19 lie in the same block as the new one at 20, so no block is dropped or
    // added that could hide a missed clearing.
    EXPECT_EQ(1u, m_Storage->Write(20, 1, "#"));
    EXPECT_EQ(content.substr(0, 10) + std::string(10, '\0') + "#", ReadAll());
}

TEST_P(MemoryFileDataTest, ReadsStopAtTheLength)
{
    m_Storage->Write(0, 5, "12345");
    char buffer[8];
    EXPECT_EQ(0u, m_Storage->Read(5, 3, buffer));
    EXPECT_EQ(2u, m_Storage->Read(3, 8, buffer));
}

TEST_P(MemoryFileDataTest, LengthsPastTheLimitAreRefused)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(0u, m_Storage->Write(kMaxMemoryFileLength, 1, "x"));
    // The end of this write overflows: UINT64_MAX - 2 plus 4 wraps round to 1. A limit check on
    // the plain sum would let it pass.
    EXPECT_EQ(0u, m_Storage->Write(UINT64_MAX - 2, 4, "abcd"));
    EXPECT_FALSE(m_Storage->SetLength(kMaxMemoryFileLength + 1));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("A memory file cannot reach"));
    EXPECT_EQ(0u, m_Storage->Size());
}

TEST_P(MemoryFileDataTest, LockGivesTheWholeContentAndHoldsTheMutexUntilUnlock)
{
    // Sizes around the block size: in place up to one block, a copy past it.
    // Sparse content shows its zeros in the block given.
    for (const uint64_t size : {uint64_t(1), uint64_t(4096), uint64_t(4097), uint64_t(10000)})
    {
        // The same storage serves all four sizes. Emptying it first means that bytes from the
        // round before would show in the 3000 zeros at the end if they were not cleared.
        ASSERT_TRUE(m_Storage->SetLength(0));
        const std::string content = Pattern(size - 1) + "!";
        // The last byte is written first, so the storage is sparse until the next write fills the
        // front. For size 1 that next write has no bytes and must return 0.
        ASSERT_EQ(1u, m_Storage->Write(size - 1, 1, "!"));
        ASSERT_EQ(size - 1, m_Storage->Write(0, size - 1, content.data()));
        ASSERT_TRUE(m_Storage->SetLength(size + 3000));
        void* data = nullptr;
        ASSERT_TRUE(m_Storage->Lock(data));
        ASSERT_NE(nullptr, data) << size;
        EXPECT_EQ(content + std::string(3000, '\0'), std::string(static_cast<const char*>(data), size + 3000)) << size;
        EXPECT_FALSE(m_IsMutexFree()) << size;
        // Unlock needs the very pointer Lock gave, since it may be a copy that has to be freed. It
        // also gives back the mutex, so each successful Lock needs one Unlock.
        m_Storage->Unlock(data);
        EXPECT_TRUE(m_IsMutexFree()) << size;
    }
}

TEST_P(MemoryFileDataTest, AnEmptyStorageLocksAsNull)
{
    // The pointer starts as non-null, so a null afterwards must come from Lock.
    void* data = &data;
    ASSERT_TRUE(m_Storage->Lock(data));
    EXPECT_EQ(nullptr, data);
    // A null block is a valid answer for empty storage and not a failure: the mutex is held all
    // the same, and leaving out Unlock would block every other thread.
    EXPECT_FALSE(m_IsMutexFree());
    m_Storage->Unlock(data);
    EXPECT_TRUE(m_IsMutexFree());
}

TEST(MultiBlocksMemoryFileData, OneBlockIsLockedInPlaceALongerFileAsACopy)
{
    auto* storage = LabelNewObject<MultiBlocksMemoryFileData>(kMemFileId, kMemFileId, 4096);
    void* data = nullptr;

    // A length set without any write still locks as readable zeros.
    ASSERT_TRUE(storage->SetLength(10));
    ASSERT_TRUE(storage->Lock(data));
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(std::string(10, '\0'), std::string(static_cast<const char*>(data), 10));
    // Writing through the locked pointer changes the file itself as long as it fits in one block.
    memcpy(data, "in place", 8);
    storage->Unlock(data);
    char bytes[8] = {};
    ASSERT_EQ(8u, storage->Read(0, 8, bytes));
    EXPECT_EQ("in place", std::string(bytes, 8)) << "the first block itself";

    // The copy of a longer file is its own memory, freed by Unlock.
    ASSERT_TRUE(storage->SetLength(5000));
    ASSERT_TRUE(storage->Lock(data));
    // 5000 bytes need two blocks, so Lock joins them in a copy. Changes to it are not written back
    // by Unlock; longer files must be changed through Write.
    memcpy(data, "a copy", 6);
    storage->Unlock(data);
    ASSERT_EQ(8u, storage->Read(0, 8, bytes));
    EXPECT_EQ("in place", std::string(bytes, 8));
    storage->Release();
}

TEST(SingleBlockMemoryFileData, LocksTheCallersBufferItself)
{
    char buffer[6] = {'b', 'y', 't', 'e', 's', '.'};
    // The last argument says whether the storage takes over the memory. It has to be false here,
    // as this array is on the stack and must not be freed.
    auto* storage = LabelNewObject<SingleBlockMemoryFileData>(kMemFileId, kMemFileId, buffer, 6, false);
    void* data = nullptr;
    ASSERT_TRUE(storage->Lock(data));
    EXPECT_EQ(static_cast<void*>(buffer), data);
    storage->Unlock(data);
    storage->Release();
}

TEST(SingleBlockMemoryFileData, ACallersBufferNeverGrows)
{
    std::vector<char> buffer(100, '.');
    auto* storage = LabelNewObject<SingleBlockMemoryFileData>(kMemFileId, kMemFileId, buffer.data(), 100, false);
    const std::string content = Pattern(150);
    // A write that runs past the end of a caller's buffer is cut short, not refused: 100 of 150
    // bytes go in. Callers must compare the returned count with what they asked for.
    EXPECT_EQ(100u, storage->Write(0, content.size(), content.data()));
    EXPECT_EQ(content.substr(0, 100), std::string(buffer.data(), 100)) << "written in place";
    EXPECT_EQ(0u, storage->Write(100, 1, "x"));
    EXPECT_EQ(100u, storage->Size());

    // Growing by length moves the bytes into a buffer of its own.
    EXPECT_TRUE(storage->SetLength(120));
    EXPECT_EQ(1u, storage->Write(119, 1, "z"));
    EXPECT_EQ(1u, storage->Write(0, 1, "A"));
    EXPECT_EQ('a', buffer[0]) << "the caller's buffer is left alone";
    std::string bytes(120, '?');
    EXPECT_EQ(120u, storage->Read(0, bytes.size(), bytes.data()));
    EXPECT_EQ('A', bytes[0]);
    EXPECT_EQ(content.substr(1, 99), bytes.substr(1, 99));
    // Offsets 100 to 118 were added by SetLength and never written, so those 19 bytes must be
    // zeros.
    EXPECT_EQ(std::string(19, '\0'), bytes.substr(100, 19));
    EXPECT_EQ('z', bytes[119]);
    storage->Release();
}

TEST(SingleBlockMemoryFileData, TakenMemoryIsFreedWithTheStorage)
{
    void* owned = LabelAlloc(8, 16, kMemFileId);
    // Passing true hands the memory over, so the test does not free it. The 20-byte write does not
    // fit in 8, which makes the storage replace the block it was given.
    auto* storage = LabelNewObject<SingleBlockMemoryFileData>(kMemFileId, kMemFileId, owned, 8, true);
    EXPECT_EQ(20u, storage->Write(0, 20, "01234567890123456789")) << "owned memory grows";
    storage->Release();
}

TEST(MemoryFile, FilesOnSeveralThreadsShareOneStorage)
{
    // The creator lets go while the files still read: the last file to close
    // frees the storage, once (AddressSanitizer checks both).
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    auto* storage = LabelNewObject<MultiBlocksMemoryFileData>(kMemFileId, kMemFileId, 4096);
    ASSERT_EQ(5u, storage->Write(0, 5, "bytes"));
    // One file per thread is made before the creator releases its reference, so the count never
    // reaches zero in between.
    std::vector<MemoryFile*> first;
    for (int t = 0; t < kThreads; ++t)
        first.push_back(LabelNewObject<MemoryFile>(kMemFileId, storage, 0, kMemFileId));
    storage->Release();

    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                // first[t] keeps the storage alive until this thread lets it go.
                for (int round = 0; round < kRounds; ++round)
                {
                    // Each round takes and drops a reference, 1600 times over eight threads, which
                    // puts the counting itself under load.
                    MemoryFile file(storage, 0, kMemFileId);
                    char bytes[5] = {};
                    uint64_t count = 0;
                    if (!file.ReadAt(0, 5, bytes, count) || std::string(bytes, 5) != "bytes")
                        ++wrong;
                }
                LabelDeleteObject(first[t], kMemFileId);
            });
    }
    // The joins must come before the count is read and before the locals that the threads use by
    // reference go out of scope.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
}

TEST(MemoryFile, SeekRefusesTargetsOutsideTheFile)
{
    // With no storage passed in, the file works on storage of its own.
    MemoryFile file(nullptr, 2, kMemFileId);
    uint64_t count = 0;
    ASSERT_TRUE(file.Write(10, "0123456789", count));
    struct Case
    {
        int64_t offset;
        int32_t origin;
        bool moved;
        uint64_t position;
    };
    // The rows depend on their order, as each starts where the last one stopped. Origin 3 counts
    // back from the end (4 gives 10 - 4 = 6), origin 2 moves from the current position (6 + 2 =
    // 8), and origin 1 and the unknown 99 count from the start. The end, 10, is a valid target but
    // 11 is not, and a refused seek leaves the position alone.
    const Case cases[] = {
        {0, 3, true, 10}, {4, 3, true, 6},   {-1, 3, false, 6}, {11, 3, false, 6}, {2, 2, true, 8},
        {-8, 2, true, 0}, {-1, 2, false, 0}, {11, 1, false, 0}, {10, 1, true, 10}, {3, 99, true, 3},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.moved, file.Seek(c.offset, c.origin)) << c.offset << " from " << c.origin;
        EXPECT_EQ(c.position, file.Position()) << c.offset << " from " << c.origin;
    }
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Seek(0, 1));
    EXPECT_FALSE(file.Write(1, "x", count));
}
