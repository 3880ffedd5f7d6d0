// Tests of FileAccessor and VfsFile: closing, retried opens, short writes
// and the position kept by the file object.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/FileSystem/FileAccessor.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/MemoryFileSystem.h"
#include "Runtime/FileSystem/VfsFile.h"
#include "Tests/Runtime/FileSystem/FakeFileSystemHandler.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"

TEST(FileAccessor, ClosingANeverOpenedAccessorSucceeds)
{
    FileAccessor accessor;
    EXPECT_TRUE(accessor.Close());
    uint64_t count = 7;
    char byte;
    EXPECT_FALSE(accessor.Read(1, &byte, count)) << "no handler to read through";
    EXPECT_EQ(0u, count);
    EXPECT_EQ(0u, accessor.Size());
}

TEST(FileAccessor, ReopeningClosesTheFirstFile)
{
    ScratchFolder scratch;
    const std::string first = scratch.Write("first", "1");
    const std::string second = scratch.Write("second", "22");
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(FileEntry(first.c_str()), kFilePermissionRead));
    ASSERT_TRUE(accessor.OpenByPath(FileEntry(second.c_str()), kFilePermissionRead));
    EXPECT_EQ(2u, accessor.Size());
}

TEST(VfsFile, RetriedOpensTryFiveTimes)
{
    struct Case
    {
        uint32_t flags;
        int failingOpens;
        bool opened;
        int attempts;
    };
    const Case cases[] = {
        {0, 1, false, 1},
        {1, 1, false, 1},
        {kVfsFileRetryOpen, 3, true, 4},
        {kVfsFileRetryOpen | 1, 5, false, 5},
    };
    for (const Case& c : cases)
    {
        FakeFileSystemHandler fake;
        fake.failingOpens = c.failingOpens;
        VfsFile file;
        EXPECT_EQ(c.opened, file.OpenPath("fake:/late", kFilePermissionRead, c.flags)) << "flags " << c.flags;
        EXPECT_EQ(c.attempts, fake.openAttempts) << "flags " << c.flags;
        EXPECT_EQ(c.opened, file.IsOpen());
    }
}

TEST(VfsFile, ShortWritesFailButMoveThePosition)
{
    MemoryFileSystem* memory = GetFileSystem()->MountMemoryFileSystem();
    char storage[60] = {};
    ASSERT_TRUE(memory->CreateFileFromMemory("mem:/sixty", storage, sizeof(storage), false));
    const std::string hundred(100, 'w');
    VfsFile file;
    ASSERT_TRUE(file.OpenPath("mem:/sixty", kFilePermissionReadWrite, 0));
    EXPECT_FALSE(file.Write(hundred.data(), hundred.size()));
    EXPECT_EQ(60u, file.GetPosition());
    EXPECT_EQ('w', storage[59]);
    EXPECT_FALSE(file.WriteAt(50, hundred.data(), 20));
    EXPECT_EQ(60u, file.GetPosition());
    EXPECT_TRUE(file.WriteAt(0, "ab", 2));
    EXPECT_EQ(2u, file.GetPosition());
    EXPECT_TRUE(file.Close());
    GetFileSystem()->Delete("mem:/sixty", false);
}

TEST(VfsFile, ReadsMoveTheFilesOwnPosition)
{
    ScratchFolder scratch;
    const std::string path = scratch.Write("digits", "0123456789");
    VfsFile file;
    ASSERT_TRUE(file.OpenPath(path.c_str(), kFilePermissionRead, 0));
    char buffer[16] = {};
    EXPECT_EQ(4u, file.ReadAt(6, buffer, 8));
    EXPECT_EQ("6789", std::string(buffer, 4));
    EXPECT_EQ(10u, file.GetPosition());
    EXPECT_EQ(3u, file.ReadAt(0, buffer, 3));
    EXPECT_EQ(3u, file.Read(buffer, 3));
    EXPECT_EQ("345", std::string(buffer, 3));
    EXPECT_EQ(6u, file.GetPosition());
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
}

TEST(VfsFile, OperationsOnAClosedFileAreRefused)
{
    VfsFile file;
    char buffer[4];
    testing::internal::CaptureStdout();
    EXPECT_EQ(0u, file.Read(buffer, 4));
    EXPECT_FALSE(file.Write(buffer, 4));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("Read on a file that is not open"));
    EXPECT_NE(std::string::npos, log.find("Write on a file that is not open"));
    EXPECT_TRUE(file.Close());
}

TEST(VfsFile, AFailedMemoryOpenLogsTheClose)
{
    // The memory handler cannot close an entry that opened nothing.
    GetFileSystem()->MountMemoryFileSystem();
    VfsFile file;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(file.OpenPath("mem:/absent", kFilePermissionRead, 0));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Closing file mem:/absent"));
    GetFileSystem()->Unmount(GetFileSystem()->GetMemoryFileSystem());
}
