// Tests of the file functions on path strings: whole-file reads and writes
// and their failure reports, existence tests against the current directory,
// directory creation and listing into a set.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/MemoryFileSystem.h"
#include "Tests/Runtime/FileSystem/FakeFileSystemHandler.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"

namespace
{
class FileFunctionsTest : public testing::Test
{
protected:
    void TearDown() override { ResetCurrentDirectory(); }

    ScratchFolder m_Scratch;
};
} // namespace

TEST_F(FileFunctionsTest, WriteBytesToFileReplacesTheContent)
{
    const std::string path = m_Scratch.Write("text", "old and long content");
    EXPECT_TRUE(WriteBytesToFile("new", 3, path.c_str()));
    std::string text = "unchanged";
    EXPECT_TRUE(ReadStringFromFile(text, path.c_str()));
    EXPECT_EQ("new", text);
}

TEST_F(FileFunctionsTest, WriteBytesToFileReportsLostBytes)
{
    // The bytes fit the stream's buffer; only the close finds the device full.
    if (access("/dev/full", W_OK) == 0)
    {
        EXPECT_FALSE(WriteBytesToFile("0123456789", 10, "/dev/full"));
    }
    EXPECT_FALSE(WriteBytesToFile("x", 1, m_Scratch.Path("no/folder/file").c_str()));

    MemoryFileSystem* memory = GetFileSystem()->MountMemoryFileSystem();
    char storage[4] = {};
    memory->CreateFileFromMemory("mem:/small", storage, sizeof(storage), false);
    EXPECT_FALSE(WriteBytesToFile("0123456789", 10, "mem:/small")) << "only 4 of 10 bytes fit";
    GetFileSystem()->Delete("mem:/small", false);
}

TEST_F(FileFunctionsTest, ReadFromFileNeedsEveryByte)
{
    const std::string path = m_Scratch.Write("digits", "0123456789");
    char buffer[8] = {};
    EXPECT_TRUE(ReadFromFile(path.c_str(), buffer, 6, 4));
    EXPECT_EQ("6789", std::string(buffer, 4));
    EXPECT_FALSE(ReadFromFile(path.c_str(), buffer, 8, 4)) << "only two bytes are there";
    EXPECT_FALSE(ReadFromFile(path.c_str(), buffer, 10, 4)) << "nothing past the end";
    EXPECT_FALSE(ReadFromFile(m_Scratch.Path("missing").c_str(), buffer, 0, 1));
}

TEST_F(FileFunctionsTest, ReadStringFromFile)
{
    std::string text = "unchanged";
    EXPECT_TRUE(ReadStringFromFile(text, m_Scratch.Write("empty", "").c_str()));
    EXPECT_EQ("", text);

    text = "unchanged";
    EXPECT_FALSE(ReadStringFromFile(text, m_Scratch.Path("missing").c_str()));
    EXPECT_EQ("unchanged", text);

    FakeFileSystemHandler shrinking;
    shrinking.reportedSize = 10;
    shrinking.content = "12345";
    text = "unchanged";
    EXPECT_FALSE(ReadStringFromFile(text, "fake:/shrinking"));
    EXPECT_EQ("", text);
}

TEST_F(FileFunctionsTest, ExistenceTestsUseTheCurrentDirectoryButLengthDoesNot)
{
    m_Scratch.Write("relative.txt", "12345");
    SetCurrentDirectoryPath(m_Scratch.Root().c_str());
    EXPECT_TRUE(IsFileCreated("relative.txt"));
    EXPECT_FALSE(IsDirectoryCreated("relative.txt"));
    EXPECT_TRUE(IsDirectoryCreated(""));
    EXPECT_EQ(m_Scratch.Path("relative.txt"), ToAbsolutePath("relative.txt"));
    EXPECT_FALSE(IsAbsoluteFilePath("relative.txt"));
    EXPECT_EQ(0u, GetFileLength("relative.txt")) << "the path as given is relative to the working directory";
    EXPECT_EQ(5u, GetFileLength(m_Scratch.Path("relative.txt").c_str()));
    ResetCurrentDirectory();
    EXPECT_FALSE(IsFileCreated("relative.txt"));
}

TEST_F(FileFunctionsTest, CreateDirectoryAtPath)
{
    const std::string file = m_Scratch.Write("file", "x");
    const std::string orphan = m_Scratch.Path("missing/child");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(CreateDirectoryAtPath(file.c_str()));
    EXPECT_TRUE(CreateDirectoryAtPath(m_Scratch.Root().c_str()));
    EXPECT_TRUE(CreateDirectoryAtPath(m_Scratch.Path("made").c_str()));
    EXPECT_FALSE(CreateDirectoryAtPath(orphan.c_str()));
    EXPECT_EQ("CreateDirectory '" + orphan + "' failed: \n", testing::internal::GetCapturedStdout())
        << "only the missing parent prints";
    EXPECT_TRUE(IsDirectoryCreated(m_Scratch.Path("made").c_str()));
}

TEST_F(FileFunctionsTest, FolderContentsAddToTheSet)
{
    m_Scratch.Write("b", "");
    m_Scratch.MakeFolder("a");
    m_Scratch.Write("a/inner", "");
    FilePathSet paths = {"kept"};
    EXPECT_TRUE(GetFolderContentsAtPath(m_Scratch.Root().c_str(), paths));
    EXPECT_EQ((FilePathSet{"kept", m_Scratch.Path("a"), m_Scratch.Path("b")}), paths);
    EXPECT_TRUE(GetFolderContentsAtPath(m_Scratch.Path("missing").c_str(), paths));
    EXPECT_EQ(3u, paths.size());
}

TEST_F(FileFunctionsTest, DeleteFlagsAndLocksGoThroughTheEntry)
{
    m_Scratch.MakeFolder("tree/sub");
    m_Scratch.Write("tree/sub/f", "f");
    EXPECT_FALSE(IsPathLocked(m_Scratch.Path("tree").c_str()));
    EXPECT_TRUE(SetFileFlags(m_Scratch.Path("tree").c_str(), 2, 2));
    EXPECT_TRUE(DeletePathRecursive(m_Scratch.Path("tree").c_str()));
    EXPECT_FALSE(ScratchFolder::Exists(m_Scratch.Path("tree")));
}

TEST_F(FileFunctionsTest, MissingArgumentsAreRefusedSafely)
{
    const std::string path = m_Scratch.Write("kept", "kept");
    std::string text = "unchanged";
    FilePathSet paths;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(IsFileCreated(nullptr));
    EXPECT_FALSE(IsDirectoryCreated(nullptr));
    EXPECT_FALSE(IsAbsoluteFilePath(nullptr));
    EXPECT_EQ("", ToAbsolutePath(nullptr));
    EXPECT_FALSE(WriteBytesToFile(nullptr, 3, path.c_str()));
    EXPECT_FALSE(ReadFromFile(path.c_str(), nullptr, 0, 4));
    EXPECT_FALSE(ReadStringFromFile(text, nullptr));
    EXPECT_TRUE(GetFolderContentsAtPath(nullptr, paths));
    EXPECT_FALSE(CreateDirectoryAtPath(nullptr));
    EXPECT_FALSE(DeletePathRecursive(nullptr));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("WriteBytesToFile: null data pointer for 3 bytes"));
    EXPECT_EQ("kept", ScratchFolder::Read(path)) << "refused before the file was opened";
    EXPECT_EQ("unchanged", text);
    EXPECT_TRUE(paths.empty());
}
